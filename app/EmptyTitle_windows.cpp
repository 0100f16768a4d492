#include "EmptyTitle.h"

#include <QWidget>

#include <windows.h>

void EmptyTitle::Clear(QWidget* window)
{
    // Qt sets the window's text to the application's name where the title
    // is empty; the taskbar shows that text.
    SetWindowTextW(reinterpret_cast<HWND>(window->winId()), L"");
}
