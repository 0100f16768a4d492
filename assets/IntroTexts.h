#pragma once

#include <QByteArrayView>
#include <QString>

// The intro's short texts as the program shows them, read from the files
// that the build gave: the About box's lines joined by line breaks, and the
// success box's caption.
QString AboutText();
// The About box's text of the about.txt whose bytes are `aboutFile`.
QString AboutText(QByteArrayView aboutFile);
QString SuccessCaption();
