#pragma once

#include <string>

// What an art folder holds that the archive cannot carry or must not: a
// link that leads out of the folder or nowhere, a link loop (rar follows
// links, and would follow a loop without end), and files that are no files
// (FIFOs, sockets, devices). It walks the tree itself, by lstat, realpath
// and each folder's device and inode, and changes nothing. A link that
// stays in the folder is fine: rar packs what it names.
class ArtFolderCheck {
public:
    // The first fault of the art folder at `root`, in the packer's words,
    // or empty when rar may pack it. Links come first, then loops, then
    // files that are no files; within each, names in byte order.
    static std::string Fault(const std::string& root);
};
