/*
 * Judges whether black text stays readable on a background picture, row by row. OfRow averages the
 * linear luminance of the pixels under a row's box and turns it into a contrast ratio against
 * black. DimRows collects the rows below LeastContrast, and Warning puts them into one sentence,
 * or returns an empty string when there are none.
 */
#include "RowContrast.h"

#include "WindowLayout.h"


#include <array>
#include <cmath>

namespace {

// sRGB's 8-bit channel values as linear light.
const std::array<double, 256>& LinearChannel()
{
    static const std::array<double, 256> table = [] {
        std::array<double, 256> values{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            // Channel values are gamma-coded, so averaging them directly would overrate dark
            // pixels: 128 is about 0.216 in linear light, not 0.502.
            values[std::size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return values;
    }();
    return table;
}

double Luminance(QRgb pixel)
{
    const auto& linear = LinearChannel();
    return 0.2126 * linear[std::size_t(qRed(pixel))] + 0.7152 * linear[std::size_t(qGreen(pixel))]
        + 0.0722 * linear[std::size_t(qBlue(pixel))];
}

// "5", "5 and 6", "1, 2 and 7".
QString Listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

} // namespace

double RowContrast::OfRow(const QImage& background, int number)
{
    // The loop below reads each scan line as QRgb, which needs 32-bit pixels whatever format the
    // caller passes.
    const QImage picture = background.convertToFormat(QImage::Format_RGB32);
    // Only the part of the box that the picture covers counts; with no overlap the row gets 1.0,
    // the lowest ratio, instead of a division by zero.
    const QRect box = WindowLayout::RowBox(number).intersected(picture.rect());
    if (box.isEmpty())
        return 1.0;
    double sum = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x)
            sum += Luminance(line[x]);
    }
    // An all-white box averages 1 and gives 1.05 / 0.05 = 21; an all-black one gives 1.
    const double luminance = sum / (double(box.width()) * box.height());
    // Black's relative luminance is 0.
    return (luminance + 0.05) / 0.05;
}

QList<int> RowContrast::DimRows(const QImage& background)
{
    QList<int> rows;
    for (int number = 1; number <= WindowLayout::RowCount; ++number) {
        if (OfRow(background, number) < LeastContrast)
            rows.append(number);
    }
    return rows;
}

QString RowContrast::Warning(const QImage& background)
{
    const QList<int> rows = DimRows(background);
    if (rows.isEmpty())
        return {};
    // Both lists keep the order of the rows, so the nth ratio belongs to the nth number.
    QStringList numbers;
    QStringList ratios;
    for (int row : rows) {
        numbers.append(QString::number(row));
        ratios.append(QString::number(OfRow(background, row), 'f', 1) + QStringLiteral(":1"));
    }
    return QStringLiteral("background.jpg: the text is black, and the picture is too dark under %1 %2 "
                          "(contrast %3 against black; %4:1 or more reads well); a lighter picture there "
                          "makes the text readable")
        .arg(rows.size() == 1 ? QStringLiteral("row") : QStringLiteral("rows"), Listed(numbers), Listed(ratios),
             QString::number(LeastContrast, 'f', 0));
}
