// The anchor for the start: the least Qt Widgets program that shows what the
// intro window shows first, a frameless window at the same place painting
// the same JPEG, read from the file given. It links nothing but Qt Widgets,
// so its start is Qt's own, without the program's libraries.
//   divuvad-bench-minimal-window PICTURE.jpg
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

class Picture : public QWidget {
public:
    explicit Picture(const QString& file)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
        , image_(QImage(file, "JPEG").convertToFormat(QImage::Format_RGB32))
    {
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
    Picture window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    window.setGeometry(199, 147, 449, 473);
    window.show();
    return app.exec();
}
