/*
 * Qt needs the application object to exist before this call.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}
