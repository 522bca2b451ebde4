#include "core/message_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "core/store_posix.h"

namespace velumar::core {

namespace {

// How many records the compaction moves per read and per write. The file is
// still walked record by record; the chunks only spare a system call each.
constexpr std::size_t ChunkRecords = 1024;

std::string Describe(const std::string& step, int errorNumber) {
    return step + ": " + std::strerror(errorNumber);
}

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

namespace {

// Every step's name says which file it was about ("create TEMP.DAT",
// "lock the folder"); the steps that name neither work on "VL32.DAT".
ErrorPlace PlaceOfStep(const std::string& step) {
    if (step.find(TempFileName) != std::string::npos) return ErrorPlace::TempFile;
    if (step.find(DataFileName) != std::string::npos) return ErrorPlace::DataFile;
    if (step.find("folder") != std::string::npos) return ErrorPlace::Folder;
    return ErrorPlace::DataFile;
}

}  // namespace

IoError::IoError(const std::string& step, int errorNumber)
    : std::runtime_error(Describe(step, errorNumber)),
      errno_(errorNumber),
      kind_(KindOfErrorNumber(errorNumber)),
      place_(PlaceOfStep(step)) {}

// ---------------------------------------------------------------------------
// The file

MessageFile::MessageFile(std::filesystem::path folder) : folder_(std::move(folder)) {}

MessageFile::~MessageFile() {
    if (fd_ >= 0) ::close(fd_);
    ReleaseFolder();
}

DamagedFileError::DamagedFileError(std::int64_t records, std::int64_t extraBytes)
    : IoError("read VL32.DAT (the file ends inside a record)", store::ShortReadError),
      records_(records),
      extraBytes_(extraBytes) {
    SetKind(ErrorKind::Damaged);
}

bool MessageFile::IsOpen() const { return fd_ >= 0; }

// Two copies of the program in one folder coordinate through an exclusive
// flock on the folder itself, held from Open to Close. Not on "VL32.DAT":
// the compaction renames a new file over that name, so whoever waited on the
// old file would get a lock on a file nobody reads any more. The folder stays
// the same object all along, and locking it leaves no extra file behind in
// the user's folder. A folder we may enter but not read cannot be locked;
// there (and on file systems without flock) we go on unlocked, as a single
// copy always could.
void MessageFile::OpenFolder() {
    store::Fd dir;
    int error = store::TryOpenAt(AT_FDCWD, folder_.c_str(), O_RDONLY | O_DIRECTORY, 0, dir, "open the folder");
    bool readable = error == 0;
    if (error == EACCES) {
        error = store::TryOpenAt(AT_FDCWD, folder_.c_str(), O_PATH | O_DIRECTORY, 0, dir, "open the folder");
    }
    if (error != 0) throw IoError("open the folder", error);

    if (readable) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(LockWaitMilliseconds);
        auto pause = std::chrono::microseconds(200);
        for (;;) {
            bool taken = false;
            try {
                taken = store::TryLockExclusive(dir.Get(), "lock the folder");
            } catch (const IoError& e) {
                int n = e.ErrorNumber();
                if (n != ENOLCK && n != EOPNOTSUPP && n != EINVAL && n != EBADF) throw;
                taken = true;  // no locks here: go on as a single copy
            }
            if (taken) break;
            if (Clock::now() >= deadline) throw IoError("wait for another copy of the program", EWOULDBLOCK);
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
        }
    }
    dirFd_ = dir.Release();
    dirSyncable_ = readable;
}

void MessageFile::ReleaseFolder() noexcept {
    // Closing the only descriptor of the folder drops the lock.
    if (dirFd_ >= 0) ::close(dirFd_);
    dirFd_ = -1;
    dirSyncable_ = false;
}

// Only a regular file is a data file: a pipe or a device under that name
// would hang or worse on the first read.
static int CheckRegular(store::Fd& fd) {
    struct stat st = store::Stat(fd.Get(), "open VL32.DAT");
    if (S_ISREG(st.st_mode)) return 0;
    fd.CloseQuietly();
    return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

int MessageFile::OpenDataFile() {
    store::Fd fd;
    int error = store::TryOpenAt(dirFd_, DataFileName, O_RDWR, 0, fd, "open VL32.DAT");
    if (error == 0 && (error = CheckRegular(fd)) == 0) return fd.Release();

    // A missing data file beside a "TEMP.DAT": an older program erased
    // "VL32.DAT" and was stopped before its rename. Those are the records.
    struct stat temp {};
    if (error == ENOENT && store::StatAtNoFollow(dirFd_, TempFileName, temp, "look for TEMP.DAT") &&
        S_ISREG(temp.st_mode)) {
        store::RenameAt(dirFd_, TempFileName, DataFileName, "take TEMP.DAT as VL32.DAT");
        if (dirSyncable_) store::Sync(dirFd_, "sync the folder");
        fd = store::OpenAt(dirFd_, DataFileName, O_RDWR, 0, "open VL32.DAT");
        if ((error = CheckRegular(fd)) != 0) throw IoError("open VL32.DAT", error);
        return fd.Release();
    }

    // Create only what is not there: an existing file that would not open
    // (read-only, a passing shortage of descriptors) is never emptied.
    error = store::TryOpenAt(dirFd_, DataFileName, O_RDWR | O_CREAT | O_EXCL, 0666, fd, "create VL32.DAT");
    if (error == 0) return fd.Release();
    if (error != EEXIST) throw IoError("create VL32.DAT", error);
    // Something stands there: report why it will not open.
    fd = store::OpenAt(dirFd_, DataFileName, O_RDWR, 0, "open VL32.DAT");
    if ((error = CheckRegular(fd)) != 0) throw IoError("open VL32.DAT", error);
    return fd.Release();
}

void MessageFile::Open() {
    if (fd_ >= 0) {
        ::close(fd_);  // bound afresh; the folder stays locked
        fd_ = -1;
    }
    if (dirFd_ < 0) OpenFolder();
    try {
        fd_ = OpenDataFile();
    } catch (...) {
        ReleaseFolder();
        throw;
    }
    position_ = 0;
}

void MessageFile::Close() {
    store::Fd fd(fd_);
    fd_ = -1;
    position_ = 0;
    try {
        fd.Close("close VL32.DAT");
    } catch (...) {
        ReleaseFolder();
        throw;
    }
    ReleaseFolder();
}

std::int64_t MessageFile::Count() {
    if (fd_ < 0) throw IoError("count the records", EBADF);
    return store::Stat(fd_, "count the records").st_size / static_cast<std::int64_t>(RecordSize);
}

void MessageFile::Seek(std::int64_t index) {
    if (fd_ < 0) throw IoError("seek", EBADF);
    if (index < 0 || index > INT64_MAX / static_cast<std::int64_t>(RecordSize)) throw IoError("seek", EINVAL);
    position_ = index * static_cast<std::int64_t>(RecordSize);
}

void MessageFile::Read(TMessageRecord& buffer) {
    if (fd_ < 0) throw IoError("read", EBADF);
    // Into a copy first: a read that fails leaves the buffer as it was.
    TMessageRecord record;
    store::ReadExactly(fd_, &record, RecordSize, position_, "read VL32.DAT");
    buffer = record;
    position_ += RecordSize;
}

void MessageFile::Write(const TMessageRecord& buffer) {
    if (fd_ < 0) throw IoError("write", EBADF);
    const std::int64_t size = store::Stat(fd_, "write VL32.DAT").st_size;
    try {
        store::WriteAll(fd_, &buffer, RecordSize, position_, "write VL32.DAT");
    } catch (const IoError&) {
        // An append cut short by a full disk would leave part of a record
        // at the end, and every later compaction would stop on it: take the
        // file back to the records it had.
        if (position_ >= size) {
            try {
                store::Truncate(fd_, size, "truncate VL32.DAT");
            } catch (const IoError&) {
            }
        }
        throw;
    }
    position_ += RecordSize;
}

bool MessageFile::Eof() {
    if (fd_ < 0) throw IoError("end-of-file test", EBADF);
    return position_ >= store::Stat(fd_, "end-of-file test").st_size;
}

bool MessageFile::WriteAt(std::int64_t index, const TMessageRecord& buffer) {
    const std::int64_t count = Count();
    if (index < 0 || index > count) return false;
    Seek(index);
    Write(buffer);
    return true;
}

void MessageFile::ReadAt(std::int64_t index, TMessageRecord& buffer) {
    Seek(index);
    Read(buffer);
}

MessageFile::Whereabouts MessageFile::Locate(std::int64_t index, const TMessageRecord& read) {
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
        store::ReadExactly(fd_, chunk.data(), static_cast<std::size_t>(n) * RecordSize,
                           first * static_cast<std::int64_t>(RecordSize), "read VL32.DAT");
        for (std::int64_t k = 0; k < n; ++k) {
            if (std::memcmp(&chunk[static_cast<std::size_t>(k) * RecordSize], &read, RecordSize) == 0)
                return {Fate::Moved, first + k};
        }
    }
    return {Fate::Gone, count};
}

void MessageFile::Compact(TMessageRecord& buffer) {
    if (fd_ < 0) throw IoError("compact", EBADF);
    try {
        CompactOpen(buffer);
    } catch (...) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        ReleaseFolder();
        throw;
    }
    ReleaseFolder();
}

