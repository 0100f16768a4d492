/*
 * Judges the path itself, not a symbolic link's target, and deletes just that one name.
 */
#include "LinkInTheWay.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

bool LinkInTheWay::Remove(const QString& path)
{
    namespace fs = std::filesystem;
    if (path.isEmpty())
        return false;
    const fs::path place = QFileInfo(path).filesystemFilePath();
    std::error_code error;
    const fs::file_status status = fs::symlink_status(place, error);
    if (error)
        return false;
    // At a link count of 2 this name goes and the other keeps the content; at 1 the file stays.
    const bool link = fs::is_symlink(status)
        || (fs::is_regular_file(status) && fs::hard_link_count(place, error) > 1 && !error);
    return link && fs::remove(place, error);
}
