// The system's own error numbers for the tests, which name them the POSIX
// way: the store reports the numbers of the system it runs on.
#pragma once

#include <cerrno>

namespace velumar::core::test {

#ifndef EDQUOT
#define EDQUOT 122  // Linux's number; never reported by Windows itself
#endif
// (Windows' numbers are written out, so that no test needs windows.h and
// its macros.)
inline int Sys(int posix) {
#ifdef _WIN32
    switch (posix) {
    case EIO: return 38;  // ERROR_HANDLE_EOF: the file ends inside a record
    case EBADF: return 6;  // ERROR_INVALID_HANDLE
    case EISDIR: return 267;  // ERROR_DIRECTORY
    case ENOENT: return 2;  // ERROR_FILE_NOT_FOUND
    case EINVAL: return 87;  // ERROR_INVALID_PARAMETER
    case ENOSPC: return 112;  // ERROR_DISK_FULL
    case EDQUOT: return 1295;  // ERROR_DISK_QUOTA_EXCEEDED
    case EFBIG: return 223;  // ERROR_FILE_TOO_LARGE
    case EACCES: return 5;  // ERROR_ACCESS_DENIED
    case EPERM: return 1314;  // ERROR_PRIVILEGE_NOT_HELD
    case EROFS: return 19;  // ERROR_WRITE_PROTECT
    case EXDEV: return 17;  // ERROR_NOT_SAME_DEVICE
    case EWOULDBLOCK: return 33;  // ERROR_LOCK_VIOLATION
    default: return posix;
    }
#else
    return posix;
#endif
}


}  // namespace velumar::core::test
