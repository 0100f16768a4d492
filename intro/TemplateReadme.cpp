#include "TemplateReadme.h"

#include "CloseHotSpot.h"
#include "IntroRules.h"
#include "RowContrast.h"
#include "WindowLayout.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace {

QString Span(int from, int to)
{
    return QStringLiteral("%1-%2").arg(from).arg(to);
}

// A button's place, as "x 192-272, y 400-440".
QString Place(const QRect& place)
{
    return QStringLiteral("x %1, y %2").arg(Span(place.left(), place.right()), Span(place.top(), place.bottom()));
}

QString Size(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

int MiB(qint64 bytes)
{
    return int(bytes >> 20);
}

} // namespace

QByteArray TemplateReadme::Text()
{
    using namespace WindowLayout;
    const QRect lastRow = RowBox(RowCount);
    const QString buttons = QStringLiteral("install %1, about %2, exit %3")
                                .arg(Size(IntroRules::ButtonPictures.at(0).size),
                                     Size(IntroRules::ButtonPictures.at(1).size),
                                     Size(IntroRules::ButtonPictures.at(2).size));
    QString text = QStringLiteral(
        "The intro of a release: what the program shows and types. Change any file,\n"
        "or delete it to keep the default, then make the release with\n"
        "    tools/pack-release --intro THIS_FOLDER ART_DIR MUSIC.mp3 OUT_DIR\n"
        "To see it as the release shows it while you change it, keep a preview open:\n"
        "    tools/pack-release --preview --intro THIS_FOLDER [MUSIC.mp3]\n"
        "Every saved file shows within a second; a file that is refused is shown\n"
        "with what is wrong until it is mended. Down and Up step a line, Home goes to\n"
        "the start of the text, G outlines the rows, the buttons and the close spot.\n"
        "\n");
    text += QStringLiteral(
        "Where it lies (layout.png shows it on the default picture): the text is\n"
        "BLACK, in seven rows from x %1 to x %2, the window's right edge (%3 px\n"
        "wide); row 1 stands at y %4, each further row %5 px lower, each %6 px high,\n"
        "so the rows cover y %7. Keep the picture light there: a row whose\n"
        "picture is too dark for black text (a WCAG contrast under %8:1) is warned\n")
                .arg(FirstRow.x())
                .arg(Window.width() - 1)
                .arg(IntroRules::RowWidth)
                .arg(FirstRow.y())
                .arg(RowPitch)
                .arg(RowHeight)
                .arg(QStringLiteral("%1 to %2").arg(FirstRow.y()).arg(lastRow.bottom()))
                .arg(RowContrast::LeastContrast);
    text += QStringLiteral(
        "about, not refused. The buttons stand at install %1,\n"
        "about %2, exit %3; a press at the close\n"
        "spot (x %4, y %5, on the logo's last letter) closes the window.\n"
        "The window shows x 0-%6 and y 0-%7 of the picture.\n"
        "\n")
                .arg(Place(InstallButton), Place(AboutButton), Place(ExitButton),
                     Span(CloseHotSpot.left(), CloseHotSpot.right()),
                     Span(CloseHotSpot.top(), CloseHotSpot.bottom()))
                .arg(Window.width() - 1)
                .arg(Window.height() - 1);
    text += QStringLiteral(
        "text.txt        the announcement that the typewriter types, one row per line;\n"
        "                UTF-8, 1 to %1 lines; an empty line is a blank row; every\n"
        "                line must fit the row (%2 px in the rows' font, the width\n"
        "                of the longest default lines) and every character must be\n"
        "                in the font; no tabs; at most %3 MiB\n")
                .arg(IntroRules::MostTextLines)
                .arg(IntroRules::RowWidth)
                .arg(MiB(IntroRules::LargestTextFile));
    text += QStringLiteral(
        "background.jpg  the window's picture: a JPEG of exactly %1 pixels\n"
        "                as stored (the window shows %2 of it), colour or\n"
        "                grey, not CMYK, not turned by its EXIF orientation, whole,\n"
        "                at most %3 MiB; its metadata (EXIF, XMP, comments) is dropped\n")
                .arg(Size(IntroRules::BackgroundSize), Size(Window.size()))
                .arg(MiB(IntroRules::LargestPictureFile));
    text += QStringLiteral(
        "about.txt       the About box's text: UTF-8, 1 to %1 lines of at most %2\n"
        "                characters, no tabs; a character that DejaVu Sans lacks is\n"
        "                warned about, since the box may show it as an empty box\n"
        "caption.txt     the caption of the box that says the art pack is unpacked:\n"
        "                one line of 1 to %3 characters, no tabs; warned about as\n"
        "                about.txt is\n")
                .arg(IntroRules::MostAboutLines)
                .arg(IntroRules::LongestAboutLine)
                .arg(IntroRules::LongestCaption);
    text += QStringLiteral(
        "icon.png        the window's and the taskbar's icon: a square PNG of\n"
        "                %1 to %2\n")
                .arg(Size({IntroRules::SmallestIcon, IntroRules::SmallestIcon}),
                     Size({IntroRules::LargestIcon, IntroRules::LargestIcon}));
    text += QStringLiteral(
        "install.bmp, install_hover.bmp, about.bmp, about_hover.bmp, exit.bmp,\n"
        "exit_hover.bmp  the buttons and their pictures under the mouse: BMPs of the\n"
        "                same sizes as these (%1,\n"
        "                %2); the colour of the bottom-left pixel, pure\n"
        "                magenta (255, 0, 255) in these, is see-through; each\n"
        "                must decode whole, at most %3 MiB\n"
        "\n")
                .arg(buttons.section(QStringLiteral(", "), 0, 1), buttons.section(QStringLiteral(", "), 2))
                .arg(MiB(IntroRules::LargestButtonFile));
    text += QStringLiteral(
        "Every file must be a file itself: links, FIFOs and devices are refused.\n"
        "\n"
        "The packer checks every file before it builds anything and names the file,\n"
        "line and column of what it refuses.\n");
    return text.toUtf8();
}
