/*
 * Paints the pictures an application needs, a 450 by 475 background, a 32 by 32 icon and a normal
 * and hover pair per button, entirely from Qt paths, gradients and seeded random numbers.
 * Background runs a chain of Paint methods on one image, back to front, so their order decides
 * what covers what. Soft parts are drawn on a transparent layer from Layer, often blurred, then
 * composited. Lettering starts as an outline from TextPath, is usually stretched by FitInto,
 * sometimes bent by Warp, and is thickened by Outline to make borders. Background and Button each
 * reseed the shared random_ before drawing, so neither depends on what ran earlier, but within
 * them adding, removing or reordering a Uniform call changes everything random that follows.
 */
#include "Artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Most coordinates below are literals chosen for this size, so changing these constants crops or
// extends the scene instead of scaling it.
constexpr int PictureWidth = 450;
constexpr int PictureHeight = 475;

// Three box passes approximate a gaussian blur; used for glows and smoke.
void Blur(QImage& image, int radius)
{
    // A radius below one leaves the image as it is, including its format.
    if (radius < 1)
        return;
    // Premultiplied colour is weighted by its alpha, so averaging with transparent neighbours
    // fades an edge without darkening it. The casts to QRgb below also need this 32-bit layout.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    // Running totals of four channels per pixel, with one extra leading entry of zeros. It is
    // sized for the longer side so that both directions can share it.
    std::vector<int> sums(4 * (std::max(w, h) + 1));
    auto pass = [&](bool horizontal) {
        const int lines = horizontal ? h : w;
        const int length = horizontal ? w : h;
        std::vector<QRgb> copy(length);
        for (int line = 0; line < lines; ++line) {
            auto at = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(line))[i]
                                  : reinterpret_cast<QRgb*>(image.scanLine(i))[line];
            };
            for (int i = 0; i < length; ++i)
                copy[i] = at(i);
            // After this loop entry i holds the channel totals of all pixels before i, so any
            // window's sum is one subtraction and the cost does not grow with the radius.
            std::fill(sums.begin(), sums.end(), 0);
            for (int i = 0; i < length; ++i) {
                const QRgb p = copy[i];
                sums[4 * (i + 1) + 0] = sums[4 * i + 0] + qAlpha(p);
                sums[4 * (i + 1) + 1] = sums[4 * i + 1] + qRed(p);
                sums[4 * (i + 1) + 2] = sums[4 * i + 2] + qGreen(p);
                sums[4 * (i + 1) + 3] = sums[4 * i + 3] + qBlue(p);
            }
            for (int i = 0; i < length; ++i) {
                // The window is half open and shrinks at the borders. With radius 2 and length 10,
                // pixel 0 averages pixels 0 to 2 (n is 3) and pixel 5 averages 3 to 7 (n is 5).
                // Dividing by the real count keeps borders from fading.
                const int lo = std::max(0, i - radius);
                const int hi = std::min(length, i + radius + 1);
                const int n = hi - lo;
                auto avg = [&](int c) { return (sums[4 * hi + c] - sums[4 * lo + c]) / n; };
                at(i) = qRgba(avg(1), avg(2), avg(3), avg(0));
            }
        }
    };
    // Each round blurs rows, then columns, so colour can spread up to three times the radius along
    // each axis.
    for (int i = 0; i < 3; ++i) {
        pass(true);
        pass(false);
    }
}

