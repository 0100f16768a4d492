/*
 * Drives the shown intro window with mouse, key and close events and checks what follows: pictures
 * swapped, boxes raised, the window moved or closed, pixels on the screen. Where a test has a
 * table, its _data slot fills the rows and the slot of the same name runs once for each row.
 * Results are read back from introWindow_ or from the boxes that watcher_ has recorded.
 * ShownPictures turns the state of the button pictures into one line of text to compare, and
 * ComposedByHand rebuilds the expected image from the bitmaps.
 */
#include "WindowLayout.h"
#include "IntroSettings.h"
#include "ModalBoxWatcher.h"
#include "MusicSettings.h"
#include "ShownWindowTest.h"
#include "TestMain.h"
#include "IntroWindow.h"
#include "ClickablePicture.h"
#include "RowFont.h"
#include "RowLabel.h"
#include "ClientPanel.h"
#include "SteadyTimer.h"
#include "Typewriter.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QScreen>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>

// The data tables below carry these types in QTest columns, which store their values by metatype.
Q_DECLARE_METATYPE(Qt::MouseButton)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

using Points = QList<QPoint>;

namespace {

// What the mouse does with a button at a point of the window.
using Gesture = std::function<void(QWindow*, Qt::MouseButton, QPoint)>;

// Off the buttons, where a release ends no click.
constexpr QPoint Away(120, 300);

// Press and release at the same point, with no move between them.
void Click(QWindow* window, Qt::MouseButton button, QPoint at)
{
    QTest::mouseClick(window, button, {}, at);
}

// Two clicks in quick succession at one point. The table in clicks_data expects them to raise a
// single About box.
void DoubleClick(QWindow* window, Qt::MouseButton button, QPoint at)
{
    QTest::mouseDClick(window, button, {}, at);
}

// The press lands on the button but the release comes at Away, which at y = 300 lies above the
// buttons' row that starts at y = 400.
void ReleasedOutside(QWindow* window, Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(window, button, {}, at);
    QTest::mouseMove(window, Away);
    QTest::mouseRelease(window, button, {}, Away);
}

// The pointer leaves the pressed button and returns before the release, so the release is again
// over the button and has to count as a click.
void OutAndBackIn(QWindow* window, Qt::MouseButton button, QPoint at)
{
    QTest::mousePress(window, button, {}, at);
    QTest::mouseMove(window, Away);
    QTest::mouseMove(window, at);
    QTest::mouseRelease(window, button, {}, at);
}

} // namespace

// The macro specialises a Qt template and so has to stand at global scope, outside the unnamed
// namespace that holds Gesture.
Q_DECLARE_METATYPE(Gesture)

