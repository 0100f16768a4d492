#include "WindowMover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// Where the window system does not let a program place its own windows, the
// move is left to the system; it gives no notice of its end.
bool SystemMovesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

WindowMover::WindowMover(QWidget* window)
    : QObject(window)
    , window_(window)
{
}

void WindowMover::Start(Qt::MouseButton button, QPoint pressGlobal, std::function<void()> ended)
{
    if (Moving() || !window_)
        return;
    if (SystemMovesWindows() && window_->windowHandle() && window_->windowHandle()->startSystemMove()) {
        ended();
        return;
    }
    button_ = button;
    pressGlobal_ = pressGlobal;
    windowAtPress_ = window_->pos();
    ended_ = std::move(ended);
    qApp->installEventFilter(this);
}

void WindowMover::Cancel()
{
    if (Moving())
        Finish();
}

void WindowMover::Finish()
{
    qApp->removeEventFilter(this);
    button_ = Qt::NoButton;
    auto ended = std::move(ended_);
    ended_ = nullptr;
    if (ended)
        ended();
}

bool WindowMover::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !window_ || widget->window() != window_)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        window_->move(windowAtPress_ + (mouse->globalPosition().toPoint() - pressGlobal_));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == button_)
            Finish();
        return true;
    // Other buttons and keys do nothing while the window moves.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}
