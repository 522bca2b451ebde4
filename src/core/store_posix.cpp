#include "core/store_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "core/message_file.h"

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
    case EINVAL:  // the store's word for "not a plain file" (a pipe, a device)
        return ErrorKind::InTheWay;
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::Missing;
    default:
        return ErrorKind::Other;
    }
}

void PrepareProcessForFileLimits() {
    // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, whose default ends the
    // process; ignored, the write fails with EFBIG instead, and the store's
    // full-disk path (cut the partial record back, keep the text) takes it.
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace velumar::core

namespace velumar::core::store_testing {
namespace {
FaultHook& Hook() {
    static FaultHook hook;
    return hook;
}
}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

}  // namespace velumar::core::store_testing

namespace velumar::core::store {
namespace {

// The seam: a non-zero answer stands for the system call failing with it.
int Injected(std::string_view step) {
    auto& hook = store_testing::Hook();
    return hook ? hook(step) : 0;
}

[[noreturn]] void Fail(std::string_view step, int error) { throw IoError(std::string(step), error); }

}  // namespace

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        CloseQuietly();
        fd_ = other.Release();
    }
    return *this;
}

void Fd::Close(std::string_view step) {
    int fd = Release();
    if (fd < 0) return;
    if (int e = Injected(step)) {
        ::close(fd);
        Fail(step, e);
    }
    // close() is never retried on Linux: the descriptor is gone either way,
    // but an error here can be a delayed write error and must be reported.
    if (::close(fd) != 0 && errno != EINTR) Fail(step, errno);
}

void Fd::CloseQuietly() noexcept {
    int fd = Release();
    if (fd >= 0) ::close(fd);
}

int TryOpenAt(int dirFd, const char* name, int flags, mode_t mode, Fd& out, std::string_view step) {
    if (int e = Injected(step)) return e;
    for (;;) {
        int fd = ::openat(dirFd, name, flags | O_CLOEXEC, mode);
        if (fd >= 0) {
            out = Fd(fd);
            return 0;
        }
        if (errno != EINTR) return errno;
    }
}

Fd OpenAt(int dirFd, const char* name, int flags, mode_t mode, std::string_view step) {
    Fd fd;
    if (int e = TryOpenAt(dirFd, name, flags, mode, fd, step)) Fail(step, e);
    return fd;
}

struct stat Stat(int fd, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(step, errno);
    return st;
}

bool StatAtNoFollow(int dirFd, const char* name, struct stat& out, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    if (::fstatat(dirFd, name, &out, AT_SYMLINK_NOFOLLOW) == 0) return true;
    if (errno == ENOENT) return false;
    Fail(step, errno);
}

void ReadExactly(int fd, void* data, std::size_t size, std::int64_t offset, std::string_view step) {
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (int e = Injected(step)) Fail(step, e);
        ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(step, errno);
        }
        if (n == 0) Fail(std::string(step) + " (the file ends inside a record)", ShortReadError);
        done += static_cast<std::size_t>(n);
    }
}

void WriteAll(int fd, const void* data, std::size_t size, std::int64_t offset, std::string_view step) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (int e = Injected(step)) Fail(step, e);
        ssize_t n = ::pwrite(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(step, errno);
        }
        // A write that takes nothing would loop for ever; the disk is full.
        if (n == 0) Fail(step, ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

void Truncate(int fd, std::int64_t size, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    while (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (errno != EINTR) Fail(step, errno);
    }
}

void Sync(int fd, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    while (::fsync(fd) != 0) {
        if (errno != EINTR) Fail(step, errno);
    }
}

void ChangeMode(int fd, mode_t mode, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    if (::fchmod(fd, mode) != 0) Fail(step, errno);
}

bool ChangeOwner(int fd, uid_t uid, gid_t gid, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    if (::fchown(fd, uid, gid) == 0) return true;
    if (errno == EPERM) return false;
    Fail(step, errno);
}

bool RemoveAt(int dirFd, const char* name, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    if (::unlinkat(dirFd, name, 0) == 0) return true;
    if (errno == ENOENT) return false;
    Fail(step, errno);
}

void RenameAt(int dirFd, const char* from, const char* to, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    if (::renameat(dirFd, from, dirFd, to) != 0) Fail(step, errno);
}

bool TryLockExclusive(int fd, std::string_view step) {
    if (int e = Injected(step)) Fail(step, e);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EWOULDBLOCK) return false;
        if (errno != EINTR) Fail(step, errno);
    }
}

}  // namespace velumar::core::store
