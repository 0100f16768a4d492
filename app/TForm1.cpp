#include "TForm1.h"

#include "BmpPicture.h"
#include "CloseHotSpot.h"
#include "ExtractMessage.h"
#include "ExtractSettings.h"
#include "FileBesideProgram.h"
#include "F1Key.h"
#include "FormLayout.h"
#include "FormTypewriterDisplay.h"
#include "InstallJob.h"
#include "IntroTexts.h"
#include "JpegPicture.h"
#include "LoopAtEnd.h"
#include "MusicSettings.h"
#include "PictureStack.h"
#include "ScrollTextLines.h"
#include "TApplication.h"
#include "TDFUnRar.h"
#include "TGauge.h"
#include "TaskbarProgress.h"
#include "TImage.h"
#include "TLabel.h"
#include "TMediaPlayer.h"
#include "TPanel.h"
#include "TTimer.h"
#include "Typewriter.h"
#include "WindowMover.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include <array>

namespace {

// The members that hold the button pictures, in the order of
// FormLayout::ButtonPictures, and those that hold the rows, from the top.
constexpr std::array<TImage* TForm1::*, FormLayout::ButtonPictures.size()> ButtonMembers{
    &TForm1::Image5, &TForm1::Image3, &TForm1::Image4, &TForm1::Image6, &TForm1::Image2, &TForm1::Image1};
// Rows are numbered from 1 and this table from 0, so row 7 is entry 6, Label7.
constexpr std::array<TLabel* TForm1::*, FormLayout::RowCount> RowMembers{
    &TForm1::Label1, &TForm1::Label2, &TForm1::Label3, &TForm1::Label4,
    &TForm1::Label5, &TForm1::Label6, &TForm1::Label7};

// Where the gauge lies: over the empty strip below the install button's
// picture, which is 79 x 35 in its 81 x 41 control.
constexpr QRect GaugePlace{FormLayout::InstallButton.left() + 2, FormLayout::InstallButton.top() + 35,
                           FormLayout::InstallButton.width() - 4, 5};

} // namespace

TForm1::TForm1(const QString& programFolder, ArchiveDigest shippedArchive)
    : TForm1(programFolder, std::move(shippedArchive), IntroFiles::BuiltIn())
{
}

TForm1::TForm1(const QString& programFolder, ArchiveDigest shippedArchive, IntroFiles intro, bool playMusic)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , programFolder_(programFolder)
    , shippedArchive_(std::move(shippedArchive))
    , intro_(std::move(intro))
    , playMusic_(playMusic)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Application()->Title());
    setGeometry(FormLayout::Form);
    setFixedSize(FormLayout::Form.size());
    setFocusPolicy(Qt::StrongFocus);

    CreateControls();
    ConnectEvents();
    Application()->SetMainForm(this);

    try {
        FormCreate(this);
    } catch (...) {
        Application()->HandleException(std::current_exception());
    }
}

TForm1::~TForm1()
{
    // An install still running stops when its job goes, below; the wait
    // cursor it showed goes with the window.
    if (install_)
        QApplication::restoreOverrideCursor();
}

void TForm1::CreateControls()
{
    // Children are created bottom to top: the panel, the background, the
    // button pictures, the typewriter's rows.
    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(QRect(QPoint(0, 0), FormLayout::Form.size()));

    img = new TImage(Panel1);
    img->setObjectName(QStringLiteral("img"));
    img->setGeometry(FormLayout::Background);
    img->SetPicture(std::make_shared<JpegPicture>(intro_.File(QStringLiteral("background.jpg"))));

    // The background and the button pictures are drawn as one image, made
    // again only when a button picture is shown or hidden.
    auto stack = std::make_shared<PictureStack>(FormLayout::Background.size());
    img->ShowStack(stack);
    for (std::size_t i = 0; i < FormLayout::ButtonPictures.size(); ++i) {
        this->*ButtonMembers[i] = CreateButtonPicture(FormLayout::ButtonPictures[i]);
        (this->*ButtonMembers[i])->JoinStack(stack, FormLayout::Background.topLeft());
    }
    for (int number = 1; number <= FormLayout::RowCount; ++number)
        this->*RowMembers[std::size_t(number - 1)] = CreateLabel(number);
    Label1->SetCaption(QStringLiteral("$"));

    MediaPlayer1 = new TMediaPlayer(this);
    MediaPlayer1->setObjectName(QStringLiteral("MediaPlayer1"));

    // The typewriter's timer runs from here on; its first tick is handled
    // once the GUI thread handles events.
    Timer1 = new TTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->SetInterval(Typewriter::BlinkInterval);
    Timer1->SetEnabled(true);

    // The window's own extraction component is never run; creating it loads
    // the library once at start-up.
    UnRar = new TDFUnRar(this, programFolder_, QString::fromUtf8(ExtractSettings::UnrarLibraryFileName));
    UnRar->setObjectName(QStringLiteral("UnRar"));
    UnRar->SetMode(TDFUnRar::TDFRarMode::DFRAR_EXTRACT);

    Gauge1 = new TGauge(Panel1);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(GaugePlace);
    Gauge1->hide();
    installTimer_ = new QTimer(this);
    installTimer_->setInterval(GaugeIntervalMs);
    taskbar_ = std::make_unique<TaskbarProgress>(this);

    mover_ = new WindowMover(this);
    typewriterDisplay_ = std::make_unique<FormTypewriterDisplay>(
        [this](const QString& name) { return FindComponent(name); }, *Timer1, *img);
}

