#include "core/message_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "core/store.h"

namespace velumar::core {

namespace {

// How many records the compaction moves per read and per write. The file is
// still walked record by record; the chunks only spare a system call each.
constexpr std::size_t ChunkRecords = 1024;

}  // namespace

// ---------------------------------------------------------------------------
// The record

std::string TMessageRecord::SubjectString() const {
    return std::string(Subject, std::min<std::size_t>(SubjectLength, SubjectMax));
}

std::string TMessageRecord::TextString() const {
    return std::string(Text, std::min<std::size_t>(TextLength, TextMax));
}

void TMessageRecord::SetSubject(std::string_view cp1252) {
    std::size_t n = std::min(cp1252.size(), SubjectMax);
    SubjectLength = static_cast<std::uint8_t>(n);
    std::memcpy(Subject, cp1252.data(), n);
}

void TMessageRecord::SetText(std::string_view cp1252) {
    std::size_t n = std::min(cp1252.size(), TextMax);
    TextLength = static_cast<std::uint8_t>(n);
    std::memcpy(Text, cp1252.data(), n);
}

// ---------------------------------------------------------------------------
// The file

// A new copy of the data file, made from the old one chunk by chunk: the
// compaction leaves out the records whose mark is set; a write puts one
// record's bytes at one place and keeps every other byte.
struct RecordFile::Rewrite {
    TMessageRecord* lastRead = nullptr;      // compaction: gets the last record read
    const TMessageRecord* record = nullptr;  // write: these bytes ...
    std::int64_t at = 0;                     // ... here
};

RecordFile::RecordFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

RecordFile::~RecordFile() = default;

DamagedFileError::DamagedFileError(std::int64_t records, std::int64_t extraBytes)
    : IoError(store::ShortReadError(OnDataFile("read VL32.DAT (the file ends inside a record)"))),
      records_(records),
      extraBytes_(extraBytes) {}

bool RecordFile::IsOpen() const { return file_.IsOpen(); }

// Two copies of the program in one folder coordinate through an exclusive
// lock on the folder itself, held from Open to Close. Not on "VL32.DAT":
// the compaction renames a new file over that name, so whoever waited on the
// old file would get a lock on a file nobody reads any more. The folder stays
// the same object all along, and locking it leaves no extra file behind in
// the user's folder.
void RecordFile::TakeFolder() {
    store::Folder folder = store::OpenFolder(folder_, OnFolder("open the folder"));
    if (folder.lockable) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(LockWaitMilliseconds);
        auto pause = std::chrono::microseconds(200);
        while (!store::TryLockFolder(folder, OnFolder("lock the folder"))) {
            if (Clock::now() >= deadline) throw store::BusyError(OnDataFile("wait for another copy of the program"));
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
        }
    }
    locked_ = std::move(folder);
}

void RecordFile::ReleaseFolder() noexcept {
    // Closing the folder's handles drops the lock.
    locked_ = store::Folder();
}

store::Handle RecordFile::OpenDataFile() {
    store::Handle file;
    if (store::OpenFile(locked_, DataFileName, file, OnDataFile("open VL32.DAT"))) return file;

    // A missing data file beside a "TEMP.DAT": an older program erased
    // "VL32.DAT" and was stopped before its rename. Those are the records.
    if (store::Look(locked_, DataFileName, OnDataFile("look for VL32.DAT")) == store::Entry::Missing &&
        store::Look(locked_, TempFileName, OnTempFile("look for TEMP.DAT")) == store::Entry::PlainFile) {
        store::Rename(locked_, TempFileName, DataFileName, OnTempFile("take TEMP.DAT as VL32.DAT"));
        if (locked_.lockable) store::SyncFolder(locked_, OnFolder("sync the folder"));
        if (store::OpenFile(locked_, DataFileName, file, OnDataFile("open VL32.DAT"))) return file;
    }

    // Create only what is not there: an existing file that would not open
    // is never emptied.
    if (store::CreateFile(locked_, DataFileName, file, OnDataFile("create VL32.DAT"))) return file;
    // Something stands there after all (a link to nowhere): report why it
    // will not open.
    if (!store::OpenFile(locked_, DataFileName, file, OnDataFile("open VL32.DAT")))
        throw store::MissingError(OnDataFile("open VL32.DAT"));
    return file;
}

void RecordFile::Open() {
    file_.CloseQuietly();  // bound afresh; the folder stays locked
    if (!locked_.handle.IsOpen()) TakeFolder();
    try {
        file_ = OpenDataFile();
    } catch (...) {
        ReleaseFolder();
        throw;
    }
    position_ = 0;
}

void RecordFile::Close() {
    position_ = 0;
    try {
        file_.Close(OnDataFile("close VL32.DAT"));
    } catch (...) {
        ReleaseFolder();
        throw;
    }
    ReleaseFolder();
}

