// The store's system seam on Windows: the only file of the program that
// makes file system calls or holds a file handle there.
//
// What differs from POSIX, and how it is met:
// - No calls relative to an open folder: a Folder keeps its path, and every
//   name is joined to it. Names are wide, so a folder with accents works.
// - Every file is opened sharing reading, writing and deleting, as a POSIX
//   file is, so another copy of the program (or a backup tool) can open it
//   at the same time.
// - Byte-range locks are mandatory on Windows: a lock on the records would
//   stop the other copy's reads. The folder's lock is a lock on a byte far
//   past the end of a small lock file of its own, "VL32.LCK" (hidden), which
//   stays in the folder: removing it could let two copies lock two files of
//   the same name.
// - A file that is open anywhere cannot be replaced, which the store never
//   does (it closes the data file before the rename); the rename asks for
//   write-through, so it is on the disk when it returns.
#include "core/store.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// Our seam has a CreateFile of its own.
#undef CreateFile
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L  // winerror.h; older mingw headers lack it
#endif

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace velumar::core {

ErrorKind KindOfErrorNumber(int errorNumber) {
    switch (static_cast<DWORD>(errorNumber)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_QUOTA_EXCEEDED:
    case ERROR_FILE_TOO_LARGE:
        return ErrorKind::DiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_NOT_READY:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_SHARING_VIOLATION:  // another program holds the file shut
        return ErrorKind::NotWritable;
    case ERROR_LOCK_VIOLATION:
        return ErrorKind::HeldByOtherCopy;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
    case ERROR_DIRECTORY:
    case ERROR_DIR_NOT_EMPTY:
    case ERROR_CANT_RESOLVE_FILENAME:
        return ErrorKind::InTheWay;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ErrorKind::Missing;
    default:
        return ErrorKind::Other;
    }
}

std::string ErrorNumberText(int errorNumber) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(errorNumber), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0,
        nullptr);
    std::string out;
    if (n > 0 && text) {
        const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
        out.resize(static_cast<std::size_t>(bytes));
        ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), out.data(), bytes, nullptr, nullptr);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
            out.pop_back();
    }
    if (text) ::LocalFree(text);
    if (out.empty()) out = "system error " + std::to_string(errorNumber);
    return out;
}

void PrepareProcessForFileLimits() {
    // A removable drive that is not ready, or a disk that went away, fails
    // the file step like any other error instead of stopping the program in
    // a system box the user has to answer first.
    ::SetErrorMode(::GetErrorMode() | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

}  // namespace velumar::core

namespace velumar::core::store {
namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr const char* LockFileName = "VL32.LCK";

// The seam: a non-zero answer stands for the system call failing with it.
using store::testing::Injected;

[[noreturn]] void Fail(Step step, DWORD error) {
    throw IoError(step, static_cast<int>(error));
}

HANDLE H(const Handle& handle) { return reinterpret_cast<HANDLE>(handle.Native()); }
Handle Wrap(HANDLE h) { return Handle(reinterpret_cast<std::intptr_t>(h)); }

// Our names are UTF-8.
std::filesystem::path Name(const char* utf8) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8)));
}
std::filesystem::path PathOf(const Folder& folder, const char* name) { return folder.path / Name(name); }

// CreateFileW; returns the error (0 on success).
DWORD TryCreate(const std::filesystem::path& path, DWORD access, DWORD disposition, DWORD flags, Handle& out,
                Step step) {
    if (int e = Injected(step.name)) return static_cast<DWORD>(e);
    HANDLE h = ::CreateFileW(path.c_str(), access, ShareAll, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return ::GetLastError();
    out = Wrap(h);
    return 0;
}

DWORD Attributes(const std::filesystem::path& path) { return ::GetFileAttributesW(path.c_str()); }

bool IsFolder(const std::filesystem::path& path) {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BY_HANDLE_FILE_INFORMATION Info(const Handle& file, Step step) {
    if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(H(file), &info)) Fail(step, ::GetLastError());
    return info;
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return o;
}

}  // namespace

// ---- handles

void Handle::Close(Step step) {
    const std::intptr_t native = Release();
    if (native == Closed) return;
    HANDLE h = reinterpret_cast<HANDLE>(native);
    if (int e = Injected(step.name)) {
        ::CloseHandle(h);
        Fail(step, static_cast<DWORD>(e));
    }
    if (!::CloseHandle(h)) Fail(step, ::GetLastError());
}

void Handle::CloseQuietly() noexcept {
    const std::intptr_t native = Release();
    if (native != Closed) ::CloseHandle(reinterpret_cast<HANDLE>(native));
}

// ---- folders

