// Reading records from whatever a data file may hold, and writing one.
//
// The input is written as VL32.DAT. Then, on an open file:
//   - the count is the number of whole records, a partial tail dropped;
//   - every record reads back byte for byte, and its subject and text are
//     the counted characters, clamped to the field for any length byte:
//     never a byte of the next field or past the record;
//   - a read past the last whole record (into the tail or past the end)
//     throws and leaves the buffer as it was; so do bad indexes;
//   - setting a subject or a text touches its own field and length byte only;
//   - a write above the count writes nothing; a write at an index up to the
//     count stands exactly there, and nothing else in the file changes.
// Records live on the heap, each in an allocation of its own size, so the
// address sanitizer sees any step past the end of one.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/record_file.h"
#include "fuzz_support.h"

using namespace velumar::core;
using namespace velumar::fuzz;

namespace {

std::string_view Raw(const TMessageRecord& r) {
    return std::string_view(reinterpret_cast<const char*>(&r), sizeof r);
}

// What a record's strings hold, read from the raw bytes by offset.
std::string_view SubjectModel(std::string_view raw) {
    return raw.substr(1, std::min<std::size_t>(static_cast<unsigned char>(raw[0]), 25));
}
std::string_view TextModel(std::string_view raw) {
    return raw.substr(27, std::min<std::size_t>(static_cast<unsigned char>(raw[26]), 200));
}

template <typename Step>
bool Throws(Step step) {
    try {
        step();
    } catch (const IoError&) {
        return true;
    }
    return false;
}

// Sets one field from `value` and checks nothing else moved.
void CheckSet(TMessageRecord& r, std::string_view value, bool subject) {
    const std::string before(Raw(r));
    const std::size_t length_at = subject ? 0 : 26;
    const std::size_t field_at = length_at + 1;
    const std::size_t width = subject ? SubjectMax : TextMax;
    if (subject)
        r.SetSubject(value);
    else
        r.SetText(value);
    const std::string_view after = Raw(r);
    const std::size_t n = std::min(value.size(), width);
    FUZZ_CHECK(static_cast<unsigned char>(after[length_at]) == n);
    FUZZ_CHECK(after.substr(field_at, n) == value.substr(0, n));
    // The field's stale tail and every other field as they were.
    FUZZ_CHECK(after.substr(0, length_at) == std::string_view(before).substr(0, length_at));
    FUZZ_CHECK(after.substr(field_at + n, width - n) == std::string_view(before).substr(field_at + n, width - n));
    FUZZ_CHECK(after.substr(field_at + width) == std::string_view(before).substr(field_at + width));
    FUZZ_CHECK((subject ? r.SubjectString() : r.TextString()) == value.substr(0, n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ScratchFolder& scratch = Scratch();
    scratch.Clean();
    const fs::path data_path = scratch.Path() / DataFileName;
    WriteFile(data_path, input);

    const std::int64_t count = static_cast<std::int64_t>(size / RecordSize);
    const auto buffer = std::make_unique<TMessageRecord>();
    std::memset(buffer.get(), 0x5A, sizeof *buffer);

    RecordFile file(scratch.Path());
    file.Open();
    FUZZ_CHECK(file.Count() == count);

    for (std::int64_t i = 0; i < count; ++i) {
        const std::string_view raw = input.substr(static_cast<std::size_t>(i) * RecordSize, RecordSize);
        file.ReadAt(i, *buffer);
        FUZZ_CHECK(Raw(*buffer) == raw);
        FUZZ_CHECK(buffer->SubjectString() == SubjectModel(raw));
        FUZZ_CHECK(buffer->TextString() == TextModel(raw));
        FUZZ_CHECK(buffer->IsDeleted() == (raw[227] != 0));
    }

    const std::string last(Raw(*buffer));
    FUZZ_CHECK(Throws([&] { file.ReadAt(count, *buffer); }));
    FUZZ_CHECK(Throws([&] { file.ReadAt(count + 1, *buffer); }));
    FUZZ_CHECK(Throws([&] { file.ReadAt(-1, *buffer); }));
    FUZZ_CHECK(Throws([&] { file.ReadAt(INT64_MAX / 2, *buffer); }));
    FUZZ_CHECK(Raw(*buffer) == last);

    // A record made from the input's own strings, through the setters.
    const auto made = std::make_unique<TMessageRecord>();
    std::memcpy(made.get(), buffer.get(), sizeof *made);
    const std::string text = buffer->TextString();
    CheckSet(*made, text, true);  // up to 200 characters into 25
    CheckSet(*made, input.substr(0, std::min<std::size_t>(size, 300)), false);
    CheckSet(*made, input.substr(size / 2), true);
    made->Deleted = 0;

    FUZZ_CHECK(!file.WriteAt(count + 1, *made));
    FUZZ_CHECK(file.Count() == count);
    FUZZ_CHECK(ReadFile(data_path) == input);

    // Overwrite one record (or append, when the index is the count), then
    // check the whole file against the model: a write at the count lands on
    // the partial tail, which a record covers entirely.
    const std::int64_t at = size == 0 ? 0 : static_cast<unsigned char>(input[0]) % (count + 1);
    FUZZ_CHECK(file.WriteAt(at, *made));
    std::string expected(input);
    const std::size_t offset = static_cast<std::size_t>(at) * RecordSize;
    if (expected.size() < offset + RecordSize) expected.resize(offset + RecordSize);
    expected.replace(offset, RecordSize, Raw(*made));
    FUZZ_CHECK(ReadFile(data_path) == expected);
    FUZZ_CHECK(file.Count() == static_cast<std::int64_t>(expected.size() / RecordSize));
    file.ReadAt(at, *buffer);
    FUZZ_CHECK(Raw(*buffer) == Raw(*made));
    file.Close();
    FUZZ_CHECK(!file.IsOpen());
    return 0;
}
