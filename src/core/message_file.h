// The personal message file: fixed records of 228 bytes, no header, and the
// compaction that drops the records marked as deleted. Plain C++, no Qt.
//
// The layout of TMessageRecord is a contract with every other program that
// reads or writes these files: do not reorder, pad or widen anything.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/io_error.h"
#include "core/store.h"

namespace velumar::core {

inline constexpr std::size_t RecordSize = 228;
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

// The one handle on "VL32.DAT" in a folder. Open only for the length of one
// operation; every step on a handle that is not open throws IoError.
class RecordFile {
public:
    explicit RecordFile(std::filesystem::path folder = ".");
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Open the existing file read/write at record 0; where that fails,
    // create it empty. Throws IoError only when neither works.
    //
    // Creating never empties a file that is there: only a missing
    // "VL32.DAT" is created. Where it is missing but a "TEMP.DAT" (a plain
    // file) is there, that holds the only copy of the records, from a
    // compaction cut short by an older program: it becomes "VL32.DAT".
    //
    // From Open to Close this handle holds the folder's lock, so the steps
    // of one operation and the compaction are never mixed with another
    // copy's. Waiting longer than LockWaitMilliseconds for another copy
    // throws IoError of kind HeldByOtherCopy. Two handles on one folder in one
    // process wait for each other in the same way: keep one.
    void Open();
    bool IsOpen() const;
    // Closes the file and lets other copies in; nothing to do when closed.
    void Close();

    std::int64_t Count();                    // whole records; never cached
    void Seek(std::int64_t index);
    void Read(TMessageRecord& buffer);       // all 228 bytes, at the position
    // All 228 bytes at the position; every other byte of the file stays as
    // it was (a write at the end appends, one past it leaves zeros between).
    //
    // On the disk before it returns, and whole or not at all: a record is
    // never written in place, where a power cut could leave half of the
    // new version over half of the old one, or a record of zeros at the
    // end. A new "VL32.DAT", the old one's bytes with this record's, is
    // written to "TEMP.DAT" and takes the old one's place as the
    // compaction's does (see Compact()): flushed first, then renamed over
    // it, then the folder flushed. The file stays open on the new copy.
    //
    // On a failure it throws IoError with "VL32.DAT" as it was, and closes
    // the file (and lets the folder go).
    void Write(const TMessageRecord& buffer);
    bool Eof();

    // Write at index when 0 <= index <= Count() (equal appends); false and
    // nothing written when index is above the count.
    bool WriteAt(std::int64_t index, const TMessageRecord& buffer);
    void ReadAt(std::int64_t index, TMessageRecord& buffer);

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

    // Drop every record whose mark is set, keeping the order, through
    // "TEMP.DAT". The file must be open (Open() first); it is closed on
    // return. Afterwards buffer holds the last record read.
    //
    // Where "VL32.DAT" is a symbolic link (to a file in a synced or shared
    // folder, say), the link stays: the temporary file is made beside the
    // link's target, on its file system, and renamed over the target.
    //
    // "VL32.DAT" is replaced in one atomic rename by a complete, flushed
    // "TEMP.DAT" with the same permission bits, so at every moment it holds
    // either all the old records or all the compacted ones. On any failure
    // (a file ending inside a record is one, found before anything is
    // written) it throws IoError with "VL32.DAT" as it was, removes what it
    // wrote of "TEMP.DAT", and closes the file all the same.
    void Compact(TMessageRecord& buffer);

    const std::filesystem::path& Folder() const { return folder_; }

    // How long Open() waits for another copy of the program to finish its
    // operation in the same folder.
    static constexpr int LockWaitMilliseconds = 10000;

private:
    void TakeFolder();
    void ReleaseFolder() noexcept;
    store::Handle OpenDataFile();
    struct Rewrite;
    void ReplaceOpen(const Rewrite& change);
    void ReplaceIn(const store::Folder& folder, const char* name, const Rewrite& change);

    std::filesystem::path folder_;
    store::Handle file_;
    store::Folder locked_;       // the folder, for its names and the lock
    std::int64_t position_ = 0;  // byte offset of the next Read/Write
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

    FileOperation(RecordFile& file, const CannotOpen& cannotOpen);
    ~FileOperation();
    FileOperation(const FileOperation&) = delete;
    FileOperation& operator=(const FileOperation&) = delete;

    // The normal end: closes the file (nothing to do when a compaction
    // closed it already); a failure to close is thrown.
    void Close();

private:
    RecordFile& file_;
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
