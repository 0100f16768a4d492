#pragma once

#include <QString>

// The title the program shows on its taskbar button and on its error boxes:
// the program file's name without folder and without everything from its
// first "." on, every character after the first in lower case.
QString ApplicationTitle(const QString& programFilePath);
