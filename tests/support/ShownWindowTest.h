#pragma once

#include "IntroWindow.h"
#include "ModalBoxWatcher.h"

#include <QObject>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

// A window suite's base: before each test function the intro window is made
// afresh on a program folder of the suite's own and shown, and the watcher
// that answers its boxes forgets the boxes of the one before; after it the
// window goes. What the window must do is the suites' own test functions.
class ShownWindowTest : public QObject {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    QWindow* Window() const { return introWindow_->windowHandle(); }

    QTemporaryDir folder_;
    std::unique_ptr<IntroWindow> introWindow_;
    ModalBoxWatcher watcher_;
};
