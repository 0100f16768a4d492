#pragma once

#include <QFont>

// The font of the typewriter's rows: Impact at 20 px character height, or
// Anton, which is built into the program, where the system has no Impact.
// The window sets its rows in it and the intro's rules measure a line in it,
// so that a line that passes the check fits its row. It draws nothing.
class RowFont {
public:
    // A QGuiApplication must exist.
    static QFont Font();
};
