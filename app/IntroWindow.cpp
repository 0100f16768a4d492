#include "IntroWindow.h"

#include "BmpPicture.h"
#include "CloseHotSpot.h"
#include "ExtractMessage.h"
#include "ExtractSettings.h"
#include "FileBesideProgram.h"
#include "F1Key.h"
#include "WindowLayout.h"
#include "WindowTypewriterDisplay.h"
#include "InstallJob.h"
#include "IntroTexts.h"
#include "JpegPicture.h"
#include "LoopAtEnd.h"
#include "MusicSettings.h"
#include "PictureStack.h"
#include "ScrollTextLines.h"
#include "Application.h"
#include "ArchiveExtractor.h"
#include "InstallGauge.h"
#include "TaskbarProgress.h"
#include "ClickablePicture.h"
#include "RowFont.h"
#include "RowLabel.h"
#include "MusicPlayer.h"
#include "ClientPanel.h"
#include "SteadyTimer.h"
#include "Typewriter.h"
#include "WindowMover.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include <array>

namespace {

// The members that hold the button pictures, in the order of
// WindowLayout::ButtonPictures.
constexpr std::array<ClickablePicture* IntroWindow::*, WindowLayout::ButtonPictures.size()> ButtonMembers{
    &IntroWindow::exitHoverPicture, &IntroWindow::aboutHoverPicture, &IntroWindow::installHoverPicture,
    &IntroWindow::exitPicture,      &IntroWindow::aboutPicture,      &IntroWindow::installPicture};

// Where the gauge lies: over the empty strip below the install button's
// picture, which is 79 x 35 in its 81 x 41 control.
constexpr QRect GaugePlace{WindowLayout::InstallButton.left() + 2, WindowLayout::InstallButton.top() + 35,
                           WindowLayout::InstallButton.width() - 4, 5};

} // namespace

IntroWindow::IntroWindow(const QString& programFolder, ArchiveDigest shippedArchive)
    : IntroWindow(programFolder, std::move(shippedArchive), IntroFiles::BuiltIn())
{
}

IntroWindow::IntroWindow(const QString& programFolder, ArchiveDigest shippedArchive, IntroFiles intro, bool playMusic)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , programFolder_(programFolder)
    , shippedArchive_(std::move(shippedArchive))
    , intro_(std::move(intro))
    , playMusic_(playMusic)
{
    setObjectName(QStringLiteral("introWindow"));
    setWindowTitle(Application::Instance()->Title());
    setGeometry(WindowLayout::Window);
    setFixedSize(WindowLayout::Window.size());
    setFocusPolicy(Qt::StrongFocus);

    CreateControls();
    ConnectEvents();
    Application::Instance()->SetMainWindow(this);

    try {
        StartIntro();
    } catch (...) {
        Application::Instance()->HandleException(std::current_exception());
    }
}

IntroWindow::~IntroWindow()
{
    // An install still running stops when its job goes, below; the wait
    // cursor it showed goes with the window.
    if (install_)
        QApplication::restoreOverrideCursor();
}

void IntroWindow::CreateControls()
{
    // Children are created bottom to top: the panel, the background, the
    // button pictures, the typewriter's rows.
    panel = new ClientPanel(this);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setGeometry(QRect(QPoint(0, 0), WindowLayout::Window.size()));

    background = new ClickablePicture(panel);
    background->setObjectName(QStringLiteral("background"));
    background->setGeometry(WindowLayout::Background);
    background->SetPicture(BackgroundPicture());

    // The background and the button pictures are drawn as one image, made
    // again only when a button picture is shown or hidden.
    auto stack = std::make_shared<PictureStack>(WindowLayout::Background.size());
    background->ShowStack(stack);
    for (std::size_t i = 0; i < WindowLayout::ButtonPictures.size(); ++i) {
        this->*ButtonMembers[i] = CreateButtonPicture(WindowLayout::ButtonPictures[i]);
        (this->*ButtonMembers[i])->JoinStack(stack, WindowLayout::Background.topLeft());
    }
    for (int number = 1; number <= WindowLayout::RowCount; ++number)
        rows_[std::size_t(number - 1)] = CreateRow(number);

    music = new MusicPlayer(this);
    music->setObjectName(QStringLiteral("music"));

    // The typewriter's timer runs from here on; its first tick is handled
    // once the GUI thread handles events.
    typingTimer = new SteadyTimer(this);
    typingTimer->setObjectName(QStringLiteral("typingTimer"));
    typingTimer->SetInterval(Typewriter::BlinkInterval);
    typingTimer->SetEnabled(true);

    // The window's own extraction component is never run; creating it loads
    // the library once at start-up.
    extractor = new ArchiveExtractor(this, programFolder_, QString::fromUtf8(ExtractSettings::UnrarLibraryFileName));
    extractor->setObjectName(QStringLiteral("extractor"));
    extractor->SetMode(ArchiveExtractor::ExtractMode::Extract);

    installGauge = new InstallGauge(panel);
    installGauge->setObjectName(QStringLiteral("installGauge"));
    installGauge->setGeometry(GaugePlace);
    installGauge->hide();
    installTimer_ = new QTimer(this);
    installTimer_->setInterval(GaugeIntervalMs);
    taskbar_ = std::make_unique<TaskbarProgress>(this);

    mover_ = new WindowMover(this);
    typewriterDisplay_ = std::make_unique<WindowTypewriterDisplay>(
        rows_, *typingTimer, *background);
}

