#pragma once

#include <QObject>

class QWidget;

// Keeps a window whose title is empty untitled on the screen. Qt hands the
// window system the application's name in place of an empty title, so a
// program file whose name the title rule turns into nothing (".hidden")
// would show that name in the taskbar. It watches the program's top-level
// windows as they are shown and, where the title is empty, takes back the
// name Qt put in its place. It sets no title of its own.
class EmptyTitle : public QObject {
    Q_OBJECT

public:
    explicit EmptyTitle(QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells the window system that the shown window has no title.
    static void Clear(QWidget* window);
};
