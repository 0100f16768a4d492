#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

// One run of tools/pack-release as the tests make it: in a process group of
// its own, so that a run that outlasts its deadline is ended together with
// every step it started, before the suite's own time-out ends the test and
// leaves them running. It only runs the packer; what a run must show is the
// suites' business.
class PackerRun {
public:
    // Starts the packer with `arguments` in a group whose number is its
    // own process id. A test started in the background of a shell inherits
    // SIGINT ignored, which the packer could then not catch; it gets the
    // default back.
    static void Start(QProcess& packer, const QStringList& arguments,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

    // Runs the packer to its end; one that still runs after `ms` is killed
    // with its group, and the run's output says so. `started` is told the
    // packer's process id once it runs, for a test that watches its steps.
    static PackerRun Pack(const QStringList& arguments, const QProcessEnvironment& env, int ms,
                          const std::function<void(qint64)>& started = {});

    // Kills a started packer's whole group, if the packer still runs.
    static void End(QProcess& packer);

    int exitCode = -1;
    QString output;
};
