#pragma once

#include <QByteArrayView>
#include <QString>

// The intro's short texts as the program shows them: the About box's lines
// of the about.txt whose bytes are `aboutFile`, joined by line breaks, and
// the success box's caption from the caption.txt that the build gave.
QString AboutText(QByteArrayView aboutFile);
QString SuccessCaption();