Folder OpenFolder(const std::filesystem::path& folder, Step step) {
    Folder out;
    std::error_code error;
    out.path = std::filesystem::absolute(folder, error);
    if (error) out.path = folder;
    // A handle on the folder keeps it from being removed or renamed under
    // us for the length of the operation, as an open folder does on POSIX.
    DWORD e = TryCreate(out.path, FILE_LIST_DIRECTORY | SYNCHRONIZE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                        out.handle, step);
    // A folder we may use but not list: its attributes are enough to hold it.
    if (e == ERROR_ACCESS_DENIED)
        e = TryCreate(out.path, FILE_READ_ATTRIBUTES | SYNCHRONIZE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                      out.handle, step);
    if (e == 0 && !IsFolder(out.path)) {
        out.handle.CloseQuietly();
        e = ERROR_DIRECTORY;
    }
    if (e != 0) Fail(step, e);
    out.lockable = true;
    return out;
}

bool TryLockFolder(const Folder& folder, Step step) {
    if (!folder.lock.IsOpen()) {
        const DWORD e = TryCreate(folder.path / LockFileName, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN, folder.lock, step);
        // A folder we may not write in has room for no lock file: go on
        // unlocked, as a single copy of the program always could. (Nothing
        // can be saved there anyway.)
        if (e == ERROR_ACCESS_DENIED || e == ERROR_WRITE_PROTECT) return true;
        if (e != 0) Fail(step, e);
    }
    if (int e = Injected(step.name)) {
        if (static_cast<DWORD>(e) == ERROR_LOCK_VIOLATION) return false;
        Fail(step, static_cast<DWORD>(e));
    }
    // One byte far past any end the file will ever have: it guards nothing
    // anybody reads.
    OVERLAPPED at = At(std::int64_t{1} << 62);
    if (::LockFileEx(H(folder.lock), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return true;
    const DWORD e = ::GetLastError();
    if (e == ERROR_LOCK_VIOLATION || e == ERROR_IO_PENDING) return false;
    // No locks on this file system: go on as a single copy.
    if (e == ERROR_NOT_SUPPORTED || e == ERROR_INVALID_FUNCTION) return true;
    Fail(step, e);
}

void SyncFolder(const Folder& folder, Step step) {
    // The renames ask for write-through already. Where the file system lets
    // a folder be flushed (NTFS, for a handle that may write), its entries
    // are flushed too; elsewhere there is nothing more to do.
    Handle dir;
    DWORD e = TryCreate(folder.path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, dir, step);
    if (e == 0 && !::FlushFileBuffers(H(dir))) e = ::GetLastError();
    if (e == 0 || e == ERROR_ACCESS_DENIED || e == ERROR_INVALID_FUNCTION || e == ERROR_NOT_SUPPORTED ||
        e == ERROR_WRITE_PROTECT || e == ERROR_INVALID_PARAMETER)
        return;
    Fail(step, e);
}

// ---- names

Entry Look(const Folder& folder, const char* name, Step step) {
    if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
    const DWORD a = Attributes(PathOf(folder, name));
    if (a == INVALID_FILE_ATTRIBUTES) {
        const DWORD e = ::GetLastError();
        if (e == ERROR_FILE_NOT_FOUND) return Entry::Missing;
        Fail(step, e);
    }
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) return Entry::Link;
    if (a & FILE_ATTRIBUTE_DIRECTORY) return Entry::Other;
    return Entry::PlainFile;
}

bool OpenFile(const Folder& folder, const char* name, Handle& out, Step step) {
    const std::filesystem::path path = PathOf(folder, name);
    Handle file;
    DWORD e = TryCreate(path, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, file, step);
    if (e == ERROR_FILE_NOT_FOUND) return false;
    // A folder under the name refuses to open as a file.
    if (e == ERROR_ACCESS_DENIED && IsFolder(path)) throw IoError(step, ERROR_DIRECTORY, ErrorKind::InTheWay);
    if (e != 0) Fail(step, e);
    // Only a file on a disk is a data file: a device under that name would
    // hang or worse on the first read.
    if (::GetFileType(H(file)) != FILE_TYPE_DISK)
        throw IoError(step, ERROR_INVALID_PARAMETER, ErrorKind::InTheWay);
    out = std::move(file);
    return true;
}

bool CreateFile(const Folder& folder, const char* name, Handle& out, Step step) {
    const DWORD e = TryCreate(PathOf(folder, name), GENERIC_READ | GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              out, step);
    if (e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS) return false;
    if (e != 0) Fail(step, e);
    return true;
}

Handle CreateReplacement(const Folder& folder, const char* name, const Handle& like, Step step) {
    // The name in the steps, so that the fault seam and the errors tell
    // the replacements of different files apart.
    const std::string removeStep = "remove " + std::string(name);
    const BY_HANDLE_FILE_INFORMATION old = Info(like, OnDataFile("read VL32.DAT"));
    Remove(folder, name, OnTempFile(removeStep));
    // The attributes a user may have given the file (hidden, say) go with
    // it; its access rights come from the folder, as the old file's did.
    const DWORD keep = old.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE |
                                               FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_SYSTEM);
    Handle made;
    if (DWORD e = TryCreate(PathOf(folder, name), GENERIC_READ | GENERIC_WRITE, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            made, step))
        Fail(step, e);
    const std::string setMode = "set the mode of " + std::string(name);
    DWORD e = static_cast<DWORD>(Injected(setMode));
    if (e == 0) {
        FILE_BASIC_INFO basic{};  // times left as they are
        basic.FileAttributes = keep ? keep : FILE_ATTRIBUTE_NORMAL;
        if (!::SetFileInformationByHandle(H(made), FileBasicInfo, &basic, sizeof basic)) e = ::GetLastError();
    }
    if (e != 0) {
        made.CloseQuietly();
        try {
            Remove(folder, name, OnTempFile(removeStep));
        } catch (const IoError&) {
        }
        Fail({setMode, step.place}, e);
    }
    return made;
}

