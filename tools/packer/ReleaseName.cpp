/*
 * Puts one name through a chain of tests in Why, where the first test that fails supplies the
 * words of the reason. Refusal joins those words to the option and to the name as Shown quotes it.
 * Why and Shown share the same test for control characters, so a name refused for one is also
 * shown with it escaped. An empty result means throughout that there is nothing to object to.
 */
#include "ReleaseName.h"

#include <array>
#include <cstdio>

namespace {

bool IsControl(unsigned char c)
{
    // Bytes from 0x80 up do not count as control characters, so names in UTF-8 pass.
    return c < 0x20 || c == 0x7f;
}

bool HoldsControl(std::string_view value)
{
    for (const char c : value) {
        if (IsControl(static_cast<unsigned char>(c)))
            return true;
    }
    return false;
}

// The part before the first dot, in upper case, when Windows opens a device
// by it: CON.txt is CON.
std::string DeviceIn(std::string_view value)
{
    // Without a dot, find gives npos and substr takes the whole name.
    std::string base(value.substr(0, value.find('.')));
    for (char& c : base) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    static constexpr std::array<std::string_view, 4> plain{"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : plain) {
        if (base == device)
            return base;
    }
    // The size test comes first so that base[3] exists; com1.txt is caught as COM1, while COM10
    // has five characters and passes.
    if (base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '0' && base[3] <= '9')
        return base;
    return {};
}

} // namespace

std::string ReleaseName::Why(std::string_view value)
{
    // This test has to stay first, as front() and back() below are undefined on an empty view.
    if (value.empty())
        return "it is empty";
    if (value.front() == '-')
        return "it begins with a -, which tar and other tools read as an option";
    if (value.find_first_of("/\\") != std::string_view::npos)
        return "it holds a folder separator (/ or \\)";
    if (value.front() == '.')
        return "it begins with a dot, which hides it";
    if (HoldsControl(value))
        return "it holds a control character (a TAB, a line break or another)";
    if (value.find_first_of(":*?\"<>|") != std::string_view::npos)
        return "it holds one of : * ? \" < > |, which Windows does not take in a file name";
    if (value.back() == '.' || value.back() == ' ')
        return "it ends in a dot or a space, which Windows drops";
    // The answer is the device and not the whole name: aux.tar.gz is refused with AUX.
    const std::string device = DeviceIn(value);
    if (!device.empty())
        return device + " is a device name on Windows";
    return {};
}

std::string ReleaseName::Refusal(std::string_view option, std::string_view value)
{
    const std::string why = Why(value);
    if (why.empty())
        return {};
    return std::string(option) + " must be a plain file name: " + Shown(value) + " is not one, as " + why;
}

std::string ReleaseName::Shown(std::string_view value)
{
    if (!HoldsControl(value))
        return "'" + std::string(value) + "'";
    std::string shown = "$'";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '\a': shown += "\\a"; break;
        case '\b': shown += "\\b"; break;
        case '\t': shown += "\\t"; break;
        case '\n': shown += "\\n"; break;
        case '\v': shown += "\\v"; break;
        case '\f': shown += "\\f"; break;
        case '\r': shown += "\\r"; break;
        case 0x1b: shown += "\\E"; break;
        case '\\': shown += "\\\\"; break;
        case '\'': shown += "\\'"; break;
        default:
            if (byte >= 0x20 && byte < 0x7f) {
                shown += c;
            }
            else {
                // Bytes beyond ASCII are no printable characters in the C locale.
                std::array<char, 8> octal{};
                // Three digits in every case, so that a digit after the byte is not taken into the
                // escape: 0xc3 gives \303, and 0x01 before a 7 gives \0017.
                std::snprintf(octal.data(), octal.size(), "\\%03o", byte);
                shown += octal.data();
            }
        }
    }
    return shown + "'";
}
