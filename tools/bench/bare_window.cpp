// The anchor for the intro window's own costs: a frameless 449 x 473 window
// whose child paints the same JPEG, decoded once, and repaints it at 12.5 Hz,
// as the typewriter does, with nothing else going on.
//   divuvad-bench-bare-window
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Picture : public QWidget {
public:
    explicit Picture(QWidget* parent)
        : QWidget(parent)
    {
        QFile file(QStringLiteral(":/assets/background.jpg"));
        file.open(QIODevice::ReadOnly);
        image_ = QImage::fromData(file.readAll(), "JPEG").convertToFormat(QImage::Format_RGB32);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(199, 147, 449, 473);
    auto* picture = new Picture(&window);
    picture->setGeometry(0, 0, 450, 475);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, picture, [picture] { picture->repaint(); });
    timer.start(80);
    window.show();
    return app.exec();
}
