#include "UnrarLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <clocale>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <langinfo.h>
#endif

namespace {

#if defined(_WIN32)
void* Open(const QString& path, QString& error)
{
    void* handle = LoadLibraryW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()));
    if (!handle)
        error = QStringLiteral("error %1").arg(GetLastError());
    return handle;
}
void Close(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }
void* Symbol(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
#else
void* Open(const QString& path, QString& error)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        error = QString::fromLocal8Bit(dlerror());
    return handle;
}
void Close(void* handle) { dlclose(handle); }
void* Symbol(void* handle, const char* name) { return dlsym(handle, name); }

// The library turns the names it reads into file names through the C
// library's character type; anything but UTF-8 mangles non-ASCII names.
void UseUtf8FileNames()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}
#endif

} // namespace

UnrarLibrary::UnrarLibrary(const QString& firstFolder, const QString& fileName)
    : fileName_(fileName)
{
#if !defined(_WIN32)
    UseUtf8FileNames();
#endif
    QString error;
    const QString beside = firstFolder + u'/' + fileName;
    if (QFileInfo(beside).isFile())
        handle_ = Open(beside, error);
    else
        handle_ = Open(fileName, error);
    if (!handle_) {
        problem_ = error;
        return;
    }
    OpenArchiveEx = reinterpret_cast<decltype(OpenArchiveEx)>(Resolve("RAROpenArchiveEx"));
    CloseArchive = reinterpret_cast<decltype(CloseArchive)>(Resolve("RARCloseArchive"));
    ReadHeaderEx = reinterpret_cast<decltype(ReadHeaderEx)>(Resolve("RARReadHeaderEx"));
    ProcessFileW = reinterpret_cast<decltype(ProcessFileW)>(Resolve("RARProcessFileW"));
    SetCallback = reinterpret_cast<decltype(SetCallback)>(Resolve("RARSetCallback"));
    SetPassword = reinterpret_cast<decltype(SetPassword)>(Resolve("RARSetPassword"));
    usable_ = problem_.isEmpty();
}

UnrarLibrary::~UnrarLibrary()
{
    if (handle_)
        Close(handle_);
}

void* UnrarLibrary::Resolve(const char* name)
{
    void* symbol = Symbol(handle_, name);
    if (!symbol && problem_.isEmpty())
        problem_ = QStringLiteral("it has no entry point %1").arg(QLatin1String(name));
    return symbol;
}
