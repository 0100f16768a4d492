/*
 * Probes for a display server and keeps the outcome in a DisplayChoice. Find tries the X server
 * first and the Wayland socket second, and returns an object that is empty, names a platform or
 * holds a message. Apply then passes the platform on through the environment, so it must run
 * before the QGuiApplication is created.
 */
#include "DisplayChoice.h"

#include <QFile>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

bool XServerAnswers(const QByteArray& display)
{
    // xcb_connect gives back a connection object even when it fails, so the error state has to be
    // asked for and the object released in both cases.
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool answers = connection && xcb_connection_has_error(connection) == 0;
    if (connection)
        xcb_disconnect(connection);
    return answers;
}

// A compositor's socket: WAYLAND_DISPLAY as a path, or a name in the
// runtime folder, as the Wayland client library looks for it.
bool CompositorAnswers(const QByteArray& name)
{
    QByteArray path = name;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + '/' + name;
    }
    sockaddr_un address {};
    // The path must leave room for a closing zero, which the zeroed address supplies; a longer
    // path counts as no answer.
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return answers;
}

} // namespace

DisplayChoice DisplayChoice::Find()
{
    DisplayChoice choice;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return choice;
    const QByteArray display = qgetenv("DISPLAY");
    if (!display.isEmpty() && XServerAnswers(display))
        return choice;
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (!wayland.isEmpty() && CompositorAnswers(wayland)) {
        choice.platform_ = "wayland";
        return choice;
    }
    // The X display is named first even when only WAYLAND_DISPLAY is set; the compositor is then
    // added to the same sentence.
    choice.missing_ = display.isEmpty()
        ? QStringLiteral("no X display: DISPLAY is not set")
        : QStringLiteral("cannot connect to the X display %1").arg(QString::fromLocal8Bit(display));
    if (!wayland.isEmpty())
        choice.missing_ += QStringLiteral(", and no Wayland compositor answers at %1").arg(QString::fromLocal8Bit(wayland));
    return choice;
}

void DisplayChoice::Apply() const
{
    if (!platform_.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform_);
}
