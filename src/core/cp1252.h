// Windows code page 1252 <-> UTF-16, without Qt.
//
// The catalogue, the search and the message file all hold cp1252 bytes; the
// screen holds UTF-16. Every crossing goes through these two functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velumar::core {

// cp1252 bytes to UTF-16. The five bytes that cp1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same value,
// so every byte string survives a round trip unchanged.
std::u16string FromCp1252(std::string_view bytes);

// UTF-16 to cp1252. nullopt when any character has no cp1252 byte (an
// emoji, a Greek letter, a lone surrogate): such text is refused, never
// stored as something else.
std::optional<std::string> ToCp1252(std::u16string_view text);

// The byte for one UTF-16 unit, or nullopt where cp1252 cannot hold it.
std::optional<char> ToCp1252Char(char16_t unit);

}  // namespace velumar::core