std::int64_t RecordFile::Count() {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("count the records"));
    return store::Size(file_, OnDataFile("count the records")) / static_cast<std::int64_t>(RecordSize);
}

void RecordFile::Seek(std::int64_t index) {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("seek"));
    if (index < 0 || index > INT64_MAX / static_cast<std::int64_t>(RecordSize))
        throw store::BadArgumentError(OnDataFile("seek"));
    position_ = index * static_cast<std::int64_t>(RecordSize);
}

void RecordFile::Read(TMessageRecord& buffer) {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("read"));
    // Into a copy first: a read that fails leaves the buffer as it was.
    TMessageRecord record;
    store::ReadExactly(file_, &record, RecordSize, position_, OnDataFile("read VL32.DAT"));
    buffer = record;
    position_ += RecordSize;
}

void RecordFile::Write(const TMessageRecord& buffer) {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("write"));
    Rewrite change;
    change.record = &buffer;
    change.at = position_;
    try {
        ReplaceOpen(change);
        // The handle read the old copy; the name now holds the new one.
        if (!store::OpenFile(locked_, DataFileName, file_, OnDataFile("open VL32.DAT")))
            throw store::MissingError(OnDataFile("open VL32.DAT"));
    } catch (...) {
        file_.CloseQuietly();
        ReleaseFolder();
        throw;
    }
    position_ += RecordSize;
}

bool RecordFile::Eof() {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("end-of-file test"));
    return position_ >= store::Size(file_, OnDataFile("end-of-file test"));
}

bool RecordFile::WriteAt(std::int64_t index, const TMessageRecord& buffer) {
    const std::int64_t count = Count();
    if (index < 0 || index > count) return false;
    Seek(index);
    Write(buffer);
    return true;
}

void RecordFile::ReadAt(std::int64_t index, TMessageRecord& buffer) {
    Seek(index);
    Read(buffer);
}

RecordFile::Whereabouts RecordFile::Locate(std::int64_t index, const TMessageRecord& read) {
    const std::int64_t count = Count();
    if (index >= 0 && index < count) {
        TMessageRecord now;
        ReadAt(index, now);
        if (std::memcmp(&now, &read, RecordSize) == 0) return {Fate::AsRead, index};
    }
    // Not where it was: the first record with the same 228 bytes is it.
    const std::int64_t chunkRecords = std::min<std::int64_t>(count, static_cast<std::int64_t>(ChunkRecords));
    std::vector<char> chunk(static_cast<std::size_t>(chunkRecords) * RecordSize);
    for (std::int64_t first = 0; first < count; first += chunkRecords) {
        const std::int64_t n = std::min(chunkRecords, count - first);
        store::ReadExactly(file_, chunk.data(), static_cast<std::size_t>(n) * RecordSize,
                           first * static_cast<std::int64_t>(RecordSize), OnDataFile("read VL32.DAT"));
        for (std::int64_t k = 0; k < n; ++k) {
            if (std::memcmp(&chunk[static_cast<std::size_t>(k) * RecordSize], &read, RecordSize) == 0)
                return {Fate::Moved, first + k};
        }
    }
    return {Fate::Gone, count};
}

void RecordFile::Compact(TMessageRecord& buffer) {
    if (!file_.IsOpen()) throw store::NotOpenError(OnDataFile("compact"));
    Rewrite change;
    change.lastRead = &buffer;
    try {
        ReplaceOpen(change);
    } catch (...) {
        file_.CloseQuietly();
        ReleaseFolder();
        throw;
    }
    ReleaseFolder();
}

void RecordFile::ReplaceOpen(const Rewrite& change) {
    if (store::Look(locked_, DataFileName, OnDataFile("look at VL32.DAT")) != store::Entry::Link) {
        ReplaceIn(locked_, DataFileName, change);
        return;
    }
    // A link: the records live in its target. Replacing the link by a plain
    // file would leave the target (a synced copy, say) behind for good, so
    // the new file is made beside the target and takes the target's name.
    store::Target target = store::FollowLink(folder_ / DataFileName, OnDataFile("follow the link VL32.DAT"));
    ReplaceIn(target.folder, target.name.c_str(), change);
    target.folder.handle.Close(OnDataFile("close the folder of VL32.DAT"));
}

