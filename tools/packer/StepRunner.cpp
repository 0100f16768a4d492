#include "StepRunner.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Stops[] = {SIGTERM, SIGINT, SIGHUP};

int StatusOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

timespec Remaining(std::chrono::steady_clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0)
        return {0, 0};
    return {static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
}

// Reaps every child that has ended; true when none is left at all.
bool ReapEnded(pid_t step, int& stepStatus, bool& stepEnded)
{
    for (;;) {
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid < 0)
            return errno == ECHILD;
        if (pid == 0)
            return false;
        if (pid == step) {
            stepStatus = status;
            stepEnded = true;
        }
    }
}

} // namespace

int StepRunner::Run(const std::vector<char*>& arguments) const
{
    if (arguments.empty() || arguments.front() == nullptr)
        return 127;
    // A step started in the background of a shell finds SIGINT ignored;
    // blocked with its default action, each stop signal waits to be taken.
    sigset_t watched;
    sigemptyset(&watched);
    sigaddset(&watched, SIGCHLD);
    for (const int stop : Stops) {
        std::signal(stop, SIG_DFL);
        sigaddset(&watched, stop);
    }
    sigset_t before;
    sigprocmask(SIG_BLOCK, &watched, &before);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    std::vector<char*> argv = arguments;
    if (argv.back() != nullptr)
        argv.push_back(nullptr);
    const pid_t step = fork();
    if (step < 0)
        return 127;
    if (step == 0) {
        setpgid(0, 0);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execvp(argv.front(), argv.data());
        // The step never ran: say why, as a shell does, so that the packer's
        // failure has words.
        const char* const parts[] = {"divuvad-runstep: cannot run ", argv.front(), ": ", std::strerror(errno), "\n"};
        for (const char* part : parts) {
            [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, part, std::strlen(part));
        }
        _exit(127);
    }
    // Set from both sides, so that the group exists before either goes on.
    setpgid(step, step);

    int stepStatus = 0;
    bool stepEnded = false;
    int stoppedBy = 0;
    using Clock = std::chrono::steady_clock;
    const auto never = Clock::time_point::max();
    auto killAt = never;
    // What outlives SIGKILL to the group lies in groups of its own; the
    // runner waits for it one grace more, and then no longer.
    auto giveUpAt = never;
    for (;;) {
        const bool noneLeft = ReapEnded(step, stepStatus, stepEnded);
        // A step that ended by itself is done, whatever it left running;
        // a stopped one is done when the last of its processes is.
        if (stoppedBy == 0 ? stepEnded : noneLeft || Clock::now() >= giveUpAt)
            break;
        if (Clock::now() >= killAt) {
            kill(-step, SIGKILL);
            killAt = never;
            giveUpAt = Clock::now() + grace_;
        }
        const timespec wait = std::min(killAt, giveUpAt) != never ? Remaining(std::min(killAt, giveUpAt))
                                                                   : timespec{1, 0};
        const int taken = sigtimedwait(&watched, nullptr, &wait);
        if (taken != SIGCHLD && taken > 0 && stoppedBy == 0) {
            stoppedBy = taken;
            kill(-step, SIGTERM);
            killAt = Clock::now() + grace_;
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    return stoppedBy != 0 ? 128 + stoppedBy : StatusOf(stepStatus);
}
