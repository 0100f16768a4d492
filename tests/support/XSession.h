#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

// A private X server (Xvfb) for end-to-end tests, with the user's side of
// the screen: xdotool for the mouse and keys, xwininfo for where a window
// stands, ImageMagick's import for what the screen shows.
class XSession {
public:
    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Whether the server starts over when its last client goes, as a server
    // of a bare session does.
    enum class Reset { Never, WhenLastClientGoes };

    bool Start(Reset reset = Reset::Never);
    QString Display() const { return display_; }

    // The environment for a program on this display.
    QProcessEnvironment Environment() const;

    // Starts `program` on this display, from `workingDirectory` when one is
    // given, its error output passed through, and waits for its first
    // visible window; returns that window, or empty when none came up.
    QString StartProgram(QProcess& process, const QString& program, const QStringList& arguments = {},
                         const QString& workingDirectory = {}) const;

    QString Xdotool(const QStringList& arguments) const;
    // The first visible window of a process, waiting for it to appear.
    QString WindowOf(qint64 pid) const;
    // The first visible window whose name matches `pattern`, or empty.
    QString WindowNamed(const QString& pattern, bool wait) const;
    QRect Geometry(const QString& window) const;
    // The window's title as the window manager reads it, from
    // _NET_WM_NAME and from WM_NAME, joined by " | ".
    QString Titles(const QString& window) const;
    QImage Screenshot() const;
    void Click(QPoint at) const;
    // Closes a message box the way a user does: focus it, press Return;
    // true once it is no longer shown.
    bool CloseBox(const QString& box) const;
    // Whether the window is mapped and viewable.
    bool IsShown(const QString& window) const;

    // How long a window may take to appear or to go.
    static constexpr int WindowDeadlineMs = 60000;

private:
    QString FirstWindow(const QStringList& search, bool wait) const;
    QString Run(const QString& program, const QStringList& arguments) const;

    QProcess server_;
    QString display_;
};
