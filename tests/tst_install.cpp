#include "ExtractSettings.h"
#include "ModalBoxWatcher.h"
#include "ShownWindow.h"
#include "MusicSettings.h"
#include "RarFixture.h"
#include "TForm1.h"
#include "TImage.h"
#include "TestMain.h"
#include "Typewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

namespace {

const QString Password = QString::fromUtf8(ExtractSettings::ArchivePassword());

} // namespace

// The install button on the intro window: the archive beside the program is
// unpacked into the folder beside it, and the box that follows tells how.
class InstallTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        program_ = folder_->filePath("Art Pack Ä");
        source_ = folder_->filePath("source");
        QVERIFY(QDir().mkpath(program_));
        RarFixture::MakeTree(source_, {{"hires/city.bin", QByteArray(50000, 'c')},
                                       {"info/divuvad02.nfo", "the info\n"},
                                       {"empty/", {}}});
        QVERIFY(ShownWindow::In(program_, form_));
        watcher_.Clear();
    }
    void cleanup()
    {
        form_.reset();
        folder_.reset();
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("extracted");
        QTest::newRow("archive missing")
            << "none" << "Error" << "Error: Divuvad file is missing (ap_o2.rar)" << false;
        QTest::newRow("a folder named like the archive")
            << "folder" << "Error" << "Error: Divuvad file is missing (ap_o2.rar)" << false;
        QTest::newRow("the art pack") << "archive" << "ZA-Dov" << "Extracted ap_o2.rar to divuvad02" << true;
        QTest::newRow("wrong password")
            << "wrong" << "Error" << "Error: the password for ap_o2.rar is wrong.\n\nNothing was extracted." << false;
    }
    void boxes()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(bool, extracted);
        const QString archive = program_ + "/ap_o2.rar";
        if (fixture == "folder")
            QVERIFY(QDir().mkpath(archive));
        else if (fixture == "archive")
            QVERIFY(RarFixture::Pack(source_, archive, {"-hp" + Password}));
        else if (fixture == "wrong")
            QVERIFY(RarFixture::Pack(source_, archive, {"-hpnot-the-password"}));

        ClickInstall(QPoint(230, 420));
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        const auto& box = watcher_.Boxes().front();
        QCOMPARE(box.caption, caption);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, extracted ? QMessageBox::Information : QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
        QVERIFY(box.applicationModal);
        const QString target = program_ + "/divuvad02";
        if (extracted)
            QCOMPARE(RarFixture::Snapshot(target), RarFixture::Snapshot(source_));
        else if (fixture != "wrong")
            QVERIFY(!QFileInfo::exists(target));
        // The wait is over, and the clicked button keeps its hover picture.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(form_->Image4->Visible());
        QVERIFY(!form_->Image1->Visible());
    }

    void emptyStripOfTheControlCounts()
    {
        // The bitmap is 79 x 35 in an 81 x 41 control.
        ClickInstall(QPoint(272, 440));
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QCOMPARE(watcher_.Boxes().front().text, QStringLiteral("Error: Divuvad file is missing (ap_o2.rar)"));
    }

    void everyClickStartsAfresh()
    {
        ClickInstall(QPoint(230, 420));
        QVERIFY(RarFixture::Pack(source_, program_ + "/ap_o2.rar", {"-hp" + Password}));
        ClickInstall(QPoint(230, 420));
        RarFixture::MakeTree(program_ + "/divuvad02", {{"info/divuvad02.nfo", "edited\n"}, {"mine.txt", "kept\n"}});
        ClickInstall(QPoint(230, 420));
        QCOMPARE(int(watcher_.Boxes().size()), 3);
        QCOMPARE(watcher_.Boxes()[0].caption, QStringLiteral("Error"));
        QCOMPARE(watcher_.Boxes()[1].caption, QStringLiteral("ZA-Dov"));
        QCOMPARE(watcher_.Boxes()[2].caption, QStringLiteral("ZA-Dov"));
        auto expected = RarFixture::Snapshot(source_);
        expected.insert("mine.txt", "kept\n");
        QCOMPARE(RarFixture::Snapshot(program_ + "/divuvad02"), expected);
    }

    void typewriterGoesOnWhileTheBoxIsOpen()
    {
        QVERIFY(RarFixture::Pack(source_, program_ + "/ap_o2.rar", {"-hp" + Password}));
        int ticksWhileOpen = -1;
        watcher_.WhileOpen([&](QMessageBox*) {
            const auto* typewriter = form_->TypewriterState();
            const int before = typewriter->BlinkCount() + 1000 * typewriter->CurrentLine();
            QTest::qWait(1200);
            ticksWhileOpen = typewriter->BlinkCount() + 1000 * typewriter->CurrentLine() - before;
        });
        ClickInstall(QPoint(230, 420));
        QCOMPARE(watcher_.Boxes().front().caption, QStringLiteral("ZA-Dov"));
        QVERIFY2(ticksWhileOpen >= 2, qPrintable(QString::number(ticksWhileOpen)));
    }

private:
    void ClickInstall(QPoint at)
    {
        QWindow* window = form_->windowHandle();
        QTest::mouseMove(window, QPoint(100, 100));
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        QTest::qWait(30);
    }

    std::unique_ptr<QTemporaryDir> folder_;
    QString program_;
    QString source_;
    std::unique_ptr<TForm1> form_;
    ModalBoxWatcher watcher_;
};

DIVUVAD_TEST_MAIN(InstallTest)
#include "tst_install.moc"
