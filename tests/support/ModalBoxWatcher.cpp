/*
 * A 10 ms timer looks for the active modal message box; it also ticks in the box's own event loop,
 * so a box is answered while the code that opened it is still blocked.
 */
#include "ModalBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

ModalBoxWatcher::ModalBoxWatcher()
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalBoxWatcher::Poll);
    timer_.start();
}

void ModalBoxWatcher::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("watched").toBool())
        return;
    // Marked before the action runs, since an action that processes events lets Poll in again on
    // the same box.
    box->setProperty("watched", true);
    boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->buttons().size(),
                      box->windowModality() == Qt::ApplicationModal});
    if (whileOpen_) {
        auto action = std::move(whileOpen_);
        whileOpen_ = nullptr;
        action(box);
    }
    box->button(QMessageBox::Ok)->click();
}
