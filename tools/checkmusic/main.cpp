// Tells whether the program can play a music file, with its own decoder:
// prints the format and length, or why not, and exits with 1 then.
//   divuvad-checkmusic <file.mp3>
#include "Mp3Decoder.h"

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
    Mp3Decoder decoder;
    QString why;
    if (!decoder.Open(arguments.at(1), why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why.isEmpty() ? QStringLiteral("it cannot be decoded") : why));
        return 1;
    }
    std::printf("%d Hz, %d channels, %.2f s\n", decoder.SampleRate(), decoder.Channels(),
                double(decoder.Length()) / decoder.SampleRate());
    return 0;
}
