#pragma once

#include <QByteArray>

// The README.txt of the intro template: where the rows, the buttons and the
// close spot lie, and what each file of an intro must be, told to a group
// in the numbers that the rules and the window's layout hold, so that it
// cannot state a limit that the check no longer keeps. assets/README.txt is
// a copy of it that the packer's template takes; a test holds the two the
// same. It checks nothing and writes no file.
class TemplateReadme {
public:
    // The whole file, as UTF-8 with LF line ends.
    static QByteArray Text();
};
