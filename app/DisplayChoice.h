#pragma once

#include <QByteArray>
#include <QString>

// Where the window can be shown, found before Qt starts: without a display
// Qt's platform aborts the process with advice that does not fit. It
// looks for an X server at DISPLAY and, failing that, a Wayland compositor
// at WAYLAND_DISPLAY, and says in one line what is missing when there is
// neither. A platform that the user chose with QT_QPA_PLATFORM is left to
// Qt. Each server is only asked whether it answers; the connection is
// closed at once. It shows nothing.
class DisplayChoice {
public:
    // Looks at the environment and asks the servers it names.
    static DisplayChoice Find();

    bool Usable() const { return missing_.isEmpty(); }
    // What is missing, for the user, when not usable.
    QString Missing() const { return missing_; }
    // Points Qt at the display found, where that is not Qt's own choice.
    void Apply() const;

private:
    QString missing_;
    QByteArray platform_; // empty: Qt's own choice
};
