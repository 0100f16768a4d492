#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

// Lets the user move a top-level window with the mouse: from a press until
// the release of that same button the window follows the pointer, and the
// mouse moves of that time reach no control. The mover then reports that the
// move is over. It knows nothing of what the press meant to the program.
class WindowMover : public QObject {
    Q_OBJECT

public:
    explicit WindowMover(QWidget* window);

    // Starts a move for a press of `button` at `pressGlobal`, in screen
    // coordinates. `ended` runs once, when the button has been released.
    void Start(Qt::MouseButton button, QPoint pressGlobal, std::function<void()> ended);
    bool Moving() const { return button_ != Qt::NoButton; }

    // Ends a move under way as if its button had been released.
    void Cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Finish();

    QPointer<QWidget> window_;
    Qt::MouseButton button_ = Qt::NoButton;
    QPoint pressGlobal_;
    QPoint windowAtPress_;
    std::function<void()> ended_;
};
