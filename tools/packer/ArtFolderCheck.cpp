#include "ArtFolderCheck.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names in a folder, without . and .., in byte order; none when it
// cannot be read (rar then says so itself).
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// The real path of `path`, every link on the way followed; empty when it
// leads nowhere.
std::string Real(const std::string& path)
{
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return {};
    std::string result = real;
    std::free(real);
    return result;
}

std::string Target(const std::string& link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t size = readlink(link.c_str(), target.data(), target.size());
    target.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
    return target;
}

bool Within(const std::string& path, const std::string& folder)
{
    return path == folder || path.starts_with(folder == "/" ? folder : folder + "/");
}

std::string Relative(const std::string& path, const std::string& root)
{
    return path.substr(std::min(path.size(), root == "/" ? 1 : root.size() + 1));
}

std::string Parent(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

std::string Base(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The links below `folder`, as the folder holds them, without following
// any: the first that leads nowhere or out of `root`.
std::string LinkFault(const std::string& folder, const std::string& root)
{
    for (const std::string& name : Names(folder)) {
        const std::string path = folder + "/" + name;
        struct stat entry {};
        if (lstat(path.c_str(), &entry) != 0)
            continue;
        if (S_ISLNK(entry.st_mode)) {
            const std::string target = Target(path);
            const std::string real = Real(path);
            if (real.empty())
                return "the art folder holds a link that leads nowhere: " + Relative(path, root) + " -> " + target;
            if (!Within(real, root))
                return "the art folder holds a link to what lies outside it: " + Relative(path, root) + " -> " +
                       target + " (that is " + real + "); copy it into the folder or remove the link";
        }
        else if (S_ISDIR(entry.st_mode)) {
            std::string fault = LinkFault(path, root);
            if (!fault.empty())
                return fault;
        }
    }
    return {};
}

struct Walk {
    std::string root;
    // The folders from the root down to the one walked, as device and
    // inode: a folder that is one of them again closes a loop.
    std::vector<std::pair<dev_t, ino_t>> above;
    std::string loop;
    std::string special;
};

std::string LoopAt(const std::string& seen, const std::string& root)
{
    // The path walked runs through links; the link itself lies in the
    // real folder of its parent.
    const std::string link = Real(Parent(seen)) + "/" + Base(seen);
    struct stat entry {};
    if (lstat(link.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode))
        return "the art folder holds a link loop: " + Relative(link, root) + " -> " + Target(link) +
               " leads back to a folder that holds it";
    return "the art folder holds a link loop: " + Relative(seen, root);
}

// The tree as rar reads it, every link followed: the first loop, and the
// first file that is no file.
void Follow(const std::string& folder, Walk& walk)
{
    for (const std::string& name : Names(folder)) {
        const std::string path = folder + "/" + name;
        struct stat entry {};
        if (stat(path.c_str(), &entry) != 0)
            continue;
        if (S_ISDIR(entry.st_mode)) {
            const std::pair<dev_t, ino_t> id{entry.st_dev, entry.st_ino};
            if (std::find(walk.above.begin(), walk.above.end(), id) != walk.above.end()) {
                walk.loop = LoopAt(path, walk.root);
                return;
            }
            walk.above.push_back(id);
            Follow(path, walk);
            walk.above.pop_back();
            if (!walk.loop.empty())
                return;
        }
        else if (!S_ISREG(entry.st_mode) && walk.special.empty()) {
            const char* kind = S_ISFIFO(entry.st_mode) ? "a FIFO" : S_ISSOCK(entry.st_mode) ? "a socket" : "a device";
            walk.special = "the art folder holds " + Relative(path, walk.root) + ", which is " + kind +
                           " and no file: an archive cannot carry it; remove it";
        }
    }
}

} // namespace

std::string ArtFolderCheck::Fault(const std::string& root)
{
    const std::string real = Real(root);
    struct stat folder {};
    if (real.empty() || stat(real.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return "the art folder " + root + " does not exist";
    std::string fault = LinkFault(real, real);
    if (!fault.empty())
        return fault;
    Walk walk{real, {{folder.st_dev, folder.st_ino}}, {}, {}};
    Follow(real, walk);
    return walk.loop.empty() ? walk.special : walk.loop;
}
