#include "Application.h"

#include "ApplicationTitle.h"
#include "SilentAbort.h"
#include "EmptyTitle.h"
#include "ErrorBoxText.h"
#include "IconSizes.h"
#include "IntroSettings.h"
#include "Utf8FileNames.h"

#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
    , title_(ApplicationTitle(applicationFilePath()))
{
    // No display name: Qt would append it to the caption of every box.
    UseUtf8FileNames();
    // Every size a desktop asks for, each small enough for one X request:
    // X11 drops an icon whose sizes together exceed it. The build scaled
    // them, so that no start pays for it.
    QIcon icon;
    for (const int side : IconSizes::Sides)
        icon.addPixmap(QPixmap(IntroSettings::IconFile(side)));
    setWindowIcon(icon);
    installEventFilter(new EmptyTitle(this));
}

Application* Application::Instance()
{
    return static_cast<Application*>(QCoreApplication::instance());
}

void Application::MessageBox(const QString& text, const QString& caption, Icon icon)
{
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    caption, text, QMessageBox::Ok, mainWindow_);
    // A box says what it was given, character for character: an about text
    // or a file name that reads as markup is not laid out as a page, and a
    // link in it goes nowhere.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void Application::HandleException(std::exception_ptr error)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWidget* grabber = QWidget::keyboardGrabber())
        grabber->releaseKeyboard();
    emit CancelMode();

    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort&) {
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    MessageBox(ErrorBoxText(message), title_, Icon::Error);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
    }
    return false;
}
