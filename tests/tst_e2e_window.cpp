/*
 * Drives the built program from outside on an X server and judges it by window geometry,
 * screenshot pixels, window titles and exit code. One X session serves the whole run, while init
 * starts a fresh process for each test row and cleanup ends whatever is still running.
 * StartProgram stores the new window's id in window_, which the geometry, focus and title checks
 * then use, so it has to succeed before they mean anything. Picture coordinates are relative to
 * the window; adding its place, 199,147, turns them into screen coordinates.
 */
#include "XSession.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program on a real X server: where its window stands, what it
// shows, and how it ends. The X server, xdotool, xwininfo and ImageMagick's
// import are the user's side of the screen.
class EndToEndWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(x_.Start(), "Xvfb does not start"); }

    void init() { StartProgram(); }
    void cleanup()
    {
        // Rows that end the program themselves arrive here with nothing to kill. Otherwise the
        // wait matters as much as the kill, since program_ can't be started again until the old
        // process is gone.
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    void windowStandsAtItsPlace()
    {
        QCOMPARE(Geometry(), QRect(199, 147, 449, 473));
    }

    void screenShowsBackgroundAndPlates()
    {
        const QImage screen = Screenshot();
        const QImage background(DIVUVAD_ASSETS "/background.jpg");
        QVERIFY(!background.isNull());
        // The picture, sampled away from the buttons and the text rows.
        for (const QPoint at : {QPoint(10, 10), QPoint(100, 100), QPoint(200, 60), QPoint(60, 350),
                                QPoint(400, 180), QPoint(150, 460), QPoint(440, 470)}) {
            QVERIFY2(Near(screen.pixel(at + QPoint(199, 147)), background.pixel(at), 8),
                     qPrintable(QStringLiteral("picture differs at %1,%2").arg(at.x()).arg(at.y())));
        }
        // Each plate is drawn unscaled over the picture, keyed on magenta.
        struct Plate {
            const char* file;
            QPoint at;
        };
        for (const Plate& plate : {Plate{"install.bmp", {192, 400}}, Plate{"about.bmp", {296, 400}},
                                   Plate{"exit.bmp", {384, 400}}}) {
            const QImage bitmap(QStringLiteral(DIVUVAD_ASSETS "/") + plate.file);
            int opaque = 0;
            for (int y = 0; y < bitmap.height(); ++y) {
                for (int x = 0; x < bitmap.width(); ++x) {
                    const QPoint on = plate.at + QPoint(x, y);
                    // A plate may reach past the window's edge, where the screen no longer shows
                    // it. For exit.bmp at x 384, column 64 lands on 448 and is compared, while
                    // column 65 lands on 449 and is skipped.
                    if (on.x() >= 449 || on.y() >= 473)
                        continue;
                    // QImage::pixel returns an alpha byte too. Without the mask, opaque magenta
                    // would read 0xffff00ff and never equal the key 0xff00ff.
                    const QRgb shown = screen.pixel(on + QPoint(199, 147)) & 0xffffff;
                    const QRgb drawn = bitmap.pixel(x, y) & 0xffffff;
                    if (drawn == 0xff00ff) {
                        QVERIFY2(Near(shown, background.pixel(on), 8), plate.file);
                    } else {
                        ++opaque;
                        QCOMPARE(shown, drawn);
                    }
                }
            }
            // Also catches a bitmap that did not load: a null image has height 0, so the loops
            // above check nothing and the count stays 0.
            QVERIFY(opaque > 500);
        }
    }

    void typedRowsAreReadable()
    {
        // The first line is finished 5.08 s after the window's timer starts.
        QTest::qWait(6000);
        const QImage screen = Screenshot();
        // The README shows this picture of the window (docs/window.png).
        QVERIFY(screen.copy(199, 147, 449, 473).save(DIVUVAD_SCREENSHOT));
        const QImage background = QImage(DIVUVAD_ASSETS "/background.jpg").convertToFormat(QImage::Format_RGB32);
        int ink = 0;
        qint64 inkLight = 0;
        qint64 groundLight = 0;
        int ground = 0;
        // The strip holds 273 by 25 pixels, 6825 in all. A pixel counts as ink when the screen
        // differs from the picture by more than 24 in some channel; the ground's lightness comes
        // from the picture file, not from the screen.
        for (int y = 240; y < 265; ++y) {
            for (int x = 176; x < 449; ++x) {
                const QRgb shown = screen.pixel(x + 199, y + 147);
                const QRgb beneath = background.pixel(x, y);
                groundLight += qGray(beneath);
                ++ground;
                if (!Near(shown, beneath, 24)) {
                    ++ink;
                    inkLight += qGray(shown);
                }
            }
        }
        // Must stay ahead of the average below, which divides by ink.
        QVERIFY2(ink > 300, qPrintable(QString::number(ink)));
        // Black letters on a light ground.
        QVERIFY2(inkLight / ink < 80, qPrintable(QString::number(inkLight / ink)));
        QVERIFY2(groundLight / ground > 150, qPrintable(QString::number(groundLight / ground)));
    }

    void f1ShowsAbout_data()
    {
        QTest::addColumn<QString>("keys");
        // Xvfb keeps Ctrl+Alt+F1 to itself as a console switch; the window
        // test hands it over as X would.
        for (const char* keys : {"F1", "shift+F1", "ctrl+F1", "alt+F1", "super+F1"})
            QTest::newRow(keys) << QString::fromLatin1(keys);
    }
    void f1ShowsAbout()
    {
        QFETCH(QString, keys);
        // The key press names no window, so it goes to whichever one has the focus.
        Xdotool({"windowfocus", "--sync", window_});
        Xdotool({"key", keys});
        const QString box = x_.WindowNamed("^About", true);
        QVERIFY(!box.isEmpty());
        // The window manager gets the caption as it is, with nothing added.
        QCOMPARE(x_.Titles(box), QStringLiteral("About | About"));
        // The main window keeps its own title while the box is open.
        QCOMPARE(x_.Titles(window_), QStringLiteral("divuvad | divuvad"));
        x_.CloseBox(box);
        QTRY_VERIFY_WITH_TIMEOUT(x_.WindowNamed("^About", false).isEmpty(), 5000);
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void sideButtonsNeitherDragNorClose()
    {
        for (const char* button : {"8", "9"}) {
            Xdotool({"mousemove", "--sync", "299", "247"});
            Xdotool({"mousedown", button});
            Xdotool({"mousemove", "--sync", "359", "287"});
            Xdotool({"mouseup", button});
            // Inside the hot-spot.
            Xdotool({"mousemove", "--sync", QString::number(199 + 350), QString::number(147 + 203)});
            // The same point at which a click ends the program in endsWithExitCodeZero.
            Xdotool({"click", button});
        }
        // Nothing is expected to happen, so there is no condition to poll for; a fixed wait gives
        // a wrong reaction time to show.
        QTest::qWait(500);
        QCOMPARE(Geometry(), QRect(199, 147, 449, 473));
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void qtOptionsOnTheCommandLineChangeNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("geometry") << QStringList{"-geometry", "200x200+10+10"};
        QTest::newRow("platform") << QStringList{"-platform", "offscreen"};
        QTest::newRow("style and reverse") << QStringList{"-reverse", "-style", "windows"};
    }
    void qtOptionsOnTheCommandLineChangeNothing()
    {
        QFETCH(QStringList, arguments);
        // init has already started the program without arguments. It has to end first, because
        // both starts share program_ and window_.
        cleanup();
        StartProgram(arguments);
        QCOMPARE(Geometry(), QRect(199, 147, 449, 473));
    }

    void dragMovesWindow()
    {
        Xdotool({"mousemove", "--sync", "299", "247"});
        Xdotool({"mousedown", "1"});
        Xdotool({"mousemove", "--sync", "330", "260"});
        Xdotool({"mousemove", "--sync", "359", "287"});
        Xdotool({"mouseup", "1"});
        // The pointer travels from 299,247 to 359,287, which is 60 right and 40 down, so the
        // window goes from 199,147 to 259,187. The move is polled for, as it may arrive after the
        // button is released.
        QTRY_COMPARE_WITH_TIMEOUT(Geometry(), QRect(259, 187, 449, 473), 5000);
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void endsWithExitCodeZero_data()
    {
        QTest::addColumn<QPoint>("click");
        QTest::newRow("hot-spot") << QPoint(350, 203);
        QTest::newRow("exit button") << QPoint(405, 416);
    }
    void endsWithExitCodeZero()
    {
        QFETCH(QPoint, click);
        // The row's point is relative to the window: the hot-spot at 350,203 is clicked at 549,350
        // on the screen.
        x_.Click(click + QPoint(199, 147));
        QVERIFY(program_.waitForFinished(10000));
        // Checked before the exit code, which QProcess defines only for a normal exit.
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
    }

private:
    void StartProgram(const QStringList& arguments = {})
    {
        // Started from a working directory of its own, as from a shortcut.
        program_.setWorkingDirectory(workingDir_.path());
        program_.setProcessEnvironment(x_.Environment());
        program_.setProgram(DIVUVAD_PROGRAM);
        program_.setArguments(arguments);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start();
        QVERIFY(program_.waitForStarted());
        // Looked up by process id, so this can only follow a successful start.
        window_ = x_.WindowOf(program_.processId());
        QVERIFY(!window_.isEmpty());
        // Let the first paint happen.
        QTest::qWait(300);
    }

    QString Xdotool(const QStringList& args) const { return x_.Xdotool(args); }
    QRect Geometry() const { return x_.Geometry(window_); }
    QImage Screenshot() const { return x_.Screenshot(); }

    // Compares channel by channel, limit included, and ignores alpha. With a tolerance of 8, a red
    // of 100 matches 108 but not 109.
    static bool Near(QRgb a, QRgb b, int tolerance)
    {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
            && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }

    // Members are destroyed in reverse order: the process goes before its working directory, and
    // both before the X session.
    XSession x_;
    QTemporaryDir workingDir_;
    QProcess program_;
    QString window_;
};

// The test opens no window of its own, and QImage works without a GUI application, so it needs no
// display for itself.
QTEST_GUILESS_MAIN(EndToEndWindowTest)
#include "tst_e2e_window.moc"
