#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

// An intro as a value: the bytes of each file of an intro folder. The
// program takes the one built into it; a preview takes one read from a
// folder at run time, each file the folder lacks keeping the built-in one.
// It checks nothing: what it holds is shown as it is, so a caller that reads
// a folder checks it with the intro's rules first.
class IntroFiles {
public:
    // The intro that the build gave the program.
    static IntroFiles BuiltIn();
    // The built-in intro with every file of `folder` that has an intro's
    // name in place of its own; a file that cannot be read keeps the
    // built-in one.
    static IntroFiles FromFolder(const QString& folder);
    // The same with `defaults` for the files that the folder lacks.
    static IntroFiles FromFolder(const QString& folder, const IntroFiles& defaults);

    // The bytes of the file `name`, one of IntroRules::FileNames(); empty
    // for another name.
    QByteArray File(const QString& name) const { return files_.value(name); }
    void SetFile(const QString& name, const QByteArray& bytes) { files_.insert(name, bytes); }

    QByteArray Text() const { return File(QStringLiteral("text.txt")); }
    QByteArray About() const { return File(QStringLiteral("about.txt")); }
    QByteArray Caption() const { return File(QStringLiteral("caption.txt")); }

    bool operator==(const IntroFiles& other) const { return files_ == other.files_; }

private:
    QHash<QString, QByteArray> files_;
};
