#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Where the window can be shown, found before Qt starts: without a display,
// or on a platform the program does not ship, Qt's platform aborts the
// process with advice that does not fit. It asks the servers the
// environment names which of the program's platforms answers (on X the
// DISPLAY, on Wayland the WAYLAND_DISPLAY), takes what QT_QPA_PLATFORM asks
// for where that answers and otherwise the first that does (the rules are
// PlatformChoice's), and says in one line what is missing when none does.
// The X connection it asked through stays open until Qt holds its own: a
// server whose last client goes starts over, and turns away a client that
// comes in that moment. It shows nothing.
class DisplayChoice {
public:
    // Looks at the environment and asks the servers it names.
    static DisplayChoice Find();

    bool Usable() const { return missing_.isEmpty(); }
    // What is missing, for the user, when not usable.
    QString Missing() const { return missing_; }
    // One line for the user when QT_QPA_PLATFORM asks for a platform that
    // is not used; empty otherwise.
    QString Note() const { return note_; }
    // Points Qt at the platform found.
    void Apply() const;
    // Closes the connection that kept the display for Qt, once Qt has its
    // own.
    void LetGo() { held_.reset(); }

private:
    QString missing_;
    QString note_;
    QByteArray platform_; // empty: QT_QPA_PLATFORM stays as it is
    std::shared_ptr<void> held_;
};
