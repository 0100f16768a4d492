#pragma once

#include "ArchiveDigest.h"
#include "ExtractControl.h"
#include "ExtractMessage.h"
#include "InstallCommand.h"

#include <QObject>
#include <QString>

#include <thread>

// One install command run on a thread of its own, so that the window goes on
// painting, typing and moving while the archive is checked and unpacked.
// Finished comes on the thread that made the job, once the run has ended;
// the message is read after. It shows nothing and never asks anything.
// Released while it runs, it asks the run to stop and waits for its end.
class InstallJob : public QObject {
    Q_OBJECT

public:
    InstallJob(QString programFolder, ArchiveDigest shipped, QString successCaption);
    ~InstallJob() override;
    InstallJob(const InstallJob&) = delete;
    InstallJob& operator=(const InstallJob&) = delete;

    void Start();
    // The run stops where it stands and takes away the entry it was writing.
    void Stop() { control_.RequestStop(); }

    // How far the run is, from 0 to 1.
    double Fraction() const { return control_.Fraction(); }
    // How the run went, once Finished came.
    const ExtractMessage& Message() const { return message_; }

signals:
    void Finished();

private:
    const InstallCommand command_;
    ExtractControl control_;
    ExtractMessage message_;
    std::thread thread_;
};
