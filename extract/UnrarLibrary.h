#pragma once

#include "UnrarApi.h"

#include <QString>

// The UnRAR library file, loaded at run time: looked for first in a given
// folder (the program's), then by the system's own library search, which
// also serves when the file in that folder is there but broken. The library
// turns names into file names through the C library's character type, which
// must be UTF-8 (UseUtf8FileNames, called at start-up). Each system's
// loader lives in a file of its own. It holds the entry points that an
// extraction calls and unloads the file when it is destroyed. It extracts
// nothing itself.
class UnrarLibrary {
public:
    UnrarLibrary(const QString& firstFolder, const QString& fileName);
    ~UnrarLibrary();
    UnrarLibrary(const UnrarLibrary&) = delete;
    UnrarLibrary& operator=(const UnrarLibrary&) = delete;

    // True when the file was loaded and has every entry point.
    bool Usable() const { return usable_; }
    bool Found() const { return handle_ != nullptr; }
    // The file that was looked for, and what went wrong when not usable.
    QString FileName() const { return fileName_; }
    QString Problem() const { return problem_; }
    // Why a file of that name beside the program could not serve, in the
    // loader's own words; empty when there was none or it served.
    QString BesideProblem() const { return besideProblem_; }
    // Whether the file beside the program serves: the release's own build,
    // whose state is each handle's own, where the system's may share it.
    bool Beside() const { return beside_; }

    decltype(&RAROpenArchiveEx) OpenArchiveEx = nullptr;
    decltype(&RARCloseArchive) CloseArchive = nullptr;
    decltype(&RARReadHeaderEx) ReadHeaderEx = nullptr;
    decltype(&RARProcessFileW) ProcessFileW = nullptr;
    decltype(&RARSetCallback) SetCallback = nullptr;
    decltype(&RARSetPassword) SetPassword = nullptr;

private:
    bool Load(const QString& path, QString& error);
    void Unload();
    void* Resolve(const char* name, QString& error);

    // The system's loader: a path with a folder loads that file, a bare
    // name goes by the system's own search. The error is the loader's.
    static void* OpenFile(const QString& path, QString& error);
    static void CloseFile(void* handle);
    static void* FindSymbol(void* handle, const char* name);

    QString fileName_;
    QString problem_;
    QString besideProblem_;
    bool unusableBeside_ = false;
    bool beside_ = false;
    void* handle_ = nullptr;
    bool usable_ = false;
};
