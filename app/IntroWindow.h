#pragma once

#include "ArchiveDigest.h"
#include "IntroFiles.h"
#include "WindowLayout.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class JpegPicture;
class QImage;
class QTimer;
class WindowTypewriterDisplay;
class InstallJob;
class TaskbarProgress;
class ArchiveExtractor;
class InstallGauge;
class ClickablePicture;
class RowLabel;
class MusicPlayer;
class ClientPanel;
class SteadyTimer;
class Typewriter;
class WindowMover;

// The intro window: a borderless window of fixed size at a fixed place,
// filled by the background picture, with the three picture buttons over it.
// It creates its controls in their stacking order, wires their events to its
// handlers and starts the intro. Dragging the background moves it,
// a hidden hot-spot and the exit button close it, F1 and the about button
// show the About box. Seven rows above the buttons show the typewriter;
// install unpacks the art pack beside the program on a thread of its own,
// with a gauge over the install button once it takes longer than a second;
// closing the window meanwhile stops it first. The music beside the program
// plays in a loop from start-up on.
class IntroWindow : public QWidget {
    Q_OBJECT

public:
    // `programFolder` is where the files beside the program are looked for;
    // `shippedArchive` is what install checks the archive against.
    explicit IntroWindow(const QString& programFolder, ArchiveDigest shippedArchive = {});
    // The window showing `intro` in place of the built-in one; without
    // `playMusic` the music beside the program is not opened.
    IntroWindow(const QString& programFolder, ArchiveDigest shippedArchive, IntroFiles intro, bool playMusic = true);
    ~IntroWindow() override;

    // Shows `intro` from now on: its pictures at once, its text from the
    // start, typed at once up to where the typewriter was.
    void ShowIntro(const IntroFiles& intro);
    const IntroFiles& Intro() const { return intro_; }

    // Types the text from its start up to the start of line `line`
    // (counted from 0), at once and as the timer would have typed it; the
    // timer goes on from there.
    void TypeUpTo(int line);

    // Shows every button's normal picture and hides its hover picture, as
    // when the mouse is over none of them.
    void ShowNormalPictures();
    void ShowAbout();

    // The typewriter's rows, from the top.
    using Rows = std::array<RowLabel*, WindowLayout::RowCount>;
    const Rows& TypewriterRows() const { return rows_; }

    // Fills the window and holds every control below.
    ClientPanel* panel = nullptr;
    ClickablePicture* background = nullptr;
    // Each button's two pictures; the normal one lies over its hover one.
    ClickablePicture* exitHoverPicture = nullptr;
    ClickablePicture* aboutHoverPicture = nullptr;
    ClickablePicture* installHoverPicture = nullptr;
    ClickablePicture* exitPicture = nullptr;
    ClickablePicture* aboutPicture = nullptr;
    ClickablePicture* installPicture = nullptr;
    MusicPlayer* music = nullptr;
    SteadyTimer* typingTimer = nullptr;
    ArchiveExtractor* extractor = nullptr;
    // Over the install button while an install that takes long runs.
    InstallGauge* installGauge = nullptr;

    // The announcement, built when the intro starts and typed by typingTimer.
    std::unique_ptr<QStringList> ScrollText;
    const Typewriter* TypewriterState() const { return typewriter_.get(); }
    bool Installing() const { return install_ != nullptr; }

    // How long an install runs before its gauge is shown, and how often the
    // gauge follows it.
    static constexpr int GaugeDelayMs = 1000;
    static constexpr int GaugeIntervalMs = 50;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Builds the announcement for the typewriter and starts the music.
    void StartIntro();
    void BackgroundPressed(ClickablePicture* picture, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y);
    void InstallHovered();
    void AboutHovered();
    void ExitHovered();
    void InstallClicked();
    void AboutClicked();
    void ExitClicked();
    void TypingTick();
    void MusicEnded();
    void InstallProgress();
    void InstallEnded();

    void CreateControls();
    void ConnectEvents();
    RowLabel* CreateRow(int number);
    ClickablePicture* CreateButtonPicture(const WindowLayout::ButtonPicture& art);

    // The intro's pictures: the background, and the bitmap of a button's
    // picture.
    std::shared_ptr<JpegPicture> BackgroundPicture() const;
    QImage ButtonBitmap(const WindowLayout::ButtonPicture& art) const;
    void ShowPictures();
    // The rows as the window makes them, a typewriter at the start of the
    // text and its timer running at the blink's interval.
    void StartTypewriter();

    QString programFolder_;
    ArchiveDigest shippedArchive_;
    IntroFiles intro_;
    bool playMusic_ = true;
    Rows rows_{};
    WindowMover* mover_ = nullptr;
    std::unique_ptr<WindowTypewriterDisplay> typewriterDisplay_;
    std::unique_ptr<Typewriter> typewriter_;
    std::unique_ptr<InstallJob> install_;
    QTimer* installTimer_ = nullptr;
    QElapsedTimer installClock_;
    std::unique_ptr<TaskbarProgress> taskbar_;
    // The window was asked to close while an install ran: it closes when the
    // install has stopped.
    bool closeAfterInstall_ = false;
};
