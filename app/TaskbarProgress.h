#pragma once

class QWidget;

// How far the install is, shown on the window's button in the system's
// taskbar where the system has such a thing. It never fails: where the
// taskbar cannot show it, nothing is shown.
class TaskbarProgress {
public:
    explicit TaskbarProgress(QWidget* window);
    ~TaskbarProgress();
    TaskbarProgress(const TaskbarProgress&) = delete;
    TaskbarProgress& operator=(const TaskbarProgress&) = delete;

    // `fraction` from 0 to 1.
    void Show(double fraction);
    void Hide();

private:
    QWidget* window_ = nullptr;
    void* taskbar_ = nullptr;
};
