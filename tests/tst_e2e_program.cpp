/*
 * Runs the built program as a separate process and judges it from outside, by its window, the
 * pixels on the screen, its error output and its exit code. One X server in x_ serves the class,
 * while init() starts a fresh program before each test or data row and cleanup() kills what is
 * left of it. A test that needs other arguments, another environment or another folder first ends
 * that program with cleanup() and then starts its own. Points are written in window coordinates
 * and pass through OnScreen() before they reach xdotool or a screenshot.
 */
#include "CloseHotSpot.h"
#include "OnScreen.h"
#include "ScreenColour.h"
#include "PulseServer.h"
#include "RarFixture.h"
#include "WestonSession.h"
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <signal.h>

// The real program on a real X server: where its window stands, what it
// shows, and how it ends. The X server, xdotool, xwininfo and ImageMagick's
// import are the user's side of the screen.
class EndToEndWindowTest : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test functions, so none of them has to check the
    // server again.
    void initTestCase() { QVERIFY2(x_.Start(), "Xvfb does not start"); }

    // This runs for every data row too, so a row that wants its own environment has a default
    // program to end first.
    void init() { StartProgram(); }
    // Called by Qt Test after each row and by hand inside tests, so it must do no harm when
    // nothing runs. It leaves window_ as it was: the old id is stale until the next start sets it.
    void cleanup()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
    }

    void windowStandsAtItsPlace()
    {
        QCOMPARE(Geometry(), WindowLayout::Window);
    }

    // Two measures apply: the picture is compared with a tolerance of 8, while the opaque pixels
    // of a plate must match exactly.
    void screenShowsBackgroundAndPlates()
    {
        const QImage screen = Screenshot();
        const QImage background(DIVUVAD_ASSETS "/background.jpg");
        QVERIFY(!background.isNull());
        // The picture, sampled away from the buttons and the text rows.
        for (const QPoint at : {QPoint(10, 10), QPoint(100, 100), QPoint(200, 60), QPoint(60, 350),
                                QPoint(400, 180), QPoint(150, 460), QPoint(440, 470)}) {
            QVERIFY2(ScreenColour::Near(screen.pixel(OnScreen(at)), background.pixel(at), 8),
                     qPrintable(QStringLiteral("picture differs at %1,%2").arg(at.x()).arg(at.y())));
        }
        // Each plate is drawn unscaled over the picture, keyed on magenta.
        // A bitmap is clipped to its control: the exit plate's last column
        // is not drawn.
        for (const WindowLayout::ButtonPicture& plate : WindowLayout::ButtonPictures) {
            // Only the plates at rest are looked for on the screen, so the hover pictures in the
            // same table are passed over.
            if (QByteArray(plate.bitmap).endsWith("_hover"))
                continue;
            const QImage bitmap(QStringLiteral(DIVUVAD_ASSETS "/%1.bmp").arg(QLatin1String(plate.bitmap)));
            int opaque = 0;
            for (int y = 0; y < bitmap.height(); ++y) {
                for (int x = 0; x < bitmap.width(); ++x) {
                    // Bitmap pixels are moved to window coordinates and dropped when outside the
                    // control. A plate 50 wide at x = 10 covers columns 10 to 59, so bitmap column
                    // 50 would land on 60 and is not compared.
                    const QPoint on = plate.place.topLeft() + QPoint(x, y);
                    if (!plate.place.contains(on))
                        continue;
                    const QRgb shown = screen.pixel(OnScreen(on)) & 0xffffff;
                    // QImage::pixel() gives opaque pixels an alpha of 0xff. Masking it off on both
                    // sides lets the colours be compared with each other and with the 24-bit
                    // magenta key.
                    const QRgb drawn = bitmap.pixel(x, y) & 0xffffff;
                    if (drawn == 0xff00ff) {
                        // A keyed pixel must let the picture through, at the plate's place in the
                        // window and not at the bitmap's own x and y.
                        QVERIFY2(ScreenColour::Near(shown, background.pixel(on), 8), plate.bitmap);
                    } else {
                        ++opaque;
                        QCOMPARE(shown, drawn);
                    }
                }
            }
            // This also catches a bitmap that did not load: a null image has no width or height,
            // the loops do not run and the count stays 0.
            QVERIFY(opaque > 500);
        }
    }

    // Measures one text row against the bare picture: pixels that differ are taken for letters,
    // and the average brightness of letters and ground shows whether the text stands out.
    void typedRowsAreReadable()
    {
        // The first line is finished 5.08 s after the window's timer starts.
        QTest::qWait(6000);
        const QImage screen = Screenshot();
        // The README shows this picture of the window (docs/window.png).
        QVERIFY(screen.copy(WindowLayout::Window).save(DIVUVAD_SCREENSHOT));
        const QImage background = QImage(DIVUVAD_ASSETS "/background.jpg").convertToFormat(QImage::Format_RGB32);
        int ink = 0;
        qint64 inkLight = 0;
        qint64 groundLight = 0;
        int ground = 0;
        const QPoint row = WindowLayout::RowAt(1);
        // The strip measured is 25 pixels high and runs from the start of the row to the right
        // edge of the window.
        for (int y = row.y(); y < row.y() + 25; ++y) {
            for (int x = row.x(); x < WindowLayout::Window.width(); ++x) {
                const QRgb shown = screen.pixel(OnScreen({x, y}));
                const QRgb beneath = background.pixel(x, y);
                // The ground is summed from the picture file for each pixel of the strip, under
                // the letters too, so its average does not depend on the text drawn over it.
                groundLight += qGray(beneath);
                ++ground;
                // The tolerance is 24 here, wider than the 8 used for the bare picture, so that
                // slight differences are not counted as ink.
                if (!ScreenColour::Near(shown, beneath, 24)) {
                    ++ink;
                    inkLight += qGray(shown);
                }
            }
        }
        // This check must stay ahead of the next one: it returns from the test when ink is 0, and
        // the average below divides by ink.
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
        // Without a window argument xdotool sends keys to whatever has the focus, so the focus is
        // set first and --sync waits until it has arrived.
        Xdotool({"windowfocus", "--sync", window_});
        Xdotool({"key", keys});
        const QString box = x_.WindowNamed("^About", true);
        QVERIFY(!box.isEmpty());
        // The window manager gets the caption as it is, with nothing added.
        QCOMPARE(x_.Titles(box), QStringLiteral("About | About"));
        // Titles() gives two names joined by a bar. The main window must keep its own pair while
        // the box is open.
        QCOMPARE(x_.Titles(window_), QStringLiteral("divuvad | divuvad"));
        QVERIFY(x_.CloseBox(box));
        // Closing the box must end the box alone, not the program behind it.
        QCOMPARE(program_.state(), QProcess::Running);
    }

    // Makes the same gesture as dragMovesWindow(), from 100,100 to 160,140, and then clicks in the
    // hot-spot, but with X buttons 8 and 9. A window that took them for the left button would move
    // by 60,40 or close.
    void sideButtonsNeitherDragNorClose()
    {
        for (const char* button : {"8", "9"}) {
            MoveTo(OnScreen({100, 100}));
            Xdotool({"mousedown", button});
            MoveTo(OnScreen({160, 140}));
            Xdotool({"mouseup", button});
            // Inside the hot-spot.
            MoveTo(OnScreen(CloseHotSpot.center()));
            Xdotool({"click", button});
        }
        // That nothing happens cannot be polled for, so a wrong reaction gets half a second to
        // show before the checks.
        QTest::qWait(500);
        QCOMPARE(Geometry(), WindowLayout::Window);
        QCOMPARE(program_.state(), QProcess::Running);
    }

    // These are options that Qt itself takes from the command line. Each would show in the result
    // if it were obeyed: -geometry as another place and size, offscreen as no window on the X
    // server at all.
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
        cleanup();
        StartProgram(arguments);
        QCOMPARE(Geometry(), WindowLayout::Window);
    }

    void dragMovesWindow()
    {
        MoveTo(OnScreen({100, 100}));
        Xdotool({"mousedown", "1"});
        // The pointer passes through a point in between, so the drag is made of more than one
        // motion. Only the total counts: 160 - 100 and 140 - 100 give the shift of 60,40 expected
        // below.
        MoveTo(OnScreen({131, 113}));
        MoveTo(OnScreen({160, 140}));
        Xdotool({"mouseup", "1"});
        QTRY_COMPARE_WITH_TIMEOUT(Geometry(), WindowLayout::Window.translated(60, 40), XSession::WindowDeadlineMs);
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void emptyTitleStaysEmpty_data()
    {
        QTest::addColumn<QString>("programName");
        // The title rule cuts the name at its first dot.
        QTest::newRow("a hidden file") << ".hidden";
        // The first dot is the first character here as well, so nothing stands before the cut and
        // the title is empty, not "intro".
        QTest::newRow("a hidden file with more dots") << ".intro.2004";
    }
    // Titles() joins two names with " | ", so two empty titles read as the bar alone.
    void emptyTitleStaysEmpty()
    {
        QFETCH(QString, programName);
        cleanup();
        // The program and its music under another name, in a folder of
        // their own.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(DIVUVAD_PROGRAM, folder.filePath(programName)));
        // The owner's rights are set outright, so that the copy can be started whatever rights the
        // file arrived with.
        QVERIFY(QFile::setPermissions(folder.filePath(programName),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The music has to lie beside the program: without it an error box comes up first, and its
        // id would end up in window_.
        QVERIFY(QFile::copy(DIVUVAD_MUSIC, folder.filePath(QFileInfo(DIVUVAD_MUSIC).fileName())));
        window_ = x_.StartProgram(program_, folder.filePath(programName), {}, workingDir_.path());
        QVERIFY(!window_.isEmpty());
        // Neither the taskbar's name nor the old one holds the file's name.
        QTRY_COMPARE_WITH_TIMEOUT(x_.Titles(window_), QStringLiteral(" | "), 20000);
        // The titles are read again after a pause, because they must stay empty and not merely
        // pass through that state while the window comes up.
        QTest::qWait(500);
        QCOMPARE(x_.Titles(window_), QStringLiteral(" | "));
        // The program is ended while its folder still exists; the QTemporaryDir deletes the folder
        // when the function returns.
        cleanup();
    }

    // The %1 in a row stands for a display number that is found only when the test runs, and it is
    // filled in both in DISPLAY and in the expected message.
    void withoutADisplayItSaysWhatIsMissing_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("says");
        QTest::newRow("DISPLAY not set") << QString() << QString() << "no X display: DISPLAY is not set";
        QTest::newRow("no server at DISPLAY") << ":%1" << QString() << "cannot connect to the X display :%1";
        QTest::newRow("Wayland without a compositor, DISPLAY not set")
            << QString() << "wayland-divuvad-none"
            << "no X display: DISPLAY is not set, and no Wayland compositor answers at wayland-divuvad-none";
        QTest::newRow("Wayland without a compositor, no server at DISPLAY")
            << ":%1" << "wayland-divuvad-none"
            << "cannot connect to the X display :%1, and no Wayland compositor answers at wayland-divuvad-none";
    }
    // Uses a process object of its own, since this program is expected to end by itself without
    // ever having a window.
    void withoutADisplayItSaysWhatIsMissing()
    {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, says);
        cleanup();
        // A display number that no server on this machine has taken.
        int free = 900;
        // A number counts as taken if either its socket or its lock file exists. With neither for
        // 900, ":%1" becomes ":900"; if X900 exists, 901 is tried next.
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(free))
               || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(free)))
            ++free;
        display.replace("%1", QString::number(free));
        says.replace("%1", QString::number(free));
        QProcessEnvironment environment = x_.Environment();
        // All three variables are cleared first, so that the program sees only what the row names.
        // An empty value in a row leaves the variable unset, which is not the same as setting it
        // to nothing.
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        if (!wayland.isEmpty())
            environment.insert("WAYLAND_DISPLAY", wayland);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(DIVUVAD_PROGRAM, {});
        QVERIFY(program.waitForStarted(20000));
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished(5000);
            QFAIL("the program did not end");
        }
        // The whole of the error output is compared, so an extra warning from a library fails the
        // row just as a wrong message does.
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        // One line, and only the one.
        QCOMPARE(errors, "divuvad: " + says + "\n");
    }

    // Whether a start meets the server in the middle of its reset is a matter of timing, so one
    // good start shows little and the round is repeated forty times.
    void startsOnAServerThatStartsOverWhenItsLastClientGoes()
    {
        cleanup();
        // A server of a bare session: the program is its only client, and
        // each end of one leaves it to start over for the next.
        XSession bare;
        QVERIFY2(bare.Start(XSession::Reset::WhenLastClientGoes), "Xvfb does not start");
        for (int start = 1; start <= 40; ++start) {
            QProcess program;
            program.setProcessEnvironment(bare.Environment());
            program.setWorkingDirectory(workingDir_.path());
            program.start(DIVUVAD_PROGRAM, {});
            QVERIFY(program.waitForStarted(20000));
            // Polled while the program runs, so that one that died is told at once.
            const QString pid = QString::number(program.processId());
            QDeadlineTimer deadline(XSession::WindowDeadlineMs);
            QString window;
            while (window.isEmpty() && program.state() == QProcess::Running && !deadline.hasExpired()) {
                // xdotool prints one window id to a line; the first is taken, and no output leaves
                // the string empty for another round.
                window = bare.Xdotool({"search", "--onlyvisible", "--pid", pid}).section(u'\n', 0, 0).trimmed();
                // This wait is both the pause between two searches and what keeps state() up to
                // date: no event loop runs here, so QProcess would not notice the program's end
                // otherwise. It returns early if the program dies.
                if (window.isEmpty())
                    program.waitForFinished(50);
            }
            // Both halves are needed, since a window may have been found just before the program
            // went down.
            QVERIFY2(!window.isEmpty() && program.state() == QProcess::Running,
                     qPrintable(QStringLiteral("start %1: %2, exit code %3: %4")
                                    .arg(start)
                                    .arg(program.exitStatus() == QProcess::CrashExit ? "crashed" : "ended")
                                    .arg(program.exitCode())
                                    .arg(QString::fromLocal8Bit(program.readAllStandardError()).trimmed())));
            // Ending the program is part of the test: it takes the client away from the server,
            // and the next start comes straight after.
            program.kill();
            QVERIFY(program.waitForFinished(XSession::WindowDeadlineMs));
        }
    }

    // The x column says whether DISPLAY stays set. Where it does, the program must fall back to
    // xcb and say so; where it does not, it must end with the message about the missing display
    // instead.
    void aPlatformItCannotUseGivesWay_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("x");
        QTest::addColumn<QString>("says");
        const QString lacking = QStringLiteral("QT_QPA_PLATFORM asks for %1, a platform this program does not have; using xcb");
        for (const char* name : {"wayland-egl", "minimal", "offscreen", "vnc", "eglfs", "linuxfb", "no-such-platform"})
            QTest::addRow("%s", name) << name << QString() << true << lacking.arg(name);
        QTest::newRow("wayland without a compositor")
            << "wayland" << "wayland-divuvad-none" << true
            << "QT_QPA_PLATFORM asks for wayland, which does not answer here; using xcb";
        QTest::newRow("offscreen, DISPLAY not set") << "offscreen" << QString() << false
                                                    << "no X display: DISPLAY is not set";
        QTest::newRow("wayland-egl, neither X nor a compositor")
            << "wayland-egl" << "wayland-divuvad-none" << false
            << "no X display: DISPLAY is not set, and no Wayland compositor answers at wayland-divuvad-none";
    }
    void aPlatformItCannotUseGivesWay()
    {
        QFETCH(QString, asked);
        QFETCH(QString, wayland);
        QFETCH(bool, x);
        QFETCH(QString, says);
        cleanup();
        QProcessEnvironment environment = x_.Environment();
        environment.insert("QT_QPA_PLATFORM", asked);
        environment.remove("WAYLAND_DISPLAY");
        if (!wayland.isEmpty())
            environment.insert("WAYLAND_DISPLAY", wayland);
        if (!x)
            environment.remove("DISPLAY");
        program_.setProcessEnvironment(environment);
        program_.setWorkingDirectory(workingDir_.path());
        // The channel mode stays with program_ from one test to the next, and error output that is
        // forwarded could not be read back below.
        program_.setProcessChannelMode(QProcess::SeparateChannels);
        program_.start(DIVUVAD_PROGRAM, {});
        QVERIFY(program_.waitForStarted(20000));
        if (x) {
            window_ = x_.WindowOf(program_.processId());
            QVERIFY2(!window_.isEmpty(), qPrintable(QString::fromLocal8Bit(program_.readAllStandardError())));
            QCOMPARE(Geometry(), WindowLayout::Window);
            QCOMPARE(program_.state(), QProcess::Running);
            // The program is ended before its output is read, so that the text is complete.
            // QProcess keeps what it has collected after the process is gone.
            cleanup();
        } else {
            QVERIFY(program_.waitForFinished(XSession::WindowDeadlineMs));
            QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program_.exitCode(), 1);
        }
        // The first line says it, and no other line speaks of it.
        const QStringList lines = QString::fromLocal8Bit(program_.readAllStandardError()).split(u'\n');
        QCOMPARE(lines.value(0), "divuvad: " + says);
        // With a display the one line about the platform is the first line. Without one the
        // message names only the display, so the variable's name must not turn up at all.
        QCOMPARE(lines.filter(QStringLiteral("QT_QPA_PLATFORM")).size(), x ? 1 : 0);
        // Only lines with the program's own prefix are counted here, so lines from libraries do
        // not matter.
        QCOMPARE(lines.filter(QStringLiteral("divuvad:")).size(), 1);
    }

    void aVariantOfWaylandRunsOnWayland()
    {
        cleanup();
        WestonSession weston;
        if (!weston.Start())
            QSKIP("no headless Weston to run on");
        QProcessEnvironment environment = x_.Environment();
        // With DISPLAY gone there is no X server to fall back to, so a window can only come from
        // the compositor.
        environment.remove("DISPLAY");
        environment.insert("QT_QPA_PLATFORM", "wayland-egl");
        // A Wayland client looks for the socket named by WAYLAND_DISPLAY inside XDG_RUNTIME_DIR,
        // so the two must come from the same session.
        environment.insert("XDG_RUNTIME_DIR", weston.RuntimeDir());
        environment.insert("WAYLAND_DISPLAY", weston.Socket());
        // The client's side of the protocol, to see its window made.
        environment.insert("WAYLAND_DEBUG", "client");
        program_.setProcessEnvironment(environment);
        program_.setWorkingDirectory(workingDir_.path());
        program_.setProcessChannelMode(QProcess::SeparateChannels);
        program_.start(DIVUVAD_PROGRAM, {});
        QVERIFY(program_.waitForStarted(20000));
        QByteArray said;
        QDeadlineTimer deadline(XSession::WindowDeadlineMs);
        // The protocol trace writes objects as interface@id, so this text appears once the program
        // has a toplevel window. The output is gathered in said because a single read may end in
        // the middle of the word, and because its first line is needed afterwards.
        while (!said.contains("xdg_toplevel@") && program_.state() == QProcess::Running && !deadline.hasExpired()) {
            // The wait is for standard output, the default read channel, so it mostly serves as a
            // pause of up to 100 ms in which QProcess also takes in the error output.
            program_.waitForReadyRead(100);
            said += program_.readAllStandardError();
        }
        QVERIFY2(said.contains("xdg_toplevel@"), "no window on the compositor");
        QCOMPARE(program_.state(), QProcess::Running);
        QCOMPARE(QString::fromLocal8Bit(said).section(u'\n', 0, 0),
                 "divuvad: QT_QPA_PLATFORM asks for wayland-egl, a platform this program does not have; using wayland");
        // The client goes before the compositor, which is shut down with weston at the end of the
        // function.
        cleanup();
    }

    void soundServerThatDoesNotAnswer_data()
    {
        QTest::addColumn<int>("signal");
        // A stopped daemon keeps its socket open: connecting can succeed, but no reply follows.
        // That differs from a server that is absent, where the connection fails at once.
        QTest::newRow("the daemon stopped") << int(SIGSTOP);
    }
    void soundServerThatDoesNotAnswer()
    {
        QFETCH(int, signal);
        cleanup();
        // A sound server of the test's own, for this case alone.
        const QList<QByteArray> names{"XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH", "PULSE_SERVER", "HOME"};
        // The values are read before the test's server starts and put back by a scope guard, which
        // also runs when a failed check returns early.
        QList<QByteArray> saved;
        for (const QByteArray& name : names)
            saved << qgetenv(name.constData());
        const auto restore = qScopeGuard([&] {
            for (qsizetype i = 0; i < names.size(); ++i)
                qputenv(names[i].constData(), saved[i]);
        });
        PulseServer pulse;
        QVERIFY2(pulse.Start(), qPrintable(pulse.Error()));
        const qint64 daemon = pulse.Pid();
        // The id must be positive before it goes to kill(), which takes 0 or a negative number for
        // a whole group of processes.
        QVERIFY(daemon > 0);
        QVERIFY(::kill(pid_t(daemon), signal) == 0);
        // Guards run in reverse order of declaration: the daemon is woken first, then pulse is
        // destroyed, and the environment is restored last. A daemon still stopped could not act on
        // a request to end.
        const auto resume = qScopeGuard([daemon] { ::kill(pid_t(daemon), SIGCONT); });

        program_.setProcessEnvironment(x_.Environment());
        program_.setWorkingDirectory(workingDir_.path());
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(DIVUVAD_PROGRAM, {});
        QVERIFY(program_.waitForStarted(20000));
        // libpulse gives a server that does not answer 30 s; a window that
        // waits for the server is not there before then.
        const QString pid = QString::number(program_.processId());
        // The limit of 20 s lies below libpulse's 30 s, so a window that appears only after that
        // timeout comes too late.
        QDeadlineTimer deadline(20000);
        QString window;
        while (window.isEmpty() && !deadline.hasExpired()) {
            window = Xdotool({"search", "--onlyvisible", "--pid", pid}).section('\n', 0, 0).trimmed();
            if (window.isEmpty())
                QThread::msleep(100);
        }
        QVERIFY2(!window.isEmpty(), "no window while the sound server does not answer");
        QCOMPARE(x_.Geometry(window), WindowLayout::Window);

        // Once the server answers, the music comes, and no box with it.
        ::kill(pid_t(daemon), SIGCONT);
        QTRY_COMPARE_WITH_TIMEOUT(pulse.Streams(), 1, 60000);
        // The full list of visible windows is compared with the single id, so a second window,
        // such as an error box, would add a line and fail.
        QCOMPARE(Xdotool({"search", "--onlyvisible", "--pid", pid}).trimmed(), window);
        QCOMPARE(program_.state(), QProcess::Running);
        cleanup();
    }

    void endsWithExitCodeZero_data()
    {
        QTest::addColumn<QPoint>("click");
        QTest::newRow("hot-spot") << CloseHotSpot.center();
        QTest::newRow("exit button") << WindowLayout::ExitButton.center();
    }
    // Works on the program that init() started; cleanup() then finds it ended and does nothing.
    void endsWithExitCodeZero()
    {
        QFETCH(QPoint, click);
        x_.Click(OnScreen(click));
        QVERIFY(program_.waitForFinished(XSession::WindowDeadlineMs));
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
    }

    // Ended while install writes a large entry: the exit button closes the
    // program with its usual code, SIGTERM ends it as SIGTERM does; either
    // way the entry it was writing is gone and the one before it is whole.
    void endsDuringInstall_data()
    {
        QTest::addColumn<bool>("terminate");
        QTest::newRow("exit button") << false;
        QTest::newRow("SIGTERM") << true;
    }
    void endsDuringInstall()
    {
        QFETCH(bool, terminate);
        cleanup();
        // A release folder of its own: the program, its library and music,
        // and an archive whose second entry takes a while to write.
        static QTemporaryDir packed;
        const QString archive = packed.filePath("large.rar");
        // The archive is built by the first row that gets here. Its folder is static, so the
        // second row finds it and skips the slow part.
        if (!QFileInfo::exists(archive)) {
            const QString source = packed.filePath("source");
            QVERIFY(QDir().mkpath(source + "/big"));
            QFile first(source + "/a first.txt");
            QVERIFY(first.open(QIODevice::WriteOnly) && first.write("first\n") == 6);
            first.close();
            QFile big(source + "/big/scan.jpg");
            QVERIFY(big.open(QIODevice::WriteOnly));
            QByteArray block(1 << 20, Qt::Uninitialized);
            // The generator must start from a value other than 0, since shifts and exclusive-ors
            // would keep 0 at 0 for good. The state runs on from block to block, so the 256 blocks
            // of 1 MiB differ.
            quint32 state = 2463534242u;
            for (int i = 0; i < 256; ++i) {
                for (char& byte : block) {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    byte = char(state);
                }
                QVERIFY(big.write(block) == block.size());
            }
            big.close();
            // The order of the names matters: the small file is unpacked first and must be whole
            // by the time the big one is interrupted. With -m0 the data is stored without
            // compression, so the archive is as large as its contents.
            QVERIFY(RarFixture::Rar(source, {"a", "-idq", "-ma5", "-m0", "-hp" + RarFixture::ArchivePassword(), archive,
                                             "a first.txt", "big/scan.jpg"}) == 0);
            QDir(source).removeRecursively();
        }
        QTemporaryDir folder;
        const QString release = QFileInfo(DIVUVAD_PROGRAM).path();
        for (const QString& name : {QFileInfo(DIVUVAD_PROGRAM).fileName(), QStringLiteral("libunrar.so.5"),
                                    QFileInfo(DIVUVAD_MUSIC).fileName()})
            QVERIFY(QFile::copy(release + "/" + name, folder.filePath(name)));
        // A link is enough here and saves copying some 256 MiB for each row.
        QVERIFY(QFile::link(archive, folder.filePath("ap_o2.rar")));
        window_ = x_.StartProgram(program_, folder.filePath(QFileInfo(DIVUVAD_PROGRAM).fileName()), {},
                                  workingDir_.path());
        QVERIFY(!window_.isEmpty());
        QTest::qWait(300);

        x_.Click(OnScreen(WindowLayout::InstallButton.center()));
        const QString entry = folder.filePath("divuvad02/big/scan.jpg");
        QDeadlineTimer deadline(XSession::WindowDeadlineMs);
        // A fresh QFileInfo is made in each round, so no old size is remembered, and a file that
        // does not exist yet counts as 0. The short pause is there to catch the entry while it is
        // still growing.
        while (QFileInfo(entry).size() == 0 && !deadline.hasExpired())
            QTest::qWait(5);
        QVERIFY2(QFileInfo(entry).size() > 0, "the big entry was never seen being written");
        if (terminate)
            ::kill(pid_t(program_.processId()), SIGTERM);
        else
            x_.Click(OnScreen(WindowLayout::ExitButton.center()));
        QVERIFY(program_.waitForFinished(XSession::WindowDeadlineMs));
        if (terminate) {
            // QProcess reports death by a signal as CrashExit, so this shows that SIGTERM itself
            // ended the program and that it did not leave through a normal exit.
            QCOMPARE(program_.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program_.exitCode(), 0);
        }
        QVERIFY(!QFileInfo::exists(entry));
        QFile first(folder.filePath("divuvad02/a first.txt"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), QByteArray("first\n"));
    }

