#pragma once

#include "ScrollTextLines.h"

#include <QStringList>

// The announcement as the window builds it, for the tests that read or type
// the whole text.
inline QStringList Announcement()
{
    QStringList text;
    AppendScrollTextLines(text);
    return text;
}
