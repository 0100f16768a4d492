#pragma once

#include "ExtractReport.h"
#include "ExtractSettings.h"
#include "ArchiveExtractor.h"
#include "Utf8FileNames.h"

#include <QString>

// One run of the extraction component, set up the way the program sets it
// up, the locale included, with the library looked for beside
// `programFolder` first.
inline ExtractReport InstallRun(const QString& programFolder, const QString& archive, const QString& target,
                                const QString& password,
                                const QString& library = QString::fromUtf8(ExtractSettings::UnrarLibraryFileName),
                                int maxHandles = ArchiveExtractor::DefaultHandles(), ExtractControl* control = nullptr,
                                quint64 leastMeanFileBytes = ArchiveExtractor::DefaultLeastMeanFileBytes)
{
    UseUtf8FileNames();
    ArchiveExtractor unrar(nullptr, programFolder, library);
    unrar.FileName = archive;
    unrar.Directory = target;
    unrar.Password = password.toStdString();
    unrar.MaxHandles = maxHandles;
    unrar.Control = control;
    unrar.LeastMeanFileBytes = leastMeanFileBytes;
    unrar.SetMode(ArchiveExtractor::ExtractMode::Extract);
    return unrar.Execute();
}