private:
    // Sets window_ to the new program's first window, which Geometry() and the clicks rely on.
    void StartProgram(const QStringList& arguments = {})
    {
        // A program left running by a row that failed must not hold the
        // process object for the next one.
        cleanup();
        // Started from a working directory of its own, as from a shortcut.
        window_ = x_.StartProgram(program_, DIVUVAD_PROGRAM, arguments, workingDir_.path());
        // A failed check returns from this helper only. After init() Qt Test skips the test
        // function, but a test that calls the helper itself runs on to its next check.
        QVERIFY(!window_.isEmpty());
        // Let the first paint happen.
        QTest::qWait(300);
    }

    QString Xdotool(const QStringList& args) const { return x_.Xdotool(args); }
    void MoveTo(QPoint at) const { Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())}); }
    // Measures whatever window_ names, so a test that keeps its window in a local variable has to
    // ask x_ directly.
    QRect Geometry() const { return x_.Geometry(window_); }
    QImage Screenshot() const { return x_.Screenshot(); }

    // Members are destroyed from the last to the first, so the process goes before its working
    // directory and the X server.
    XSession x_;
    QTemporaryDir workingDir_;
    QProcess program_;
    QString window_;
};

// The test itself runs without a GUI application and so needs no display of its own; only the
// programs it starts do.
QTEST_GUILESS_MAIN(EndToEndWindowTest)
#include "tst_e2e_program.moc"
