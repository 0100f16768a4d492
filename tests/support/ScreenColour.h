#pragma once

#include <QColor>

#include <cstdlib>

// Colours read back from a screen, which may hold a picture at a depth of
// its own, or blend what it scales.
namespace ScreenColour {

// Whether two colours differ by at most `slack` in each channel.
inline bool Near(QRgb a, QRgb b, int slack)
{
    return std::abs(qRed(a) - qRed(b)) <= slack && std::abs(qGreen(a) - qGreen(b)) <= slack
        && std::abs(qBlue(a) - qBlue(b)) <= slack;
}

} // namespace ScreenColour