bool Remove(const Folder& folder, const char* name, Step step) {
    if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
    const std::filesystem::path path = PathOf(folder, name);
    if (::DeleteFileW(path.c_str())) return true;
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_NOT_FOUND) return false;
    if (e == ERROR_ACCESS_DENIED && IsFolder(path)) Fail(step, ERROR_DIRECTORY);
    Fail(step, e);
}

void Rename(const Folder& folder, const char* from, const char* to, Step step) {
    if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
    const std::filesystem::path target = PathOf(folder, to);
    if (!::MoveFileExW(PathOf(folder, from).c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD e = ::GetLastError();
        Fail(step, e == ERROR_ACCESS_DENIED && IsFolder(target) ? ERROR_DIRECTORY : e);
    }
}

Target FollowLink(const std::filesystem::path& link, Step step) {
    Handle end;
    // Opening the link opens what it leads to, at the end of every link.
    if (DWORD e = TryCreate(link, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, end, step)) Fail(step, e);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetFinalPathNameByHandleW(H(end), buffer.data(), static_cast<DWORD>(buffer.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) Fail(step, ::GetLastError());
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(n + 1);
    }
    end.CloseQuietly();
    std::wstring text(buffer.begin(), buffer.end());
    // "\\?\C:\..." and "\\?\UNC\server\..." as ordinary paths.
    if (text.rfind(L"\\\\?\\UNC\\", 0) == 0)
        text = L"\\\\" + text.substr(8);
    else if (text.rfind(L"\\\\?\\", 0) == 0)
        text = text.substr(4);
    const std::filesystem::path target(text);
    Target out;
    const std::u8string name = target.filename().u8string();
    out.name.assign(name.begin(), name.end());
    out.folder = OpenFolder(target.parent_path(), OnDataFile("open the folder of VL32.DAT"));
    return out;
}

// ---- open files

std::int64_t Size(const Handle& file, Step step) {
    if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(H(file), &size)) Fail(step, ::GetLastError());
    return size.QuadPart;
}

void ReadExactly(const Handle& file, void* data, std::size_t size, std::int64_t offset, Step step) {
    auto* bytes = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
        DWORD got = 0;
        if (!::ReadFile(H(file), bytes + done, want, &got, &at)) {
            const DWORD e = ::GetLastError();
            if (e != ERROR_HANDLE_EOF) Fail(step, e);
            got = 0;
        }
        if (got == 0)
            throw ShortReadError({std::string(step.name) + " (the file ends inside a record)", step.place});
        done += got;
    }
}

void WriteAll(const Handle& file, const void* data, std::size_t size, std::int64_t offset, Step step) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        OVERLAPPED at = At(offset + static_cast<std::int64_t>(done));
        DWORD put = 0;
        if (!::WriteFile(H(file), bytes + done, want, &put, &at)) Fail(step, ::GetLastError());
        // A write that takes nothing would loop for ever; the disk is full.
        if (put == 0) Fail(step, ERROR_DISK_FULL);
        done += put;
    }
}

void Sync(const Handle& file, Step step) {
    if (int e = Injected(step.name)) Fail(step, static_cast<DWORD>(e));
    if (!::FlushFileBuffers(H(file))) Fail(step, ::GetLastError());
}

// ---- errors

IoError NotOpenError(Step step) { return IoError(step, ERROR_INVALID_HANDLE); }
IoError MissingError(Step step) { return IoError(step, ERROR_FILE_NOT_FOUND); }
IoError ShortReadError(Step step) {
    return IoError(step, ERROR_HANDLE_EOF, ErrorKind::Damaged);
}
IoError BadArgumentError(Step step) { return IoError(step, ERROR_INVALID_PARAMETER); }
IoError BusyError(Step step) { return IoError(step, ERROR_LOCK_VIOLATION); }

}  // namespace velumar::core::store
