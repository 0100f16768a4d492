#include "UnrarLibrary.h"

#include "FileBesideProgram.h"

#include <QDir>
#include <QFileInfo>

UnrarLibrary::UnrarLibrary(const QString& firstFolder, const QString& fileName)
    : fileName_(fileName)
{
    // A file beside the program that does not load, or lacks an entry
    // point, gives way to the system's own library.
    const QString beside = FileBesideProgram(firstFolder, fileName);
    bool besideLoads = false;
    if (QFileInfo(beside).isFile()) {
        if (Load(beside, besideProblem_)) {
            beside_ = true;
            return;
        }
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
    handle_ = OpenFile(path, error);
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
        CloseFile(handle_);
    handle_ = nullptr;
    usable_ = false;
}

UnrarLibrary::~UnrarLibrary()
{
    Unload();
}

void* UnrarLibrary::Resolve(const char* name, QString& error)
{
    void* symbol = FindSymbol(handle_, name);
    if (!symbol && error.isEmpty())
        error = QStringLiteral("it has no entry point %1").arg(QLatin1String(name));
    return symbol;
}
