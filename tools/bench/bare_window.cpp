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
#include "TLabel.h"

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
        const struct {
            const char* name;
            QPoint at;
        } buttons[] = {{"exit_hover", {384, 400}}, {"about_hover", {296, 400}}, {"exit", {384, 400}},
                       {"about", {296, 400}}, {"install", {192, 400}}, {"install_hover", {192, 400}}};
        for (const auto& button : buttons)
            buttons_.push_back({ColourKeyed(QImage(QStringLiteral(":/assets/%1.bmp").arg(button.name))), button.at});
        for (int row = 0; row < 7; ++row)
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
        painter.setFont(TLabel::LabelFont());
        for (int row = 0; row < rows_.size(); ++row)
            painter.drawText(176, 260 + 20 * row, rows_.at(row));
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
    window.setGeometry(199, 147, 449, 473);
    auto* picture = new Picture(&window, argc > 1 && QByteArray(argv[1]) == "overlays");
    picture->setGeometry(0, 0, 450, 475);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, picture, [picture] { picture->repaint(); });
    timer.start(80);
    window.show();
    return app.exec();
}
