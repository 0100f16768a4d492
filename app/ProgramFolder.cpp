#include "ProgramFolder.h"

#include <QCoreApplication>

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString FileBesideProgram(const QString& programFolder, const QString& name)
{
    return programFolder + u'/' + name;
}
