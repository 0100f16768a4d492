#include "InstallJob.h"

#include "InstallCommand.h"

#include <QMetaObject>

InstallJob::InstallJob(QString programFolder, ArchiveDigest shipped, QString successCaption)
    : programFolder_(std::move(programFolder))
    , shipped_(std::move(shipped))
    , successCaption_(std::move(successCaption))
{
}

InstallJob::~InstallJob()
{
    if (thread_.joinable()) {
        control_.RequestStop();
        thread_.join();
    }
}

void InstallJob::Start()
{
    thread_ = std::thread([this] {
        message_ = InstallCommand(programFolder_, shipped_, successCaption_).Run(&control_);
        // The message is written before the event that tells of it is posted.
        QMetaObject::invokeMethod(this, &InstallJob::Finished, Qt::QueuedConnection);
    });
}
