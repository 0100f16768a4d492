#include "F1Key.h"

#include <QKeyEvent>

namespace {

// The F1 key's scan code on a PC keyboard.
constexpr quint32 F1ScanCode = 0x3B;

} // namespace

bool IsF1Key(const QKeyEvent& event)
{
    return event.key() == Qt::Key_F1 || event.nativeScanCode() == F1ScanCode;
}
