#pragma once

#include "FolderScan.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Tells when an intro folder changed: its entries, or the bytes of an
// intro's file. The file system's notices make it quick; a poll besides
// catches what they miss, such as an editor that saves by putting a new
// file in the old one's place, or a folder on a file system without
// notices. The poll asks for the files' stamps and reads a file only when
// they changed (FolderScan), so that a large picture is not read four times
// a second. It reads the folder and nothing else.
class IntroWatch : public QObject {
    Q_OBJECT

public:
    static constexpr int PollInterval = 250;
    // Files above this size are never read; their stamp tells a change.
    static constexpr qint64 LargestRead = 8 * 1024 * 1024;

    explicit IntroWatch(const QString& folder, QObject* parent = nullptr);

signals:
    void Changed();

private:
    void Look();
    void WatchPaths();

    QString folder_;
    QFileSystemWatcher watcher_;
    QTimer poll_;
    // A notice comes once per write, and an editor writes more than once.
    QTimer settle_;
    FolderScan scan_;
};
