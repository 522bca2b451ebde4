// One record of the personal message file and the rules for its text. The
// file is nothing but these records, 228 bytes each, with no header. Plain
// C++, no Qt.
//
// The layout of TMessageRecord is a contract with every other program that
// reads or writes these files: do not reorder, pad or widen anything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/io_error.h"

namespace velumar::core {

inline constexpr std::size_t RecordSize = 228;
// The most characters a subject and a text hold (a line break in a text
// takes two of them).
inline constexpr std::size_t SubjectMax = 25;
inline constexpr std::size_t TextMax = 200;
inline constexpr const char* DataFileName = "VL32.DAT";
inline constexpr const char* TempFileName = "TEMP.DAT";

struct TMessageRecord {
    std::uint8_t SubjectLength = 0;
    char Subject[SubjectMax] = {};
    std::uint8_t TextLength = 0;
    char Text[TextMax] = {};
    std::uint8_t Deleted = 0;  // 0 live; any other value means deleted

    // The counted characters; a damaged length byte is clamped to the field.
    std::string SubjectString() const;
    std::string TextString() const;
    // Set length byte and copy at most the field's size; the bytes after
    // the copied ones keep what they held (the one buffer's stale tail).
    void SetSubject(std::string_view cp1252);
    void SetText(std::string_view cp1252);
    bool IsDeleted() const { return Deleted != 0; }
};
static_assert(sizeof(TMessageRecord) == RecordSize, "record layout is a file format");

// The data file does not end on a record boundary: it was damaged, or a
// program writing it was cut short. Thrown before anything is changed.
class DamagedFileError : public IoError {
public:
    DamagedFileError(std::int64_t records, std::int64_t extraBytes);
    std::int64_t Records() const { return records_; }
    std::int64_t ExtraBytes() const { return extraBytes_; }

private:
    std::int64_t records_;
    std::int64_t extraBytes_;
};

// How a text is stored: a line break is the pair CR LF in the file, and
// counts as two of the 200 characters.
//
// Text as shown (lines separated by LF) to text as stored.
std::string TextToStored(std::string_view shown);
// Text as stored to text as shown: CR LF, and a lone CR or LF that another
// program wrote, each become one LF.
std::string TextFromStored(std::string_view stored);
// The most of a stored text that fits the record, never half a line break.
std::string_view FitText(std::string_view stored);

}  // namespace velumar::core
