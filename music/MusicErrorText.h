#pragma once

#include <QString>

// The text of the error that a failed open raises: the music file and what
// the decoder said of it, or "Unbekannter Fehler-Code" when it said nothing.
QString MusicErrorText(const QString& path, const QString& description);
