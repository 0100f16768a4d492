#include "WestonSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

WestonSession::~WestonSession()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(5000);
        }
    }
}

bool WestonSession::Start()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty() || !runtime_.isValid())
        return false;
    // Wayland wants its runtime folder private to the user.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    server_.setProcessEnvironment(env);
    // Weston speaks at length; its log stays in its runtime folder.
    server_.setStandardOutputFile(QProcess::nullDevice());
    server_.setStandardErrorFile(runtime_.filePath("weston.log"));
    // The headless back end draws nothing without a renderer, and a client
    // that waits for a frame would wait for ever.
    server_.start(weston, {"--backend=headless-backend.so", "--use-pixman", "--socket=" + Socket(), "--no-config",
                           "--idle-time=0", "--width=1024", "--height=768"});
    if (!server_.waitForStarted())
        return false;
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(runtime_.filePath(Socket() + ".lock")) || !QFile::exists(runtime_.filePath(Socket()))) {
        if (deadline.hasExpired() || server_.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return true;
}
