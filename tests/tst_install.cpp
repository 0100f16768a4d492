#include "FileTree.h"
#include "FormLayout.h"
#include "ModalBoxWatcher.h"
#include "MusicSettings.h"
#include "RarFixture.h"
#include "ShownWindow.h"
#include "TestMain.h"
#include "TForm1.h"
#include "TImage.h"
#include "TTimer.h"
#include "Typewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>

namespace {

// What lies beside the program under the archive's name before the click.
using ArchiveBeside = std::function<bool(const QString& source, const QString& archive)>;

bool Nothing(const QString&, const QString&)
{
    return true;
}

bool AFolder(const QString&, const QString& archive)
{
    return QDir().mkpath(archive);
}

bool TheArtPack(const QString& source, const QString& archive)
{
    return RarFixture::PackEncrypted(source, archive);
}

bool AnotherPassword(const QString& source, const QString& archive)
{
    return RarFixture::Pack(source, archive, {"-hpnot-the-password"});
}

} // namespace

Q_DECLARE_METATYPE(ArchiveBeside)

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
        FileTree::Make(source_, {{"hires/city.bin", QByteArray(50000, 'c')},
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

        ClickInstall(FormLayout::InstallButton.center());
        QCOMPARE(int(watcher_.Boxes().size()), 1);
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
        QVERIFY(form_->Image4->PictureShown());
        QVERIFY(!form_->Image1->PictureShown());
    }

    void emptyStripOfTheControlCounts()
    {
        // The bitmap is 79 x 35 in an 81 x 41 control.
        ClickInstall(FormLayout::InstallButton.bottomRight());
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QCOMPARE(watcher_.Boxes().front().text, QStringLiteral("Error: Divuvad file is missing (ap_o2.rar)"));
    }

    void everyClickStartsAfresh()
    {
        ClickInstall(FormLayout::InstallButton.center());
        QVERIFY(RarFixture::PackEncrypted(source_, program_ + "/ap_o2.rar"));
        ClickInstall(FormLayout::InstallButton.center());
        FileTree::Make(program_ + "/divuvad02", {{"info/divuvad02.nfo", "edited\n"}, {"mine.txt", "kept\n"}});
        ClickInstall(FormLayout::InstallButton.center());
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
        ClickInstall(FormLayout::InstallButton.center());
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
        QSignalSpy ticks(form_->Timer1, &TTimer::Timer);
        qsizetype ticksWhileOpen = -1;
        int progressWhileOpen = -1;
        watcher_.WhileOpen([&](QMessageBox*) {
            const auto* typewriter = form_->TypewriterState();
            const qsizetype ticksBefore = ticks.count();
            const int before = typewriter->BlinkCount() + 1000 * typewriter->CurrentLine();
            QTest::qWait(1200);
            ticksWhileOpen = ticks.count() - ticksBefore;
            progressWhileOpen = typewriter->BlinkCount() + 1000 * typewriter->CurrentLine() - before;
        });
        ClickInstall(FormLayout::InstallButton.center());
        QCOMPARE(watcher_.Boxes().front().caption, QStringLiteral("ZA-Dov"));
        // The timer ticks under the box, and each tick moves the typewriter
        // on: by one blink or character, or to the next line.
        QVERIFY2(ticksWhileOpen >= 2, qPrintable(QString::number(ticksWhileOpen)));
        QVERIFY2(progressWhileOpen >= ticksWhileOpen, qPrintable(QString::number(progressWhileOpen)));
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
