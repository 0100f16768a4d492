/*
 * Keeps the last fault, warning and guide flag it was given and paints them over the window. A
 * setter stores a changed value and asks for a repaint; an equal value costs nothing. The paint
 * reads all three afresh: the guide goes first so that the notes cover it, then the fault, then
 * the warning below it.
 */
#include "PreviewOverlay.h"

#include "LayoutGuide.h"

#include <QPainter>

namespace {

constexpr int Margin = 6;
constexpr int Padding = 6;

} // namespace

PreviewOverlay::PreviewOverlay(QWidget* window)
    : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // The size is taken once, here, from the window as it stands.
    setGeometry(window->rect());
    raise();
}

void PreviewOverlay::SetFault(const QString& fault)
{
    if (fault == fault_)
        return;
    fault_ = fault;
    update();
}

void PreviewOverlay::SetWarning(const QString& warning)
{
    if (warning == warning_)
        return;
    warning_ = warning;
    update();
}

void PreviewOverlay::SetGuideShown(bool shown)
{
    if (shown == guide_)
        return;
    guide_ = shown;
    update();
}

void PreviewOverlay::paintEvent(QPaintEvent*)
{
    if (!guide_ && fault_.isEmpty() && warning_.isEmpty())
        return;
    QPainter painter(this);
    if (guide_)
        LayoutGuide::Draw(painter);
    int top = Margin;
    // An empty string means no note, and the warning then moves up to the top margin.
    if (!fault_.isEmpty()) {
        top = DrawNote(painter, top,
                       QStringLiteral("Refused: %1\nThe window shows the last intro that passed; save the mended "
                                      "file to go on.")
                           .arg(fault_),
                       FaultColour, Qt::white)
            + Margin;
    }
    if (!warning_.isEmpty())
        DrawNote(painter, top, QStringLiteral("Warning: %1").arg(warning_), WarningColour, Qt::black);
}

int PreviewOverlay::DrawNote(QPainter& painter, int top, const QString& text, QRgb colour, const QColor& ink) const
{
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    // Only the width shapes the wrapping: a window 449 wide leaves 449 - 24 = 425 for text.
    // Measuring and drawing share this rectangle, the font and the flags, so the box fits the
    // text.
    const QRect room(Margin + Padding, top + Padding, width() - 2 * (Margin + Padding), height());
    const QRect used = painter.boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    const QRect box(Margin, top, width() - 2 * Margin, used.height() + 2 * Padding);
    painter.fillRect(box, QColor::fromRgba(colour));
    painter.setPen(ink);
    painter.drawText(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // QRect::bottom() is the last row inside. From top 6, text 30 high makes a box of 42 with
    // bottom 47; 48 is returned, and the next note starts at 54.
    return box.bottom() + 1;
}
