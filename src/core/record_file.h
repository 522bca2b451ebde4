// The personal message file as the program works it: the one handle on
// "VL32.DAT" in a folder, its steps by record, and one operation on it as a
// scope. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/folder_lock.h"
#include "core/io_error.h"
#include "core/record.h"
#include "core/store.h"

namespace velumar::core {

// The one handle on "VL32.DAT" in a folder. Open only for the length of one
// operation; every step on a handle that is not open throws IoError.
class RecordFile {
public:
    explicit RecordFile(std::filesystem::path folder = ".");
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Open the existing file read/write; where that fails, create it
    // empty. Throws IoError only when neither works.
    //
    // Creating never empties a file that is there: only a missing
    // "VL32.DAT" is created. Where it is missing but a "TEMP.DAT" (a plain
    // file) is there, that holds the only copy of the records, from a
    // compaction cut short by an older program: it becomes "VL32.DAT".
    //
    // From Open to Close this handle holds the folder's lock (FolderLock),
    // so the steps of one operation and the compaction are never mixed with
    // another copy's. Waiting longer than FolderLock::WaitMilliseconds for
    // another copy throws IoError of kind HeldByOtherCopy. Two handles on
    // one folder in one process wait for each other in the same way: keep
    // one. `waiting`, when given, is told when the lock must be waited for.
    void Open(const std::function<void()>& waiting = {});
    bool IsOpen() const;
    // Closes the file and lets other copies in; nothing to do when closed.
    void Close();

    std::int64_t Count();  // whole records; never cached

    // All 228 bytes of record `index`. A read that fails (an index out of
    // range, a record cut short by the end of the file) leaves the buffer
    // as it was.
    void ReadAt(std::int64_t index, TMessageRecord& buffer);
    // Writes all 228 bytes at `index` when 0 <= index <= Count() (equal
    // appends); false and nothing written when the index is out of that
    // range. Every other byte of the file stays as it was.
    //
    // On the disk before it returns, and whole or not at all: the file is
    // replaced by a new copy holding the record (see replace.h). The file
    // stays open on the new copy.
    //
    // On a failure it throws IoError with "VL32.DAT" as it was (or, where
    // only flushing the folder failed, with the new copy), and closes the
    // file (and lets the folder go).
    bool WriteAt(std::int64_t index, const TMessageRecord& buffer);

    // Where a record read earlier stands now. Between reading a record and
    // writing it back, another copy of the program in the same folder may
    // have changed, deleted or (by compacting) moved it; the lock covers one
    // operation, not the time the user spends editing. AsRead: the record at
    // `index` is still byte for byte `read`. Moved: it is not, but the first
    // record holding those bytes is at `index` now. Gone: no record holds
    // them; `index` is then the record count (where an append would go).
    enum class Fate { AsRead, Moved, Gone };
    struct Whereabouts {
        Fate fate;
        std::int64_t index;
    };
    Whereabouts Locate(std::int64_t index, const TMessageRecord& read);

    // Drop every record whose mark is set, keeping the order, by replacing
    // the file with a compacted copy (see replace.h). The file must be open
    // (Open() first); it is closed on return. Afterwards buffer holds the
    // last record read.
    //
    // On any failure (a file ending inside a record is one, found before
    // anything is written) it throws IoError with "VL32.DAT" as it was (or,
    // where only flushing the folder failed, compacted), and closes the
    // file all the same.
    void Compact(TMessageRecord& buffer);

    const std::filesystem::path& Folder() const { return folder_; }

private:
    store::Handle OpenDataFile();

    std::filesystem::path folder_;
    FolderLock lock_;
    store::Handle file_;
};

// One operation on the data file, as the program does every one: open it
// (taking the folder's lock), act, close it. Closed when the operation ends,
// also by an exception; a failure while closing after a failed step never
// hides the step's own error.
class FileOperation {
public:
    // Told when the data file can be neither opened nor created; the
    // operation then goes on with the file closed, and its first step on
    // the file fails. Another copy that keeps the folder too long is not
    // such a case: that error is thrown as it is.
    using CannotOpen = std::function<void(const IoError&)>;

    // `waiting` as for RecordFile::Open.
    FileOperation(RecordFile& file, const CannotOpen& cannotOpen, const std::function<void()>& waiting = {});
    ~FileOperation();
    FileOperation(const FileOperation&) = delete;
    FileOperation& operator=(const FileOperation&) = delete;

    // The normal end: closes the file (nothing to do when a compaction
    // closed it already); a failure to close is thrown.
    void Close();

private:
    RecordFile& file_;
};

}  // namespace velumar::core
