#include "WriteObstacle.h"

#include <QDir>
#include <QFileInfo>

WriteObstacle WriteObstacle::Find(const QString& target, const QString& entry)
{
    // Each folder on the way from the target down to the entry must be a
    // folder, or nothing yet; the first one that is a file stops the write.
    const QString base = QFileInfo(target).fileName();
    QString step = target;
    QString shown = base;
    const QStringList steps = QDir::cleanPath(entry).split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = -1; i < steps.size() - 1; ++i) {
        if (i >= 0) {
            step += u'/' + steps[i];
            shown += u'/' + steps[i];
        }
        const QFileInfo info(step);
        if (!info.exists() && !info.isSymLink())
            break;
        if (!info.isDir())
            return {Kind::FileInTheWay, shown};
    }
    return OnThisSystem(target, entry.isEmpty() ? QString() : target + u'/' + entry);
}