// The explicit fill matters because a new QImage holds uninitialised pixels.
QImage Layer()
{
    QImage layer(PictureWidth, PictureHeight, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    return layer;
}

// Moves every point of a path, control points included, through `warp`.
QPainterPath Warp(const QPainterPath& path, const std::function<QPointF(QPointF)>& warp)
{
    // Only positions change; the element types stay, so curves remain curves. Lines stay straight
    // between their moved ends, however strongly the warp bends.
    QPainterPath result = path;
    for (int i = 0; i < result.elementCount(); ++i) {
        const QPainterPath::Element e = result.elementAt(i);
        const QPointF moved = warp(QPointF(e.x, e.y));
        result.setElementPositionAt(i, moved.x(), moved.y());
    }
    return result;
}

// Scales a path so that its bounding box fills `target`.
QPainterPath FitInto(const QPainterPath& path, const QRectF& target)
{
    // Width and height are scaled separately, so proportions are not kept. Both are divisors here,
    // so the path must have a box with a non-zero width and height.
    const QRectF box = path.boundingRect();
    QTransform t;
    // Qt applies the last transform call to the points first: the box's corner moves to the
    // origin, the box is scaled there, and the result moves to the target's corner.
    t.translate(target.left(), target.top());
    t.scale(target.width() / box.width(), target.height() / box.height());
    t.translate(-box.left(), -box.top());
    return t.map(path);
}

QPainterPath Outline(const QPainterPath& path, double width)
{
    // A stroke is centred on the edge, so a width of 10 grows the shape by 5 on each side. Uniting
    // it with the path fills the interior, giving a solid, larger silhouette.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    return stroker.createStroke(path).united(path);
}

} // namespace

Artwork::Artwork(QString fontFamily)
    : fontFamily_(std::move(fontFamily))
{
}

// Returns a value from low up to but not including high, and advances random_, so even a result
// that goes unused shifts every later draw.
double Artwork::Uniform(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random_);
}

// The baseline starts at the origin, so most of a glyph has negative y and callers must place the
// path themselves. Where FitInto follows, the pixel size affects only the outline's precision, not
// its final size. Hinting is discouraged so that the outlines are not snapped to a pixel grid
// before being enlarged.
QPainterPath Artwork::TextPath(const QString& text, int pixelSize) const
{
    QFont font(fontFamily_);
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

QImage Artwork::Background()
{
    // The fixed seed makes repeated calls repeat the same scatter of streaks, bubbles and smoke.
    random_.seed(20040217);
    QImage image(PictureWidth, PictureHeight, QImage::Format_ARGB32_Premultiplied);
    // This must come first: the image is uninitialised until the backdrop's opaque gradient covers
    // all of it.
    PaintBackdrop(image);
    PaintTextField(image);
    PaintBubbles(image);
    PaintSmoke(image);
    PaintSprayCan(image);
    PaintLogo(image);
    PaintTitle(image);
    PaintSignature(image);
    return image.convertToFormat(QImage::Format_RGB888);
}

void Artwork::PaintBackdrop(QImage& image)
{
    QPainter p(&image);
    QLinearGradient base(0, 0, 120, PictureHeight);
    base.setStops({{0.0, QColor(16, 34, 92)}, {0.45, QColor(10, 24, 70)}, {1.0, QColor(5, 12, 40)}});
    p.fillRect(image.rect(), base);

    // Brushed streaks, rising to the right, in lighter and darker blues.
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 900; ++i) {
        const double x = Uniform(-100, PictureWidth + 50);
        const double y = Uniform(-50, PictureHeight + 100);
        const double length = Uniform(15, 160);
        // Radians, about -24 to -17 degrees. Since y grows downwards, the negative sine makes each
        // streak climb to the right.
        const double angle = Uniform(-0.42, -0.30);
        const bool light = Uniform(0, 1) < 0.6;
        QColor c = light ? QColor(70, 110, 210) : QColor(2, 6, 24);
        c.setAlpha(int(Uniform(12, light ? 46 : 70)));
        p.setPen(QPen(c, Uniform(0.6, 2.6), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, y), QPointF(x + length * std::cos(angle), y + length * std::sin(angle)));
    }
    // The painter is closed before the loop below edits the pixels directly.
    p.end();

    // Grain over everything, so that the blue reads as a painted wall.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Truncation towards zero makes 0 twice as likely as any other step. One n serves all
            // three channels, so the grain changes brightness more than hue; blue gets one extra,
            // so a blue of 92 with n of 3 becomes 96.
            const int n = int(Uniform(-7, 7));
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n + 1, 0, 255));
        }
    }
}

