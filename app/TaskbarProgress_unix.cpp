#include "TaskbarProgress.h"

// X has no common way for a window to show progress on its taskbar entry:
// each desktop has its own (Unity's launcher API over D-Bus, KDE's job
// tracker), and the program talks to no bus. The window's own gauge is the
// progress there.
TaskbarProgress::TaskbarProgress(QWidget* window)
    : window_(window)
{
}

TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::Show(double)
{
}

void TaskbarProgress::Hide()
{
}
