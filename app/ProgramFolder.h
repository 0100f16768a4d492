#pragma once

#include <QString>

// Where the files that ship beside the program are looked for: the folder of
// the running program's own file, never the working directory.
QString ProgramFolder();
