#pragma once

#include "FormLayout.h"

#include <QPoint>

// A point of the intro window as the screen has it, the window standing at
// its own place.
constexpr QPoint OnScreen(QPoint inWindow)
{
    return FormLayout::Form.topLeft() + inWindow;
}
