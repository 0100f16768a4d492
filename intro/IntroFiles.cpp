/*
 * Fills an intro's table of names and bytes in layers: the built-in texts and pictures first, then
 * what a folder supplies over them. The folder pass walks IntroRules::FileNames(), so a file under
 * another name is not read.
 */
#include "IntroFiles.h"

#include "IntroRules.h"
#include "IntroSettings.h"

#include <QDir>
#include <QFile>

namespace {

// `read` tells a file that did not open from an empty one, since both give empty bytes.
QByteArray ReadFile(const QString& path, bool& read)
{
    QFile file(path);
    read = file.open(QIODevice::ReadOnly);
    return read ? file.readAll() : QByteArray();
}

} // namespace

IntroFiles IntroFiles::BuiltIn()
{
    IntroFiles intro;
    intro.SetFile(QStringLiteral("text.txt"), IntroSettings::TextFile().toByteArray());
    intro.SetFile(QStringLiteral("about.txt"), IntroSettings::AboutFile().toByteArray());
    intro.SetFile(QStringLiteral("caption.txt"), IntroSettings::CaptionFile().toByteArray());
    for (const QString& name : IntroRules::FileNames()) {
        if (name.endsWith(u".txt"))
            continue;
        bool read = false;
        intro.SetFile(name, ReadFile(IntroSettings::Picture(name), read));
    }
    return intro;
}

IntroFiles IntroFiles::FromFolder(const QString& folder)
{
    return FromFolder(folder, BuiltIn());
}

IntroFiles IntroFiles::FromFolder(const QString& folder, const IntroFiles& defaults)
{
    IntroFiles intro = defaults;
    const QDir dir(folder);
    for (const QString& name : IntroRules::FileNames()) {
        bool read = false;
        const QByteArray bytes = ReadFile(dir.filePath(name), read);
        // Tests the opening, not the bytes: an empty file in the folder still replaces the
        // default.
        if (read)
            intro.SetFile(name, bytes);
    }
    return intro;
}
