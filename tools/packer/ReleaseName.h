#pragma once

#include <string>
#include <string_view>

// Whether a name that a release puts on disk (the release's own, its
// archive's, its music's, the folder that install makes) is one file name
// that Linux and Windows both take as it is and that no tool reads as an
// option, with the packer's refusal when it is not. It judges one name and
// touches no file.
class ReleaseName {
public:
    // Why `value` is no such name, or empty when it is one.
    static std::string Why(std::string_view value);

    // The packer's refusal of `value` given as `option`, or empty when the
    // name is taken.
    static std::string Refusal(std::string_view option, std::string_view value);

    // `value` as the packer shows it: in single quotes, or, when it holds a
    // control character, quoted as the shell's printf %q quotes it in the C
    // locale, so that a TAB shows as \t and not as blank space.
    static std::string Shown(std::string_view value);
};
