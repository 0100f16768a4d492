/*
 * Makes box texts from file lines; a caption file without lines gives an empty caption.
 */
#include "IntroTexts.h"

#include "IntroSettings.h"
#include "TextFileLines.h"

QString AboutText(QByteArrayView aboutFile)
{
    return TextFileStrings(aboutFile).join(u'\n');
}

QString SuccessCaption()
{
    return TextFileStrings(IntroSettings::CaptionFile()).value(0);
}
