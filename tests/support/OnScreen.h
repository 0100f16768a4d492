#pragma once

#include "WindowLayout.h"

#include <QPoint>

// A point of the intro window as the screen has it, the window standing at
// its own place.
constexpr QPoint OnScreen(QPoint inWindow)
{
    return WindowLayout::Window.topLeft() + inWindow;
}
