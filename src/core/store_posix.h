// The few POSIX file calls the message file store makes, each checked the
// moment it returns: a failure throws IoError naming the step and carrying
// errno. Plain C++, no Qt.
//
// Every call passes through one fault seam first, so that tests can make any
// single step fail (or stop the process there) the way a full disk, a
// read-only medium or a crash would, also when the tests run as root.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace velumar::core::store {

// Owns one file descriptor; closes it quietly when dropped. Close() is the
// checked form for the normal path.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { CloseQuietly(); }
    Fd(Fd&& other) noexcept : fd_(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Close(std::string_view step);  // throws IoError
    void CloseQuietly() noexcept;

private:
    int fd_ = -1;
};

// openat(2); EINTR is retried.
Fd OpenAt(int dirFd, const char* name, int flags, mode_t mode, std::string_view step);
// As OpenAt, but returns the error number instead of throwing (0 on success).
int TryOpenAt(int dirFd, const char* name, int flags, mode_t mode, Fd& out, std::string_view step);

struct stat Stat(int fd, std::string_view step);
// fstatat without following a link; false when the name does not exist.
bool StatAtNoFollow(int dirFd, const char* name, struct stat& out, std::string_view step);

// Exactly `size` bytes from `offset`; fewer (the file ends first) is an
// IoError too. Returns only after every byte has arrived.
void ReadExactly(int fd, void* data, std::size_t size, std::int64_t offset, std::string_view step);
// Every byte of `data` at `offset`; partial writes are continued.
void WriteAll(int fd, const void* data, std::size_t size, std::int64_t offset, std::string_view step);

void Truncate(int fd, std::int64_t size, std::string_view step);
void Sync(int fd, std::string_view step);
void ChangeMode(int fd, mode_t mode, std::string_view step);
// fchown; false (nothing changed) where we may not give the file away.
bool ChangeOwner(int fd, uid_t uid, gid_t gid, std::string_view step);
// unlinkat; false when there was nothing to remove.
bool RemoveAt(int dirFd, const char* name, std::string_view step);
void RenameAt(int dirFd, const char* from, const char* to, std::string_view step);

// flock(LOCK_EX | LOCK_NB): true when taken, false when another open file
// holds it; throws for any other failure.
bool TryLockExclusive(int fd, std::string_view step);

// The errno a failed step gets when a file ends inside a record.
inline constexpr int ShortReadError = EIO;

}  // namespace velumar::core::store

namespace velumar::core::store_testing {

// Called with the step's name before each system call of the store. A
// non-zero result makes that call fail with that error number without being
// made. Tests only; an empty hook (the default) costs one branch a call.
using FaultHook = std::function<int(std::string_view step)>;
void SetFaultHook(FaultHook hook);

}  // namespace velumar::core::store_testing
