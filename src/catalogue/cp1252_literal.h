// Compile-time conversion of the catalogue's UTF-8 source literals to the
// cp1252 bytes the program works with.
//
// The texts are written as u8"..." literals so that they read naturally in
// the source. Every character has to be printable ASCII or a Latin-1 letter
// or sign (U+00A0 to U+00FF, which cp1252 holds at the same byte value).
// Anything else - a control character, a curly quote, a character cp1252
// cannot hold, broken UTF-8 - stops the build, with the name of one of the
// functions below in the compiler's message. These checks only ever run
// during constant evaluation.
#pragma once

#include <cstddef>
#include <string_view>

namespace velumar::catalogue::detail {

// Deliberately not constexpr: reaching one of these while the compiler
// evaluates a table is what makes a bad edit fail to compile.
inline void catalogue_text_has_broken_utf8() {}
inline void catalogue_text_has_a_control_character() {}
inline void catalogue_text_has_a_character_outside_latin1_cp1252() {}

struct Utf8Step {
    char32_t CodePoint;
    std::size_t Length;
};

constexpr Utf8Step DecodeUtf8(std::u8string_view s, std::size_t at) {
    const auto lead = static_cast<unsigned char>(s[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        catalogue_text_has_broken_utf8();
    }
    if (at + length > s.size())
        catalogue_text_has_broken_utf8();
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[at + i]);
        if ((next & 0xC0) != 0x80)
            catalogue_text_has_broken_utf8();
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms would let one character hide behind another.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length])
        catalogue_text_has_broken_utf8();
    return {cp, length};
}

constexpr char Cp1252Byte(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
        catalogue_text_has_a_control_character();
    if (cp > 0xFF)
        catalogue_text_has_a_character_outside_latin1_cp1252();
    return static_cast<char>(static_cast<unsigned char>(cp));
}

// Number of cp1252 bytes the literal turns into (one per character).
constexpr std::size_t Cp1252Length(std::u8string_view s) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < s.size(); ++n) {
        const Utf8Step step = DecodeUtf8(s, at);
        Cp1252Byte(step.CodePoint);
        at += step.Length;
    }
    return n;
}

// Writes the cp1252 bytes of s at out[at...]; gives the index after them.
template <typename Out>
constexpr std::size_t AppendCp1252(std::u8string_view s, Out& out, std::size_t at) {
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Step step = DecodeUtf8(s, i);
        out[at++] = Cp1252Byte(step.CodePoint);
        i += step.Length;
    }
    return at;
}

}  // namespace velumar::catalogue::detail
