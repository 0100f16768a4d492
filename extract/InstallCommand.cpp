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
    if (shipped_.Known() && !shipped_.Matches(unrar->FileName))
        return ExtractMessage::ArchiveDamaged(archiveName);
    unrar->Password = ExtractSettings::ArchivePassword();
    unrar->SetMode(ArchiveExtractor::ExtractMode::Extract);
    unrar->Control = control;
    return ExtractMessage::AfterRun(unrar->Execute(), archiveName, folderName, successCaption_);
}
