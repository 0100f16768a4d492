/*
 * Compares ColourKeyed() and InCloseHotSpot() with tables of expected results. QtTest calls a
 * _data slot first and then runs the slot of the same name once per row, so the column names and
 * types must match the QFETCH lines.
 */
#include "CloseHotSpot.h"
#include "ColourKey.h"

#include <QImage>
#include <QTest>

// The window's pure rules, without a window: which pixels of a button's
// bitmap are left out, and where the hidden close spot lies.
class RulesTest : public QObject {
    Q_OBJECT

private slots:
    void colourKeying_data()
    {
        QTest::addColumn<QImage>("bitmap");
        QTest::addColumn<QList<QPoint>>("leftOut");
        const QRgb magenta = qRgb(255, 0, 255);
        QImage plate(3, 2, QImage::Format_RGB32);
        plate.fill(qRgb(10, 20, 30));
        // y counts down from the top, so (0, 1) is the bottom-left pixel and makes magenta the
        // key; (2, 0) has the same colour without touching it and must go too.
        plate.setPixel(0, 1, magenta);
        plate.setPixel(2, 0, magenta);
        QTest::newRow("the key colour wherever it stands") << plate << QList<QPoint>{{0, 1}, {2, 0}};
        // near detaches from plate on setPixel, so the row before keeps its pixels. (1, 1) is not
        // in the list and must stay opaque: blue 254 does not match 255.
        QImage near = plate;
        near.setPixel(1, 1, qRgb(255, 0, 254));
        QTest::newRow("a colour one step from the key stays")
            << near << QList<QPoint>{{0, 1}, {2, 0}};
        QImage keyedOnBlack(2, 2, QImage::Format_RGB32);
        keyedOnBlack.fill(qRgb(0, 0, 0));
        keyedOnBlack.setPixel(1, 0, magenta);
        QTest::newRow("the key is the bottom-left pixel's colour, not magenta")
            << keyedOnBlack << QList<QPoint>{{0, 0}, {0, 1}, {1, 1}};
        QImage single(1, 1, QImage::Format_RGB32);
        single.fill(qRgb(1, 2, 3));
        QTest::newRow("a single pixel is its own key") << single << QList<QPoint>{{0, 0}};
    }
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
                    // At a left-out pixel only the alpha counts; its colour may be anything.
                    QCOMPARE(qAlpha(drawn), 0);
                } else {
                    QCOMPARE(qAlpha(drawn), 255);
                    QCOMPARE(drawn & 0xffffff, bitmap.pixel(x, y) & 0xffffff);
                }
            }
        }
    }

    void nullBitmapStaysNull()
    {
        QVERIFY(ColourKeyed(QImage()).isNull());
    }

    void closeHotSpot_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("closes");
        // Both corners lie inside, so the spot spans x 321 to 379 and y 194 to 212, ends included;
        // the four edge rows are one pixel beyond.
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

QTEST_GUILESS_MAIN(RulesTest)
#include "tst_rules.moc"
