#include "IntroWatch.h"

#include "IntroRules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

IntroWatch::IntroWatch(const QString& folder, QObject* parent)
    : QObject(parent)
    , folder_(folder)
{
    last_ = Take();
    WatchPaths();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
    settle_.setSingleShot(true);
    settle_.setInterval(30);
    connect(&settle_, &QTimer::timeout, this, &IntroWatch::Look);
    poll_.setInterval(PollInterval);
    connect(&poll_, &QTimer::timeout, this, &IntroWatch::Look);
    poll_.start();
}

IntroWatch::Snapshot IntroWatch::Take() const
{
    Snapshot snapshot;
    const QFileInfoList entries =
        QDir(folder_).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        QByteArray seen = entry.isDir() ? QByteArray("folder") : QByteArray("file");
        if (entry.isFile() && entry.size() > LargestRead) {
            // No intro's file is this large, and the check refuses it; its
            // size and time tell a change well enough.
            seen += ':' + QByteArray::number(entry.size()) + ':'
                + QByteArray::number(entry.lastModified().toMSecsSinceEpoch());
        } else if (entry.isFile() && IntroRules::FileNames().contains(entry.fileName())) {
            QFile file(entry.filePath());
            seen = file.open(QIODevice::ReadOnly) ? QByteArray("file:") + file.readAll() : QByteArray("unreadable");
        }
        snapshot.insert(entry.fileName(), seen);
    }
    return snapshot;
}

void IntroWatch::WatchPaths()
{
    // A file that was replaced or removed drops out of the watch; the
    // files there now are watched again.
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (watcher_.directories().isEmpty())
        watcher_.addPath(folder_);
    QStringList files;
    for (const QString& name : IntroRules::FileNames()) {
        const QString path = QDir(folder_).filePath(name);
        if (QFileInfo(path).isFile())
            files.append(path);
    }
    if (!files.isEmpty())
        watcher_.addPaths(files);
}

void IntroWatch::Look()
{
    Snapshot now = Take();
    if (now == last_)
        return;
    last_ = std::move(now);
    WatchPaths();
    emit Changed();
}