void Artwork::PaintTextField(QImage& image)
{
    // A soft pale cloud of spray behind the typewriter's rows, calm enough
    // for black letters to read on; its edges fray into the wall.
    QImage haze = Layer();
    QPainter p(&haze);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The gradient is fixed in picture coordinates, so overlapping shapes have the same colour at
    // the same height and merge without seams.
    QLinearGradient paint(0, 236, 0, 392);
    paint.setStops({{0.0, QColor(200, 222, 248)}, {0.6, QColor(172, 202, 240)}, {1.0, QColor(150, 186, 232)}});
    p.setBrush(paint);
    p.drawRoundedRect(QRectF(182, 246, 280, 136), 30, 30);
    // Odd indices fill the middle; even ones roughen the rim, alternating between the top edge (0,
    // 4, 8) and the bottom edge (2, 6, 10).
    for (int i = 0; i < 70; ++i) {
        const bool rim = i % 2 == 0;
        const double x = rim ? Uniform(176, 452) : Uniform(190, 440);
        const double y = rim ? (i % 4 == 0 ? Uniform(236, 252) : Uniform(376, 392)) : Uniform(250, 380);
        const double r = Uniform(12, 26);
        p.drawEllipse(QPointF(x, y), r * 1.3, r);
    }
    // Extra puffs fray the left side. The right side needs none, as the rounded rectangle runs to
    // x 462, past the picture's edge.
    for (int i = 0; i < 10; ++i)
        p.drawEllipse(QPointF(Uniform(172, 186), Uniform(250, 380)), Uniform(10, 18), Uniform(12, 22));
    p.end();
    Blur(haze, 6);

    // Brushed streaks in the paint, clipped to the cloud.
    QImage streaks = Layer();
    {
        QPainter s(&streaks);
        s.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 260; ++i) {
            const double x = Uniform(150, 460);
            const double y = Uniform(230, 420);
            const double length = Uniform(20, 90);
            const bool light = Uniform(0, 1) < 0.5;
            QColor c = light ? QColor(236, 246, 255) : QColor(110, 150, 210);
            c.setAlpha(int(Uniform(20, 60)));
            s.setPen(QPen(c, Uniform(0.8, 2.2), Qt::SolidLine, Qt::RoundCap));
            // The factors are close to a unit vector rising at 21 degrees, within the range of the
            // wall's streaks.
            s.drawLine(QPointF(x, y), QPointF(x + length * 0.93, y - length * 0.36));
        }
        // DestinationIn multiplies what is already drawn by the haze's alpha: streaks vanish
        // outside the cloud and fade along its blurred edge. It has to follow the streaks, and the
        // haze must already be blurred.
        s.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        s.drawImage(0, 0, haze);
    }

    QPainter onto(&image);
    onto.drawImage(0, 0, haze);
    onto.drawImage(0, 0, streaks);
}

void Artwork::PaintBubbles(QImage& image)
{
    QImage band = Layer();
    QPainter p(&band);
    p.setRenderHint(QPainter::Antialiasing);

    struct Bubble {
        QPointF centre;
        double radius;
    };
    std::vector<Bubble> bubbles;
    for (int i = 0; i < 260; ++i) {
        const double x = Uniform(118, PictureWidth + 10);
        const double r = Uniform(5, 22);
        // Bigger bubbles settle lower; the band's upper edge stays near 395.
        const double top = 395 + r + Uniform(-3, 6);
        // The radius is part of top, so a bubble's upper edge never rises above 392, whatever its
        // size.
        const double y = Uniform(top, PictureHeight + 10);
        // With x from 118 and radii up to 22, a left edge could reach 96. Those left of 112 are
        // dropped, so the final number of bubbles can be below 260.
        if (x - r < 112)
            continue;
        bubbles.push_back({QPointF(x, y), r});
    }
    // Sorting by height paints lower bubbles over higher ones, so the pile seems to come forward
    // towards the foot.
    std::sort(bubbles.begin(), bubbles.end(),
              [](const Bubble& a, const Bubble& b) { return a.centre.y() < b.centre.y(); });

    for (const Bubble& b : bubbles) {
        // The bright centre sits up and to the left. The opposite rim is about 1.53 radii away
        // from it, beyond the gradient's 1.3, and so takes the darkest stop.
        QRadialGradient fill(b.centre + QPointF(-b.radius * 0.35, -b.radius * 0.4), b.radius * 1.3);
        fill.setStops({{0.0, QColor(226, 244, 255)}, {0.55, QColor(140, 200, 250)}, {1.0, QColor(70, 140, 220)}});
        p.setBrush(fill);
        p.setPen(QPen(QColor(18, 48, 120), 1.4));
        p.drawEllipse(b.centre, b.radius, b.radius);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 210));
        p.drawEllipse(b.centre + QPointF(-b.radius * 0.4, -b.radius * 0.45), b.radius * 0.22, b.radius * 0.16);
    }
    p.end();

    QPainter onto(&image);
    onto.drawImage(0, 0, band);
}

