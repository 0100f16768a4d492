#include "FileTree.h"
#include "WindowLayout.h"
#include "ModalBoxWatcher.h"
#include "MusicSettings.h"
#include "RarFixture.h"
#include "ShownWindow.h"
#include "TestMain.h"
#include "IntroWindow.h"
#include "InstallGauge.h"
#include "ClickablePicture.h"
#include "ExtractSettings.h"
#include "SteadyTimer.h"
#include "Typewriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// What lies beside the program under the archive's name before the click.
using Files = QMap<QString, QByteArray>;
using ArchiveBeside = std::function<bool(const QString& source, const QString& archive)>;

bool Nothing(const QString&, const QString&)
{
    return true;
}

// The name exists but is not a file; its row expects the same box as a missing archive.
bool AFolder(const QString&, const QString& archive)
{
    return QDir().mkpath(archive);
}

bool TheArtPack(const QString& source, const QString& archive)
{
    return RarFixture::PackEncrypted(source, archive);
}

// RAR's -hp switch encrypts the headers as well as the data, so without the right password not
// even the file names can be read.
bool AnotherPassword(const QString& source, const QString& archive)
{
    return RarFixture::Pack(source, archive, {"-hpnot-the-password"});
}

} // namespace

// Lets addColumn() and QFETCH carry the functions as test data; the macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ArchiveBeside)

