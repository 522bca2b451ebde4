// Placeholder until the catalogue lands.
#include "catalogue/catalogue.h"

namespace velumar::catalogue {
std::span<const CategoryRow> CategoryTable() { return {}; }
std::string_view EntryText(std::int32_t) { return {}; }
std::optional<CategoryRange> CategoryRangeOf(std::string_view) { return std::nullopt; }
std::optional<std::string_view> CategoryPathOf(std::int32_t) { return std::nullopt; }
}  // namespace velumar::catalogue
