// The anchor for the intro window's own costs: a frameless 449 x 473 window
// whose child paints the same JPEG, decoded once, and repaints it at 12.5 Hz,
// as the typewriter does, with nothing else going on. With "overlays" it
// also draws what lies over the picture in the intro window, the six
// colour-keyed button bitmaps and seven rows of text, to tell how much of
// the window's cost that is.
//   divuvad-bench-bare-window [overlays]
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "ColourKey.h"
#include "WindowLayout.h"
#include "RowFont.h"
#include "Typewriter.h"

#include <vector>

namespace {

class Picture : public QWidget {
public:
    Picture(QWidget* parent, bool overlays)
        : QWidget(parent)
    {
        QFile file(QStringLiteral(":/assets/background.jpg"));
        file.open(QIODevice::ReadOnly);
        image_ = QImage::fromData(file.readAll(), "JPEG").convertToFormat(QImage::Format_RGB32);
        if (!overlays)
            return;
        for (const WindowLayout::ButtonPicture& button : WindowLayout::ButtonPictures) {
            const QImage bitmap(QStringLiteral(":/assets/%1.bmp").arg(QLatin1String(button.bitmap)));
            buttons_.push_back({ColourKeyed(bitmap).copy(QRect(QPoint(0, 0), button.place.size())), button.place.topLeft()});
        }
        for (int row = 0; row < WindowLayout::RowCount; ++row)
            rows_ << QStringLiteral("...AND FiNALY THE VaNTOKRiL ART DiViSiON %1").arg(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
        for (const auto& [bitmap, at] : buttons_)
            painter.drawImage(at, bitmap);
        if (rows_.isEmpty())
            return;
        painter.setFont(RowFont::Font());
        for (int row = 0; row < rows_.size(); ++row)
            painter.drawText(QRect(WindowLayout::RowAt(row + 1), QSize(width(), WindowLayout::RowPitch)), 0, rows_.at(row));
    }

private:
    QImage image_;
    std::vector<std::pair<QImage, QPoint>> buttons_;
    QStringList rows_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(WindowLayout::Window);
    auto* picture = new Picture(&window, argc > 1 && QByteArray(argv[1]) == "overlays");
    picture->setGeometry(WindowLayout::Background);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, picture, [picture] { picture->repaint(); });
    timer.start(Typewriter::TypeInterval);
    window.show();
    return app.exec();
}