// The intro window's rules, driven through its window handle so that the
// modality of its message boxes applies as it does for a user.
class WindowTest : public ShownWindowTest {
    Q_OBJECT

private slots:
    // Checks the fixed geometry that the other tests rely on when they use plain window
    // coordinates. The background picture is 450 by 475, one column and two rows more than the 449
    // by 473 window, so its right and bottom edges are cut off.
    void layout()
    {
        QCOMPARE(introWindow_->geometry(), QRect(199, 147, 449, 473));
        QVERIFY(introWindow_->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(introWindow_->minimumSize(), introWindow_->maximumSize());
        QCOMPARE(introWindow_->panel->geometry(), QRect(0, 0, 449, 473));
        QVERIFY(introWindow_->panel->DoubleBuffered());
        // Bottom to top, as the controls must stack.
        QStringList order;
        // Qt keeps child widgets in stacking order, the lowest first, so the list of children can
        // be read as the stack. Children that are not widgets have no place in it and are skipped.
        for (QObject* child : introWindow_->panel->children()) {
            if (child->isWidgetType())
                order << child->objectName();
        }
        // Each hover picture lies beneath all the normal ones, so it can be seen only once its
        // normal picture is hidden. The list is cut to seven names because the text rows come
        // further up.
        QCOMPARE(order.mid(0, 7), QStringList({"background", "exitHoverPicture", "aboutHoverPicture", "installHoverPicture", "exitPicture", "aboutPicture", "installPicture"}));
        QCOMPARE(introWindow_->background->geometry(), QRect(0, 0, 450, 475));
        // Each picture under its own name and at its button's place; only
        // the install button's hover picture is hidden at the start.
        struct Expected {
            const ClickablePicture* picture;
            const char* name;
            QRect place;
            bool shown;
        };
        // The places give the edges that the mouse tests probe: install covers x 192 to 272, about
        // 296 to 368 and exit 384 to 432. Install and about reach down to y = 440, exit to y =
        // 432.
        const QRect install(192, 400, 81, 41), about(296, 400, 73, 41), exit(384, 400, 49, 33);
        for (const Expected& expected : {Expected{introWindow_->installPicture, "installPicture", install, true},
                                         Expected{introWindow_->installHoverPicture, "installHoverPicture", install, false},
                                         Expected{introWindow_->aboutPicture, "aboutPicture", about, true},
                                         Expected{introWindow_->aboutHoverPicture, "aboutHoverPicture", about, true},
                                         Expected{introWindow_->exitPicture, "exitPicture", exit, true},
                                         Expected{introWindow_->exitHoverPicture, "exitHoverPicture", exit, true}}) {
            QCOMPARE(expected.picture->objectName(), QString::fromLatin1(expected.name));
            QCOMPARE(expected.picture->geometry(), expected.place);
            QCOMPARE(expected.picture->PictureShown(), expected.shown);
        }
        // Looking a picture up by name must lead to the same object as the member does, because
        // ComposedByHand finds the pictures by name.
        QCOMPARE(introWindow_->findChild<ClickablePicture*>("installHoverPicture"), introWindow_->installHoverPicture);
        QCOMPARE(introWindow_->findChild<ClientPanel*>("panel"), introWindow_->panel);
    }

    // Checks the seven text rows before typing starts. They stand 20 pixels apart, at y = 240, 260
    // and so on to 360, but are 25 high, so each overlaps the next by five pixels. The first row
    // alone has text, the "$" cursor.
    void labels()
    {
        for (int n = 1; n <= 7; ++n) {
            const RowLabel* label = introWindow_->TypewriterRows()[std::size_t(n - 1)];
            QCOMPARE(label->objectName(), QStringLiteral("row%1").arg(n));
            QCOMPARE(label->parentWidget(), introWindow_->panel);
            QCOMPARE(label->pos(), QPoint(176, 240 + 20 * (n - 1)));
            QCOMPARE(label->height(), 25);
            QCOMPARE(label->Caption(), n == 1 ? QStringLiteral("$") : QString());
            QVERIFY(label->isVisible());
            QCOMPARE(label->font().pixelSize(), 20);
            QVERIFY(QStringList({"Impact", "Anton"}).contains(label->font().family()));
            // QFontInfo reports the font really in use, so this fails if the system quietly puts
            // another family in place of the one asked for.
            QCOMPARE(QFontInfo(label->font()).family(), label->font().family());
        }
        // Labels lie over the buttons' pictures in the stacking order.
        const QObjectList children = introWindow_->panel->children();
        // A higher index among the children means nearer the top.
        QVERIFY(children.indexOf(introWindow_->TypewriterRows()[0]) > children.indexOf(introWindow_->installPicture));
        QVERIFY(children.indexOf(introWindow_->TypewriterRows()[6]) > children.indexOf(introWindow_->TypewriterRows()[0]));
    }

    // Waits for the typewriter to finish its first line in real time. By the figures below that
    // takes about 3000 + 27 * 80 = 5160 ms, and the limit of 12000 ms leaves room for a slow
    // machine.
    void firstLineTyped()
    {
        // Three seconds of cursor, then 27 characters at 80 ms each.
        QTRY_COMPARE_WITH_TIMEOUT(introWindow_->TypewriterState()->CurrentLine(), 1, 12000);
        QCOMPARE(introWindow_->TypewriterRows()[0]->Caption(), QStringLiteral("...AND FiNALY THE VaNTOKRiL"));
        // The row has to be as wide as its finished text in the row font; a narrower label would
        // cut the line off.
        QCOMPARE(introWindow_->TypewriterRows()[0]->width(), QFontMetrics(RowFont::Font()).horizontalAdvance(introWindow_->TypewriterRows()[0]->Caption()));
        QCOMPARE(introWindow_->TypewriterRows()[1]->Caption(), QStringLiteral("$"));
        // With the line finished the timer has left the 80 ms typing pace for 500 ms, and it must
        // still run or the second line would never start.
        QCOMPARE(introWindow_->typingTimer->Interval(), 500);
        QVERIFY(introWindow_->typingTimer->Enabled());
    }

    // A text row takes the mouse for itself: the background beneath gets neither the move, which
    // would restore the normal pictures, nor the press, which would start a drag.
    void labelsSwallowTheMouse()
    {
        // The first row starts at (176, 240), so this point is 2 pixels in and 10 down, within the
        // narrow label that holds the cursor.
        const QPoint onCursor(178, 250); // the "$" in the first row
        QVERIFY(introWindow_->TypewriterRows()[0]->geometry().contains(onCursor));
        QTest::mouseMove(Window(), QPoint(230, 420));
        QTest::mouseMove(Window(), onCursor);
        // Install's hover picture stays up although the pointer has left the button. On bare
        // background the same move gives "install about exit", as a row of hover_data shows.
        QCOMPARE(ShownPictures(), QStringLiteral("install-hover about exit"));
        const QPoint start = introWindow_->pos();
        QTest::mousePress(Window(), Qt::LeftButton, {}, onCursor);
        MoveGlobal(start + onCursor + QPoint(30, 30));
        ReleaseGlobal(Qt::LeftButton, start + onCursor + QPoint(30, 30));
        // Gives a move of the window that is still under way time to arrive, so that the
        // comparison cannot pass too early.
        QTest::qWait(20);
        QCOMPARE(introWindow_->pos(), start);
    }

    // The spot covers x 321 to 379 and y 194 to 212, both ends included. The outside rows lie one
    // pixel beyond each edge, so a bound that is off by one shows up.
    void hotSpot_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<bool>("closes");
        QTest::newRow("top left corner") << QPoint(321, 194) << true;
        QTest::newRow("bottom right corner") << QPoint(379, 212) << true;
        QTest::newRow("middle") << QPoint(350, 203) << true;
        QTest::newRow("left of it") << QPoint(320, 200) << false;
        QTest::newRow("right of it") << QPoint(380, 200) << false;
        QTest::newRow("above") << QPoint(350, 193) << false;
        QTest::newRow("below") << QPoint(350, 213) << false;
    }
    void hotSpot()
    {
        QFETCH(QPoint, press);
        QFETCH(bool, closes);
        QTest::mousePress(Window(), Qt::LeftButton, {}, press);
        // The press alone must leave the window open; it is the release that closes it.
        QVERIFY(introWindow_->isVisible());
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, press);
        QCOMPARE(!introWindow_->isVisible(), closes);
    }

    // The window follows the pointer, so the release falls on the same window point as the press,
    // and that point decides whether the window closes. In the second row (300, 180) + (50, 20) =
    // (350, 200) would be in the spot had the window stood still, but it moved along, so the
    // release is still at (300, 180). The right and middle rows show that dragging does not depend
    // on the left button.
    void drag_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<bool>("closes");
        QTest::newRow("left in hot-spot") << Qt::LeftButton << QPoint(350, 200) << QPoint(50, 30) << true;
        QTest::newRow("left outside, ends over hot-spot") << Qt::LeftButton << QPoint(300, 180) << QPoint(50, 20) << false;
        QTest::newRow("right on background") << Qt::RightButton << QPoint(100, 100) << QPoint(-40, 25) << false;
        QTest::newRow("middle in hot-spot") << Qt::MiddleButton << QPoint(330, 195) << QPoint(12, 9) << true;
    }
    // Presses, drags by the whole offset in four steps and releases, all in screen coordinates,
    // because window coordinates shift as the window moves.
    void drag()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, press);
        QFETCH(QPoint, by);
        QFETCH(bool, closes);
        const QPoint start = introWindow_->pos();
        const QPoint pressGlobal = start + press;
        QTest::mousePress(Window(), button, {}, press);
        // The pointer travels in steps; the window keeps the press point under it.
        for (int step = 1; step <= 4; ++step)
            MoveGlobal(pressGlobal + by * step / 4);
        // Even a press inside the hot-spot must not close the window while the button is held.
        QVERIFY(introWindow_->isVisible());
        // The window system may carry out a move with some delay, so the position is polled. The
        // release has to wait for it, since ReleaseGlobal works out its point from the window's
        // current position.
        QTRY_COMPARE(introWindow_->pos(), start + by);
        ReleaseGlobal(button, pressGlobal + by);
        QCOMPARE(!introWindow_->isVisible(), closes);
        QCOMPARE(introWindow_->pos(), start + by);
    }

    // A press on a button's picture belongs to the button, so the drag that the right button
    // starts on the background must not start here. The pointer travels 30 pixels each way and the
    // window stays put.
    void pressOnButtonDoesNotMove()
    {
        const QPoint start = introWindow_->pos();
        QTest::mousePress(Window(), Qt::RightButton, {}, QPoint(230, 420));
        MoveGlobal(start + QPoint(260, 450));
        ReleaseGlobal(Qt::RightButton, start + QPoint(260, 450));
        QTest::qWait(20);
        QCOMPARE(introWindow_->pos(), start);
        QVERIFY(introWindow_->isVisible());
    }

    // Each row gives a key as Qt names it, along with the native code and symbol, and the number
    // of About boxes it should raise. F1 has to work with whatever modifiers are held, and the
    // other keys must do nothing.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("keySym");
        QTest::addColumn<int>("abouts");
        QTest::newRow("F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers() << quint32(67) << quint32(0xffbe) << 1;
        QTest::newRow("Shift+F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ShiftModifier) << quint32(67) << quint32(0xffbe) << 1;
        QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ControlModifier) << quint32(67) << quint32(0xffbe) << 1;
        QTest::newRow("Alt+F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::AltModifier) << quint32(67) << quint32(0xffbe) << 1;
        QTest::newRow("Ctrl+Alt+Shift+F1") << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << quint32(67) << quint32(0xffbe) << 1;
        QTest::newRow("F2") << int(Qt::Key_F2) << Qt::KeyboardModifiers() << quint32(68) << quint32(0xffbf) << 0;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << quint32(9) << quint32(0xff1b) << 0;
        QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << quint32(36) << quint32(0xff0d) << 0;
        QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << quint32(38) << quint32(0x61) << 0;
        // X makes a console switch of Ctrl+Alt+F1; only the key's code
        // still says F1.
        QTest::newRow("Ctrl+Alt+F1 as a console switch")
            << int(Qt::Key_unknown) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
            << quint32(67) << quint32(0x1008FE01) << 1;
        // The counterpart to the row above: Qt's key is unknown in both, but code 68 belongs to
        // F2. A window that took any unknown key with Ctrl+Alt for F1 would fail here.
        QTest::newRow("Ctrl+Alt+F2 as a console switch")
            << int(Qt::Key_unknown) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)
            << quint32(68) << quint32(0x1008FE02) << 0;
        // Sent as a plain key event, without the close request that a window manager would make of
        // it, so the window must stay open.
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier) << quint32(70) << quint32(0xffc1) << 0;
    }
    // The events are built by hand because QTest::keyClick has no way to pass native codes. They
    // go straight to the widget, and sendEvent returns once they have been handled.
    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, keyCode);
        QFETCH(quint32, keySym);
        QFETCH(int, abouts);
        // As the window system hands the key over, with its native codes.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, keyCode, keySym, 0);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, keyCode, keySym, 0);
        QCoreApplication::sendEvent(introWindow_.get(), &press);
        QCoreApplication::sendEvent(introWindow_.get(), &release);
        // Lets the event loop run, so that a box raised late, or one too many, is counted as well.
        QTest::qWait(30);
        QCOMPARE(int(watcher_.Boxes().size()), abouts);
        QVERIFY(introWindow_->isVisible());
        if (abouts)
            VerifyAbout(watcher_.Boxes().front());
    }

    // An open box blocks the window's keys, so the second F1 can raise a box only if the first one
    // has closed and left the window usable.
    void aboutAgainAfterClosing()
    {
        QTest::keyClick(Window(), Qt::Key_F1);
        QTest::keyClick(Window(), Qt::Key_F1);
        QCOMPARE(int(watcher_.Boxes().size()), 2);
    }

    // Each row is a path of the pointer and the pictures that should be shown at its end. At the
    // start the about and exit hover pictures count as shown too, since they lie beneath their
    // normal ones; the first move onto the background hides them.
    void hover_data()
    {
        QTest::addColumn<Points>("moves");
        QTest::addColumn<QString>("shown");
        QTest::newRow("at start") << Points{} << "install about about-hover exit exit-hover";
        QTest::newRow("background") << Points{{100, 100}} << "install about exit";
        QTest::newRow("onto install") << Points{{100, 100}, {230, 420}} << "install-hover about exit";
        QTest::newRow("install, back to background") << Points{{230, 420}, {100, 100}} << "install about exit";
        QTest::newRow("install to about directly") << Points{{230, 420}, {330, 420}} << "install about-hover exit";
        QTest::newRow("about to exit directly") << Points{{330, 420}, {400, 415}} << "install about exit-hover";
        QTest::newRow("exit to install directly") << Points{{400, 415}, {230, 420}} << "install-hover about exit";
        // Install's rectangle is 192 + 81 wide, so x = 272 is its last column, and y = 440 in the
        // next row is its last line. The whole rectangle reacts to the mouse, including parts
        // where nothing is drawn.
        QTest::newRow("empty strip right of install") << Points{{100, 100}, {272, 420}} << "install-hover about exit";
        QTest::newRow("empty strip below install") << Points{{100, 100}, {230, 440}} << "install-hover about exit";
        QTest::newRow("magenta corner of about") << Points{{100, 100}, {296, 400}} << "install about-hover exit";
        // Exit ends at x = 432, so 433 is the first column beyond it and already counts as
        // background.
        QTest::newRow("past exit's control") << Points{{400, 415}, {433, 410}} << "install about exit";
        // The window is 449 wide, so x = 470 is outside it. No part of the window is entered on
        // the way out, and the hover picture stays.
        QTest::newRow("off the window from install") << Points{{230, 420}, {470, 420}} << "install-hover about exit";
    }
    void hover()
    {
        QFETCH(Points, moves);
        QFETCH(QString, shown);
        for (const QPoint& at : moves)
            QTest::mouseMove(Window(), at);
        QCOMPARE(ShownPictures(), shown);
    }

    // While a button is held, Qt sends the moves to the widget that was pressed. Neither the
    // background nor the about button hears of the pointer, so the pictures stay as they are, and
    // a release over about is no click on it.
    void hoverKeptWhileButtonHeld()
    {
        QTest::mousePress(Window(), Qt::LeftButton, {}, QPoint(230, 420));
        // The press came before any move, with the normal picture still up; this move of one pixel
        // brings in the hover picture.
        QTest::mouseMove(Window(), QPoint(230, 421));
        QCOMPARE(ShownPictures(), QStringLiteral("install-hover about exit"));
        QTest::mouseMove(Window(), QPoint(100, 100));
        QTest::mouseMove(Window(), QPoint(330, 420));
        QCOMPARE(ShownPictures(), QStringLiteral("install-hover about exit"));
        QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(330, 420));
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    // Each row gives a gesture, the button used, where it lands and what should come of it. A
    // click counts for the left button alone, and anywhere in the control's rectangle, including
    // the magenta corner and the strip below the bitmap.
    void clicks_data()
    {
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<bool>("pressedBeforeAnyMove");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("abouts");
        QTest::addColumn<bool>("closes");
        // A column takes values of exactly its own type, so the plain function has to be wrapped
        // in a Gesture before it goes into a row.
        const Gesture click(Click);
        QTest::newRow("about") << click << false << Qt::LeftButton << QPoint(330, 420) << 1 << false;
        QTest::newRow("about, magenta corner") << click << false << Qt::LeftButton << QPoint(296, 400) << 1 << false;
        QTest::newRow("about, strip below bitmap") << click << false << Qt::LeftButton << QPoint(330, 439) << 1 << false;
        QTest::newRow("about, released outside")
            << Gesture(ReleasedOutside) << false << Qt::LeftButton << QPoint(330, 420) << 0 << false;
        QTest::newRow("about, out and back in")
            << Gesture(OutAndBackIn) << false << Qt::LeftButton << QPoint(330, 420) << 1 << false;
        // The press lands on the normal picture, which is hidden during the gesture. The click
        // must survive that swap although the release comes when the hover picture is up.
        QTest::newRow("about, pressed before any move, out and back in")
            << Gesture(OutAndBackIn) << true << Qt::LeftButton << QPoint(330, 420) << 1 << false;
        QTest::newRow("about, double-click")
            << Gesture(DoubleClick) << false << Qt::LeftButton << QPoint(330, 420) << 1 << false;
        QTest::newRow("about, right click") << click << false << Qt::RightButton << QPoint(330, 420) << 0 << false;
        QTest::newRow("about, middle click") << click << false << Qt::MiddleButton << QPoint(330, 420) << 0 << false;
        QTest::newRow("exit") << click << false << Qt::LeftButton << QPoint(400, 415) << 0 << true;
        QTest::newRow("exit, right click") << click << false << Qt::RightButton << QPoint(400, 415) << 0 << false;
        QTest::newRow("exit, released outside")
            << Gesture(ReleasedOutside) << false << Qt::LeftButton << QPoint(400, 415) << 0 << false;
    }
    // Brings the pointer onto the button, makes the row's gesture there and then counts boxes,
    // checks whether the window closed and makes sure it did not move.
    void clicks()
    {
        QFETCH(Gesture, gesture);
        QFETCH(bool, pressedBeforeAnyMove);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, at);
        QFETCH(int, abouts);
        QFETCH(bool, closes);
        const QPoint start = introWindow_->pos();
        // A pointer moves onto a button before it presses it, so the press
        // lands on the hover picture; a press before any move lands on the
        // normal picture, which the first move then hides.
        QTest::mouseMove(Window(), QPoint(100, 100));
        QTest::mouseMove(Window(), at);
        // Puts the normal pictures back after the pointer has arrived, so that the press finds the
        // button as if the pointer had not moved yet.
        if (pressedBeforeAnyMove)
            introWindow_->ShowNormalPictures();
        gesture(Window(), button, at);
        QTest::qWait(30);
        QCOMPARE(int(watcher_.Boxes().size()), abouts);
        QCOMPARE(!introWindow_->isVisible(), closes);
        QCOMPARE(introWindow_->pos(), start);
        // The rows that raise a box all end with the pointer on about, so its hover picture must
        // still be up once the box has gone.
        if (abouts)
            QCOMPARE(ShownPictures(), QStringLiteral("install about-hover exit"));
    }

    // Tries exit, the hot-spot and F1 while the box is open. Any one of them getting through would
    // close the window or raise a second box.
    void windowIgnoresClicksWhileAboutIsOpen()
    {
        // The callback has to be in place before F1 is pressed, because it runs while the box is
        // open.
        watcher_.WhileOpen([this](QMessageBox*) {
            QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(400, 415));
            QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(350, 200));
            QTest::keyClick(Window(), Qt::Key_F1);
        });
        QTest::keyClick(Window(), Qt::Key_F1);
        QTest::qWait(30);
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QVERIFY(introWindow_->isVisible());
    }

    // The request goes to the window handle, as one from a window manager would, and must close
    // the window without raising a box.
    void closeRequestFromWindowSystem()
    {
        QCloseEvent request;
        QCoreApplication::sendEvent(Window(), &request);
        QVERIFY(!introWindow_->isVisible());
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    // The moves swap pictures in different orders, and the last two rows open and close a box over
    // the window, so that areas left unpainted after a change show up as wrong pixels.
    void screenIsTheLayersComposed_data()
    {
        QTest::addColumn<Points>("moves");
        QTest::addColumn<bool>("aboutBox");
        QTest::newRow("at start") << Points{} << false;
        QTest::newRow("onto install") << Points{{100, 100}, {230, 420}} << false;
        QTest::newRow("install, back to background") << Points{{230, 420}, {100, 100}} << false;
        QTest::newRow("install to about to exit") << Points{{230, 420}, {330, 420}, {400, 415}} << false;
        QTest::newRow("about box closed over about") << Points{{100, 100}, {330, 420}} << true;
        QTest::newRow("about box closed over install") << Points{{230, 420}} << true;
    }
    void screenIsTheLayersComposed()
    {
        QFETCH(Points, moves);
        QFETCH(bool, aboutBox);
        for (const QPoint& at : moves)
            QTest::mouseMove(Window(), at);
        if (aboutBox) {
            QTest::keyClick(Window(), Qt::Key_F1);
            // Reading the box count before the box has come up would let the grab run too early,
            // so this waits for it.
            QTRY_COMPARE_WITH_TIMEOUT(int(watcher_.Boxes().size()), 1, 30000);
        }
        // The rows are emptied and the typewriter stopped, so that the
        // screen holds the pictures alone.
        introWindow_->typingTimer->SetEnabled(false);
        // ComposedByHand draws no text, so a single letter left in a row would make the images
        // differ.
        for (RowLabel* label : introWindow_->TypewriterRows())
            label->SetCaption(QString());
        // Taken after the moves, since the expected image depends on which pictures are shown at
        // this moment.
        const QImage expected = ComposedByHand();
        QScreen* screen = introWindow_->screen();
        const QPoint corner = introWindow_->mapToGlobal(QPoint(0, 0));
        QImage shown;
        // Painting reaches the screen some time after the events, so the grab is repeated until it
        // matches or 30 seconds have passed.
        const QDeadlineTimer deadline(30000);
        do {
            QTest::qWait(20);
            // Window 0 grabs the screen itself, which shows what really got there and not what the
            // widgets would paint if asked. Both images are in RGB32, because images of different
            // formats do not compare equal.
            shown = screen->grabWindow(0, corner.x(), corner.y(), expected.width(), expected.height())
                        .toImage()
                        .convertToFormat(QImage::Format_RGB32);
        } while (shown != expected && !deadline.hasExpired());
        if (shown != expected) {
            int differing = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    differing += shown.size() != expected.size() || shown.pixel(x, y) != expected.pixel(x, y);
            QFAIL(qPrintable(QStringLiteral("%1 pixels differ").arg(differing)));
        }
    }

    // Decoding has to wait for the first painting and then happen once, however often the window
    // is painted.
    void backgroundDecodedOnce()
    {
        // The fixture's window makes way for one whose counter can be read before it is shown.
        // ShownPictures and ComposedByHand reach through introWindow_, so they cannot be used
        // after this.
        introWindow_.reset();
        IntroWindow introWindow(folder_.path());
        const auto& picture = introWindow.background->Picture();
        QVERIFY(picture);
        QCOMPARE(picture->DecodeCount(), 0);
        introWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&introWindow));
        for (int i = 0; i < 25; ++i) {
            // repaint() paints at once while update() only asks for it, so the short wait below
            // lets the event loop carry out the request.
            introWindow.background->repaint();
            introWindow.installPicture->repaint();
            introWindow.update();
            QTest::qWait(1);
        }
        QCOMPARE(picture->DecodeCount(), 1);
        QCOMPARE(picture->Bitmap().size(), QSize(450, 475));
        // 24-bit colour, kept in the screen's own pixel format.
        QCOMPARE(picture->Bitmap().format(), QImage::Format_RGB32);
        const QImage shot = introWindow.grab().toImage();
        // The point (20, 20) is clear of the rows and buttons, so the window must show the
        // background's own pixel there.
        QCOMPARE(shot.pixelColor(20, 20), picture->Bitmap().pixelColor(20, 20));
    }

