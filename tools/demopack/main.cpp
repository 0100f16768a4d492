// Draws a small demo art pack into a folder, for the release that the run
// command starts: three pictures in folders of their own and an info file.
//   divuvad-demopack <output folder>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// A chrome horizon: a sun over a grid running into the distance.
QImage Horizon()
{
    // The canvas is painted back to front, so each later shape covers what lies beneath it, and
    // reordering the steps changes the picture.
    QImage image(640, 480, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(8, 10, 40));
    sky.setColorAt(1, QColor(160, 40, 120));
    p.fillRect(0, 0, 640, 300, sky);
    QRadialGradient sun(320, 250, 130);
    sun.setColorAt(0, QColor(255, 240, 140));
    sun.setColorAt(1, QColor(255, 80, 60));
    p.setBrush(sun);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(320, 250), 120, 120);
    // Seven bars in the sky's top colour cut the sun into stripes, 13 pixels apart and thickening
    // downwards: the first is 3 high at y 210, the last 9 high at y 288.
    for (int i = 0; i < 7; ++i)
        p.fillRect(QRectF(190, 210 + i * 13, 260, 3 + i), QColor(8, 10, 40));
    // The ground must follow the sun, whose disc reaches down to y 370; covering it from 300 on
    // makes it look half set.
    p.fillRect(0, 300, 640, 180, QColor(10, 6, 30));
    p.setPen(QPen(QColor(70, 200, 255), 2));
    // The lines fan out from 8 pixels apart at the horizon to 120 at the bottom edge; outer ones
    // end beyond the picture and are clipped.
    for (int i = -12; i <= 12; ++i)
        p.drawLine(QPointF(320 + i * 8, 300), QPointF(320 + i * 120, 480));
    // Squaring the fraction crowds the lines near the horizon, which gives the depth: i = 1 lands
    // at y 301.8, i = 5 at 345 and i = 9 at 445.8.
    for (int i = 0; i < 10; ++i) {
        const double y = 300 + 180 * std::pow(i / 10.0, 2.0);
        p.drawLine(QPointF(0, y), QPointF(640, y));
    }
    return image;
}

// A plasma in the old demo way, four waves summed into a palette.
QImage Plasma()
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // The cast relies on Format_RGB32, which stores each pixel as one 32-bit QRgb.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double v = std::sin(x / 37.0) + std::sin(y / 23.0) + std::sin((x + y) / 51.0)
                + std::sin(std::hypot(x - 320.0, y - 240.0) / 19.0);
            // Four sines sum to between -4 and 4, so t runs from 0 to 1; a sum of 0 gives 0.5.
            const double t = (v + 4.0) / 8.0;
            // One full turn over t makes both ends of the palette meet in the same colour. The
            // channels are about a third of a turn apart, and each stays within 0 to 254.
            line[x] = qRgb(int(127 + 127 * std::sin(6.283 * t)), int(127 + 127 * std::sin(6.283 * t + 2.1)),
                           int(127 + 127 * std::sin(6.283 * t + 4.2)));
        }
    }
    return image;
}

// A low-resolution piece: blocky letters on a dithered ground, drawn at
// 160 x 100 and doubled twice, as such pictures were shown.
QImage Lores()
{
    QImage small(160, 100, QImage::Format_RGB32);
    // The fixed seed gives the same dots on every run.
    std::mt19937 random(4);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 160; ++x) {
            // Dots fall only on alternate squares and grow denser downwards: none in row 0, about
            // half of those squares in row 50. The generator advances only for these squares.
            const bool dot = ((x + y) % 2 == 0) && (random() % 100 < unsigned(y));
            small.setPixel(x, y, dot ? qRgb(30, 60, 160) : qRgb(10, 20, 70));
        }
    }
    QPainter p(&small);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    QPainterPath text;
    text.addText(7, 64, font, QStringLiteral("ZA-DOV"));
    // The shadow goes first so that the letters cover it; its offset of 2 becomes 8 pixels after
    // scaling.
    p.fillPath(text.translated(2, 2), Qt::black);
    p.fillPath(text, QColor(120, 200, 255));
    p.end();
    // Fourfold scaling with the default fast transformation repeats pixels without smoothing, so
    // the blocks keep hard edges.
    return small.scaled(640, 400);
}

// Creates the parent folders first, since opening a file does not, and succeeds only if the write
// accepts all the bytes.
bool Write(const QDir& root, const QString& name, const QByteArray& data)
{
    const QString path = root.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The image format follows from the suffix of `name`.
bool Save(const QDir& root, const QString& name, const QImage& image)
{
    QDir().mkpath(QFileInfo(root.filePath(name)).path());
    return image.save(root.filePath(name));
}

const char* const Info =
    "  _____  ___      ____   _____  __   __\n"
    " |__  / / _ \\    |  _ \\ / _ \\ \\ / /\n"
    "   / / | |_| |___| | | | | | \\ V /\n"
    "  / /_ |  _  |___| |_| | |_| |\\ /\n"
    " /____||_| |_|   |____/ \\___/  V\n"
    "\n"
    "            D I V U V A D   0 2\n"
    "\n"
    " a tiny art pack of the VaNTOKRiL art division \"ZA-DOV\".\n"
    "\n"
    "  hires/horizon.png ...... chrome sun over the grid\n"
    "  hires/plasma.png ....... four waves in one palette\n"
    "  lores/za-dov.png ....... 160x100, doubled twice\n"
    "\n"
    " greets to everyone who believed in us.\n";

} // namespace

int main(int argc, char* argv[])
{
    // Text drawing needs this object, so it comes before any picture. It also removes the Qt
    // options it recognizes from argc, so the check below counts what remains.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    QDir root(QString::fromLocal8Bit(argv[1]));
    // An existing output folder is deleted with everything in it, so it must not hold anything
    // worth keeping.
    if (root.exists())
        root.removeRecursively();
    QDir().mkpath(root.path());
    // The chain stops at the first failure: later files are not attempted, and earlier ones stay
    // on disk.
    const bool ok = Save(root, QStringLiteral("hires/horizon.png"), Horizon())
        && Save(root, QStringLiteral("hires/plasma.png"), Plasma())
        && Save(root, QStringLiteral("lores/za-dov.png"), Lores())
        && Write(root, QStringLiteral("info/divuvad02.nfo"), Info);
    if (!ok) {
        std::fprintf(stderr, "could not write the demo art pack\n");
        return 1;
    }
    return 0;
}
