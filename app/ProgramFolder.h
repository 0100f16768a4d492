#pragma once

#include <QString>

// Where the files that ship beside the program are looked for: the folder of
// the running program's own file, never the working directory.
QString ProgramFolder();

// A file beside the program: the folder, one separator and the name. At the
// root of a drive the folder keeps its separator, so the path then holds two
// in a row, which every file system accepts.
QString FileBesideProgram(const QString& programFolder, const QString& name);
