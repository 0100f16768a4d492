/*
 * Turns a program path into a title: "/opt/SETUP.v2.exe" becomes "Setup", and ".hidden" becomes an
 * empty string.
 */
#include "ApplicationTitle.h"

#include <QFileInfo>

QString ApplicationTitle(const QString& programFilePath)
{
    QString name = QFileInfo(programFilePath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}
