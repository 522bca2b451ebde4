/*
 * Converts through UTF-16, which QString and the core routines share.
 */
#include "forms/text.h"

#include "core/cp1252.h"

namespace text {

QString FromCp1252(std::string_view bytes) { return QString::fromStdU16String(velumar::core::FromCp1252(bytes)); }

std::optional<std::string> ToCp1252(const QString& text) { return velumar::core::ToCp1252(text.toStdU16String()); }

// Tests one UTF-16 unit; a surrogate pair arrives as two separate halves.
bool Storable(QChar c) { return velumar::core::ToCp1252Char(c.unicode()).has_value(); }

}  // namespace text