void IntroWindow::ConnectEvents()
{
    connect(background, &ClickablePicture::MouseDown, this, &IntroWindow::BackgroundPressed);
    connect(background, &ClickablePicture::MouseMove, this, &IntroWindow::ShowNormalPictures);
    // Both pictures of a button share its handlers.
    for (ClickablePicture* picture : {installPicture, installHoverPicture}) {
        connect(picture, &ClickablePicture::MouseMove, this, &IntroWindow::InstallHovered);
        connect(picture, &ClickablePicture::Clicked, this, &IntroWindow::InstallClicked);
    }
    for (ClickablePicture* picture : {aboutPicture, aboutHoverPicture}) {
        connect(picture, &ClickablePicture::MouseMove, this, &IntroWindow::AboutHovered);
        connect(picture, &ClickablePicture::Clicked, this, &IntroWindow::AboutClicked);
    }
    for (ClickablePicture* picture : {exitPicture, exitHoverPicture}) {
        connect(picture, &ClickablePicture::MouseMove, this, &IntroWindow::ExitHovered);
        connect(picture, &ClickablePicture::Clicked, this, &IntroWindow::ExitClicked);
    }
    connect(typingTimer, &SteadyTimer::Ticked, this, &IntroWindow::TypingTick);
    connect(installTimer_, &QTimer::timeout, this, &IntroWindow::InstallProgress);
    connect(music, &MusicPlayer::PlayEnded, this, &IntroWindow::MusicEnded);
    connect(Application::Instance(), &Application::CancelMode, mover_, &WindowMover::Cancel);
}

RowLabel* IntroWindow::CreateRow(int number)
{
    auto* label = new RowLabel(panel);
    label->setObjectName(QStringLiteral("row%1").arg(number));
    label->setFont(RowFont::Font());
    label->move(WindowLayout::RowAt(number));
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}

ClickablePicture* IntroWindow::CreateButtonPicture(const WindowLayout::ButtonPicture& art)
{
    auto* picture = new ClickablePicture(panel);
    picture->setObjectName(QLatin1String(art.name));
    picture->setGeometry(art.place);
    // The program's own strict decoder, which the intro's check uses too:
    // a picture that does not decode whole is no picture, never one with
    // pixels left unwritten.
    picture->SetBitmap(ButtonBitmap(art));
    picture->SetPictureShown(art.visibleAtStart);
    return picture;
}

void IntroWindow::StartIntro()
{
    ScrollText = std::make_unique<QStringList>();
    panel->SetDoubleBuffered(true);
    AppendScrollTextLines(*ScrollText, intro_.Text());
    // The timer runs already, at the blink's interval.
    StartTypewriter();
    if (!playMusic_)
        return;
    music->FileName = FileBesideProgram(programFolder_, QString::fromUtf8(MusicSettings::MusicFileName));
    music->Open();
    music->Play();
}

void IntroWindow::ShowIntro(const IntroFiles& intro)
{
    const bool newText = intro.Text() != intro_.Text();
    intro_ = intro;
    ShowPictures();
    if (!newText || !ScrollText)
        return;
    const int line = typewriter_ ? typewriter_->CurrentLine() : 0;
    ScrollText->clear();
    AppendScrollTextLines(*ScrollText, intro_.Text());
    TypeUpTo(std::min<int>(line, int(ScrollText->size())));
}

std::shared_ptr<JpegPicture> IntroWindow::BackgroundPicture() const
{
    return std::make_shared<JpegPicture>(intro_.File(QStringLiteral("background.jpg")));
}

QImage IntroWindow::ButtonBitmap(const WindowLayout::ButtonPicture& art) const
{
    return BmpPicture::Decode(intro_.File(QLatin1String(art.bitmap) + QStringLiteral(".bmp")));
}

