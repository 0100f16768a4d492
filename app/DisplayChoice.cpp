#include "DisplayChoice.h"

#include <QtGlobal>

void DisplayChoice::Apply() const
{
    if (!platform_.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform_);
}
