#pragma once

#include <QString>

// The intro's short texts as the program shows them, read from the files
// that the build gave: the About box's lines joined by line breaks, and the
// success box's caption.
QString AboutText();
QString SuccessCaption();