void IntroWindow::ShowPictures()
{
    background->SetPicture(BackgroundPicture());
    for (std::size_t i = 0; i < WindowLayout::ButtonPictures.size(); ++i)
        (this->*ButtonMembers[i])->SetBitmap(ButtonBitmap(WindowLayout::ButtonPictures[i]));
}

void IntroWindow::StartTypewriter()
{
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        RowLabel* label = rows_[row];
        label->SetCaption(row == 0 ? QStringLiteral("$") : QString());
        label->setVisible(true);
    }
    typewriter_ = std::make_unique<Typewriter>(*ScrollText, *typewriterDisplay_);
    typingTimer->SetInterval(Typewriter::BlinkInterval);
    typingTimer->SetEnabled(true);
}

void IntroWindow::TypeUpTo(int line)
{
    if (!ScrollText)
        return;
    StartTypewriter();
    // The ticks paint nothing on the way: the window is painted once, at the
    // end.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    const int last = std::min<int>(line, int(ScrollText->size()));
    while (typewriter_->CurrentLine() < last)
        typewriter_->Tick();
    setUpdatesEnabled(updates);
    // The next tick comes a whole interval from now, as after a tick.
    typingTimer->SetEnabled(false);
    typingTimer->SetEnabled(true);
    update();
}

void IntroWindow::MusicEnded()
{
    PlayAgainAtEnd(*music);
}

void IntroWindow::TypingTick()
{
    if (typewriter_)
        typewriter_->Tick();
}

void IntroWindow::keyPressEvent(QKeyEvent* event)
{
    if (IsF1Key(*event) || event->key() == Qt::Key_F1)
        ShowAbout();
}

void IntroWindow::ShowAbout()
{
    Application::Instance()->MessageBox(AboutText(intro_.About()), QStringLiteral("About"), Application::Icon::Information);
}

void IntroWindow::BackgroundPressed(ClickablePicture* picture, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    // The window follows the mouse until the button goes up; only then is
    // the press position tested against the hidden close spot.
    mover_->Start(button, picture->mapToGlobal(QPoint(x, y)), [this, x, y] {
        if (InCloseHotSpot(QPoint(x, y)))
            close();
    });
}

void IntroWindow::ShowNormalPictures()
{
    installPicture->SetPictureShown(true);
    aboutPicture->SetPictureShown(true);
    exitPicture->SetPictureShown(true);
    aboutHoverPicture->SetPictureShown(false);
    installHoverPicture->SetPictureShown(false);
    exitHoverPicture->SetPictureShown(false);
}

void IntroWindow::InstallHovered()
{
    ShowNormalPictures();
    installPicture->SetPictureShown(false);
    installHoverPicture->SetPictureShown(true);
}

void IntroWindow::AboutHovered()
{
    ShowNormalPictures();
    aboutHoverPicture->SetPictureShown(true);
    aboutPicture->SetPictureShown(false);
}

void IntroWindow::ExitHovered()
{
    ShowNormalPictures();
    exitPicture->SetPictureShown(false);
    exitHoverPicture->SetPictureShown(true);
}

void IntroWindow::InstallClicked()
{
    // One install at a time: a click while one runs does nothing.
    if (install_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    install_ = std::make_unique<InstallJob>(programFolder_, shippedArchive_, SuccessCaption());
    connect(install_.get(), &InstallJob::Finished, this, &IntroWindow::InstallEnded);
    installClock_.start();
    installTimer_->start();
    install_->Start();
}

void IntroWindow::InstallProgress()
{
    if (!install_ || installClock_.elapsed() < GaugeDelayMs)
        return;
    const double fraction = install_->Fraction();
    installGauge->SetProgress(int(fraction * InstallGauge::MaxValue));
    installGauge->show();
    taskbar_->Show(fraction);
}

void IntroWindow::InstallEnded()
{
    installTimer_->stop();
    installGauge->hide();
    installGauge->SetProgress(0);
    taskbar_->Hide();
    // The job sent the signal that is being handled; it goes once that is
    // over, its thread ended.
    const ExtractMessage message = install_->Message();
    install_.release()->deleteLater();
    QApplication::restoreOverrideCursor();
    if (closeAfterInstall_) {
        close();
        return;
    }
    Application::Instance()->MessageBox(message.text, message.caption,
                              message.error ? Application::Icon::Error : Application::Icon::Information);
}

void IntroWindow::closeEvent(QCloseEvent* event)
{
    // The install stops first and takes away the entry it was writing; the
    // window closes once it has.
    if (install_) {
        closeAfterInstall_ = true;
        install_->Stop();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void IntroWindow::AboutClicked()
{
    ShowAbout();
}

void IntroWindow::ExitClicked()
{
    close();
}
