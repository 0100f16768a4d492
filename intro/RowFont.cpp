#include "RowFont.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

QString Family()
{
    static const QString family = [] {
        if (QFontDatabase::families().contains(QStringLiteral("Impact"), Qt::CaseInsensitive))
            return QStringLiteral("Impact");
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/anton"));
        return QFontDatabase::applicationFontFamilies(id).value(0, QStringLiteral("Impact"));
    }();
    return family;
}

} // namespace

QFont RowFont::Font()
{
    QFont font(Family());
    font.setPixelSize(20);
    font.setWeight(QFont::Normal);
    return font;
}
