#pragma once

#include <string>
#include <string_view>

// The archive's password as a group gives it, the first line of a file,
// and whether rar can take it: UTF-8 text of at most 127 code points, which
// rar would otherwise cut without a word. It reads no file itself.
class ArchivePassword {
public:
    // rar's limit, in Unicode code points.
    static constexpr long MaxCharacters = 127;

    // The password that `text` holds: its first line, without the line
    // break, without a CR at its end (a file written on Windows) and
    // without NUL bytes, which the shell drops as it reads a line.
    static std::string FirstLine(std::string_view text);

    // How many code points `text` holds, or -1 when it is no valid UTF-8
    // (overlong forms, surrogates and values beyond U+10FFFF are not).
    static long CodePoints(std::string_view text);

    // Why rar cannot take `password`, in the packer's words, or empty.
    static std::string Why(std::string_view password);
};
