#include "LinkTarget.h"

#include <QRegularExpression>
#include <QStringList>

bool LinkTarget::LeadsOutside(const QString& entry, const QString& target, bool fromRoot)
{
    QString path = target;
    path.replace(u'\\', u'/');
    // Unix's root, a drive (C:), a network share (//server) and Windows'
    // object names (//?/, /??/) all begin outside the folder.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (path.isEmpty() || path.startsWith(u'/') || drive.match(path).hasMatch())
        return true;
    int depth = 0;
    if (!fromRoot)
        depth = int(QString(entry).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts).size()) - 1;
    for (const QString& step : path.split(u'/', Qt::SkipEmptyParts)) {
        if (step == u"..") {
            if (--depth < 0)
                return true;
        } else if (step != u".") {
            ++depth;
        }
    }
    return false;
}
