/*
 * Looks for the cause by trying: it asks for the free space, opens the target file if there is
 * one, then creates a short-lived file in the nearest existing folder. The first cause found is
 * returned, and FromWindows translates the system's error codes into errno values, with 0 for
 * those it does not know.
 */
#include "GuessWriteError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <windows.h>

namespace {

int FromWindows(DWORD code)
{
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    default:
        return 0;
    }
}

std::wstring Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

} // namespace

int GuessWriteError(const QString& folder, std::uint64_t size, const QString& file)
{
    // The folder may not exist yet; its nearest existing ancestor decides.
    QString existing = QDir::cleanPath(folder);
    while (!QFileInfo(existing).isDir() && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();

    ULARGE_INTEGER free{};
    // This is the space open to the current user, which a quota can make smaller than the disk's.
    // If the call fails, the later checks still run.
    if (GetDiskFreeSpaceExW(Native(existing).c_str(), &free, nullptr, nullptr) && free.QuadPart < size)
        return ENOSPC;

    // A file that another program holds open refuses to be written.
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        // Sharing mode 0 makes the open fail while another handle to the file exists.
        // OPEN_EXISTING leaves the contents as they are.
        HANDLE opened = CreateFileW(Native(file).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened == INVALID_HANDLE_VALUE) {
            // A code that translates to 0 does not end the search; the folder is still tried.
            if (const int cause = FromWindows(GetLastError()))
                return cause;
        } else {
            CloseHandle(opened);
        }
    }

    // Whether the folder takes a new file at all, asked of the system.
    const QString probe = existing + QStringLiteral("/.divuvad-write-test-%1").arg(GetCurrentProcessId());
    // CREATE_NEW never overwrites a file that already has this name, and the delete-on-close flag
    // makes the CloseHandle below remove the test file again.
    HANDLE created = CreateFileW(Native(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (created == INVALID_HANDLE_VALUE)
        return FromWindows(GetLastError());
    CloseHandle(created);
    return 0;
}
