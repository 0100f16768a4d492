#pragma once

#include <QImage>
#include <QPainterPath>
#include <QString>

#include <random>

// Draws the program's pictures: the background with the group's graffiti
// logo, the release title, the spray can and the bubble band; the
// application icon; and the three buttons, each as a normal and a hover
// bitmap. The drawing is seeded, so every run gives the same pictures.
class Artwork {
public:
    explicit Artwork(QString fontFamily);

    QImage Background();
    QImage Icon();

    struct ButtonPictures {
        QImage normal;
        QImage hover;
    };
    // `hoverWhite` is the grey that white lettering becomes in the hover
    // picture; every other grey of the lettering darkens in proportion.
    ButtonPictures Button(const QString& word, QSize size, int hoverWhite, unsigned seed);

private:
    double Uniform(double low, double high);
    QPainterPath TextPath(const QString& text, int pixelSize) const;

    void PaintBackdrop(QImage& image);
    void PaintTextField(QImage& image);
    void PaintSmoke(QImage& image);
    void PaintSprayCan(QImage& image);
    void PaintBubbles(QImage& image);
    void PaintLogo(QImage& image);
    void PaintTitle(QImage& image);
    void PaintSignature(QImage& image);

    QString fontFamily_;
    std::mt19937 random_{20040217};
};