// The install button on the intro window: the archive beside the program is
// unpacked into the folder beside it, and the box that follows tells how.
class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An archive that takes a while to install: many small files and one
        // large one that does not compress.
        QVERIFY(large_.isValid());
        const QString source = large_.filePath("source");
        Files files;
        for (int folder = 0; folder < 30; ++folder) {
            for (int file = 0; file < 200; ++file)
                files.insert(QStringLiteral("d%1/f%2.txt").arg(folder).arg(file),
                             QStringLiteral("row %1 %2 ").arg(folder).arg(file).toUtf8().repeated(200));
        }
        files.insert("big/noise.bin", FileTree::Noise(96 << 20));
        FileTree::Make(source, files);
        QVERIFY(RarFixture::PackEncrypted(source, large_.filePath("large.rar"), {"-m1"}));
    }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        program_ = folder_->filePath("Art Pack Ä");
        source_ = folder_->filePath("source");
        QVERIFY(QDir().mkpath(program_));
        // With the library beside the program, as a release has it, an
        // install shares the entries between several handles.
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + QString::fromUtf8(ExtractSettings::UnrarLibraryFileName)));
        FileTree::Make(source_, {{"hires/city.bin", QByteArray(50000, 'c')},
                                       {"info/divuvad02.nfo", "the info\n"},
                                       {"empty/", {}}});
        QVERIFY(ShownWindow::In(program_, introWindow_));
        watcher_.Clear();
    }
    void cleanup()
    {
        introWindow_.reset();
        folder_.reset();
    }

    void boxes_data()
    {
        QTest::addColumn<ArchiveBeside>("beside");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("extracted");
        QTest::newRow("archive missing")
            << ArchiveBeside(Nothing) << "Error" << "Error: Divuvad file is missing (ap_o2.rar)" << false;
        QTest::newRow("a folder named like the archive")
            << ArchiveBeside(AFolder) << "Error" << "Error: Divuvad file is missing (ap_o2.rar)" << false;
        QTest::newRow("the art pack")
            << ArchiveBeside(TheArtPack) << "ZA-Dov" << "Extracted ap_o2.rar to divuvad02" << true;
        QTest::newRow("wrong password") << ArchiveBeside(AnotherPassword) << "Error"
                                        << "Error: the password for ap_o2.rar is wrong.\n\nNothing was extracted."
                                        << false;
    }
    void boxes()
    {
        QFETCH(ArchiveBeside, beside);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(bool, extracted);
        QVERIFY(beside(source_, program_ + "/ap_o2.rar"));

        bool gaugeSeen = false;
        QMetaObject::Connection watch = connect(introWindow_->typingTimer, &SteadyTimer::Ticked, this, [&] {
            gaugeSeen = gaugeSeen || introWindow_->installGauge->isVisible();
        });
        ClickInstall(WindowLayout::InstallButton.center());
        disconnect(watch);
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        // An install under a second looks as it always has: no gauge.
        QVERIFY(!gaugeSeen);
        QVERIFY(!introWindow_->installGauge->isVisible());
        const auto& box = watcher_.Boxes().front();
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.text, text);
        QCOMPARE(box.shown, text);
        QCOMPARE(box.icon, extracted ? QMessageBox::Information : QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.applicationModal);
        const QString target = program_ + "/divuvad02";
        if (extracted)
            QCOMPARE(FileTree::Snapshot(target), FileTree::Snapshot(source_));
        else
            QVERIFY(!QFileInfo::exists(target));
        // The wait is over, and the clicked button keeps its hover picture.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(introWindow_->installHoverPicture->PictureShown());
        QVERIFY(!introWindow_->installPicture->PictureShown());
    }

    void emptyStripOfTheControlCounts()
    {
        // The bitmap is 79 x 35 in an 81 x 41 control.
        ClickInstall(WindowLayout::InstallButton.bottomRight());
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QCOMPARE(watcher_.Boxes().front().text, QStringLiteral("Error: Divuvad file is missing (ap_o2.rar)"));
    }

    void everyClickStartsAfresh()
    {
        ClickInstall(WindowLayout::InstallButton.center());
        QVERIFY(RarFixture::PackEncrypted(source_, program_ + "/ap_o2.rar"));
        ClickInstall(WindowLayout::InstallButton.center());
        FileTree::Make(program_ + "/divuvad02", {{"info/divuvad02.nfo", "edited\n"}, {"mine.txt", "kept\n"}});
        ClickInstall(WindowLayout::InstallButton.center());
        QCOMPARE(int(watcher_.Boxes().size()), 3);
        QCOMPARE(watcher_.Boxes()[0].caption, QStringLiteral("Error"));
        QCOMPARE(watcher_.Boxes()[1].caption, QStringLiteral("ZA-Dov"));
        QCOMPARE(watcher_.Boxes()[2].caption, QStringLiteral("ZA-Dov"));
        auto expected = FileTree::Snapshot(source_);
        expected.insert("mine.txt", "kept\n");
        QCOMPARE(FileTree::Snapshot(program_ + "/divuvad02"), expected);
    }

    void aNameThatReadsAsMarkupIsShownAsWritten()
    {
        // An entry that cannot be made, since a file stands where its folder
        // goes, is named in the box.
        const QString art = folder_->filePath("markup");
        FileTree::Make(art, {{"<u>UNDER/<h1>BIG.txt", "big\n"}});
        QVERIFY(RarFixture::PackEncrypted(art, program_ + "/ap_o2.rar"));
        FileTree::Make(program_ + "/divuvad02", {{"<u>UNDER", "in the way\n"}});
        ClickInstall(WindowLayout::InstallButton.center());
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        const auto& box = watcher_.Boxes().front();
        QCOMPARE(box.caption, QStringLiteral("Error"));
        QVERIFY2(box.text.contains(QStringLiteral("\"<u>UNDER/<h1>BIG.txt\"")), qPrintable(box.text));
        QVERIFY2(box.text.contains(u'\n'), qPrintable(box.text));
        QCOMPARE(box.shown, box.text);
    }

    void typewriterGoesOnWhileTheBoxIsOpen()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, program_ + "/ap_o2.rar"));
        QSignalSpy ticks(introWindow_->typingTimer, &SteadyTimer::Ticked);
        qsizetype ticksWhileOpen = -1;
        int progressWhileOpen = -1;
        watcher_.WhileOpen([&](QMessageBox*) {
            const auto* typewriter = introWindow_->TypewriterState();
            const qsizetype ticksBefore = ticks.count();
            const int before = typewriter->TicksOnLine() + 1000 * typewriter->CurrentLine();
            QTest::qWait(1200);
            ticksWhileOpen = ticks.count() - ticksBefore;
            progressWhileOpen = typewriter->TicksOnLine() + 1000 * typewriter->CurrentLine() - before;
        });
        ClickInstall(WindowLayout::InstallButton.center());
        QCOMPARE(watcher_.Boxes().front().caption, QStringLiteral("ZA-Dov"));
        // The timer ticks under the box, and each tick moves the typewriter
        // on: by one blink or character, or to the next line.
        QVERIFY2(ticksWhileOpen >= 2, qPrintable(QString::number(ticksWhileOpen)));
        QVERIFY2(progressWhileOpen >= ticksWhileOpen, qPrintable(QString::number(progressWhileOpen)));
    }

    // A long install runs while the typewriter goes on ticking and the window
    // moves; a second click meanwhile does nothing, and after a second the
    // gauge over the button shows how far it is.
    void windowGoesOnDuringALongInstall()
    {
        QVERIFY(QFile::link(large_.filePath("large.rar"), program_ + "/ap_o2.rar"));
        QElapsedTimer clock;
        qint64 lastTick = -1;
        qint64 longestGap = 0;
        int ticksWhileInstalling = 0;
        qint64 firstGauge = -1;
        QList<int> gaugeValues;
        connect(introWindow_->typingTimer, &SteadyTimer::Ticked, this, [&] {
            if (!introWindow_->Installing())
                return;
            ++ticksWhileInstalling;
            if (lastTick >= 0)
                longestGap = std::max(longestGap, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        });
        QTimer look;
        look.setInterval(20);
        connect(&look, &QTimer::timeout, this, [&] {
            if (introWindow_->installGauge->isVisible()) {
                if (firstGauge < 0)
                    firstGauge = clock.elapsed();
                gaugeValues.append(introWindow_->installGauge->Progress());
            }
        });
        look.start();
        QWindow* window = introWindow_->windowHandle();
        QTest::mouseMove(window, WindowLayout::InstallButton.center());
        clock.start();
        QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::InstallButton.center());
        QVERIFY(introWindow_->Installing());
        // The click returned at once, and the second one starts nothing.
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::InstallButton.center());
        // A drag on the background moves the window meanwhile.
        const QPoint before = introWindow_->pos();
        const QPoint pressGlobal = before + QPoint(60, 60);
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(60, 60));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, pressGlobal + QPoint(5, 3) * step - window->position());
        QTRY_COMPARE(introWindow_->pos(), before + QPoint(20, 12));
        QTest::mouseRelease(window, Qt::LeftButton, {}, pressGlobal + QPoint(20, 12) - window->position());
        QVERIFY(introWindow_->Installing());
        QVERIFY(QTest::qWaitFor([&] { return !watcher_.Boxes().empty(); }, 120000));
        const qint64 took = clock.elapsed();
        look.stop();
        QTest::qWait(200);
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QCOMPARE(watcher_.Boxes().front().text, QStringLiteral("Extracted ap_o2.rar to divuvad02"));
        QCOMPARE(FileTree::Snapshot(program_ + "/divuvad02"), FileTree::Snapshot(large_.filePath("source")));
        QVERIFY(!introWindow_->installGauge->isVisible());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The typewriter ticked all through; a tick is late by what a loaded
        // machine costs, not by the install.
        QVERIFY2(ticksWhileInstalling >= 1 || took < TTimerSlack, qPrintable(QString::number(took)));
        QVERIFY2(longestGap < Typewriter::BlinkInterval + TTimerSlack, qPrintable(QString::number(longestGap)));
        // The gauge came after a second, never before, and only grew.
        if (firstGauge >= 0)
            QVERIFY2(firstGauge >= IntroWindow::GaugeDelayMs, qPrintable(QString::number(firstGauge)));
        if (took > IntroWindow::GaugeDelayMs + TTimerSlack)
            QVERIFY2(!gaugeValues.isEmpty(), qPrintable(QString::number(took)));
        QVERIFY(std::is_sorted(gaugeValues.begin(), gaugeValues.end()));
        QVERIFY(gaugeValues.isEmpty() || gaugeValues.last() > 0);
    }

    // The exit button while an install runs: the install stops, no entry is
    // left half written, and the window closes.
    void exitDuringInstallStopsIt()
    {
        QVERIFY(QFile::link(large_.filePath("large.rar"), program_ + "/ap_o2.rar"));
        QWindow* window = introWindow_->windowHandle();
        QTest::mouseMove(window, WindowLayout::InstallButton.center());
        QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::InstallButton.center());
        QVERIFY(introWindow_->Installing());
        QTest::mouseMove(window, WindowLayout::ExitButton.center());
        QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::ExitButton.center());
        QVERIFY(QTest::qWaitFor([&] { return !introWindow_->Installing(); }, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(!introWindow_->isVisible(), 10000);
        QVERIFY(watcher_.Boxes().empty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // What was written is whole; the run stopped before the end.
        WrittenIsWholeAndShort();
    }

    // The exit button while the archive is checked ends the check at once:
    // the 16 GiB that are checked here would take a minute and more.
    void exitDuringTheCheckStopsIt()
    {
        const qint64 size = qint64(16) << 30;
        const qint64 chunkSize = qint64(4) << 20;
        QFile archive(program_ + "/ap_o2.rar");
        QVERIFY(archive.open(QIODevice::WriteOnly));
        QVERIFY(archive.resize(size));
        archive.close();
        const QByteArray zeros =
            QCryptographicHash::hash(QByteArray(qsizetype(chunkSize), '\0'), QCryptographicHash::Sha256).toHex();
        introWindow_.reset();
        QVERIFY(ShownWindow::In(program_, introWindow_, DIVUVAD_SILENT_MP3,
                                {size, QByteArray(64, '0'), chunkSize, zeros.repeated(qsizetype(size / chunkSize))}));
        QWindow* window = introWindow_->windowHandle();
        QTest::mouseMove(window, WindowLayout::InstallButton.center());
        QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::InstallButton.center());
        QVERIFY(introWindow_->Installing());
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(window, WindowLayout::ExitButton.center());
        QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::ExitButton.center());
        QVERIFY(QTest::qWaitFor([&] { return !introWindow_->Installing(); }, 60000));
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QTRY_VERIFY_WITH_TIMEOUT(!introWindow_->isVisible(), 10000);
        QVERIFY(watcher_.Boxes().empty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(!QFileInfo::exists(program_ + "/divuvad02"));
    }

    // The window released while it installs: the install stops with it,
    // leaves nothing half written, and the wait cursor goes too.
    void windowReleasedDuringInstall()
    {
        QVERIFY(QFile::link(large_.filePath("large.rar"), program_ + "/ap_o2.rar"));
        QWindow* window = introWindow_->windowHandle();
        QTest::mouseMove(window, WindowLayout::InstallButton.center());
        QTest::mouseClick(window, Qt::LeftButton, {}, WindowLayout::InstallButton.center());
        QVERIFY(introWindow_->Installing());
        QVERIFY(QGuiApplication::overrideCursor() != nullptr);
        introWindow_.reset();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        WrittenIsWholeAndShort();
        QVERIFY(watcher_.Boxes().empty());
    }

private:
    // What a stopped install wrote is whole, entry by entry, and the run
    // stopped before the end.
    void WrittenIsWholeAndShort()
    {
        const Files written = FileTree::Snapshot(program_ + "/divuvad02");
        const Files source = FileTree::Snapshot(large_.filePath("source"));
        QVERIFY2(written.size() < source.size(), qPrintable(QString::number(written.size())));
        for (auto it = written.begin(); it != written.end(); ++it) {
            if (!it.key().endsWith(u'/'))
                QVERIFY2(source.value(it.key()) == it.value(), qPrintable(it.key()));
        }
    }
    // How late a tick may come on a loaded machine.
    static constexpr int TTimerSlack = 400;

    // Clicks install and waits for the box that ends the run.
    void ClickInstall(QPoint at)
    {
        QWindow* window = introWindow_->windowHandle();
        const size_t boxes = watcher_.Boxes().size();
        QTest::mouseMove(window, QPoint(100, 100));
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QVERIFY(QTest::qWaitFor([&] { return watcher_.Boxes().size() > boxes; }, 60000));
        QTest::qWait(30);
    }

    QTemporaryDir large_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString program_;
    QString source_;
    std::unique_ptr<IntroWindow> introWindow_;
    ModalBoxWatcher watcher_;
};

DIVUVAD_TEST_MAIN(InstallTest)
#include "tst_install.moc"
