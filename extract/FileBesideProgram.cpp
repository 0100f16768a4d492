/*
 * Joins the two by plain concatenation, without checking that the file exists.
 */
#include "FileBesideProgram.h"

QString FileBesideProgram(const QString& programFolder, const QString& name)
{
    return programFolder + u'/' + name;
}