private:
    // Turns a screen point into a window point using the window's position at the time of the
    // call, which changes during a drag. With the window moved from (199, 147) to (249, 177), the
    // screen point (599, 377) becomes (350, 200).
    void MoveGlobal(QPoint global) { QTest::mouseMove(Window(), global - Window()->position()); }
    void ReleaseGlobal(Qt::MouseButton button, QPoint global)
    {
        QTest::mouseRelease(Window(), button, {}, global - Window()->position());
    }

    // The window's client area as its layers make it, pixel by pixel: the
    // background picture, then every shown button picture bottom to top,
    // without the pixels of its bitmap's bottom-left colour, cut to its
    // rectangle.
    QImage ComposedByHand() const
    {
        // Cuts the larger background to the window's size from its top left corner.
        QImage composed = introWindow_->background->Picture()->Bitmap().copy(QRect(QPoint(0, 0), WindowLayout::Window.size()))
                              .convertToFormat(QImage::Format_RGB32);
        // Later entries paint over earlier ones, so the table has to run from the bottom picture
        // to the top one.
        for (const WindowLayout::ButtonPicture& art : WindowLayout::ButtonPictures) {
            const auto* picture = introWindow_->findChild<const ClickablePicture*>(QLatin1String(art.name));
            if (!picture->PictureShown())
                continue;
            // The bitmap is loaded afresh, so a fault in the copy that the window draws from
            // cannot creep into the expected image.
            const QImage bitmap = QImage(IntroSettings::Picture(QLatin1String(art.bitmap) + QStringLiteral(".bmp")))
                                      .convertToFormat(QImage::Format_RGB32);
            const QRgb key = bitmap.pixel(0, bitmap.height() - 1);
            // The smaller of bitmap and place sets the limit: a larger bitmap is cut, and a
            // smaller one leaves the layers beneath visible in the rest of its place.
            for (int y = 0; y < std::min(bitmap.height(), art.place.height()); ++y) {
                for (int x = 0; x < std::min(bitmap.width(), art.place.width()); ++x) {
                    if (bitmap.pixel(x, y) != key)
                        composed.setPixel(art.place.topLeft() + QPoint(x, y), bitmap.pixel(x, y));
                }
            }
        }
        return composed;
    }

    // The pictures that are not hidden, button by button, each normal
    // picture before its hover one.
    QString ShownPictures() const
    {
        struct Named {
            const ClickablePicture* picture;
            const char* name;
        };
        QStringList shown;
        // The tests compare the joined text as a whole, so this order is part of every expected
        // string.
        for (const Named& named : {Named{introWindow_->installPicture, "install"},
                                   Named{introWindow_->installHoverPicture, "install-hover"},
                                   Named{introWindow_->aboutPicture, "about"},
                                   Named{introWindow_->aboutHoverPicture, "about-hover"},
                                   Named{introWindow_->exitPicture, "exit"},
                                   Named{introWindow_->exitHoverPicture, "exit-hover"}}) {
            if (named.picture->PictureShown())
                shown << QString::fromLatin1(named.name);
        }
        return shown.join(u' ');
    }

    // QCOMPARE leaves the enclosing function with a plain return when it fails, so this helper has
    // to return void, and a failure ends the helper but not its caller.
    static void VerifyAbout(const ModalBoxWatcher::Box& box)
    {
        QCOMPARE(box.caption, QStringLiteral("About"));
        QCOMPARE(box.text, QStringLiteral("DIVUVAD 02\nVaNTOKRiL ART DiViSiON \"ZA-DOV\"\nCODE/zEPTONiUS"));
        QCOMPARE(box.shown, box.text);
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.applicationModal);
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output is included below, after
// the definition it needs.
DIVUVAD_TEST_MAIN(WindowTest)
#include "tst_window.moc"
