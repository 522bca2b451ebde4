// A catalogue entry taken as a message of the user's own: what the message
// file window puts into a new record when the user keeps an entry, before
// any of it is saved. Plain C++, cp1252 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velumar::core {

struct OwnMessage {
    // The category's own name (the last part of its path), cut to what a
    // subject holds.
    std::string subject;
    // The entry's text as shown ('\n' for a line break), cut to what a
    // record holds: a line break takes two of its characters.
    std::string text;
    // Characters of the text that did not fit (a line break counts one
    // here, as the user sees it).
    std::size_t leftOut = 0;
};

// From a category path ("Aniversário \ Geral") and the entry's text.
OwnMessage OwnMessageFrom(std::string_view categoryPath, std::string_view entryText);

// The catalogue's entry `id`; nullopt where the ID holds no entry.
std::optional<OwnMessage> OwnMessageOf(std::int32_t id);

// The category path of the entry a message of the user's own was kept
// from, while its subject and text are still as they were kept ('\n' or
// CR LF for a line break); nullopt for any other message.
std::optional<std::string> KeptFromCategory(std::string_view subject, std::string_view text);

}  // namespace velumar::core
