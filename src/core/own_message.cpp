#include "core/own_message.h"

#include "catalogue/catalogue.h"
#include "core/record.h"

#include <algorithm>

namespace velumar::core {

OwnMessage OwnMessageFrom(std::string_view categoryPath, std::string_view entryText) {
    OwnMessage out;
    // The node's own name, as the tree shows it: "Geral" for
    // "Aniversário \ Geral".
    constexpr std::string_view separator = " \\ ";
    const std::size_t cut = categoryPath.rfind(separator);
    std::string_view name = cut == std::string_view::npos ? categoryPath : categoryPath.substr(cut + separator.size());
    out.subject = std::string(name.substr(0, std::min(name.size(), SubjectMax)));

    // The same rule as the record's: stored with CR LF, the most that fits,
    // never half a line break.
    const std::string shown = TextFromStored(entryText);
    out.text = TextFromStored(FitText(TextToStored(shown)));
    out.leftOut = shown.size() - out.text.size();
    return out;
}

std::optional<OwnMessage> OwnMessageOf(std::int32_t id) {
    const std::string_view text = catalogue::EntryText(id);
    const std::optional<std::string_view> path = catalogue::CategoryPathOf(id);
    if (text.empty() || !path)
        return std::nullopt;
    return OwnMessageFrom(*path, text);
}

std::optional<std::string> KeptFromCategory(std::string_view subject, std::string_view text) {
    std::string shown;
    for (char c : text)
        if (c != '\r') shown += c;
    if (shown.empty()) return std::nullopt;
    for (const catalogue::CategoryRow& row : catalogue::CategoryTable()) {
        if (row.IsGroup()) continue;
        for (std::int32_t id = row.First; id <= row.Last; ++id) {
            const std::optional<OwnMessage> own = OwnMessageOf(id);
            if (own && own->subject == subject && own->text == shown) return std::string(row.Path);
        }
    }
    return std::nullopt;
}

}  // namespace velumar::core