void TForm1::ConnectEvents()
{
    connect(img, &TImage::MouseDown, this, &TForm1::imgMouseDown);
    connect(img, &TImage::MouseMove, this, &TForm1::imgMouseMove);
    // Both pictures of a button share its handlers.
    for (TImage* picture : {Image1, Image4}) {
        connect(picture, &TImage::MouseMove, this, &TForm1::Image1MouseMove);
        connect(picture, &TImage::Click, this, &TForm1::Image1Click);
    }
    for (TImage* picture : {Image2, Image3}) {
        connect(picture, &TImage::MouseMove, this, &TForm1::Image3MouseMove);
        connect(picture, &TImage::Click, this, &TForm1::Image2Click);
    }
    for (TImage* picture : {Image5, Image6}) {
        connect(picture, &TImage::MouseMove, this, &TForm1::Image5MouseMove);
        connect(picture, &TImage::Click, this, &TForm1::Image5Click);
    }
    connect(Timer1, &TTimer::Timer, this, &TForm1::Timer1Timer);
    connect(installTimer_, &QTimer::timeout, this, &TForm1::InstallProgress);
    connect(MediaPlayer1, &TMediaPlayer::Notify, this, &TForm1::MediaPlayer1Notify);
    connect(Application(), &TApplication::CancelMode, mover_, &WindowMover::Cancel);
}

TLabel* TForm1::CreateLabel(int number)
{
    auto* label = new TLabel(Panel1);
    label->setObjectName(QStringLiteral("Label%1").arg(number));
    label->setFont(TLabel::LabelFont());
    label->move(FormLayout::RowAt(number));
    QPalette black = label->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(black);
    return label;
}

TImage* TForm1::CreateButtonPicture(const FormLayout::ButtonPicture& art)
{
    auto* picture = new TImage(Panel1);
    picture->setObjectName(QLatin1String(art.name));
    picture->setGeometry(art.place);
    // The program's own strict decoder, which the intro's check uses too:
    // a picture that does not decode whole is no picture, never one with
    // pixels left unwritten.
    picture->SetBitmap(BmpPicture::Decode(intro_.File(QLatin1String(art.bitmap) + QStringLiteral(".bmp"))));
    picture->SetPictureShown(art.visibleAtStart);
    return picture;
}

QObject* TForm1::FindComponent(const QString& name) const
{
    // The search covers all descendants, so it finds the labels inside Panel1 too, but not the
    // window itself. With equal names the first one found wins.
    const auto components = findChildren<QObject*>();
    for (QObject* component : components) {
        if (component->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}

void TForm1::FormCreate(QObject*)
{
    ScrollText = std::make_unique<QStringList>();
    Panel1->SetDoubleBuffered(true);
    AppendScrollTextLines(*ScrollText, intro_.Text());
    typewriter_ = std::make_unique<Typewriter>(*ScrollText, *typewriterDisplay_);
    if (!playMusic_)
        return;
    MediaPlayer1->FileName = FileBesideProgram(programFolder_, QString::fromUtf8(MusicSettings::MusicFileName));
    MediaPlayer1->Open();
    MediaPlayer1->Play();
}

void TForm1::ShowIntro(const IntroFiles& intro)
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

void TForm1::ShowPictures()
{
    img->SetPicture(std::make_shared<JpegPicture>(intro_.File(QStringLiteral("background.jpg"))));
    for (std::size_t i = 0; i < FormLayout::ButtonPictures.size(); ++i) {
        const FormLayout::ButtonPicture& art = FormLayout::ButtonPictures[i];
        const QByteArray bitmap = intro_.File(QLatin1String(art.bitmap) + QStringLiteral(".bmp"));
        (this->*ButtonMembers[i])->SetBitmap(BmpPicture::Decode(bitmap));
    }
}

void TForm1::TypeUpTo(int line)
{
    if (!ScrollText)
        return;
    // The rows as the window made them, and a typewriter from the start.
    for (std::size_t row = 0; row < RowMembers.size(); ++row) {
        TLabel* label = this->*RowMembers[row];
        label->SetCaption(row == 0 ? QStringLiteral("$") : QString());
        label->setVisible(true);
    }
    typewriter_ = std::make_unique<Typewriter>(*ScrollText, *typewriterDisplay_);
    Timer1->SetInterval(Typewriter::BlinkInterval);
    Timer1->SetEnabled(true);
    // The ticks paint nothing on the way: the window is painted once, at the
    // end.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    const int last = std::min<int>(line, int(ScrollText->size()));
    while (typewriter_->CurrentLine() < last)
        typewriter_->Tick();
    setUpdatesEnabled(updates);
    // The next tick comes a whole interval from now, as after a tick.
    Timer1->SetEnabled(false);
    Timer1->SetEnabled(true);
    update();
}

void TForm1::MediaPlayer1Notify(QObject*)
{
    PlayAgainAtEnd(*MediaPlayer1);
}

void TForm1::Timer1Timer(QObject*)
{
    // The timer is enabled before FormCreate makes the typewriter. If FormCreate fails earlier,
    // ticks still arrive, already while the error box is open, and are dropped here.
    if (typewriter_)
        typewriter_->Tick();
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Key presses that IsF1Key accepts are turned into Key_F1, so FormKeyDown has one value to
    // test. It takes the key by reference, hence the local variable.
    int key = IsF1Key(*event) ? int(Qt::Key_F1) : event->key();
    FormKeyDown(this, key, event->modifiers());
}

void TForm1::FormKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F1)
        ShowAbout();
}

