/*
 * Checks rules that need no window, by calling them directly with small made-up inputs. Each table
 * in a _data slot gives inputs and expected results for the slot of the same name. The platform
 * test passes in which platforms answer, so no display server is needed. The picture tests build
 * tiny images and compare single pixels, and the stack test also counts how often a composite is
 * really made.
 */
#include "CloseHotSpot.h"
#include "ColourKey.h"
#include "PictureStack.h"
#include "PlatformChoice.h"

#include <QBuffer>

#include <QImage>
#include <QTest>

// The window's pure rules, without a window: which pixels of a button's
// bitmap are left out, where the hidden close spot lies, how the pictures
// are composed into the one image the background draws, and which Qt
// platform the program starts on.
class RulesTest : public QObject {
    Q_OBJECT

private slots:
    // A row gives the value asked for, which of X and Wayland answers, and the expected result.
    // The note is empty when the request could be met or there was none; otherwise it names what
    // was asked for and what is used instead.
    void platformChoice_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("x");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("note");
        const QString lacking = QStringLiteral("QT_QPA_PLATFORM asks for %1, a platform this program does not have; using %2");
        const QString silent = QStringLiteral("QT_QPA_PLATFORM asks for %1, which does not answer here; using %2");
        // With nothing asked and X answering, the choice is found but its name is empty, unlike
        // the next row, where Wayland is named outright.
        QTest::newRow("nothing asked, X") << "" << true << true << true << "" << "";
        QTest::newRow("nothing asked, Wayland alone") << "" << false << true << true << "wayland" << "";
        QTest::newRow("nothing asked, nothing answers") << "" << false << false << false << "" << "";
        QTest::newRow("xcb") << "xcb" << true << false << true << "xcb" << "";
        // What follows the colon is an option of the platform and has to be kept in the result.
        QTest::newRow("xcb with options") << "xcb:nograb" << true << false << true << "xcb:nograb" << "";
        QTest::newRow("wayland") << "wayland" << true << true << true << "wayland" << "";
        // Both platforms answer here, yet a name of the Wayland family falls back to wayland,
        // while the unrelated names in the loop below go to xcb.
        QTest::newRow("wayland-egl goes to Wayland") << "wayland-egl" << true << true << true << "wayland"
                                                     << lacking.arg("wayland-egl", "wayland");
        QTest::newRow("wayland-egl without a compositor") << "wayland-egl" << true << false << true << "xcb"
                                                          << lacking.arg("wayland-egl", "xcb");
        for (const char* name : {"minimal", "offscreen", "vnc", "eglfs", "linuxfb", "no-such-platform"})
            QTest::addRow("%s", name) << name << true << true << true << "xcb" << lacking.arg(name, "xcb");
        QTest::newRow("wayland without a compositor") << "wayland" << true << false << true << "xcb"
                                                      << silent.arg("wayland", "xcb");
        QTest::newRow("xcb without an X server") << "xcb" << false << true << true << "wayland"
                                                 << silent.arg("xcb", "wayland");
        // The entries are tried in order and the second one works, so there is nothing to report
        // although the first did not answer.
        QTest::newRow("a list, its second answers") << "wayland;xcb" << true << false << true << "xcb" << "";
        QTest::newRow("a list of none")
            << "vnc;eglfs" << true << false << true << "xcb"
            << "QT_QPA_PLATFORM asks for vnc;eglfs, none of which this program can use here; using xcb";
        QTest::newRow("nothing answers what was asked") << "offscreen" << false << false << false << "" << "";
        // A list with nothing but blanks in it asks for no platform, so there is no note, but here
        // xcb is named, unlike in the first row.
        QTest::newRow("blank") << " ; " << true << false << true << "xcb" << "";
    }
    void platformChoice()
    {
        QFETCH(QString, asked);
        QFETCH(bool, x);
        QFETCH(bool, wayland);
        QFETCH(bool, found);
        QFETCH(QString, use);
        QFETCH(QString, note);
        // X comes first in the pairs of name and answer that stand for the platforms this program
        // has.
        const PlatformChoice choice
            = PlatformChoice::For(asked, {{QStringLiteral("xcb"), x}, {QStringLiteral("wayland"), wayland}});
        QCOMPARE(choice.Found(), found);
        QCOMPARE(choice.Use(), use);
        QCOMPARE(choice.Note(), note);
    }

    void pictureStack_data()
    {
        // Three layers over a grey base: red and green overlap at (2, 0),
        // blue's bitmap is larger than its place and is cut to it.
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<QList<bool>>("shownAfter");
        QTest::addColumn<QList<QRgb>>("expected"); // at (0, 0), (2, 0), (5, 0), (7, 0), (5, 3)
        QTest::addColumn<int>("composeCount");
        // Zero marks a point where the base should show. It cannot be mistaken for a layer's
        // colour, because qRgb sets full alpha and so gives no zero.
        const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), base = 0;
        QTest::newRow("all shown, the upper layer wins")
            << QList<bool>{true, true, true} << QList<bool>{true, true, true}
            << QList<QRgb>{red, green, blue, base, base} << 1;
        QTest::newRow("the upper hidden, the lower shows")
            << QList<bool>{true, true, true} << QList<bool>{true, false, true}
            << QList<QRgb>{red, red, blue, base, base} << 2;
        QTest::newRow("hidden and shown again is made again")
            << QList<bool>{true, false, false} << QList<bool>{false, true, true}
            << QList<QRgb>{base, green, blue, base, base} << 2;
        // Setting the state a layer already has must not discard the finished composite, so the
        // count stays at 1.
        QTest::newRow("shown as it was: no new composite")
            << QList<bool>{false, true, false} << QList<bool>{false, true, false}
            << QList<QRgb>{base, green, base, base, base} << 1;
    }
    void pictureStack()
    {
        QFETCH(QList<bool>, shown);
        QFETCH(QList<bool>, shownAfter);
        QFETCH(QList<QRgb>, expected);
        QFETCH(int, composeCount);
        QImage grey(10, 6, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        // The base has to be a JPEG, so a grey image is encoded in memory.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(grey.save(&buffer, "JPEG", 100));
        auto picture = std::make_shared<JpegPicture>(jpeg);
        PictureStack stack(QSize(10, 6));
        stack.SetBase(picture);
        const auto plain = [](QSize size, QRgb colour) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(colour);
            return image;
        };
        QImage blueBitmap = plain(QSize(6, 3), qRgb(0, 0, 255));
        // ColourKeyed takes the bottom-left pixel as the key. Without this magenta pixel the key
        // would be blue itself and the whole layer would vanish.
        blueBitmap.setPixel(0, 2, qRgb(255, 0, 255));
        // Layers are added from bottom to top and numbered from 0 in that order, which is how
        // SetShown addresses them below.
        stack.AddLayer(plain(QSize(3, 2), qRgb(255, 0, 0)), QRect(0, 0, 3, 2), shown[0]);
        stack.AddLayer(plain(QSize(2, 2), qRgb(0, 255, 0)), QRect(2, 0, 2, 2), shown[1]);
        stack.AddLayer(ColourKeyed(blueBitmap), QRect(5, 0, 2, 5), shown[2]);
        stack.Composite();
        // The second call finds nothing changed and has to return the image already made, without
        // adding to the count.
        stack.Composite();
        for (int layer = 0; layer < 3; ++layer)
            stack.SetShown(layer, shownAfter[layer]);
        const QImage composite = stack.Composite();
        QCOMPARE(composite.size(), QSize(10, 6));
        // JPEG is lossy, so the base colour is read from the decoded picture and not taken to be
        // exactly 128.
        const QRgb base = picture->Bitmap().pixel(0, 0);
        const QList<QPoint> at{{0, 0}, {2, 0}, {5, 0}, {7, 0}, {5, 3}};
        for (int i = 0; i < at.size(); ++i) {
            const QRgb want = expected[i] == 0 ? base : expected[i];
            // QColor made from a QRgb ignores alpha, so the colours alone are compared.
            QCOMPARE(QColor(composite.pixel(at[i])), QColor(want));
        }
        QCOMPARE(stack.ComposeCount(), composeCount);
    }

    // Each row gives a bitmap and the pixels that should become transparent, namely those that
    // have the colour of its bottom-left pixel.
    void colourKeying_data()
    {
        QTest::addColumn<QImage>("bitmap");
        QTest::addColumn<QList<QPoint>>("leftOut");
        const QRgb magenta = qRgb(255, 0, 255);
        QImage plate(3, 2, QImage::Format_RGB32);
        plate.fill(qRgb(10, 20, 30));
        plate.setPixel(0, 1, magenta);
        plate.setPixel(2, 0, magenta);
        QTest::newRow("the key colour wherever it stands") << plate << QList<QPoint>{{0, 1}, {2, 0}};
        // (1, 1) differs from the key by one step of blue, 254 against 255, so the match has to be
        // exact.
        QImage near = plate;
        near.setPixel(1, 1, qRgb(255, 0, 254));
        QTest::newRow("a colour one step from the key stays")
            << near << QList<QPoint>{{0, 1}, {2, 0}};
        // The bottom-left pixel (0, 1) is black, so the three black pixels drop out and the
        // magenta one at (1, 0) stays.
        QImage keyedOnBlack(2, 2, QImage::Format_RGB32);
        keyedOnBlack.fill(qRgb(0, 0, 0));
        keyedOnBlack.setPixel(1, 0, magenta);
        QTest::newRow("the key is the bottom-left pixel's colour, not magenta")
            << keyedOnBlack << QList<QPoint>{{0, 0}, {0, 1}, {1, 1}};
        QImage single(1, 1, QImage::Format_RGB32);
        single.fill(qRgb(1, 2, 3));
        QTest::newRow("a single pixel is its own key") << single << QList<QPoint>{{0, 0}};
    }
    // A left-out pixel must be fully transparent and each other one fully opaque with its colour
    // unchanged. The mask drops the alpha byte, which is checked on its own.
    void colourKeying()
    {
        QFETCH(QImage, bitmap);
        QFETCH(QList<QPoint>, leftOut);
        const QImage keyed = ColourKeyed(bitmap);
        QCOMPARE(keyed.size(), bitmap.size());
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const QRgb drawn = keyed.pixel(x, y);
                if (leftOut.contains(QPoint(x, y))) {
                    QCOMPARE(qAlpha(drawn), 0);
                } else {
                    QCOMPARE(qAlpha(drawn), 255);
                    QCOMPARE(drawn & 0xffffff, bitmap.pixel(x, y) & 0xffffff);
                }
            }
        }
    }

    // An empty image has no bottom-left pixel to take a key from, so it must come back null.
    void nullBitmapStaysNull()
    {
        QVERIFY(ColourKeyed(QImage()).isNull());
    }

    // The corners (321, 194) and (379, 212) are inside, and one pixel past any edge is outside.
    // The window test probes the same points with real clicks, so the two tables must change
    // together.
    void closeHotSpot_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("closes");
        QTest::newRow("top left corner") << QPoint(321, 194) << true;
        QTest::newRow("bottom right corner") << QPoint(379, 212) << true;
        QTest::newRow("left edge, outside") << QPoint(320, 200) << false;
        QTest::newRow("right edge, outside") << QPoint(380, 200) << false;
        QTest::newRow("top edge, outside") << QPoint(350, 193) << false;
        QTest::newRow("bottom edge, outside") << QPoint(350, 213) << false;
        QTest::newRow("far away") << QPoint(10, 10) << false;
    }
    void closeHotSpot()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, closes);
        QCOMPARE(InCloseHotSpot(at), closes);
    }
};

// This main makes no GUI application. That is enough for QImage, and the test can run without a
// display.
QTEST_GUILESS_MAIN(RulesTest)
#include "tst_window_rules.moc"
