#include "UnrarLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace {

// The loader's reason in the system's words, with the file's name where
// the text has a place for it.
QString LoaderReason(const QString& path, DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    LocalFree(text);
    if (reason.isEmpty())
        reason = QStringLiteral("error %1").arg(code);
    // The path in Qt's form, as the box shortens paths on every system.
    reason.replace(QLatin1String("%1"), path);
    if (!reason.contains(path))
        reason = path + QLatin1String(": ") + reason;
    return reason;
}

} // namespace

void* UnrarLibrary::OpenFile(const QString& path, QString& error)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    // A bare name would find the file beside the program first, which was
    // tried already: the system's own copy is the one in its folder.
    const DWORD search = QFileInfo(path).isAbsolute() ? LOAD_WITH_ALTERED_SEARCH_PATH
                                                      : LOAD_LIBRARY_SEARCH_SYSTEM32;
    // No box from the system about a file that does not load.
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryExW(name.c_str(), nullptr, search);
    const DWORD code = GetLastError();
    SetErrorMode(errorMode);
    if (!module)
        error = LoaderReason(path, code);
    return reinterpret_cast<void*>(module);
}

void UnrarLibrary::CloseFile(void* handle)
{
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
}

void* UnrarLibrary::FindSymbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
}
