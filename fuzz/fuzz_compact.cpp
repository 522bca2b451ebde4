// The compaction over whatever a data file may hold.
//
// The input is written as VL32.DAT in a folder of our own; then Open() and
// Compact(), as every start of the program does. Afterwards:
//   - a file of whole records holds exactly its live records (mark byte 0),
//     in their order, byte for byte, with the permission bits it had, and
//     no TEMP.DAT is left beside it; compacting again changes nothing;
//   - a file that ends inside a record is refused with DamagedFileError
//     before anything is touched: VL32.DAT, and a TEMP.DAT that was there,
//     stay byte for byte as they were;
//   - either way the buffer holds the last record read (or what it held,
//     when nothing was read) and the file is closed.
//
// A few things about the folder are taken from the input's first byte, so
// that the corpus covers them too: the file's mode, a TEMP.DAT left by an
// earlier run, and records that stand only in TEMP.DAT (an older program
// erased VL32.DAT and stopped before its rename).
//
// An input of one byte more than a whole number of records (two records at least)
// is read differently: its first byte says how often the records after it
// repeat, which takes the file over more than one of the compaction's
// chunks of records without inputs of hundreds of kilobytes. Each copy
// carries its number in the first two bytes of its texts, so that a record
// taken from the wrong place shows.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

#include "core/record_file.h"
#include "fuzz_support.h"

using namespace velumar::core;
using namespace velumar::fuzz;

namespace {

// Just past two of the compaction's chunks of 1024 records.
constexpr std::size_t kMaxTiledRecords = 2100;

void FileBytes(std::string_view input, std::string& bytes) {
    bytes.clear();
    if (input.size() < 2 * RecordSize + 1 || input.size() % RecordSize != 1) {
        bytes.append(input);
        return;
    }
    const auto factor = static_cast<unsigned char>(input[0]);
    const std::string_view records = input.substr(1);
    const std::size_t n = records.size() / RecordSize;
    const std::size_t repeat = std::min<std::size_t>(1 + factor * 8u, std::max<std::size_t>(1, kMaxTiledRecords / n));
    for (std::size_t copy = 0; copy < repeat; ++copy) {
        const std::size_t start = bytes.size();
        bytes.append(records);
        for (std::size_t at = start; at < bytes.size(); at += RecordSize) {
            bytes[at + 27] = static_cast<char>(copy & 0xFF);
            bytes[at + 28] = static_cast<char>(copy >> 8);
        }
    }
}

void LiveRecords(std::string_view bytes, std::string& live) {
    live.clear();
    for (std::size_t at = 0; at + RecordSize <= bytes.size(); at += RecordSize) {
        if (bytes[at + RecordSize - 1] == 0) live.append(bytes.substr(at, RecordSize));
    }
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

mode_t Mode(const fs::path& path) {
    struct stat st {};
    FUZZ_CHECK(::stat(path.c_str(), &st) == 0);
    return st.st_mode & 07777;
}

enum class Setting { Plain, Private, StaleTemp, OnlyTemp };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Kept from run to run: a file of thousands of records would otherwise
    // cost fresh memory several times over in every run.
    static std::string bytes, after, live;
    FileBytes(input, bytes);
    const auto setting = static_cast<Setting>(bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 4);
    const mode_t mode = setting == Setting::Private ? 0600 : 0644;
    const std::string stale = "TEMP.DAT of an earlier run";

    const ScratchFolder& scratch = Scratch();
    scratch.Clean();
    const fs::path data_path = scratch.Path() / DataFileName;
    const fs::path temp_path = scratch.Path() / TempFileName;
    WriteFile(setting == Setting::OnlyTemp ? temp_path : data_path, bytes, mode);
    if (setting == Setting::StaleTemp) WriteFile(temp_path, stale);

    const bool whole = bytes.size() % RecordSize == 0;
    const std::int64_t records = static_cast<std::int64_t>(bytes.size() / RecordSize);

    TMessageRecord sentinel;
    std::memset(&sentinel, 0xA5, sizeof sentinel);
    TMessageRecord buffer = sentinel;

    RecordFile file(scratch.Path());
    file.Open();
    FUZZ_CHECK(file.IsOpen());
    FUZZ_CHECK(file.Count() == records);
    bool damaged = false;
    try {
        file.Compact(buffer);
    } catch (const DamagedFileError& e) {
        damaged = true;
        FUZZ_CHECK(e.Records() == records);
        FUZZ_CHECK(e.ExtraBytes() == static_cast<std::int64_t>(bytes.size() % RecordSize));
    } catch (const IoError& e) {
        std::fprintf(stderr, "compaction failed: %s\n", e.what());
        FUZZ_CHECK(!"a compaction on a tmpfs fails only for a damaged file");
    }
    FUZZ_CHECK(!file.IsOpen());
    FUZZ_CHECK(damaged == !whole);

    FUZZ_CHECK(ReadFile(data_path, after));
    FUZZ_CHECK(Mode(data_path) == mode);

    if (damaged) {
        // Nothing touched: not the records, not the tail, not TEMP.DAT.
        FUZZ_CHECK(after == bytes);
        FUZZ_CHECK(std::memcmp(&buffer, &sentinel, sizeof buffer) == 0);
        if (setting == Setting::StaleTemp) {
            FUZZ_CHECK(ReadFile(temp_path) == stale);
            FUZZ_CHECK(Names(scratch.Path()) == (std::set<std::string>{DataFileName, TempFileName}));
        } else {
            FUZZ_CHECK(Names(scratch.Path()) == std::set<std::string>{DataFileName});
        }
        return 0;
    }

    LiveRecords(bytes, live);
    FUZZ_CHECK(after == live);
    FUZZ_CHECK(Names(scratch.Path()) == std::set<std::string>{DataFileName});
    if (records > 0) {
        FUZZ_CHECK(std::memcmp(&buffer, bytes.data() + bytes.size() - RecordSize, RecordSize) == 0);
    } else {
        FUZZ_CHECK(std::memcmp(&buffer, &sentinel, sizeof buffer) == 0);
    }

    // A compacted file has nothing left to drop.
    file.Open();
    FUZZ_CHECK(file.Count() == static_cast<std::int64_t>(live.size() / RecordSize));
    file.Compact(buffer);
    FUZZ_CHECK(ReadFile(data_path, after));
    FUZZ_CHECK(after == live);
    FUZZ_CHECK(Mode(data_path) == mode);
    FUZZ_CHECK(Names(scratch.Path()) == std::set<std::string>{DataFileName});
    return 0;
}
