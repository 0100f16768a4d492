#include "WindowsName.h"

#include <QStringList>

namespace {

// CON.txt and "nul .tar.gz" open the device as CON and NUL do: the part
// before the first dot counts, without the spaces at its end.
QString DeviceIn(const QString& name)
{
    QString base = name.left(name.indexOf(u'.'));
    while (base.endsWith(u' '))
        base.chop(1);
    base = base.toUpper();
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (plain.contains(base))
        return base;
    // COM0 to COM9 and LPT0 to LPT9, and ¹ ² ³ read as digits: Windows'
    // documentation keeps them all, though not every Windows opens COM0.
    static const QString digits = QStringLiteral("0123456789\u00b9\u00b2\u00b3");
    if (base.size() == 4 && (base.startsWith(QStringLiteral("COM")) || base.startsWith(QStringLiteral("LPT"))) &&
        digits.contains(base.at(3)))
        return base;
    return {};
}

} // namespace

QString WindowsName::Why(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("it is empty");
    for (const QChar c : name) {
        if (c.unicode() < 0x20)
            return QStringLiteral("it holds a control character (U+%1)").arg(c.unicode(), 4, 16, QChar(u'0'));
        if (c == u'\\')
            return QStringLiteral("it holds a \\, which Windows reads as a folder separator");
        if (QStringLiteral("<>:\"|?*").contains(c))
            return QStringLiteral("it holds a %1, one of < > : \" | ? * that Windows does not take in a name").arg(c);
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return QStringLiteral("it ends in a %1, which Windows drops").arg(name.endsWith(u'.') ? "dot" : "space");
    const QString device = DeviceIn(name);
    if (!device.isEmpty())
        return QStringLiteral("%1 is a device name on Windows").arg(device);
    return {};
}
