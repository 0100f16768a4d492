#pragma once

#include <QPoint>
#include <QRect>

// The unmarked spot on the background picture, at the lower tip of the
// logo's last letter, where a press closes the window: the points strictly
// between x 320 and 380 and between y 193 and 213, in client coordinates.
inline constexpr QRect CloseHotSpot{QPoint(321, 194), QPoint(379, 212)};

inline bool InCloseHotSpot(QPoint at)
{
    return CloseHotSpot.contains(at);
}
