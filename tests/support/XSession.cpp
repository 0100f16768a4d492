#include "XSession.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

XSession::~XSession()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        server_.waitForFinished(5000);
    }
}

bool XSession::Start(Reset reset)
{
    server_.setProgram(QStringLiteral("Xvfb"));
    // Without -noreset the server starts over whenever its last client goes,
    // as between two programs of a test, and a client that connects in that
    // moment is turned away: only a test of that asks for it.
    QStringList arguments{"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    if (reset == Reset::Never)
        arguments.prepend("-noreset");
    server_.setArguments(arguments);
    server_.start();
    if (!server_.waitForStarted())
        return false;
    for (int i = 0; i < 100 && !server_.canReadLine(); ++i)
        server_.waitForReadyRead(100);
    display_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();
    return display_.size() > 1;
}

QProcessEnvironment XSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    // A platform forced on the test itself, such as offscreen, would keep a Qt program from
    // opening its window on this display.
    env.remove("QT_QPA_PLATFORM");
    return env;
}

QString XSession::Run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(program, arguments);
    // After a timeout the output so far is still returned, and the process is killed when
    // `process` is destroyed.
    if (!process.waitForFinished(60000))
        qWarning("%s did not finish", qPrintable(program));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString XSession::Xdotool(const QStringList& arguments) const
{
    return Run("xdotool", arguments);
}

QString XSession::FirstWindow(const QStringList& search, bool wait) const
{
    // A program can take long to map its first window on a loaded machine
    // or under the sanitizers, so the search is repeated up to a deadline
    // of its own rather than left to one xdotool call.
    const QDeadlineTimer deadline(wait ? WindowDeadlineMs : 0);
    for (;;) {
        // xdotool prints one id per line and the first is taken. Without `wait` the deadline has
        // expired at once, so exactly one search is made.
        const QString window = Xdotool(QStringList{"search", "--onlyvisible"} + search).section('\n', 0, 0).trimmed();
        if (!window.isEmpty() || deadline.hasExpired())
            return window;
        QThread::msleep(100);
    }
}

QString XSession::WindowOf(qint64 pid) const
{
    return FirstWindow({"--pid", QString::number(pid)}, true);
}

QString XSession::WindowNamed(const QString& pattern, bool wait) const
{
    return FirstWindow({"--name", pattern}, wait);
}

QRect XSession::Geometry(const QString& window) const
{
    const QString info = Run("xwininfo", {"-id", window});
    auto value = [&info](const char* label) {
        // Coordinates may be negative. A label that is not found, as for a window that is gone,
        // gives 0.
        const QRegularExpression re(QString::fromLatin1(label) + ":\\s+(-?\\d+)");
        return re.match(info).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

QString XSession::Titles(const QString& window) const
{
    QStringList titles;
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        // The title is cut out between the first and the last quote, so quotes inside it stay. A
        // property that is not set has no quotes and adds an empty entry.
        const QString line = Run("xprop", {"-id", window, "-notype", property}).trimmed();
        // xprop prints: PROPERTY = "value"
        titles << line.section(u'"', 1, -2);
    }
    return titles.join(" | ");
}

QImage XSession::Screenshot() const
{
    QProcess import;
    import.setProcessEnvironment(Environment());
    import.start("import", {"-window", "root", "png:-"});
    import.waitForFinished(60000);
    // One fixed format lets pixels be compared directly; a failed capture gives a null image.
    return QImage::fromData(import.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void XSession::Click(QPoint at) const
{
    // --sync waits for the pointer to arrive, so that the click does not land at the old place.
    Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    Xdotool({"click", "1"});
}

QString XSession::StartProgram(QProcess& process, const QString& program, const QStringList& arguments,
                               const QString& workingDirectory) const
{
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.setProcessEnvironment(Environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    // The program is left running in the caller's `process`, which must live as long as the window
    // is needed.
    return WindowOf(process.processId());
}

bool XSession::CloseBox(const QString& box) const
{
    // The key goes to the window that has the focus, so the focus must have changed before Return
    // is sent.
    Xdotool({"windowfocus", "--sync", box});
    Xdotool({"key", "Return"});
    QDeadlineTimer deadline(WindowDeadlineMs);
    while (IsShown(box)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool XSession::IsShown(const QString& window) const
{
    // xwininfo fails on a window that is gone, which is not shown either.
    return Run("xwininfo", {"-id", window}).contains("Map State: IsViewable");
}
