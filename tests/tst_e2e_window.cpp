#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program on a real X server: where its window stands, what it
// shows, and how it ends. The X server, xdotool, xwininfo and ImageMagick's
// import are the user's side of the screen.
class EndToEndWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        xvfb_.setProgram("Xvfb");
        xvfb_.setArguments({"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        xvfb_.start();
        QVERIFY2(xvfb_.waitForStarted(), "Xvfb does not start");
        QTRY_VERIFY_WITH_TIMEOUT(xvfb_.canReadLine() || xvfb_.waitForReadyRead(100), 10000);
        display_ = ":" + QString::fromLatin1(xvfb_.readLine()).trimmed();
        QVERIFY(display_.size() > 1);
    }
    void cleanupTestCase()
    {
        xvfb_.terminate();
        xvfb_.waitForFinished(5000);
    }

    void init() { StartProgram(); }
    void cleanup()
    {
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
                    if (on.x() >= 449 || on.y() >= 473)
                        continue;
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
            QVERIFY(opaque > 500);
        }
    }

    void typedRowsAreReadable()
    {
        // The first line is finished 5.08 s after the window's timer starts.
        QTest::qWait(6000);
        const QImage screen = Screenshot();
        screen.copy(199, 147, 449, 473).save(QDir::current().filePath("typed-rows.png"));
        const QImage background = QImage(DIVUVAD_ASSETS "/background.jpg").convertToFormat(QImage::Format_RGB32);
        int ink = 0;
        qint64 inkLight = 0;
        qint64 groundLight = 0;
        int ground = 0;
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
        QVERIFY2(ink > 300, qPrintable(QString::number(ink)));
        // Black letters on a light ground.
        QVERIFY2(inkLight / ink < 80, qPrintable(QString::number(inkLight / ink)));
        QVERIFY2(groundLight / ground > 150, qPrintable(QString::number(groundLight / ground)));
    }

    void f1ShowsAbout()
    {
        Xdotool({"windowfocus", "--sync", window_});
        Xdotool({"key", "F1"});
        const QString box = Xdotool({"search", "--sync", "--onlyvisible", "--name", "^About$"}).trimmed();
        QVERIFY(!box.isEmpty());
        Xdotool({"windowfocus", "--sync", box.section('\n', 0, 0)});
        Xdotool({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(Xdotool({"search", "--onlyvisible", "--name", "^About$"}).trimmed().isEmpty(), 5000);
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void dragMovesWindow()
    {
        Xdotool({"mousemove", "--sync", "299", "247"});
        Xdotool({"mousedown", "1"});
        Xdotool({"mousemove", "--sync", "330", "260"});
        Xdotool({"mousemove", "--sync", "359", "287"});
        Xdotool({"mouseup", "1"});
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
        const QPoint at = click + QPoint(199, 147);
        Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        Xdotool({"click", "1"});
        QVERIFY(program_.waitForFinished(10000));
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
    }

private:
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display_);
        env.remove("QT_QPA_PLATFORM");
        return env;
    }

    void StartProgram()
    {
        // Started from a working directory of its own, as from a shortcut.
        program_.setWorkingDirectory(workingDir_.path());
        program_.setProcessEnvironment(Environment());
        program_.setProgram(DIVUVAD_PROGRAM);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start();
        QVERIFY(program_.waitForStarted());
        window_ = Xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(program_.processId())})
                      .section('\n', 0, 0)
                      .trimmed();
        QVERIFY(!window_.isEmpty());
        // Let the first paint happen.
        QTest::qWait(300);
    }

    QString Run(const QString& program, const QStringList& args) const
    {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(program, args);
        if (!process.waitForFinished(20000))
            qWarning("%s did not finish", qPrintable(program));
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }
    QString Xdotool(const QStringList& args) const { return Run("xdotool", args); }

    QRect Geometry() const
    {
        const QString info = Run("xwininfo", {"-id", window_});
        auto value = [&info](const char* label) {
            const QRegularExpression re(QString::fromLatin1(label) + ":\\s+(-?\\d+)");
            return re.match(info).captured(1).toInt();
        };
        return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
    }

    QImage Screenshot() const
    {
        QProcess import;
        import.setProcessEnvironment(Environment());
        import.start("import", {"-window", "root", "png:-"});
        import.waitForFinished(20000);
        return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
    }

    static bool Near(QRgb a, QRgb b, int tolerance)
    {
        return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
            && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
    }

    QProcess xvfb_;
    QString display_;
    QTemporaryDir workingDir_;
    QProcess program_;
    QString window_;
};

QTEST_GUILESS_MAIN(EndToEndWindowTest)
#include "tst_e2e_window.moc"
