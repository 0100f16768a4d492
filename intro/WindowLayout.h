#pragma once

#include <QPoint>
#include <QRect>

#include <array>

// Where everything of the intro window stands, in pixels: the window on the
// screen, and its controls in client coordinates. The window builds itself
// from these, and the tests find the buttons and rows by them; nothing here
// draws or owns a control.
namespace WindowLayout {

// The window's place on the screen and its client size.
inline constexpr QRect Window{199, 147, 449, 473};

// The background picture's control, a pixel larger than the client area
// each way, so its last row and column are never seen.
inline constexpr QRect Background{0, 0, 450, 475};

// The three buttons; a button's two pictures share its rectangle.
inline constexpr QRect InstallButton{192, 400, 81, 41};
inline constexpr QRect AboutButton{296, 400, 73, 41};
inline constexpr QRect ExitButton{384, 400, 49, 33};

// One picture of a button: its object name, where it stands, the bitmap
// it shows (its file name in an intro folder, without ".bmp") and whether
// it is visible at start.
struct ButtonPicture {
    const char* name;
    QRect place;
    const char* bitmap;
    bool visibleAtStart;
};

// Bottom to top: every hover picture lies below every normal picture, so a
// normal picture hides its own hover picture.
inline constexpr std::array<ButtonPicture, 6> ButtonPictures{{
    {"exitHoverPicture", ExitButton, "exit_hover", true},
    {"aboutHoverPicture", AboutButton, "about_hover", true},
    {"installHoverPicture", InstallButton, "install_hover", false},
    {"exitPicture", ExitButton, "exit", true},
    {"aboutPicture", AboutButton, "about", true},
    {"installPicture", InstallButton, "install", true},
}};

// The typewriter's seven rows, the first at the top, one text height apart.
inline constexpr int RowCount = 7;
inline constexpr QPoint FirstRow{176, 240};
inline constexpr int RowPitch = 20;

// The top-left corner of row `number`, counted from 1.
constexpr QPoint RowAt(int number)
{
    return FirstRow + QPoint(0, RowPitch * (number - 1));
}

// A row's label is this high, so the boxes of neighbouring rows overlap.
inline constexpr int RowHeight = 25;

// Where the glyphs of row `number` may lie: from the row's corner to the
// window's right edge, one label high.
constexpr QRect RowBox(int number)
{
    return QRect(RowAt(number), QSize(Window.width() - FirstRow.x(), RowHeight));
}

} // namespace WindowLayout
