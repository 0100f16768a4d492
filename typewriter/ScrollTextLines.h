#pragma once

#include <QByteArrayView>
#include <QStringList>

// Appends the announcement's lines, in order, to `scrollText`: the 63 lines
// of the default intro, or the lines of the text that the build was given.
// Empty lines are entries of their own. Every character counts: the
// typewriter types spaces like letters, so each line's length sets how long
// it takes.
void AppendScrollTextLines(QStringList& scrollText);

// The same for the text file whose bytes are `textFile`.
void AppendScrollTextLines(QStringList& scrollText, QByteArrayView textFile);