void MessageFile::CompactOpen(TMessageRecord& buffer) {
    struct stat entry {};
    if (!store::StatAtNoFollow(dirFd_, DataFileName, entry, "look at VL32.DAT") || !S_ISLNK(entry.st_mode)) {
        CompactIn(dirFd_, DataFileName, dirSyncable_, buffer);
        return;
    }
    // A link: the records live in its target. Replacing the link by a plain
    // file would leave the target (a synced copy, say) behind for good, so
    // the new file is made beside the target and takes the target's name.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(folder_ / DataFileName, error);
    if (error) throw IoError("follow the link VL32.DAT", error.value());
    const std::string targetName = target.filename().string();
    store::Fd targetDir =
        store::OpenAt(AT_FDCWD, target.parent_path().c_str(), O_RDONLY | O_DIRECTORY, 0, "open the folder of VL32.DAT");
    CompactIn(targetDir.Get(), targetName.c_str(), true, buffer);
    targetDir.Close("close the folder of VL32.DAT");
}

void MessageFile::CompactIn(int dirFd, const char* name, bool dirSyncable, TMessageRecord& buffer) {
    const struct stat data = store::Stat(fd_, "read VL32.DAT");
    const std::int64_t size = data.st_size;
    // A file ending inside a record would stop the copy there; find that out
    // before anything is written.
    if (size % static_cast<std::int64_t>(RecordSize) != 0) {
        const auto record = static_cast<std::int64_t>(RecordSize);
        throw DamagedFileError(size / record, size % record);
    }

    // Whatever stands under the temporary name (a file of an earlier run,
    // a link to somewhere else) is removed, never written through.
    store::RemoveAt(dirFd, TempFileName, "remove TEMP.DAT");
    store::Fd temp = store::OpenAt(dirFd, TempFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW,
                                   data.st_mode & 0666, "create TEMP.DAT");
    bool renamed = false;
    try {
        // The new file takes the old one's place: same bits, despite umask,
        // and the same owner where we may give it away.
        store::ChangeMode(temp.Get(), data.st_mode & 07777, "set the mode of TEMP.DAT");
        const struct stat made = store::Stat(temp.Get(), "create TEMP.DAT");
        if (made.st_uid != data.st_uid || made.st_gid != data.st_gid) {
            store::ChangeOwner(temp.Get(), data.st_uid, data.st_gid, "set the owner of TEMP.DAT");
        }

        // No larger than the file needs (nothing at all for an empty one),
        // left uninitialised, and given back afterwards: every start of the
        // program compacts, and the memory is better spent elsewhere.
        const std::size_t chunkBytes = static_cast<std::size_t>(
            std::min<std::int64_t>(size, static_cast<std::int64_t>(ChunkRecords * RecordSize)));
        std::unique_ptr<char[]> chunkMemory(chunkBytes ? new char[chunkBytes] : nullptr);
        const std::span<char> chunk(chunkMemory.get(), chunkBytes);
        std::int64_t readAt = 0;
        std::int64_t writeAt = 0;
        while (readAt < size) {
            const std::size_t bytes = static_cast<std::size_t>(
                std::min<std::int64_t>(size - readAt, static_cast<std::int64_t>(chunk.size())));
            store::ReadExactly(fd_, chunk.data(), bytes, readAt, "read VL32.DAT");
            readAt += static_cast<std::int64_t>(bytes);
            std::memcpy(&buffer, &chunk[bytes - RecordSize], RecordSize);
            // The live records move up over the dropped ones, in order.
            std::size_t kept = 0;
            for (std::size_t at = 0; at < bytes; at += RecordSize) {
                // Byte 227 is the mark; any value but 0 drops the record.
                if (chunk[at + RecordSize - 1] != 0) continue;
                if (kept != at) std::memmove(&chunk[kept], &chunk[at], RecordSize);
                kept += RecordSize;
            }
            if (kept > 0) {
                store::WriteAll(temp.Get(), chunk.data(), kept, writeAt, "write TEMP.DAT");
                writeAt += static_cast<std::int64_t>(kept);
            }
        }
        position_ = readAt;

        // On the disk before it takes the name, so no moment lacks a whole copy.
        store::Sync(temp.Get(), "sync TEMP.DAT");
        temp.Close("close TEMP.DAT");
        store::Fd old(fd_);
        fd_ = -1;
        old.Close("close VL32.DAT");
        store::RenameAt(dirFd, TempFileName, name, "rename TEMP.DAT to VL32.DAT");
        renamed = true;
        if (dirSyncable) {
            try {
                store::Sync(dirFd, "sync the folder");
            } catch (const IoError& e) {
                // Some file systems sync no folders; the rename stands.
                if (e.ErrorNumber() != EINVAL && e.ErrorNumber() != EROFS && e.ErrorNumber() != ENOTSUP) throw;
            }
        }
    } catch (...) {
        temp.CloseQuietly();
        if (!renamed) {
            try {
                store::RemoveAt(dirFd, TempFileName, "remove TEMP.DAT");
            } catch (const IoError&) {
            }
        }
        throw;
    }
}

}  // namespace velumar::core
