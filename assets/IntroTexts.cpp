/*
 * Builds both texts from the split lines of their files; a caption file without lines gives an
 * empty caption.
 */
#include "IntroTexts.h"

#include "IntroSettings.h"
#include "TextFileLines.h"

QString AboutText()
{
    return TextFileStrings(IntroSettings::AboutFile()).join(u'\n');
}

QString SuccessCaption()
{
    return TextFileStrings(IntroSettings::CaptionFile()).value(0);
}
