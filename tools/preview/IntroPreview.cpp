/*
 * Shows an intro folder in the intro window and keeps the two in step. Load runs once in the
 * constructor and again on each change the watch reports: it checks the folder, passes a refusal
 * to the overlay, and lets only a folder without a fault reach the window. The fault and the
 * warning last told are kept, so that the overlay and standard output hear of them only when they
 * change. Key presses on the window come through eventFilter, which turns the preview's own keys
 * into steps through the text or a switch of the guide.
 */
#include "IntroPreview.h"

#include "IntroFiles.h"
#include "IntroWatch.h"
#include "JpegPicture.h"
#include "PreviewOverlay.h"
#include "RowContrast.h"
#include "Application.h"
#include "IntroWindow.h"
#include "ClickablePicture.h"
#include "RowFont.h"
#include "Typewriter.h"

#include <QIcon>
#include <QKeyEvent>

#include <cstdio>

namespace {

void Say(const QString& line)
{
    std::printf("divuvad-preview: %s\n", line.toUtf8().constData());
    // Standard output into a pipe or file is buffered in blocks; without the flush a line could
    // wait there long after the change it tells of.
    std::fflush(stdout);
}

} // namespace

IntroPreview::IntroPreview(const QString& introFolder, const QString& programFolder, bool music, IntroFiles defaults)
    : folder_(introFolder)
    , defaults_(std::move(defaults))
    , rules_(RowFont::Font())
{
    // The window starts on the defaults, which Load replaces at once unless
    // the folder is refused.
    introWindow_ = std::make_unique<IntroWindow>(programFolder, ArchiveDigest{}, defaults_, music);
    overlay_ = new PreviewOverlay(introWindow_.get());
    introWindow_->installEventFilter(this);
    // A preview has no art pack: install says so instead.
    for (ClickablePicture* picture : {introWindow_->installPicture, introWindow_->installHoverPicture}) {
        // The null method cuts whatever Clicked is connected to on the window, so that the
        // window's own handling does not run beside Install.
        disconnect(picture, &ClickablePicture::Clicked, introWindow_.get(), nullptr);
        connect(picture, &ClickablePicture::Clicked, this, &IntroPreview::Install);
    }
    // Load uses both the window and the overlay, so it has to come after them.
    Load();
    watch_ = new IntroWatch(folder_, this);
    connect(watch_, &IntroWatch::Changed, this, &IntroPreview::Load);
}

// Defined here because the unique_ptr needs the full IntroWindow to delete it, and the header only
// declares that class.
IntroPreview::~IntroPreview() = default;

QString IntroPreview::KeysHelp()
{
    return QStringLiteral("Down: next line, Up: previous line, Home: start of the text, G: layout guide");
}

void IntroPreview::Load()
{
    QImage background;
    const QString fault = rules_.CheckFolder(folder_, &background);
    // The kept fault starts empty, so a folder that passes the first time says nothing here, and
    // "mended" comes only after a refusal.
    if (fault != fault_) {
        fault_ = fault;
        overlay_->SetFault(fault_);
        Say(fault_.isEmpty() ? QStringLiteral("mended") : QStringLiteral("refused: ") + fault_);
    }
    if (!fault_.isEmpty())
        return;
    const IntroFiles intro = IntroFiles::FromFolder(folder_, defaults_);
    // A change that leaves the intro as shown, such as a refused edit taken back, stops here, so
    // the window is not given the same intro again.
    if (intro == introWindow_->Intro())
        return;
    introWindow_->ShowIntro(intro);
    Application::Instance()->setWindowIcon(QIcon(QPixmap::fromImage(QImage::fromData(intro.File(QStringLiteral("icon.png"))))));

    // A group's own picture as the check decoded it; a folder without one
    // shows the default, which is decoded here.
    QString warning;
    try {
        warning = RowContrast::Warning(background.isNull()
                                           ? JpegPicture(intro.File(QStringLiteral("background.jpg"))).Bitmap()
                                           : background);
    } catch (const std::exception&) {
        // The rules let no picture through that does not decode.
    }
    // When decoding threw, the warning is still empty, so one left from an earlier picture is
    // cleared.
    if (warning != warning_) {
        warning_ = warning;
        overlay_->SetWarning(warning_);
        if (!warning_.isEmpty())
            Say(QStringLiteral("warning: ") + warning_);
    }
    Say(QStringLiteral("shown"));
}

void IntroPreview::Install()
{
    Application::Instance()->MessageBox(QStringLiteral("This is a preview: install unpacks nothing here. "
                                             "The release unpacks its art pack beside the program."),
                              QStringLiteral("Preview"), Application::Icon::Information);
}

void IntroPreview::NextLine()
{
    const Typewriter* typewriter = introWindow_->TypewriterState();
    const int line = typewriter ? typewriter->CurrentLine() : 0;
    introWindow_->TypeUpTo(std::min<int>(line + 1, int(introWindow_->ScrollText->size())));
}

void IntroPreview::PreviousLine()
{
    const Typewriter* typewriter = introWindow_->TypewriterState();
    const int line = typewriter ? typewriter->CurrentLine() : 0;
    introWindow_->TypeUpTo(std::max(line - 1, 0));
}

void IntroPreview::Start()
{
    introWindow_->TypeUpTo(0);
}

void IntroPreview::ToggleGuide()
{
    overlay_->SetGuideShown(!overlay_->GuideShown());
}

bool IntroPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast below, which holds only for key events.
    if (watched != introWindow_.get() || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == NextLineKey)
        NextLine();
    else if (key == PreviousLineKey)
        PreviousLine();
    else if (key == StartKey)
        Start();
    else if (key == GuideKey)
        ToggleGuide();
    else
        return false;
    // True keeps the key from the window, which would otherwise handle it as well; other keys
    // returned false above and go on to it.
    return true;
}
