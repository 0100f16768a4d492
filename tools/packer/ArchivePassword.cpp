/*
 * Takes a password out of a file's text and judges whether rar accepts it. FirstLine cuts the
 * password out; Why then refuses it when it is empty, is not valid UTF-8 or is too long, and gets
 * both the validity and the length from one pass of CodePoints. The functions share no state, and
 * an empty string from Why means that the password will do.
 */
#include "ArchivePassword.h"

std::string ArchivePassword::FirstLine(std::string_view text)
{
    std::string line;
    // Without a line break find() gives npos, and substr() then takes the whole text.
    for (const char c : text.substr(0, text.find('\n'))) {
        if (c != '\0')
            line += c;
    }
    // Tested after the NUL bytes are gone, so a CR followed by a NUL is still found at the end.
    // Only one CR is dropped.
    if (line.ends_with('\r'))
        line.pop_back();
    return line;
}

long ArchivePassword::CodePoints(std::string_view text)
{
    long count = 0;
    // The loop's header counts the characters, while the body moves i on by each one's length in
    // bytes.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int more = 0;
        char32_t point = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xe0) == 0xc0) {
            more = 1;
            point = lead & 0x1f;
            // The smallest value that needs this many bytes; a lower one is an overlong form, as
            // C0 80 for 0.
            least = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0) {
            more = 2;
            point = lead & 0x0f;
            least = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0) {
            more = 3;
            point = lead & 0x07;
            least = 0x10000;
        }
        else {
            return -1;
        }
        // A sequence cut off by the end of the text.
        if (i + more >= text.size())
            return -1;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return -1;
            // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            point = (point << 6) | (next & 0x3f);
        }
        if (point < least || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
            return -1;
        i += more + 1;
    }
    return count;
}

std::string ArchivePassword::Why(std::string_view password)
{
    if (password.empty())
        return "the password is empty: rar needs one";
    const long characters = CodePoints(password);
    if (characters < 0)
        return "the password is not UTF-8 text, which rar needs";
    if (characters > MaxCharacters)
        return "the password has " + std::to_string(characters) + " characters: rar takes at most " +
               std::to_string(MaxCharacters) + " characters (Unicode code points, not bytes)";
    return {};
}