void Artwork::PaintSmoke(QImage& image)
{
    // Black smoke from the cigar's tip at the left, curling up the left edge:
    // dark puffs with a grey rim lit from above so they read on the blue.
    QImage smoke = Layer();
    QPainter p(&smoke);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The cigar is placed separately in PaintSprayCan, so moving it there does not move the smoke.
    const QPointF tip(10, 384);
    struct Puff {
        QPointF centre;
        double radius;
        double t;
    };
    std::vector<Puff> puffs;
    for (int i = 0; i < 170; ++i) {
        const double t = Uniform(0, 1);
        // The parameter t is 0 at the tip and 1 above the picture: 0.5 gives y 180, and 1 gives
        // -24, so the plume leaves through the top edge.
        const double y = tip.y() - t * (tip.y() + 24);
        const double sway = 12 * std::sin(t * 8.0) + 7 * std::sin(t * 21.0 + 1.3);
        // The random sideways spread widens from 2 at the tip to 7 at the top, while the radius
        // below grows from 3-8 to 20-25.
        const double x = 6 + t * 14 + sway + Uniform(-5, 5) * (0.4 + t);
        const double r = 3 + t * 17 + Uniform(0, 5);
        puffs.push_back({QPointF(std::max(-6.0, x), y), r, t});
    }
    // All grey rims are painted before any dark core. In a single loop, later rims would cover
    // earlier cores and the plume would break up into separate rings.
    for (const Puff& puff : puffs) {
        p.setBrush(QColor(92, 96, 112, int(150 - puff.t * 60)));
        p.drawEllipse(puff.centre + QPointF(-puff.radius * 0.12, -puff.radius * 0.16), puff.radius, puff.radius);
    }
    for (const Puff& puff : puffs) {
        p.setBrush(QColor(6, 6, 10, int(235 - puff.t * 70)));
        p.drawEllipse(puff.centre, puff.radius * 0.92, puff.radius * 0.92);
    }
    p.end();
    Blur(smoke, 2);
    QPainter onto(&image);
    onto.drawImage(0, 0, smoke);
}

