/*
 * Fills in path and trimmed reason in one arg call, so a path containing %2 survives.
 */
#include "MusicErrorText.h"

QString MusicErrorText(const QString& path, const QString& description)
{
    const QString why = description.trimmed().isEmpty() ? QStringLiteral("Unbekannter Fehler-Code") : description.trimmed();
    return QStringLiteral("The music file %1 cannot be played: %2").arg(path, why);
}
