// Tells whether the program can play a music file to its end, with its own
// decoder: prints the format and the length decoded, or why not, and exits
// with 1 then.
//   divuvad-checkmusic <file.mp3>
#include "MusicCheck.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: divuvad-checkmusic <file.mp3>\n");
        return 2;
    }
    const MusicCheck::Result result = MusicCheck::Check(arguments.at(1));
    if (!result.plays) {
        std::fprintf(stderr, "%s\n", qPrintable(result.why));
        return 1;
    }
    std::printf("%d Hz, %d channels, %.2f s\n", result.rate, result.channels, result.seconds);
    return 0;
}
