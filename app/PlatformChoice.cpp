#include "PlatformChoice.h"

#include <QStringList>

namespace {

QString NameOf(const QString& entry)
{
    return entry.section(u':', 0, 0).trimmed();
}

const PlatformChoice::Platform* Named(const QList<PlatformChoice::Platform>& platforms, const QString& name)
{
    for (const PlatformChoice::Platform& platform : platforms) {
        if (platform.name == name)
            return &platform;
    }
    return nullptr;
}

} // namespace

PlatformChoice PlatformChoice::For(const QString& asked, const QList<Platform>& platforms)
{
    PlatformChoice choice;
    QStringList entries;
    for (const QString& entry : asked.split(u';', Qt::SkipEmptyParts)) {
        if (!NameOf(entry).isEmpty())
            entries << entry.trimmed();
    }

    // What was asked, in its order, where the program has it and it answers.
    bool known = false;
    for (const QString& entry : entries) {
        const Platform* platform = Named(platforms, NameOf(entry));
        known = known || platform;
        if (platform && platform->answers) {
            choice.found_ = true;
            choice.use_ = entry;
            return choice;
        }
    }

    // A variant of one of the program's platforms (wayland-egl is Wayland
    // drawn through EGL) is the user's wish for that platform.
    QList<Platform> order;
    for (const QString& entry : entries) {
        for (const Platform& platform : platforms) {
            if (NameOf(entry).startsWith(platform.name + u'-') && !Named(order, platform.name))
                order << platform;
        }
    }
    for (const Platform& platform : platforms) {
        if (!Named(order, platform.name))
            order << platform;
    }
    for (const Platform& platform : order) {
        if (!platform.answers)
            continue;
        choice.found_ = true;
        if (entries.isEmpty()) {
            // Nothing asked: the program's first platform is Qt's own
            // choice too, and Qt may know better how to reach it. A blank
            // name is nothing that Qt could load.
            if (platform.name != platforms.front().name || !asked.isEmpty())
                choice.use_ = platform.name;
            return choice;
        }
        choice.use_ = platform.name;
        const QString why = entries.size() > 1 ? QStringLiteral("none of which this program can use here")
            : known                            ? QStringLiteral("which does not answer here")
                                               : QStringLiteral("a platform this program does not have");
        choice.note_ = QStringLiteral("QT_QPA_PLATFORM asks for %1, %2; using %3")
                           .arg(entries.join(u';'), why, platform.name);
        return choice;
    }
    return choice;
}
