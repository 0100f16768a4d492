#pragma once

#include <QString>

// Whether a music file plays to its end in the program's own decoder: it
// decodes the whole file and compares the length decoded with the length
// the file's header claims, so that a file cut short is told from a whole
// one. It plays nothing.
class MusicCheck {
public:
    struct Result {
        bool plays = false;
        QString why; // when it does not play
        int rate = 0;
        int channels = 0;
        double seconds = 0; // as decoded
    };

    static Result Check(const QString& path);
};
