// The store's system seam on POSIX systems: the only file of the program
// that makes file system calls or holds a file descriptor.
#include "core/store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

namespace velumar::core {

ErrorKind KindOfErrorNumber(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ErrorKind::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return ErrorKind::NotWritable;
    case EWOULDBLOCK:
        return ErrorKind::HeldByOtherCopy;
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
    case ELOOP:
        return ErrorKind::InTheWay;
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::Missing;
    default:
        return ErrorKind::Other;
    }
}

std::string ErrorNumberText(int errorNumber) { return std::strerror(errorNumber); }

void PrepareProcessForFileLimits() {
    // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, whose default ends the
    // process; ignored, the write fails with EFBIG instead and is reported
    // as a full disk: the new copy being written is dropped, the data file
    // stays as it was, and the window keeps the user's text.
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace velumar::core

namespace velumar::core::store {
namespace {

// The seam: a non-zero answer stands for the system call failing with it.
using store::testing::Injected;

[[noreturn]] void Fail(Step step, int error) { throw IoError(step, error); }

int Fd(const Handle& handle) { return static_cast<int>(handle.Native()); }

// openat(2) with the descriptor closed on exec; EINTR is retried. Returns
// the error number (0 on success).
int TryOpenAt(int dirFd, const char* name, int flags, mode_t mode, Handle& out, Step step) {
    if (int e = Injected(step.name)) return e;
    for (;;) {
        int fd = ::openat(dirFd, name, flags | O_CLOEXEC, mode);
        if (fd >= 0) {
            out = Handle(fd);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

struct stat Stat(const Handle& file, Step step) {
    if (int e = Injected(step.name)) Fail(step, e);
    struct stat st {};
    if (::fstat(Fd(file), &st) != 0) Fail(step, errno);
    return st;
}

}  // namespace

// ---- handles

void Handle::Close(Step step) {
    const int fd = static_cast<int>(Release());
    if (fd < 0) return;
    if (int e = Injected(step.name)) {
        ::close(fd);
        Fail(step, e);
    }
    // close() is never retried on Linux: the descriptor is gone either way,
    // but an error here can be a delayed write error and must be reported.
    if (::close(fd) != 0 && errno != EINTR) Fail(step, errno);
}

void Handle::CloseQuietly() noexcept {
    const int fd = static_cast<int>(Release());
    if (fd >= 0) ::close(fd);
}

// ---- folders

Folder OpenFolder(const std::filesystem::path& folder, Step step) {
    Folder out;
    out.path = folder;
    int error = TryOpenAt(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY, 0, out.handle, step);
    out.lockable = error == 0;
    // A folder we may enter but not read: usable, not lockable.
    if (error == EACCES) error = TryOpenAt(AT_FDCWD, folder.c_str(), O_PATH | O_DIRECTORY, 0, out.handle, step);
    if (error != 0) Fail(step, error);
    return out;
}

bool TryLockFolder(const Folder& folder, Step step) {
    for (;;) {
        int error = Injected(step.name);
        if (error == 0) {
            if (::flock(Fd(folder.handle), LOCK_EX | LOCK_NB) == 0) return true;
            error = errno;
        }
        if (error == EINTR) continue;
        if (error == EWOULDBLOCK) return false;
        // No locks on this file system: go on as a single copy.
        if (error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == EBADF) return true;
        Fail(step, error);
    }
}

void SyncFolder(const Folder& folder, Step step) {
    int error = Injected(step.name);
    if (error == 0) {
        while (::fsync(Fd(folder.handle)) != 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
        }
    }
    // Some file systems sync no folders; the rename stands.
    if (error == 0 || error == EINVAL || error == EROFS || error == ENOTSUP) return;
    Fail(step, error);
}

// ---- names

Entry Look(const Folder& folder, const char* name, Step step) {
    if (int e = Injected(step.name)) Fail(step, e);
    struct stat st {};
    if (::fstatat(Fd(folder.handle), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return Entry::Missing;
        Fail(step, errno);
    }
    if (S_ISREG(st.st_mode)) return Entry::PlainFile;
    if (S_ISLNK(st.st_mode)) return Entry::Link;
    return Entry::Other;
}

bool OpenFile(const Folder& folder, const char* name, Handle& out, Step step) {
    Handle file;
    const int error = TryOpenAt(Fd(folder.handle), name, O_RDWR, 0, file, step);
    if (error == ENOENT) return false;
    if (error != 0) Fail(step, error);
    // Only a plain file is a data file: a pipe or a device under that name
    // would hang or worse on the first read.
    const struct stat st = Stat(file, step);
    if (!S_ISREG(st.st_mode)) throw IoError(step, S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                                            ErrorKind::InTheWay);
    out = std::move(file);
    return true;
}

bool CreateFile(const Folder& folder, const char* name, Handle& out, Step step) {
    const int error = TryOpenAt(Fd(folder.handle), name, O_RDWR | O_CREAT | O_EXCL, 0666, out, step);
    if (error == EEXIST) return false;
    if (error != 0) Fail(step, error);
    return true;
}

Handle CreateReplacement(const Folder& folder, const char* name, const Handle& like, Step step) {
    // The name in the steps, so that the fault seam and the errors tell
    // the replacements of different files apart.
    const std::string removeStep = "remove " + std::string(name);
    const struct stat old = Stat(like, OnDataFile("read VL32.DAT"));
    Remove(folder, name, OnTempFile(removeStep));
    Handle made;
    if (int e = TryOpenAt(Fd(folder.handle), name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, old.st_mode & 0666, made,
                          step))
        Fail(step, e);
    try {
        // Same bits despite the umask, and the same owner where we may give
        // the file away.
        const std::string what = std::string(name);
        const std::string setMode = "set the mode of " + what;
        if (int e = Injected(setMode)) Fail({setMode, step.place}, e);
        if (::fchmod(Fd(made), old.st_mode & 07777) != 0) Fail({setMode, step.place}, errno);
        const struct stat now = Stat(made, step);
        if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
            const std::string setOwner = "set the owner of " + what;
            if (int e = Injected(setOwner)) Fail({setOwner, step.place}, e);
            if (::fchown(Fd(made), old.st_uid, old.st_gid) != 0 && errno != EPERM) Fail({setOwner, step.place}, errno);
        }
    } catch (...) {
        made.CloseQuietly();
        try {
            Remove(folder, name, OnTempFile(removeStep));
        } catch (const IoError&) {
        }
        throw;
    }
    return made;
}

bool Remove(const Folder& folder, const char* name, Step step) {
    if (int e = Injected(step.name)) Fail(step, e);
    if (::unlinkat(Fd(folder.handle), name, 0) == 0) return true;
    if (errno == ENOENT) return false;
    Fail(step, errno);
}

void Rename(const Folder& folder, const char* from, const char* to, Step step) {
    if (int e = Injected(step.name)) Fail(step, e);
    if (::renameat(Fd(folder.handle), from, Fd(folder.handle), to) != 0) Fail(step, errno);
}

Target FollowLink(const std::filesystem::path& link, Step step) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(link, error);
    if (error) Fail(step, error.value());
    Target out;
    out.name = target.filename().string();
    out.folder = OpenFolder(target.parent_path(), OnDataFile("open the folder of VL32.DAT"));
    return out;
}

// ---- open files

std::int64_t Size(const Handle& file, Step step) { return Stat(file, step).st_size; }

void ReadExactly(const Handle& file, void* data, std::size_t size, std::int64_t offset, Step step) {
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (int e = Injected(step.name)) Fail(step, e);
        ssize_t n = ::pread(Fd(file), bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(step, errno);
        }
        if (n == 0)
            throw ShortReadError({std::string(step.name) + " (the file ends inside a record)", step.place});
        done += static_cast<std::size_t>(n);
    }
}

void WriteAll(const Handle& file, const void* data, std::size_t size, std::int64_t offset, Step step) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (int e = Injected(step.name)) Fail(step, e);
        ssize_t n = ::pwrite(Fd(file), bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(step, errno);
        }
        // A write that takes nothing would loop for ever; the disk is full.
        if (n == 0) Fail(step, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

void Sync(const Handle& file, Step step) {
    if (int e = Injected(step.name)) Fail(step, e);
    while (::fsync(Fd(file)) != 0) {
        if (errno != EINTR) Fail(step, errno);
    }
}

// ---- errors

IoError NotOpenError(Step step) { return IoError(step, EBADF); }
IoError MissingError(Step step) { return IoError(step, ENOENT); }
IoError ShortReadError(Step step) { return IoError(step, EIO, ErrorKind::Damaged); }
IoError BadArgumentError(Step step) { return IoError(step, EINVAL); }
IoError BusyError(Step step) { return IoError(step, EWOULDBLOCK); }

}  // namespace velumar::core::store
