#include "TaskbarProgress.h"

#include <QWidget>

#include <algorithm>

#include <shobjidl.h>
#include <windows.h>

// The taskbar button shows the progress through ITaskbarList3 (Windows 7 and
// later). The interface is asked for at the first Show, on the GUI thread,
// where Qt has initialised COM.
TaskbarProgress::TaskbarProgress(QWidget* window)
    : window_(window)
{
}

TaskbarProgress::~TaskbarProgress()
{
    if (taskbar_)
        static_cast<ITaskbarList3*>(taskbar_)->Release();
}

void TaskbarProgress::Show(double fraction)
{
    if (!taskbar_) {
        ITaskbarList3* taskbar = nullptr;
        if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                    reinterpret_cast<void**>(&taskbar))))
            return;
        if (FAILED(taskbar->HrInit())) {
            taskbar->Release();
            return;
        }
        taskbar_ = taskbar;
    }
    auto* taskbar = static_cast<ITaskbarList3*>(taskbar_);
    const auto window = reinterpret_cast<HWND>(window_->winId());
    constexpr ULONGLONG Steps = 1000;
    taskbar->SetProgressState(window, TBPF_NORMAL);
    taskbar->SetProgressValue(window, ULONGLONG(std::clamp(fraction, 0.0, 1.0) * Steps), Steps);
}

void TaskbarProgress::Hide()
{
    if (taskbar_)
        static_cast<ITaskbarList3*>(taskbar_)->SetProgressState(reinterpret_cast<HWND>(window_->winId()), TBPF_NOPROGRESS);
}
