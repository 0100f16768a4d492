#pragma once

#include <QString>

// The text of the default error box for an error's message: a "." is added
// when the message is not empty and its last character sorts after ".", so
// that messages ending in ".", ")" or "!" stay as they are.
QString ErrorBoxText(const QString& message);
