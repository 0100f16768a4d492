/*
 * Checks the built-in pictures twice over: their raw header bytes for the file format, and their
 * decoded pixels through QImage for what they show. Each test gets its bytes from Read, which ends
 * the run if a resource is missing, so the tests index into the headers directly. The button test
 * goes through the normal and the hover picture side by side and works out each hover pixel from
 * the normal one.
 */
#include "IntroRules.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

// The pictures built into the program, as the window relies on them: their
// sizes and file formats, the key colour in every button bitmap, and hover
// pictures that differ from the normal ones only in darker lettering.
class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    void background()
    {
        const QByteArray jpeg = Read(":/assets/background.jpg");
        QVERIFY(jpeg.startsWith("\xff\xd8"));
        // Walk the markers to the frame header: it must be progressive (SOF2).
        int at = 2;
        bool found = false;
        while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff) {
            const uchar marker = uchar(jpeg[at + 1]);
            const int length = qFromBigEndian<quint16>(jpeg.constData() + at + 2);
            if (marker == 0xc0 || marker == 0xc1)
                QFAIL("the background is a baseline JPEG");
            if (marker == 0xc2) {
                // After the length come one byte of sample precision, two of height, two of width
                // and one with the number of colour components.
                const char* frame = jpeg.constData() + at + 4;
                QCOMPARE(int(qFromBigEndian<quint16>(frame + 1)), IntroRules::BackgroundSize.height());
                QCOMPARE(int(qFromBigEndian<quint16>(frame + 3)), IntroRules::BackgroundSize.width());
                QCOMPARE(int(uchar(frame[5])), 3);
                found = true;
                break;
            }
            // The length counts its own two bytes but not the two of the marker: a segment at 2
            // with length 16 is followed by one at 20.
            at += 2 + length;
        }
        // Still false when the walk ran off the end or met a byte that starts no marker.
        QVERIFY(found);
    }

    void icon()
    {
        const QByteArray ico = Read(":/assets/mainicon.ico");
        // The directory's six bytes end with the image count. The first entry follows at 6 with
        // width and height, and its bits per pixel stand at 12.
        QCOMPARE(int(qFromLittleEndian<quint16>(ico.constData() + 4)), 1); // one image
        QCOMPARE(int(uchar(ico[6])), 32);
        QCOMPARE(int(uchar(ico[7])), 32);
        QCOMPARE(int(qFromLittleEndian<quint16>(ico.constData() + 12)), 24);
        QCOMPARE(QImage(":/assets/mainicon.ico").size(), QSize(32, 32));
    }

    void buttons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // The grey that pure white, 255, becomes in the hover picture.
        QTest::addColumn<int>("hoverWhite");
        // The sizes are the intro's rules, which a group's pictures keep.
        QTest::newRow("install") << "install" << IntroRules::ButtonPictureSize("install.bmp") << 133;
        QTest::newRow("about") << "about" << IntroRules::ButtonPictureSize("about.bmp") << 138;
        QTest::newRow("exit") << "exit" << IntroRules::ButtonPictureSize("exit.bmp") << 131;
    }
    void buttons()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(int, hoverWhite);
        const QString normalFile = ":/assets/" + name + ".bmp";
        const QString hoverFile = ":/assets/" + name + "_hover.bmp";
        for (const QString& file : {normalFile, hoverFile}) {
            const QByteArray bmp = Read(file);
            QVERIFY(bmp.startsWith("BM"));
            QCOMPARE(int(qFromLittleEndian<quint16>(bmp.constData() + 28)), 24); // bits per pixel
            QCOMPARE(int(qFromLittleEndian<quint32>(bmp.constData() + 30)), 0);  // uncompressed
        }
        const QImage normal(normalFile);
        const QImage hover(hoverFile);
        QCOMPARE(normal.size(), size);
        QCOMPARE(hover.size(), size);

        const QRgb key = qRgb(255, 0, 255);
        QCOMPARE(normal.pixel(0, size.height() - 1), key);
        int plate = 0;
        int lettering = 0;
        int brightest = 0;
        int brightestHover = 0;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // The mask drops the alpha byte, so colours alone are compared.
                const QRgb n = normal.pixel(x, y) & 0xffffff;
                const QRgb h = hover.pixel(x, y) & 0xffffff;
                if (n == (key & 0xffffff)) {
                    // The surround must be the same in both pictures. The other way round is
                    // covered too: a key-coloured hover pixel over a grey one fails the grey check
                    // below.
                    QCOMPARE(h, n);
                    continue;
                }
                ++plate;
                QVERIFY2(qRed(n) == qGreen(n) && qGreen(n) == qBlue(n), "a pixel that is neither grey nor key");
                QVERIFY2(qRed(h) == qGreen(h) && qGreen(h) == qBlue(h), "a hover pixel that is neither grey nor key");
                const int grey = qRed(n);
                // Scales the grey by hoverWhite / 255, with 127 added to round to the nearest: for
                // 133, grey 128 gives (17024 + 127) / 255 = 67, white gives 133 and black stays 0.
                QCOMPARE(qRed(h), (grey * hoverWhite + 127) / 255);
                if (grey > 0)
                    ++lettering;
                brightest = std::max(brightest, grey);
                brightestHover = std::max(brightestHover, qRed(h));
            }
        }
        QCOMPARE(brightest, 255);
        QCOMPARE(brightestHover, hoverWhite);
        // A plate with lettering on it, and a key-coloured surround.
        QVERIFY(plate > size.width() * size.height() / 2);
        QVERIFY(lettering > 100);
        // At least one pixel must have the key colour.
        QVERIFY(plate < size.width() * size.height());
    }

private:
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    }
};

QTEST_GUILESS_MAIN(AssetsTest)
#include "tst_assets.moc"
