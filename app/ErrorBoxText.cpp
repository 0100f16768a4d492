/*
 * Completes an error message with a full stop: "Disk full" becomes "Disk full.".
 */
#include "ErrorBoxText.h"

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
