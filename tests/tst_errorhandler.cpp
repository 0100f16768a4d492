/*
 * Clicks a real window whose press handler throws, and checks what the program does next: it shows
 * an error box with the exception's text, stays silent for a SilentAbort, and goes on handling
 * input and timers. A test sets onPress on the fresh widget that init made, sends a click through
 * the window handle and reads the boxes that the watcher gathered. The watcher outlives the single
 * test, so init clears it. What has to happen while a box is open is handed to WhileOpen before
 * the click, because the checks after the click count on the box having come and gone.
 */
#include "SilentAbort.h"
#include "ModalBoxWatcher.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <stdexcept>

namespace {

// A window whose press handler fails the way a test tells it to.
class FailingWidget : public QWidget {
public:
    // Empty, a press is only counted. Set, it runs inside the event handler, so that what it
    // throws leaves mousePressEvent.
    std::function<void()> onPress;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        // Counted before the handler runs, so that a press that throws counts as well.
        ++presses;
        if (onPress)
            onPress();
    }
};

// What a press handler throws.
using Failure = std::function<void()>;

// The lambda owns a copy of the text, since a data row keeps the failure and runs it later.
Failure Throws(const char* text)
{
    const std::string message = text;
    return [message] { throw std::runtime_error(message); };
}

} // namespace

// Table columns hold QVariant values, which need the metatype; the macro has to stand at global
// scope.
Q_DECLARE_METATYPE(Failure)

// The default error handler: an exception that leaves an event handler is
// shown in an error box under the application title, and the program goes on.
class ErrorHandlerTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        widget_ = std::make_unique<FailingWidget>();
        widget_->resize(200, 100);
        widget_->show();
        // Clicks go to windowHandle(), which a widget has only once its native window exists.
        QVERIFY(QTest::qWaitForWindowExposed(widget_.get()));
        watcher_.Clear();
    }
    void cleanup() { widget_.reset(); }

    void shownBox_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text gets a dot") << Throws("abc") << 1 << "abc.";
        QTest::newRow("dot kept") << Throws("Datei fehlt.") << 1 << "Datei fehlt.";
        // An empty text stays empty: no lone dot is shown.
        QTest::newRow("empty text") << Throws("") << 1 << "";
        QTest::newRow("UTF-8 text") << Throws("Nicht genügend Timer verfügbar") << 1
                                    << "Nicht genügend Timer verfügbar.";
        QTest::newRow("abort is silent") << Failure([] { throw SilentAbort(); }) << 0 << "";
        QTest::newRow("not a std::exception") << Failure([] { throw 42; }) << 1 << "Unknown error.";
        QTest::newRow("markup as written")
            << Throws("<b>bold</b> <a href=\"file:///etc/passwd\">link</a> <img src=\"file:///etc/x.png\">") << 1
            << "<b>bold</b> <a href=\"file:///etc/passwd\">link</a> <img src=\"file:///etc/x.png\">.";
        QTest::newRow("a name that reads as markup, line breaks kept")
            << Throws("cannot write <u>UNDER/<h1>BIG.txt\n\nNothing was extracted") << 1
            << "cannot write <u>UNDER/<h1>BIG.txt\n\nNothing was extracted.";
    }
    void shownBox()
    {
        QFETCH(Failure, failure);
        QFETCH(int, boxes);
        QFETCH(QString, shown);
        widget_->onPress = failure;
        QTest::mouseClick(widget_->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(int(watcher_.Boxes().size()), boxes);
        // Without a box the list is empty, and front() may not be called on it.
        if (boxes == 0)
            return;
        const auto& box = watcher_.Boxes().front();
        QCOMPARE(box.text, shown);
        QCOMPARE(box.shown, shown);
        QCOMPARE(box.caption, Application::Instance()->Title());
        QCOMPARE(box.caption, QStringLiteral("tst_errorhandler"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.applicationModal);
    }

    void programGoesOn()
    {
        widget_->onPress = [] { throw std::runtime_error("first"); };
        QTest::mouseClick(widget_->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        // The second click has nothing to throw, so two presses must stand against one box.
        widget_->onPress = nullptr;
        QTest::mouseClick(widget_->windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(widget_->presses, 2);
        QCOMPARE(int(watcher_.Boxes().size()), 1);
    }

    void mouseGrabIsReleased()
    {
        // The handler never lets go of the grab itself, so the null grabber checked below has to
        // come from the handling of the exception.
        widget_->onPress = [this] {
            widget_->grabMouse();
            throw std::runtime_error("while grabbing");
        };
        QTest::mouseClick(widget_->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    void timersRunWhileBoxIsOpen()
    {
        int ticks = 0;
        QTimer timer;
        timer.setInterval(20);
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start();
        // Stays -1 when the callback never runs, which fails the check. In 200 ms a 20 ms timer
        // can tick about 10 times; 5 leaves room for a slow machine.
        int ticksWhileOpen = -1;
        watcher_.WhileOpen([&](QMessageBox*) {
            const int before = ticks;
            QTest::qWait(200);
            ticksWhileOpen = ticks - before;
        });
        widget_->onPress = [] { throw std::runtime_error("open"); };
        QTest::mouseClick(widget_->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY2(ticksWhileOpen >= 5, qPrintable(QString::number(ticksWhileOpen)));
    }

    void windowTakesNoInputWhileBoxIsOpen()
    {
        watcher_.WhileOpen([this](QMessageBox*) {
            // Without a handler, a click that got through would raise presses to 2 and not open a
            // second box.
            widget_->onPress = nullptr;
            QTest::mouseClick(widget_->windowHandle(), Qt::LeftButton, {}, QPoint(40, 40));
        });
        widget_->onPress = [] { throw std::runtime_error("modal"); };
        QTest::mouseClick(widget_->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(widget_->presses, 1);
    }

private:
    std::unique_ptr<FailingWidget> widget_;
    ModalBoxWatcher watcher_;
};

DIVUVAD_TEST_MAIN(ErrorHandlerTest)
#include "tst_errorhandler.moc"
