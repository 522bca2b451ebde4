// The one door between the screen's QString and the code page 1252 bytes
// that the catalogue, the search and the message file hold.
#pragma once

#include <QChar>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace text {

QString FromCp1252(std::string_view bytes);
// nullopt when a character has no cp1252 byte: such text is refused, never
// stored as something else.
std::optional<std::string> ToCp1252(const QString& text);
// Whether the data file can hold the character.
bool Storable(QChar c);

}  // namespace text
