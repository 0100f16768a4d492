#pragma once

#include <QImage>

// A bitmap as a picture control draws it: every pixel that has the colour of
// the bitmap's bottom-left pixel is left out (fully transparent); all others
// are drawn as they are. A null bitmap stays null.
QImage ColourKeyed(const QImage& bitmap);
