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
    // A file beside the program that does not load, or lacks an entry
    // point, gives way to the system's own library.
    const QString beside = firstFolder + u'/' + fileName;
    bool besideLoads = false;
    if (QFileInfo(beside).isFile()) {
        if (Load(beside, besideProblem_))
            return;
        besideLoads = Found();
        Unload();
    }
    QString systemProblem;
    if (Load(fileName, systemProblem))
        return;
    if (!Found() && besideLoads) {
        // The system has none: the file beside the program, which loads but
        // lacks an entry point, is the one to tell about.
        Load(beside, problem_);
        return;
    }
    problem_ = systemProblem;
}

bool UnrarLibrary::Load(const QString& path, QString& error)
{
    handle_ = Open(path, error);
    if (!handle_)
        return false;
    OpenArchiveEx = reinterpret_cast<decltype(OpenArchiveEx)>(Resolve("RAROpenArchiveEx", error));
    CloseArchive = reinterpret_cast<decltype(CloseArchive)>(Resolve("RARCloseArchive", error));
    ReadHeaderEx = reinterpret_cast<decltype(ReadHeaderEx)>(Resolve("RARReadHeaderEx", error));
    ProcessFileW = reinterpret_cast<decltype(ProcessFileW)>(Resolve("RARProcessFileW", error));
    SetCallback = reinterpret_cast<decltype(SetCallback)>(Resolve("RARSetCallback", error));
    SetPassword = reinterpret_cast<decltype(SetPassword)>(Resolve("RARSetPassword", error));
    usable_ = error.isEmpty();
    return usable_;
}

void UnrarLibrary::Unload()
{
    if (handle_)
        Close(handle_);
    handle_ = nullptr;
    usable_ = false;
}

UnrarLibrary::~UnrarLibrary()
{
    Unload();
}

void* UnrarLibrary::Resolve(const char* name, QString& error)
{
    void* symbol = Symbol(handle_, name);
    if (!symbol && error.isEmpty())
        error = QStringLiteral("it has no entry point %1").arg(QLatin1String(name));
    return symbol;
}
