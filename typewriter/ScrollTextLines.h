#pragma once

#include <QStringList>

// Appends the announcement's 63 lines, in order, to `scrollText`; empty
// lines are entries of their own. Every character counts: the typewriter
// types spaces like letters, so each line's length sets how long it takes.
void AppendScrollTextLines(QStringList& scrollText);
