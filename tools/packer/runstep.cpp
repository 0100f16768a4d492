// Runs one step of the release packer in a process group of its own, which
// a SIGTERM, SIGINT or SIGHUP to this program ends as a whole; exits with
// the step's status.
//   divuvad-runstep COMMAND [ARGUMENTS...]
#include "StepRunner.h"

#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: divuvad-runstep COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    return StepRunner().Run(std::vector<char*>(argv + 1, argv + argc));
}
