// The system seam of the message file store: every call the store makes to
// the operating system, each checked the moment it returns. A failure
// throws IoError naming the step, with a portable kind and the system's
// error number as detail. Nothing here is specific to one system: each
// system's calls (opening, replacing, flushing and locking files) implement
// these declarations in a file of its own, store_posix.cpp and
// store_win32.cpp, and the power-cut tests put a simulated disk in their
// place. Plain C++, no Qt.
//
// Every call passes through one fault seam first, so that tests can make any
// single step fail (or stop the process there) the way a full disk, a
// read-only medium or a crash would, also when the tests run as root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/io_error.h"

namespace velumar::core {

// Once, at start-up: a write past a file-size limit (a quota, a sandbox,
// `ulimit -f`) must fail like a full disk, not end the program with the
// user's typed message and half a record in the file.
void PrepareProcessForFileLimits();

}  // namespace velumar::core

namespace velumar::core::store {

// An open file or folder of the system; closed quietly when dropped.
// Close() is the checked form for the normal path.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::intptr_t native) : native_(native) {}
    ~Handle() { CloseQuietly(); }
    Handle(Handle&& other) noexcept : native_(other.Release()) {}
    Handle& operator=(Handle&& other) noexcept;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool IsOpen() const { return native_ != Closed; }
    std::intptr_t Native() const { return native_; }  // for the seam's own code
    std::intptr_t Release() {
        const std::intptr_t native = native_;
        native_ = Closed;
        return native;
    }
    void Close(Step step);  // throws IoError
    void CloseQuietly() noexcept;

    static constexpr std::intptr_t Closed = -1;

private:
    std::intptr_t native_ = Closed;
};

// ---- folders

struct Folder {
    Handle handle;
    // Opened for reading: it can be locked and flushed. A folder we may
    // enter but not read can do neither; the store then goes on unlocked,
    // as a single copy of the program always could.
    bool lockable = false;
    // Where the system has no calls relative to an open folder, its names
    // are joined to this path.
    std::filesystem::path path;
    // Where the system locks a file in the folder rather than the folder
    // itself; dropped with the folder.
    mutable Handle lock;
};
Folder OpenFolder(const std::filesystem::path& folder, Step step);

// An exclusive lock on the folder, held until its handle is closed. False
// when another copy holds it. Where the file system has no locks, it counts
// as taken.
bool TryLockFolder(const Folder& folder, Step step);

// The folder's entries (a rename) on the disk. File systems that flush no
// folders have nothing to do here.
void SyncFolder(const Folder& folder, Step step);

// ---- names in a folder

enum class Entry { Missing, PlainFile, Link, Other };
// What stands under the name, without following a link.
Entry Look(const Folder& folder, const char* name, Step step);

// Open an existing plain file for reading and writing (through a link).
// False when the name leads nowhere; IoError for any other failure, also
// when what stands there is not a plain file (a folder, a pipe).
bool OpenFile(const Folder& folder, const char* name, Handle& out, Step step);

// Create a new, empty file for reading and writing; false (and nothing
// made) when anything stands under the name already, a link to nowhere too.
bool CreateFile(const Folder& folder, const char* name, Handle& out, Step step);

// A new, empty file that is to take the place of `like`: whatever stands
// under `name` is removed first (never written through), then the file is
// created exclusively, not through a link, with like's permission bits and,
// where we may, its owner.
Handle CreateReplacement(const Folder& folder, const char* name, const Handle& like, Step step);

// False when there was nothing to remove.
bool Remove(const Folder& folder, const char* name, Step step);
// Atomic: `to`, if there, is replaced in one step.
void Rename(const Folder& folder, const char* from, const char* to, Step step);

// Where a link leads at the end of every link: the folder and the name
// there.
struct Target {
    Folder folder;
    std::string name;
};
Target FollowLink(const std::filesystem::path& link, Step step);

// ---- open files

std::int64_t Size(const Handle& file, Step step);
// Exactly `size` bytes from `offset`; fewer (the file ends first) is an
// IoError of kind Damaged. Returns only after every byte has arrived.
void ReadExactly(const Handle& file, void* data, std::size_t size, std::int64_t offset, Step step);
// Every byte of `data` at `offset`; partial writes are continued.
void WriteAll(const Handle& file, const void* data, std::size_t size, std::int64_t offset, Step step);
// The file's contents on the disk.
void Sync(const Handle& file, Step step);

// ---- errors the store raises itself, with the system's own numbers

IoError NotOpenError(Step step);       // a step on a closed file
IoError MissingError(Step step);       // nothing under the name
IoError ShortReadError(Step step);     // the file ends inside a record
IoError BadArgumentError(Step step);   // an index out of range
IoError BusyError(Step step);          // another copy keeps the lock

}  // namespace velumar::core::store

namespace velumar::core::store::testing {

// Called with the step's name before each system call of the store. A
// non-zero result makes that call fail with that error number without being
// made. Tests only; an empty hook (the default) costs one branch a call.
using FaultHook = std::function<int(std::string_view step)>;
void SetFaultHook(FaultHook hook);
// For the systems' stores: the hook's answer for a step (0 when there is
// no hook).
int Injected(std::string_view step);

}  // namespace velumar::core::store::testing
