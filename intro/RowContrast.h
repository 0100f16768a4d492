#pragma once

#include <QImage>
#include <QList>
#include <QString>

// How readable the black rows are on a background picture: for each row's
// box, the WCAG contrast ratio between black and the picture's mean
// relative luminance there. Rows below LeastContrast are named in a
// warning; the intro is not refused for them, since a group may want it so.
// It draws nothing and reads no file.
class RowContrast {
public:
    // WCAG's least ratio for large text.
    static constexpr double LeastContrast = 3.0;

    // From 1 (black) to 21 (white), for row `number`, counted from 1; the
    // picture lies at the window's top-left corner.
    static double OfRow(const QImage& background, int number);
    // The rows, counted from 1, whose contrast is below LeastContrast.
    static QList<int> DimRows(const QImage& background);
    // A sentence naming those rows and their contrast, or an empty string
    // when every row is readable.
    static QString Warning(const QImage& background);
};