void Artwork::PaintSprayCan(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(0, 0, 0), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Body: a metal cylinder, slightly leaning, standing on the window's foot.
    p.save();
    // Turns the can 4 degrees anticlockwise about (65, 360). Everything up to the matching
    // restore, face and monocle included, uses upright coordinates and leans with it.
    p.translate(65, 360);
    p.rotate(-4);
    p.translate(-65, -360);

    // The body runs to y 478, just past the picture's foot at 475.
    const QRectF body(24, 292, 84, 186);
    QLinearGradient metal(body.left(), 0, body.right(), 0);
    metal.setStops({
        {0.0, QColor(120, 10, 20)},
        {0.22, QColor(230, 60, 50)},
        {0.34, QColor(255, 190, 170)},
        {0.46, QColor(225, 50, 45)},
        {1.0, QColor(90, 6, 16)}
    });
    QPainterPath can;
    can.addRoundedRect(body, 16, 16);
    // Shoulders and the neck that carries the cap.
    QPainterPath shoulder;
    shoulder.moveTo(26, 306);
    shoulder.cubicTo(30, 276, 102, 276, 106, 306);
    shoulder.closeSubpath();
    // Uniting the parts first gives one outline around the silhouette, with no line between
    // shoulders and body.
    can = can.united(shoulder);
    p.setPen(outline);
    p.setBrush(metal);
    p.drawPath(can);

    QLinearGradient neckMetal(44, 0, 88, 0);
    neckMetal.setStops({{0.0, QColor(110, 110, 120)}, {0.35, QColor(240, 240, 245)}, {1.0, QColor(80, 80, 90)}});
    p.setBrush(neckMetal);
    p.drawRoundedRect(QRectF(46, 266, 40, 20), 5, 5);
    // The cap with its nozzle.
    QLinearGradient capColour(42, 0, 90, 0);
    capColour.setStops({{0.0, QColor(20, 20, 26)}, {0.4, QColor(110, 110, 125)}, {1.0, QColor(16, 16, 20)}});
    p.setBrush(capColour);
    p.drawRoundedRect(QRectF(48, 246, 36, 24), 8, 8);
    p.setBrush(QColor(235, 235, 240));
    // Reaches from 76 to 90 while the cap ends at 84, so the nozzle sticks out 6 to the right.
    p.drawRoundedRect(QRectF(76, 250, 14, 8), 3, 3);

    // Label band.
    p.setBrush(QColor(250, 214, 60));
    p.drawRect(QRectF(24, 420, 84, 22));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 40));
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(32 + i * 15, 427, 9, 8));
    // The label blocks were drawn without a pen; the eyes need the outline again.
    p.setPen(outline);

    // Eyes: the left one wide open, the right one behind a monocle.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(47, 336), 12, 14);
    p.drawEllipse(QPointF(84, 334), 13, 15);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(50, 339), 5, 6);
    p.drawEllipse(QPointF(81, 337), 5, 6);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(52, 336), 1.8, 1.8);
    p.drawEllipse(QPointF(83, 334), 1.8, 1.8);
    // Brows.
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(35, 316), QPointF(57, 320));
    p.drawLine(QPointF(72, 314), QPointF(97, 312));
    // The monocle: a gold ring with glass and a chain.
    p.setPen(QPen(QColor(90, 60, 0), 5));
    p.setBrush(QColor(200, 230, 255, 70));
    p.drawEllipse(QPointF(84, 334), 17, 18);
    // A gold ring of 2.5 over the dark one of 5 leaves a thin dark edge on both sides. The brush
    // is cleared so that the glass tint is not laid on twice.
    p.setPen(QPen(QColor(250, 210, 70), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(84, 334), 17, 18);
    QPainterPath chain;
    chain.moveTo(100, 342);
    chain.cubicTo(112, 370, 108, 395, 100, 414);
    p.setPen(QPen(QColor(250, 210, 70), 1.6, Qt::DotLine));
    p.drawPath(chain);

    // The grin, full of teeth.
    QPainterPath mouth;
    mouth.moveTo(30, 370);
    mouth.cubicTo(44, 408, 92, 410, 104, 364);
    mouth.cubicTo(84, 378, 50, 382, 30, 370);
    p.setPen(outline);
    p.setBrush(QColor(40, 0, 6));
    p.drawPath(mouth);
    p.save();
    // The clip cuts the square teeth to the shape of the grin, and the inner save and restore
    // confine it to them.
    p.setClipPath(mouth);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // Teeth sit slightly lower towards the corners: the middle one starts at 368, the outer ones
    // at 369.8.
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(32 + i * 10, 368 + std::abs(3 - i) * 0.6, 10, 10));
    p.restore();
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    // The teeth covered the inner half of the first outline, so it is drawn again on top.
    p.drawPath(mouth);
    p.restore();

    // The cigar, from the left corner of the grin out over the edge, glowing.
    p.save();
    // From here the origin is the corner of the grin and the cigar extends along negative x.
    // Turning 10 degrees clockwise lifts that end, so the ember at -27 lands near (3, 371).
    p.translate(30, 376);
    p.rotate(10);
    QLinearGradient leaf(0, -5, 0, 5);
    leaf.setStops({{0.0, QColor(170, 110, 60)}, {0.5, QColor(120, 70, 30)}, {1.0, QColor(70, 38, 14)}});
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(leaf);
    p.drawRoundedRect(QRectF(-26, -5, 30, 10), 4, 4);
    p.setBrush(QColor(190, 30, 30));
    p.drawRect(QRectF(-8, -5, 4, 10));
    QRadialGradient ember(-27, 0, 7);
    ember.setStops({{0.0, QColor(255, 250, 180)}, {0.5, QColor(255, 120, 20)}, {1.0, QColor(120, 20, 0)}});
    p.setBrush(ember);
    p.drawEllipse(QPointF(-27, 0), 5, 5);
    p.restore();
}

