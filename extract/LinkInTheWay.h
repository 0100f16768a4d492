#pragma once

#include <QString>

// A link that stands where an entry of the archive is about to be written:
// a symbolic link, or a regular file that has a second name elsewhere. The
// library opens the existing name and writes through it, so the entry's
// content would land in whatever the link leads to, outside the folder.
// Removing the link first makes the entry a file of its own, as a careful
// extractor does. Folders are left alone; the library replaces a link to a
// folder itself.
class LinkInTheWay {
public:
    // Removes what stands at `path` when it is such a link; true when it
    // did. Nothing happens when nothing is there.
    static bool Remove(const QString& path);
};
