/*
 * Moves strings in and out of the fixed record fields and converts line breaks between LF as shown
 * and CR LF as stored. Text going in passes TextToStored, FitText, then SetText, in that order,
 * because each LF grows to two bytes before the limit is measured. Text coming out passes
 * TextString, then TextFromStored.
 */
#include "core/record.h"

#include <algorithm>
#include <cstring>

#include "core/store.h"

namespace velumar::core {

std::string TMessageRecord::SubjectString() const {
    return std::string(Subject, std::min<std::size_t>(SubjectLength, SubjectMax));
}

std::string TMessageRecord::TextString() const { return std::string(Text, std::min<std::size_t>(TextLength, TextMax)); }

void TMessageRecord::SetSubject(std::string_view cp1252) {
    std::size_t n = std::min(cp1252.size(), SubjectMax);
    SubjectLength = static_cast<std::uint8_t>(n);
    std::memcpy(Subject, cp1252.data(), n);
}

void TMessageRecord::SetText(std::string_view cp1252) {
    // Cuts at 200 bytes even between CR and LF, so FitText must run first.
    std::size_t n = std::min(cp1252.size(), TextMax);
    TextLength = static_cast<std::uint8_t>(n);
    std::memcpy(Text, cp1252.data(), n);
}

// With the system's own number for a file that ends too soon, as a read
// that ran into the end would report it.
DamagedFileError::DamagedFileError(std::int64_t records, std::int64_t extraBytes)
    : IoError(store::ShortReadError(OnDataFile("read VL32.DAT (the file ends inside a record)"))),
      records_(records),
      extraBytes_(extraBytes) {}

// ---------------------------------------------------------------------------
// Stored text

std::string TextToStored(std::string_view shown) {
    std::string out;
    out.reserve(shown.size() + 8);
    // A CR already in the input passes through: CR LF would become CR CR LF, read back as two
    // breaks.
    for (char c : shown) {
        if (c == '\n')
            out += "\r\n";
        else
            out.push_back(c);
    }
    return out;
}

std::string TextFromStored(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < stored.size() && stored[i + 1] == '\n') ++i;
        } else {
            out.push_back(stored[i]);
        }
    }
    return out;
}

// The result views the caller's characters, which must outlive it.
std::string_view FitText(std::string_view stored) {
    if (stored.size() <= TextMax) return stored;
    // With CR at index 199 and LF at 200, 199 characters remain; a lone CR at 199 stays.
    std::string_view fit = stored.substr(0, TextMax);
    // Never keep half a line break.
    if (fit.back() == '\r' && stored[TextMax] == '\n') fit.remove_suffix(1);
    return fit;
}

}  // namespace velumar::core
