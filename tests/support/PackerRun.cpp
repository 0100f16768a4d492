/*
 * Runs the packer as a child process with its output and errors merged, and gives back its exit
 * code and text, or -1 when it fails to start, crashes or overruns its time.
 */
#include "PackerRun.h"

#include <csignal>

#include <unistd.h>

void PackerRun::Start(QProcess& packer, const QStringList& arguments, const QProcessEnvironment& env)
{
    packer.setProcessChannelMode(QProcess::MergedChannels);
    packer.setProcessEnvironment(env);
    // Runs in the child before the program starts: a process group of its own lets End reach the
    // packer's children too, and an ignored SIGINT would otherwise be inherited.
    packer.setChildProcessModifier([] {
        setpgid(0, 0);
        std::signal(SIGINT, SIG_DFL);
    });
    packer.start(QStringLiteral(DIVUVAD_PACK_RELEASE), arguments);
}

PackerRun PackerRun::Pack(const QStringList& arguments, const QProcessEnvironment& env, int ms,
                          const std::function<void(qint64)>& started)
{
    QProcess packer;
    Start(packer, arguments, env);
    if (!packer.waitForStarted())
        return {-1, "the packer did not start: " + packer.errorString()};
    if (started)
        started(packer.processId());
    if (!packer.waitForFinished(ms)) {
        End(packer);
        return {-1, "the packer still ran after " + QString::number(ms / 1000) + " s: " +
                        QString::fromUtf8(packer.readAll())};
    }
    return {packer.exitStatus() == QProcess::NormalExit ? packer.exitCode() : -1, QString::fromUtf8(packer.readAll())};
}

void PackerRun::End(QProcess& packer)
{
    if (packer.state() == QProcess::NotRunning)
        return;
    // The minus sign addresses the whole group. The check above matters here, as a finished
    // process has id 0, which would mean the caller's own group.
    kill(-pid_t(packer.processId()), SIGKILL);
    packer.waitForFinished(10000);
}
