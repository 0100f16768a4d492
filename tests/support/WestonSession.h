#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private headless Weston for tests of the program on Wayland: its own
// runtime folder and socket, drawn in software so that it renders without
// a graphics card.
class WestonSession {
public:
    WestonSession() = default;
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // False when weston is not installed or its socket does not come up.
    bool Start();
    QString RuntimeDir() const { return runtime_.path(); }
    QString Socket() const { return QStringLiteral("wayland-divuvad"); }

private:
    QTemporaryDir runtime_;
    QProcess server_;
};
