#pragma once

#include <QString>

// A file beside the program: the folder, one separator and the name. At the
// root of a drive the folder keeps its separator, so the path then holds two
// in a row, which every file system accepts. The archive, the folder it is
// extracted into, the UnRAR library and the music are all found this way.
QString FileBesideProgram(const QString& programFolder, const QString& name);
