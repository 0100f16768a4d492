#include "InstallCommand.h"

#include "ExtractSettings.h"
#include "FileBesideProgram.h"
#include "ArchiveExtractor.h"

#include <QFileInfo>

#include <memory>

InstallCommand::InstallCommand(QString programFolder, ArchiveDigest shipped, QString successCaption)
    : programFolder_(std::move(programFolder))
    , shipped_(std::move(shipped))
    , successCaption_(std::move(successCaption))
{
}

ExtractMessage InstallCommand::Run(ExtractControl* control) const
{
    const QString archiveName = QString::fromUtf8(ExtractSettings::ArchiveFileName);
    const QString folderName = QString::fromUtf8(ExtractSettings::TargetFolderName);
    const auto unrar =
        std::make_unique<ArchiveExtractor>(nullptr, programFolder_, QString::fromUtf8(ExtractSettings::UnrarLibraryFileName));
    unrar->FileName = FileBesideProgram(programFolder_, archiveName);
    unrar->Directory = FileBesideProgram(programFolder_, folderName);
    if (!QFileInfo(unrar->FileName).isFile())
        return ExtractMessage::ArchiveMissing(archiveName);
    if (shipped_.Known()) {
        // The whole file's digest alone tells nothing until its end: then
        // the gauge is the extraction's.
        if (control)
            control->SetCheckShare(shipped_.HasChunks() ? CheckShare : 0);
        switch (shipped_.Check(unrar->FileName, control)) {
        case ArchiveDigest::Verdict::Matches:
            break;
        case ArchiveDigest::Verdict::Differs:
            return ExtractMessage::ArchiveDamaged(archiveName);
        case ArchiveDigest::Verdict::Stopped:
            // Nothing was written yet: the run ends as one stopped early.
            ExtractReport stopped;
            stopped.outcome = ExtractReport::Outcome::Interrupted;
            return ExtractMessage::AfterRun(stopped, archiveName, folderName, successCaption_);
        }
    }
    unrar->Password = ExtractSettings::ArchivePassword();
    unrar->SetMode(ArchiveExtractor::ExtractMode::Extract);
    unrar->Control = control;
    return ExtractMessage::AfterRun(unrar->Execute(), archiveName, folderName, successCaption_);
}
