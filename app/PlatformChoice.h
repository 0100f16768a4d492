#pragma once

#include <QList>
#include <QString>

// Which of the program's own Qt platforms it starts on, from what
// QT_QPA_PLATFORM asks for and which of them has a server that answers. A
// platform that is asked for but that the program does not ship, or whose
// server does not answer, would make Qt abort; it gives way to the first of
// the program's platforms that answers, with one line that says so. It asks
// no server itself.
class PlatformChoice {
public:
    // One of the program's platforms, by Qt's name, in the order the
    // program prefers them.
    struct Platform {
        QString name;
        bool answers = false;
    };

    // `asked` is QT_QPA_PLATFORM as it is set: empty, one name, or names
    // separated by ";", each with Qt's options after a ":".
    static PlatformChoice For(const QString& asked, const QList<Platform>& platforms);

    // False when no platform answers.
    bool Found() const { return found_; }
    // What QT_QPA_PLATFORM is to be for Qt; empty: as it is.
    QString Use() const { return use_; }
    // One line for the user when the program does not use what was asked;
    // empty otherwise.
    QString Note() const { return note_; }

private:
    bool found_ = false;
    QString use_;
    QString note_;
};
