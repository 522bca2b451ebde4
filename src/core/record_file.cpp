#include "core/record_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/replace.h"

namespace velumar::core {

namespace {

// How many records Locate() compares per read.
constexpr std::size_t SearchChunkRecords = 1024;

constexpr auto Record = static_cast<std::int64_t>(RecordSize);

}  // namespace

RecordFile::RecordFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

RecordFile::~RecordFile() = default;

bool RecordFile::IsOpen() const { return file_.IsOpen(); }

store::Handle RecordFile::OpenDataFile() {
    const store::Folder& folder = lock_.Folder();
    store::Handle file;
    if (store::OpenFile(folder, DataFileName, file, OnDataFile("open VL32.DAT"))) return file;

    // A missing data file beside a "TEMP.DAT": an older program erased
    // "VL32.DAT" and was stopped before its rename. Those are the records.
    if (store::Look(folder, DataFileName, OnDataFile("look for VL32.DAT")) == store::Entry::Missing &&
        store::Look(folder, TempFileName, OnTempFile("look for TEMP.DAT")) == store::Entry::PlainFile) {
        store::Rename(folder, TempFileName, DataFileName, OnTempFile("take TEMP.DAT as VL32.DAT"));
        if (folder.lockable) store::SyncFolder(folder, OnFolder("sync the folder"));
        if (store::OpenFile(folder, DataFileName, file, OnDataFile("open VL32.DAT"))) return file;
    }

    // Create only what is not there: an existing file that would not open
    // is never emptied.
    if (store::CreateFile(folder, DataFileName, file, OnDataFile("create VL32.DAT"))) return file;
    // Something stands there after all (a link to nowhere): report why it
    // will not open.
    if (!store::OpenFile(folder, DataFileName, file, OnDataFile("open VL32.DAT")))
        throw store::MissingError(OnDataFile("open VL32.DAT"));
    return file;
}

void RecordFile::Open(const std::function<void()>& waiting) {
    file_.CloseQuietly();  // bound afresh; the folder stays locked
    if (!lock_.IsTaken()) lock_.Take(folder_, waiting);
    try {
        file_ = OpenDataFile();
    } catch (...) {
        lock_.Release();
        throw;
    }
}

void RecordFile::Close() {
    try {
        file_.Close(OnDataFile("close VL32.DAT"));
    } catch (...) {
        lock_.Release();
        throw;
    }
    lock_.Release();
}

std::int64_t RecordFile::Count() {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("count the records"));
    return store::Size(file_, OnDataFile("count the records")) / Record;
}

void RecordFile::ReadAt(std::int64_t index, TMessageRecord& buffer) {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("read"));
    if (index < 0 || index > INT64_MAX / Record) throw store::BadArgumentError(OnDataFile("read"));
    // Into a copy first: a read that fails leaves the buffer as it was.
    TMessageRecord record;
    store::ReadExactly(file_, &record, RecordSize, index * Record, OnDataFile("read VL32.DAT"));
    buffer = record;
}

bool RecordFile::WriteAt(std::int64_t index, const TMessageRecord& buffer) {
    const std::int64_t count = Count();
    if (index < 0 || index > count) return false;
    try {
        ReplaceWithRecord(lock_.Folder(), folder_, file_, index * Record, buffer);
        // The handle read the old copy; the name now holds the new one.
        if (!store::OpenFile(lock_.Folder(), DataFileName, file_, OnDataFile("open VL32.DAT")))
            throw store::MissingError(OnDataFile("open VL32.DAT"));
    } catch (...) {
        file_.CloseQuietly();
        lock_.Release();
        throw;
    }
    return true;
}

RecordFile::Whereabouts RecordFile::Locate(std::int64_t index, const TMessageRecord& read) {
    const std::int64_t count = Count();
    if (index >= 0 && index < count) {
        TMessageRecord now;
        ReadAt(index, now);
        if (std::memcmp(&now, &read, RecordSize) == 0) return {Fate::AsRead, index};
    }
    // Not where it was: the first record with the same 228 bytes is it.
    const std::int64_t chunkRecords = std::min<std::int64_t>(count, static_cast<std::int64_t>(SearchChunkRecords));
    std::vector<char> chunk(static_cast<std::size_t>(chunkRecords) * RecordSize);
    for (std::int64_t first = 0; first < count; first += chunkRecords) {
        const std::int64_t n = std::min(chunkRecords, count - first);
        store::ReadExactly(file_, chunk.data(), static_cast<std::size_t>(n) * RecordSize, first * Record,
                           OnDataFile("read VL32.DAT"));
        for (std::int64_t k = 0; k < n; ++k) {
            if (std::memcmp(&chunk[static_cast<std::size_t>(k) * RecordSize], &read, RecordSize) == 0)
                return {Fate::Moved, first + k};
        }
    }
    return {Fate::Gone, count};
}

void RecordFile::Compact(TMessageRecord& buffer) {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("compact"));
    try {
        ReplaceCompacted(lock_.Folder(), folder_, file_, buffer);
    } catch (...) {
        file_.CloseQuietly();
        lock_.Release();
        throw;
    }
    lock_.Release();
}

// ---------------------------------------------------------------------------
// One operation

FileOperation::FileOperation(RecordFile& file, const CannotOpen& cannotOpen, const std::function<void()>& waiting)
    : file_(file) {
    try {
        file_.Open(waiting);
    } catch (const IoError& e) {
        if (e.Kind() == ErrorKind::HeldByOtherCopy) throw;
        if (cannotOpen) cannotOpen(e);
    }
}

FileOperation::~FileOperation() {
    if (!file_.IsOpen()) return;
    try {
        file_.Close();
    } catch (...) {
        // Only reached when a step failed: its error is the one to report.
    }
}

void FileOperation::Close() {
    if (file_.IsOpen()) file_.Close();
}

}  // namespace velumar::core
