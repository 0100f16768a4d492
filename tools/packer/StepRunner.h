#pragma once

#include <chrono>
#include <vector>

// Runs one step of the release packer (rar, CMake, a build script) in a
// process group of its own and ends it as a whole: on SIGTERM, SIGINT or
// SIGHUP it sends SIGTERM to the group, waits for every process of the step
// to end, and sends SIGKILL to the group when some are left after a grace.
// It takes in, as a child subreaper, what the step's processes leave behind
// when they end, so that it sees the last of them go, also those a build
// tool moved to groups of their own. It does not end processes that left
// the step's session.
class StepRunner {
public:
    explicit StepRunner(std::chrono::milliseconds grace = std::chrono::seconds(10)) : grace_(grace) {}

    // Runs `arguments` (a program and its arguments, found on the PATH) and
    // returns what the packer exits with for it: its exit code, 128 plus the
    // signal that ended it, or 127 when it could not be started. When a
    // signal ended the run, 128 plus that signal.
    int Run(const std::vector<char*>& arguments) const;

private:
    std::chrono::milliseconds grace_;
};
