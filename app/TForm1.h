#pragma once

#include "ArchiveDigest.h"
#include "IntroFiles.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace FormLayout {
struct ButtonPicture;
}

class QTimer;
class FormTypewriterDisplay;
class InstallJob;
class TaskbarProgress;
class TDFUnRar;
class TGauge;
class TImage;
class TLabel;
class TMediaPlayer;
class TPanel;
class TTimer;
class Typewriter;
class WindowMover;

// The intro window: a borderless window of fixed size at a fixed place,
// filled by the background picture, with the three picture buttons over it.
// It creates its controls in their stacking order, wires their events to its
// handlers and runs its creation handler. Dragging the background moves it,
// a hidden hot-spot and the exit button close it, F1 and the about button
// show the About box. Seven rows above the buttons show the typewriter;
// install unpacks the art pack beside the program on a thread of its own,
// with a gauge over the install button once it takes longer than a second;
// closing the window meanwhile stops it first. The music beside the program
// plays in a loop from start-up on.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    // `programFolder` is where the files beside the program are looked for;
    // `shippedArchive` is what install checks the archive against.
    explicit TForm1(const QString& programFolder, ArchiveDigest shippedArchive = {});
    // The window showing `intro` in place of the built-in one; without
    // `playMusic` the music beside the program is not opened.
    TForm1(const QString& programFolder, ArchiveDigest shippedArchive, IntroFiles intro, bool playMusic = true);
    ~TForm1() override;

    // Shows `intro` from now on: its pictures at once, its text from the
    // start, typed at once up to where the typewriter was.
    void ShowIntro(const IntroFiles& intro);
    const IntroFiles& Intro() const { return intro_; }

    // Types the text from its start up to the start of line `line`
    // (counted from 0), at once and as the timer would have typed it; the
    // timer goes on from there.
    void TypeUpTo(int line);

    // A component of the window by its name, without regard to case.
    QObject* FindComponent(const QString& name) const;

    void HideAll();
    void ShowAbout();

    TPanel* Panel1 = nullptr;
    TImage* img = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;
    TTimer* Timer1 = nullptr;
    TDFUnRar* UnRar = nullptr;
    // Over the install button while an install that takes long runs.
    TGauge* Gauge1 = nullptr;

    // The announcement, built by the creation handler and typed by Timer1.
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
    void FormCreate(QObject* Sender);
    void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void imgMouseDown(TImage* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void imgMouseMove(TImage* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1MouseMove(TImage* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image3MouseMove(TImage* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image5MouseMove(TImage* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void Image1Click(TImage* Sender);
    void Image2Click(TImage* Sender);
    void Image5Click(TImage* Sender);
    void Timer1Timer(QObject* Sender);
    void MediaPlayer1Notify(QObject* Sender);
    void InstallProgress();
    void InstallEnded();

    void CreateControls();
    void ConnectEvents();
    TLabel* CreateLabel(int number);
    TImage* CreateButtonPicture(const FormLayout::ButtonPicture& art);

    void ShowPictures();

    QString programFolder_;
    ArchiveDigest shippedArchive_;
    IntroFiles intro_;
    bool playMusic_ = true;
    WindowMover* mover_ = nullptr;
    std::unique_ptr<FormTypewriterDisplay> typewriterDisplay_;
    std::unique_ptr<Typewriter> typewriter_;
    std::unique_ptr<InstallJob> install_;
    QTimer* installTimer_ = nullptr;
    QElapsedTimer installClock_;
    std::unique_ptr<TaskbarProgress> taskbar_;
    // The window was asked to close while an install ran: it closes when the
    // install has stopped.
    bool closeAfterInstall_ = false;
};
