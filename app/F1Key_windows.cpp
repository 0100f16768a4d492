#include "F1Key.h"

#include <QKeyEvent>

namespace {

// The F1 key's scan code and its virtual key under Windows; with modifiers
// the key's name may change, its codes do not.
constexpr quint32 F1ScanCode = 0x3B;
constexpr quint32 F1VirtualKey = 0x70;

} // namespace

bool IsF1Key(const QKeyEvent& event)
{
    return event.key() == Qt::Key_F1 || event.nativeScanCode() == F1ScanCode
        || event.nativeVirtualKey() == F1VirtualKey;
}
