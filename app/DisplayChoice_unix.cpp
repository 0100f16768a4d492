#include "DisplayChoice.h"

#include "PlatformChoice.h"

#include <QFile>
#include <QThread>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Whether DISPLAY names a server on this machine whose socket is there:
// only such a server can be starting over. A display across the network, or
// one whose server is gone, is not waited for.
bool LocalServerIsThere(QByteArray display)
{
    if (display.startsWith("unix:"))
        display = display.mid(4);
    if (!display.startsWith(':'))
        return false;
    const QByteArray number = display.mid(1).split('.').first();
    return !number.isEmpty() && QFile::exists(QString::fromLatin1("/tmp/.X11-unix/X" + number));
}

// A connection to the X server, or null when none answers. A server that
// starts over as its last client goes closes a connection that came in
// that moment, so a refused one is tried again once it has started over.
std::shared_ptr<void> ConnectToX(const QByteArray& display)
{
    const bool mayStartOver = LocalServerIsThere(display);
    for (const int pauseMs : {50, 150, 400, 900, 0}) {
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        if (connection && xcb_connection_has_error(connection) == 0)
            return {connection, [](void* held) { xcb_disconnect(static_cast<xcb_connection_t*>(held)); }};
        // xcb hands out a connection in an error state that must be freed.
        if (connection)
            xcb_disconnect(connection);
        if (!mayStartOver)
            break;
        QThread::msleep(pauseMs);
    }
    return {};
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
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    std::shared_ptr<void> x = display.isEmpty() ? nullptr : ConnectToX(display);
    const bool compositor = !wayland.isEmpty() && CompositorAnswers(wayland);
    const PlatformChoice platform = PlatformChoice::For(
        qEnvironmentVariable("QT_QPA_PLATFORM"),
        {{QStringLiteral("xcb"), x != nullptr}, {QStringLiteral("wayland"), compositor}});
    if (platform.Found()) {
        choice.platform_ = platform.Use().toLocal8Bit();
        choice.note_ = platform.Note();
        // Qt's X platform makes its connection while the application is
        // made; until then this one keeps the server from starting over.
        if (platform.Use().isEmpty() || platform.Use().startsWith(u"xcb"))
            choice.held_ = x;
        return choice;
    }
    choice.missing_ = display.isEmpty()
        ? QStringLiteral("no X display: DISPLAY is not set")
        : QStringLiteral("cannot connect to the X display %1").arg(QString::fromLocal8Bit(display));
    if (!wayland.isEmpty())
        choice.missing_ += QStringLiteral(", and no Wayland compositor answers at %1").arg(QString::fromLocal8Bit(wayland));
    return choice;
}
