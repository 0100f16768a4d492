#include "LinkLeftover.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

// What stands at the path itself, a link not followed; not_found when
// nothing does or it cannot be read.
std::filesystem::file_status StandingAt(const QString& path)
{
    std::error_code error;
    const std::filesystem::file_status status
        = std::filesystem::symlink_status(QFileInfo(path).filesystemFilePath(), error);
    return error ? std::filesystem::file_status(std::filesystem::file_type::not_found) : status;
}

} // namespace

LinkLeftover::LinkLeftover(const QString& path)
    : path_(path)
    , stoodBefore_(path.isEmpty() || std::filesystem::exists(StandingAt(path)))
{
}

bool LinkLeftover::Remove() const
{
    namespace fs = std::filesystem;
    if (stoodBefore_ || !fs::is_directory(StandingAt(path_)))
        return false;
    // Removing a folder takes only an empty one, so a file that the folder
    // gains in between keeps it.
    std::error_code error;
    const fs::path place = QFileInfo(path_).filesystemFilePath();
    return fs::is_empty(place, error) && !error && fs::remove(place, error) && !error;
}
