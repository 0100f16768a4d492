// The release packer's checks of what it is given, before it builds
// anything; each prints the packer's refusal on standard error and exits
// with 1, or exits with 0.
//   divuvad-checkart names OPTION VALUE [OPTION VALUE...]
//       each VALUE is one file name that Linux and Windows both take
//   divuvad-checkart password FILE
//       the first line of FILE, or of standard input for -, is a password
//       that rar takes; it is printed on standard output, which the packer
//       reads through a pipe, so it stands on no command line
//   divuvad-checkart art FOLDER
//       rar can pack the art folder as it is
#include "ArchivePassword.h"
#include "ArtFolderCheck.h"
#include "ReleaseName.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

int Refuse(const std::string& refusal)
{
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: divuvad-checkart names OPTION VALUE [OPTION VALUE...]\n"
                         "       divuvad-checkart password FILE|-\n"
                         "       divuvad-checkart art FOLDER\n");
    return 2;
}

int CheckPassword(const std::string& file)
{
    std::string line;
    if (file == "-") {
        // Only the first line is the password's: what follows on standard
        // input is not read.
        std::getline(std::cin, line);
    }
    else {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return Refuse("cannot read the password file " + file);
        std::getline(in, line);
        if (in.bad())
            return Refuse("cannot read the password file " + file);
    }
    const std::string password = ArchivePassword::FirstLine(line);
    const std::string why = ArchivePassword::Why(password);
    if (!why.empty())
        return Refuse(why);
    std::fwrite(password.data(), 1, password.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return Usage();
    const std::string_view command = argv[1];
    if (command == "names" && argc >= 4 && argc % 2 == 0) {
        for (int i = 2; i < argc; i += 2) {
            const std::string refusal = ReleaseName::Refusal(argv[i], argv[i + 1]);
            if (!refusal.empty())
                return Refuse(refusal);
        }
        return 0;
    }
    if (command == "password" && argc == 3)
        return CheckPassword(argv[2]);
    if (command == "art" && argc == 3) {
        const std::string fault = ArtFolderCheck::Fault(argv[2]);
        return fault.empty() ? 0 : Refuse(fault);
    }
    return Usage();
}
