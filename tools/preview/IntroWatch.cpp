/*
 * Two ways lead to Look: a notice from the watcher, which starts a short one-shot timer, and the
 * poll, which runs all the time. Look leaves the verdict to the scan, so a notice without a real
 * change emits nothing, and a change that one way has reported is not reported again by the other.
 */
#include "IntroWatch.h"

#include "IntroRules.h"

#include <QDir>
#include <QFileInfo>

IntroWatch::IntroWatch(const QString& folder, QObject* parent)
    : QObject(parent)
    , folder_(folder)
    , scan_(folder, IntroRules::FileNames(), LargestRead)
{
    WatchPaths();
    // Each notice starts the 30 ms afresh: notices at 0, 10 and 20 ms lead to one look at about 50
    // ms.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { settle_.start(); });
    settle_.setSingleShot(true);
    settle_.setInterval(30);
    connect(&settle_, &QTimer::timeout, this, &IntroWatch::Look);
    poll_.setInterval(PollInterval);
    connect(&poll_, &QTimer::timeout, this, &IntroWatch::Look);
    poll_.start();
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
    if (!scan_.Look())
        return;
    WatchPaths();
    emit Changed();
}
