#include "ExtractSettings.h"
#include "WindowLayout.h"
#include "IntroFiles.h"
#include "IntroPreview.h"
#include "JpegPicture.h"
#include "LayoutGuide.h"
#include "ModalBoxWatcher.h"
#include "MusicSettings.h"
#include "PreviewOverlay.h"
#include "IntroWindow.h"
#include "ClickablePicture.h"
#include "SteadyTimer.h"
#include "TestMain.h"
#include "Typewriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The intro folder that this test program is built with, as a release is.
const QString Folder = QStringLiteral(DIVUVAD_PREVIEW_FOLDER);
const QString Assets = QStringLiteral(DIVUVAD_ASSETS);

QImage Frame(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The preview's window against the window of a program built with the same
// intro folder: at the same point of the text they show the same frame. The
// preview starts on the default intro, so a folder that it did not read
// shows another picture and text.
class PreviewFrameTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(releaseFolder_.isValid() && previewFolder_.isValid());
        const QString music = releaseFolder_.filePath(QString::fromUtf8(MusicSettings::MusicFileName));
        QVERIFY(QFile::exists(music) || QFile::copy(QStringLiteral(DIVUVAD_SILENT_MP3), music));
        // The timers stand still from the start: the test ticks them.
        release_ = std::make_unique<IntroWindow>(releaseFolder_.path());
        release_->typingTimer->SetEnabled(false);
        preview_ = std::make_unique<IntroPreview>(Folder, previewFolder_.path(), false,
                                                  IntroFiles::FromFolder(Assets));
        preview_->Window().typingTimer->SetEnabled(false);
        release_->show();
        preview_->Window().show();
        QVERIFY(QTest::qWaitForWindowExposed(release_.get()));
        QVERIFY(QTest::qWaitForWindowExposed(&preview_->Window()));
        boxes_.Clear();
    }
    void cleanup()
    {
        preview_.reset();
        release_.reset();
    }

    void sameFrame_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("the start") << 0;
        QTest::newRow("line 1") << 1;
        QTest::newRow("line 4, after an empty line") << 4;
        QTest::newRow("line 9, the rows scrolled") << 9;
        QTest::newRow("the end") << 10;
    }
    void sameFrame()
    {
        QFETCH(int, line);
        IntroWindow& shown = preview_->Window();
        QCOMPARE(shown.ScrollText->size(), 10);
        // The release gets there tick by tick, the preview by its key.
        while (release_->TypewriterState()->CurrentLine() < line)
            emit release_->typingTimer->Ticked(release_->typingTimer);
        for (int i = 0; i < line; ++i)
            QTest::keyClick(&shown, Qt::Key(IntroPreview::NextLineKey));
        shown.typingTimer->SetEnabled(false);
        QCOMPARE(shown.TypewriterState()->CurrentLine(), line);
        QCOMPARE(Frame(shown), Frame(*release_));

        // A tick more on both, in the middle of the next line's blink.
        for (int i = 0; i < 3; ++i) {
            emit release_->typingTimer->Ticked(release_->typingTimer);
            emit shown.typingTimer->Ticked(shown.typingTimer);
        }
        QCOMPARE(Frame(shown), Frame(*release_));
    }

    // Back a line and to the start give the frame of the release there.
    void stepsBack()
    {
        IntroWindow& shown = preview_->Window();
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(&shown, Qt::Key(IntroPreview::NextLineKey));
        QTest::keyClick(&shown, Qt::Key(IntroPreview::PreviousLineKey));
        QTest::keyClick(&shown, Qt::Key(IntroPreview::PreviousLineKey));
        shown.typingTimer->SetEnabled(false);
        while (release_->TypewriterState()->CurrentLine() < 3)
            emit release_->typingTimer->Ticked(release_->typingTimer);
        QCOMPARE(Frame(shown), Frame(*release_));

        QTest::keyClick(&shown, Qt::Key(IntroPreview::StartKey));
        shown.typingTimer->SetEnabled(false);
        QCOMPARE(shown.TypewriterState()->CurrentLine(), 0);
        QVERIFY(Frame(shown) != Frame(*release_));
    }

    // The guide is drawn only while asked for.
    void guideOnRequest()
    {
        IntroWindow& shown = preview_->Window();
        QTest::keyClick(&shown, Qt::Key(IntroPreview::GuideKey));
        const QImage guided = Frame(shown);
        QCOMPARE(guided.pixel(WindowLayout::RowBox(1).topLeft()), qRgb(0, 230, 255));
        QCOMPARE(guided.pixel(WindowLayout::RowBox(2).topRight()), qRgb(255, 140, 0));
        QCOMPARE(guided.pixel(WindowLayout::InstallButton.bottomRight()), qRgb(255, 255, 0));
        QTest::keyClick(&shown, Qt::Key(IntroPreview::GuideKey));
        QCOMPARE(Frame(shown), Frame(*release_));
    }

    // Install in a preview says that it unpacks nothing, and does not.
    void installUnpacksNothing()
    {
        IntroWindow& shown = preview_->Window();
        QTest::mouseClick(shown.installPicture, Qt::LeftButton, {}, shown.installPicture->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(boxes_.Boxes().size(), std::size_t(1), 10000);
        QCOMPARE(boxes_.Boxes().front().caption, QStringLiteral("Preview"));
        QVERIFY(boxes_.Boxes().front().text.contains(QStringLiteral("unpacks nothing")));
        QVERIFY(!QFileInfo::exists(
            QDir(previewFolder_.path()).filePath(QString::fromUtf8(ExtractSettings::TargetFolderName))));
    }

    // The template's layout.png is the default picture with the guide drawn
    // over it, as the code draws it now.
    void layoutPictureIsCurrent()
    {
        QFile file(Assets + QStringLiteral("/background.jpg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QImage drawn = LayoutGuide::Picture(JpegPicture(file.readAll()).Bitmap());
        const QImage kept = QImage(Assets + QStringLiteral("/layout.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(kept.size(), WindowLayout::Window.size());
        QVERIFY2(kept == drawn, "assets/layout.png is stale: build the target layout-picture");
    }

private:
    QTemporaryDir releaseFolder_;
    QTemporaryDir previewFolder_;
    std::unique_ptr<IntroWindow> release_;
    std::unique_ptr<IntroPreview> preview_;
    ModalBoxWatcher boxes_;
};

DIVUVAD_TEST_MAIN(PreviewFrameTest)
#include "tst_preview_frame.moc"