void TForm1::ShowAbout()
{
    Application()->MessageBox(AboutText(intro_.About()), QStringLiteral("About"), TApplication::Icon::Information);
}

void TForm1::imgMouseDown(TImage* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
    // The window follows the mouse until the button goes up; only then is
    // the press position tested against the hidden close spot.
    mover_->Start(Button, Sender->mapToGlobal(QPoint(X, Y)), [this, X, Y] {
        if (InCloseHotSpot(QPoint(X, Y)))
            close();
    });
}

// Restores the resting state rather than hiding everything: Image1, Image2 and Image6 are shown,
// and their counterparts Image4, Image3 and Image5 are hidden.
void TForm1::HideAll()
{
    Image1->SetPictureShown(true);
    Image2->SetPictureShown(true);
    Image6->SetPictureShown(true);
    Image3->SetPictureShown(false);
    Image4->SetPictureShown(false);
    Image5->SetPictureShown(false);
}

void TForm1::imgMouseMove(TImage*, Qt::KeyboardModifiers, int, int)
{
    // A move reported by the background means that the mouse is over no button.
    HideAll();
}

void TForm1::Image1MouseMove(TImage*, Qt::KeyboardModifiers, int, int)
{
    // Resetting all three buttons first also clears a highlight left by a neighbour when the mouse
    // passes straight from one button to another. With Image4 already shown, this hides it and the
    // next lines show it again; painting waits for the event loop, so the step between is not
    // seen.
    HideAll();
    Image1->SetPictureShown(false);
    Image4->SetPictureShown(true);
}

void TForm1::Image3MouseMove(TImage*, Qt::KeyboardModifiers, int, int)
{
    HideAll();
    Image3->SetPictureShown(true);
    Image2->SetPictureShown(false);
}

void TForm1::Image5MouseMove(TImage*, Qt::KeyboardModifiers, int, int)
{
    HideAll();
    Image6->SetPictureShown(false);
    Image5->SetPictureShown(true);
}

void TForm1::Image1Click(TImage*)
{
    // One install at a time: a click while one runs does nothing.
    if (install_)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    install_ = std::make_unique<InstallJob>(programFolder_, shippedArchive_);
    connect(install_.get(), &InstallJob::Finished, this, &TForm1::InstallEnded);
    installClock_.start();
    installTimer_->start();
    install_->Start();
}

void TForm1::InstallProgress()
{
    if (!install_ || installClock_.elapsed() < GaugeDelayMs)
        return;
    const double fraction = install_->Fraction();
    Gauge1->SetProgress(int(fraction * TGauge::MaxValue));
    Gauge1->show();
    taskbar_->Show(fraction);
}

void TForm1::InstallEnded()
{
    installTimer_->stop();
    Gauge1->hide();
    Gauge1->SetProgress(0);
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
    Application()->MessageBox(message.text, message.caption,
                              message.error ? TApplication::Icon::Error : TApplication::Icon::Information);
}

void TForm1::closeEvent(QCloseEvent* event)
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

void TForm1::Image2Click(TImage*)
{
    ShowAbout();
}

void TForm1::Image5Click(TImage*)
{
    close();
}
