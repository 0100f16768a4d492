#include "LinkTarget.h"

#include <QStringList>

bool LinkTarget::LeadsOutside(const QString& entry, const QString& target, bool fromRoot)
{
    QString path = target;
    path.replace(u'\\', u'/');
    // Unix's root, a drive (C:), a network share (//server) and Windows'
    // object names (//?/, /??/) all begin outside the folder. No regular
    // expression reads it: this runs on the install's thread, and the
    // Windows build's Qt crashed under Wine in its clean-up after such a
    // thread that had matched one (in PCRE2's JIT stack).
    const bool drive = path.size() >= 2 && path[1] == u':'
        && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
    if (path.isEmpty() || path.startsWith(u'/') || drive)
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
