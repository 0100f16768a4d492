#pragma once

#include <QWidget>

// The container that fills the intro window and holds every visible control.
// It draws nothing of its own; the pictures cover it.
class ClientPanel : public QWidget {
    Q_OBJECT

public:
    explicit ClientPanel(QWidget* parent);

    // On: every repaint of the panel and the controls over it is composed
    // off-screen and reaches the screen in one copy, so the typewriter's
    // repaint of the whole picture on every tick does not flicker. Qt's
    // backing store composes that way unless a widget paints on screen.
    void SetDoubleBuffered(bool on);
    bool DoubleBuffered() const;
};
