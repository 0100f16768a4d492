#include "ScrollTextLines.h"

#include "IntroSettings.h"
#include "TextFileLines.h"

void AppendScrollTextLines(QStringList& scrollText)
{
    // The build gives the text as its file's bytes: the default intro's 63
    // lines, or a group's own.
    AppendScrollTextLines(scrollText, IntroSettings::TextFile());
}

void AppendScrollTextLines(QStringList& scrollText, QByteArrayView textFile)
{
    scrollText += TextFileStrings(textFile);
}