void Artwork::PaintLogo(QImage& image)
{
    // The box is the glyph's extent before turning, in picture coordinates, and the angle is in
    // degrees, clockwise when positive. Neighbouring boxes may overlap.
    struct Letter {
        QString glyph;
        QRectF box;
        double angle;
    };
    // The last letter's lower tip hangs down to the right of the title.
    const std::vector<Letter> letters = {
        {QStringLiteral("Z"), QRectF(12, 36, 66, 138), -8},
        {QStringLiteral("A"), QRectF(66, 18, 74, 150), 5},
        {QStringLiteral("-"), QRectF(136, 92, 30, 22), -6},
        {QStringLiteral("D"), QRectF(160, 30, 68, 142), -4},
        {QStringLiteral("O"), QRectF(220, 22, 74, 152), 6},
        {QStringLiteral("V"), QRectF(290, 12, 122, 190), -2},
    };

    QPainterPath logo;
    for (const Letter& letter : letters) {
        QPainterPath glyph = FitInto(TextPath(letter.glyph, 200), letter.box);
        const QPointF centre = letter.box.center();
        // Turns the glyph about its own centre, so the angle does not shift its place in the row.
        QTransform turn;
        turn.translate(centre.x(), centre.y());
        turn.rotate(letter.angle);
        turn.translate(-centre.x(), -centre.y());
        glyph = turn.map(glyph);
        // A gentle wave through the letters gives the wild-style bounce.
        glyph = Warp(glyph, [](QPointF q) {
            // The offsets depend on picture coordinates, not on the letter, so one continuous wave
            // runs through the whole word. That is why the warp comes after fitting and turning.
            // Points move by at most 4 across and 5 down or up.
            return QPointF(q.x() + 4 * std::sin(q.y() / 23.0), q.y() + 5 * std::sin(q.x() / 37.0));
        });
        // Overlapping letters become one shape, so the outline and glow follow the outer contour
        // instead of crossing inside it.
        logo = logo.united(glyph);
    }
    logo = logo.simplified();

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Glow behind the piece.
    QImage glow = Layer();
    {
        // The inner scope closes this painter before Blur writes to the layer's pixels.
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing);
        g.fillPath(Outline(logo, 30), QColor(60, 140, 255, 120));
    }
    Blur(glow, 10);
    p.drawImage(0, 0, glow);

    // A block shadow to the lower right, then the heavy black outline.
    const QPainterPath outlined = Outline(logo, 10);
    // Nine copies, from an offset of (7.2, 9) down to (0.8, 1), lie close enough together to read
    // as one solid slab.
    for (int k = 9; k >= 1; --k)
        p.fillPath(outlined.translated(k * 0.8, k), QColor(4, 8, 30));
    p.fillPath(outlined, Qt::black);

    // Chrome: sky at the top, a bright horizon, deep blue below it, and a
    // reflected light at the foot of the letters.
    QLinearGradient chrome(0, 10, 0, 205);
    chrome.setStops({
        {0.00, QColor(210, 235, 255)},
        {0.30, QColor(90, 160, 245)},
        {0.47, QColor(245, 252, 255)},
        {0.50, QColor(20, 60, 170)},
        {0.75, QColor(40, 110, 230)},
        {1.00, QColor(160, 215, 255)}
    });
    // Covers the inner half of the black stroke, leaving a border about 5 wide.
    p.fillPath(logo, chrome);

    // Inner highlight along the upper left edges.
    p.save();
    // Shifting the contour down and right leaves its upper left edges inside the clip and pushes
    // the lower right ones out, so only the lit side shows. The dark line is shifted the opposite
    // way for the shaded side.
    p.setClipPath(logo);
    p.setPen(QPen(QColor(255, 255, 255, 170), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(logo.translated(2.5, 2.5));
    p.setPen(QPen(QColor(0, 20, 90, 150), 3));
    p.drawPath(logo.translated(-3, -3));
    p.restore();

    // Drips from the lower edges.
    p.setPen(Qt::NoPen);
    // These points are fixed and not derived from the letters, so a changed box or angle needs
    // them adjusted by hand.
    const std::vector<QPointF> drips = {{38, 172}, {108, 168}, {196, 170}, {258, 176}, {395, 120}};
    for (const QPointF& d : drips) {
        const double length = Uniform(8, 22);
        QPainterPath drip;
        drip.moveTo(d.x() - 3, d.y());
        drip.lineTo(d.x() - 2, d.y() + length);
        // Starting at the left and sweeping 180 degrees, the arc passes through the bottom,
        // forming a bead 8 wide under a narrower thread.
        drip.arcTo(QRectF(d.x() - 4, d.y() + length - 2, 8, 8), 180, 180);
        drip.lineTo(d.x() + 3, d.y());
        drip.closeSubpath();
        p.fillPath(Outline(drip, 3), Qt::black);
        p.fillPath(drip, QColor(120, 190, 255));
    }

    // Sparkles on the chrome.
    auto sparkle = [&](QPointF c, double r) {
        // Each side is a curve whose control point is the centre, which pulls the sides inwards
        // and leaves four thin points.
        QPainterPath star;
        star.moveTo(c.x(), c.y() - r);
        star.quadTo(c, QPointF(c.x() + r, c.y()));
        star.quadTo(c, QPointF(c.x(), c.y() + r));
        star.quadTo(c, QPointF(c.x() - r, c.y()));
        star.quadTo(c, QPointF(c.x(), c.y() - r));
        p.fillPath(star, Qt::white);
        p.setBrush(Qt::white);
        p.drawEllipse(c, r * 0.16, r * 0.16);
    };
    sparkle(QPointF(92, 40), 12);
    sparkle(QPointF(248, 50), 9);
    sparkle(QPointF(340, 34), 14);
    sparkle(QPointF(420, 150), 7);
}

void Artwork::PaintTitle(QImage& image)
{
    QPainterPath title = FitInto(TextPath(QStringLiteral("divuvad 02"), 60), QRectF(168, 215, 134, 28));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Outline(title, 6).translated(2, 2), QColor(0, 0, 20, 160));
    p.fillPath(Outline(title, 5), Qt::black);
    // The gradient covers y 215 to 243, the same span as the title's box, so both must be moved
    // together.
    QLinearGradient white(0, 215, 0, 243);
    white.setStops({{0.0, Qt::white}, {1.0, QColor(214, 228, 245)}});
    p.fillPath(title, white);
}

