#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <exception>

// The program's application object. It works out the application title from
// the program's file name, carries the icon, shows the program's modal message
// boxes, and is the default error handler: an exception that leaves any event
// handler is caught here and shown in an error box, and the program goes on.
// It owns no window; the intro window registers itself as the owner of the
// boxes.
class Application : public QApplication {
    Q_OBJECT

public:
    enum class Icon { Information, Error };

    Application(int& argc, char** argv);

    QString Title() const { return title_; }

    // The window that owns every message box and whose grabs are cancelled
    // when an error is shown.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    // A modal box with one OK button over every window of the program; the
    // GUI thread goes on handling timers and other events while it is open.
    // The text is shown as plain text, line breaks kept.
    void MessageBox(const QString& text, const QString& caption, Icon icon);

    // The default error handler: cancels mouse grabs, then shows the error's
    // text (with the "." rule) under the application title, unless the error
    // is the silent abort.
    void HandleException(std::exception_ptr error);

    bool notify(QObject* receiver, QEvent* event) override;

    // The one application object, as the program's handlers see it.
    static Application* Instance();

signals:
    // Sent before an error is shown, so that a move of the window under way
    // lets the mouse go.
    void CancelMode();

private:
    QString title_;
    QPointer<QWidget> mainWindow_;
};