void RecordFile::ReplaceIn(const store::Folder& folder, const char* name, const Rewrite& change) {
    const bool compacting = change.record == nullptr;
    const std::int64_t size = store::Size(file_, OnDataFile("read VL32.DAT"));
    // A file ending inside a record would stop the compaction there; find
    // that out before anything is written. A write copies such a tail as it
    // is (or covers it).
    if (compacting && size % static_cast<std::int64_t>(RecordSize) != 0) {
        const auto record = static_cast<std::int64_t>(RecordSize);
        throw DamagedFileError(size / record, size % record);
    }

    // Same permission bits and owner as the file it replaces; whatever
    // stands under the temporary name is removed, never written through.
    store::Handle temp = store::CreateReplacement(folder, TempFileName, file_, OnTempFile("create TEMP.DAT"));
    bool renamed = false;
    try {
        // No larger than the file needs (nothing at all for an empty one),
        // left uninitialised, and given back afterwards: every start of the
        // program compacts, and the memory is better spent elsewhere.
        const std::size_t chunkBytes = static_cast<std::size_t>(
            std::min<std::int64_t>(size, static_cast<std::int64_t>(ChunkRecords * RecordSize)));
        std::unique_ptr<char[]> chunkMemory(chunkBytes ? new char[chunkBytes] : nullptr);
        const std::span<char> chunk(chunkMemory.get(), chunkBytes);
        const auto* record = reinterpret_cast<const char*>(change.record);
        const std::int64_t recordEnd = change.at + static_cast<std::int64_t>(RecordSize);
        std::int64_t readAt = 0;
        std::int64_t writeAt = 0;
        while (readAt < size) {
            const std::size_t bytes = static_cast<std::size_t>(
                std::min<std::int64_t>(size - readAt, static_cast<std::int64_t>(chunk.size())));
            store::ReadExactly(file_, chunk.data(), bytes, readAt, OnDataFile("read VL32.DAT"));
            std::size_t kept = bytes;
            if (compacting) {
                std::memcpy(change.lastRead, &chunk[bytes - RecordSize], RecordSize);
                // The live records move up over the dropped ones, in order.
                kept = 0;
                for (std::size_t at = 0; at < bytes; at += RecordSize) {
                    // Byte 227 is the mark; any value but 0 drops the record.
                    if (chunk[at + RecordSize - 1] != 0) continue;
                    if (kept != at) std::memmove(&chunk[kept], &chunk[at], RecordSize);
                    kept += RecordSize;
                }
            } else {
                // The part of the record that falls in this chunk.
                const std::int64_t from = std::max(change.at, readAt);
                const std::int64_t to = std::min(recordEnd, readAt + static_cast<std::int64_t>(bytes));
                if (from < to)
                    std::memcpy(&chunk[static_cast<std::size_t>(from - readAt)], record + (from - change.at),
                                static_cast<std::size_t>(to - from));
            }
            readAt += static_cast<std::int64_t>(bytes);
            if (kept > 0) {
                store::WriteAll(temp, chunk.data(), kept, writeAt, OnTempFile("write TEMP.DAT"));
                writeAt += static_cast<std::int64_t>(kept);
            }
        }
        if (!compacting && recordEnd > size) {
            // What lies past the old end: all of an appended record.
            const std::int64_t from = std::max(change.at, size);
            store::WriteAll(temp, record + (from - change.at), static_cast<std::size_t>(recordEnd - from), from,
                            OnTempFile("write TEMP.DAT"));
        }
        if (compacting) position_ = readAt;

        // On the disk before it takes the name, so no moment lacks a whole
        // copy; the name on the disk before the caller hears of it.
        store::Sync(temp, OnTempFile("sync TEMP.DAT"));
        // A folder we may write in but not read cannot be flushed. There the
        // new file is flushed once more after the rename, which on a
        // journalling file system (ext4) commits the rename with it.
        const bool folderFlushes = folder.lockable;
        if (folderFlushes) temp.Close(OnTempFile("close TEMP.DAT"));
        file_.Close(OnDataFile("close VL32.DAT"));
        store::Rename(folder, TempFileName, name, OnTempFile("rename TEMP.DAT to VL32.DAT"));
        renamed = true;
        if (folderFlushes) {
            store::SyncFolder(folder, OnFolder("sync the folder"));
        } else {
            store::Sync(temp, OnDataFile("sync VL32.DAT"));
            temp.Close(OnDataFile("close VL32.DAT"));
        }
    } catch (...) {
        temp.CloseQuietly();
        if (!renamed) {
            try {
                store::Remove(folder, TempFileName, OnTempFile("remove TEMP.DAT"));
            } catch (const IoError&) {
            }
        }
        throw;
    }
}

// ---------------------------------------------------------------------------
// One operation

FileOperation::FileOperation(RecordFile& file, const CannotOpen& cannotOpen) : file_(file) {
    try {
        file_.Open();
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

// ---------------------------------------------------------------------------
// Stored text

std::string TextToStored(std::string_view shown) {
    std::string out;
    out.reserve(shown.size() + 8);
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

std::string_view FitText(std::string_view stored) {
    if (stored.size() <= TextMax) return stored;
    std::string_view fit = stored.substr(0, TextMax);
    // Never keep half a line break.
    if (fit.back() == '\r' && stored[TextMax] == '\n') fit.remove_suffix(1);
    return fit;
}

}  // namespace velumar::core
