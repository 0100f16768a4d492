#include "F1Key.h"

#include <QKeyEvent>

namespace {

// The F1 key's code under X and Wayland (evdev's 59, offset by 8), and the
// key X makes of Ctrl+Alt+F1.
constexpr quint32 F1KeyCode = 67;
constexpr quint32 SwitchToConsole1 = 0x1008FE01;

} // namespace

bool IsF1Key(const QKeyEvent& event)
{
    return event.key() == Qt::Key_F1 || event.nativeScanCode() == F1KeyCode
        || event.nativeVirtualKey() == SwitchToConsole1;
}