void Artwork::PaintSignature(QImage& image)
{
    QPainterPath tag = TextPath(QStringLiteral("zpt"), 16);
    tag = FitInto(tag, QRectF(404, 449, 34, 14));
    // Shears the tag to the right around y 462: a point at the top, y 449, moves 4.55, while one
    // at the bottom, y 463, moves back 0.35.
    tag = Warp(tag, [](QPointF q) { return QPointF(q.x() + (462 - q.y()) * 0.35, q.y()); });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(Outline(tag, 3), QColor(8, 20, 70));
    p.fillPath(tag, Qt::white);
    p.setPen(QPen(QColor(8, 20, 70), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(404, 466), QPointF(442, 463));
}

QImage Artwork::Icon()
{
    QImage icon(32, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&icon);
    QLinearGradient ground(0, 0, 32, 32);
    ground.setStops({{0.0, QColor(60, 120, 240)}, {1.0, QColor(14, 44, 150)}});
    p.fillRect(icon.rect(), ground);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(2, 2, 28, 28);
    p.setBrush(Qt::white);
    p.drawRect(3, 3, 26, 26);
    p.setBrush(ground);
    p.drawRect(5, 5, 22, 22);

    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath v = FitInto(TextPath(QStringLiteral("V"), 80), QRectF(6.5, 7, 10, 18));
    QPainterPath k = FitInto(TextPath(QStringLiteral("K"), 80), QRectF(15.5, 7, 10, 18));
    // Both borders are painted before either fill, because the letter boxes overlap by 1 and the
    // second border would otherwise cut into the first letter.
    p.fillPath(Outline(v, 2.2), Qt::black);
    p.fillPath(Outline(k, 2.2), Qt::black);
    p.fillPath(v, Qt::white);
    p.fillPath(k, Qt::white);
    p.end();
    return icon.convertToFormat(QImage::Format_RGB888);
}

// Builds both pictures from one plate and one lettering mask, so their outlines match pixel for
// pixel and only the brightness of the text differs. The same word, size, seed and font repeat the
// result. hoverWhite is the grey that full white becomes in the hover picture and is expected in 0
// to 255.
Artwork::ButtonPictures Artwork::Button(const QString& word, QSize size, int hoverWhite, unsigned seed)
{
    random_.seed(seed);
    const QColor key(255, 0, 255);
    const int w = size.width();
    const int h = size.height();

    // The plate's cloud outline: a rounded core with puffs along its rim,
    // drawn without smoothing so every pixel is either plate or key colour.
    QImage plate(size, QImage::Format_RGB32);
    plate.fill(key);
    {
        QPainter p(&plate);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QRectF core(6, 6, w - 12, h - 12);
        p.drawRoundedRect(core, 6, 6);
        // Puffs of different sizes along the top and the foot, and one or
        // two at each end, make the outline bulge like a cloud.
        const int puffs = std::max(3, (w - 12) / 12);
        for (int i = 0; i <= puffs; ++i) {
            const double x = 8 + i * (w - 16.0) / puffs + Uniform(-1.5, 1.5);
            const double top = Uniform(6.0, 8.5);
            const double foot = Uniform(6.0, 8.5);
            // The radius is part of the centre, so every top puff touches y 1 and every foot puff
            // touches h - 2, whatever its size.
            p.drawEllipse(QPointF(x, 1 + top), top, top);
            p.drawEllipse(QPointF(x, h - 2 - foot), foot, foot);
        }
        for (double y : {h * 0.4, h * 0.62}) {
            const double r = Uniform(6.0, 8.0);
            p.drawEllipse(QPointF(1 + r, y), r, r);
            p.drawEllipse(QPointF(w - 2 - r, y), r, r);
        }
    }
    // Keep the bottom-left corner in the key colour: the program keys on it.
    plate.setPixel(0, h - 1, key.rgb());

    // White lettering, smoothed against the black plate only.
    QImage letters(size, QImage::Format_RGB32);
    letters.fill(Qt::black);
    {
        QPainter p(&letters);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath text = TextPath(word, 26);
        const QRectF box = text.boundingRect();
        // The smaller ratio keeps the word's proportions, unlike FitInto, and leaves margins of at
        // least 9 at the sides and 7 above and below. A box of 80 by 20 on a 100 by 40 button
        // gives min(1.025, 1.3), so 1.025. The word must have visible glyphs, as its box supplies
        // the divisors.
        const double scale = std::min((w - 18) / box.width(), (h - 14) / box.height());
        QTransform t;
        t.translate(w / 2.0, h / 2.0);
        t.scale(scale, scale);
        t.translate(-box.center().x(), -box.center().y());
        p.fillPath(t.map(text), Qt::white);
    }

    ButtonPictures pictures{QImage(size, QImage::Format_RGB32), QImage(size, QImage::Format_RGB32)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The exact comparison works because the plate was drawn without smoothing and holds
            // no blended colours. Plate pixels get three equal channels below, so they can never
            // match the key.
            if (plate.pixel(x, y) == key.rgb()) {
                pictures.normal.setPixel(x, y, key.rgb());
                pictures.hover.setPixel(x, y, key.rgb());
                continue;
            }
            const int grey = qGray(letters.pixel(x, y));
            // Adding 127 rounds to the nearest value: grey 128 with hoverWhite 200 gives 100. With
            // hoverWhite 255 the hover picture equals the normal one.
            const int dark = (grey * hoverWhite + 127) / 255;
            pictures.normal.setPixel(x, y, qRgb(grey, grey, grey));
            pictures.hover.setPixel(x, y, qRgb(dark, dark, dark));
        }
    }
    return pictures;
}
