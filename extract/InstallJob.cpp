#include "InstallJob.h"

#include <QMetaObject>

InstallJob::InstallJob(QString programFolder, ArchiveDigest shipped, QString successCaption)
    : command_(std::move(programFolder), std::move(shipped), std::move(successCaption))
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
        message_ = command_.Run(&control_);
        // The message is written before the event that tells of it is posted.
        QMetaObject::invokeMethod(this, &InstallJob::Finished, Qt::QueuedConnection);
    });
}
