// The one error type of the message file store. Plain C++, no Qt.
#pragma once

#include <stdexcept>
#include <string>

namespace velumar::core {

// What went wrong with a file step, in terms a window can put into words
// for the user on any system. The system's own error number stays with the
// error only as a detail.
enum class ErrorKind {
    DiskFull,         // no room left, a quota, or a file-size limit
    NotWritable,      // read-only file, folder or medium; no permission
    HeldByOtherCopy,  // another copy of the program kept its operation too long
    Damaged,          // the data file does not end on a record boundary
    InTheWay,         // something that is not a plain file stands under the name
    Missing,          // a folder or a link's target that is not there
    Other,
};

// Which name the failed step was about.
enum class ErrorPlace { DataFile, TempFile, Folder };

// The system's error number as a kind (the system's store knows the
// numbers).
ErrorKind KindOfErrorNumber(int errorNumber);
// The system's own words for the number, for the error's detail.
std::string ErrorNumberText(int errorNumber);

// Every failed file step throws this, carrying the system's error number.
class IoError : public std::runtime_error {
public:
    IoError(const std::string& step, int errorNumber);
    IoError(const std::string& step, int errorNumber, ErrorKind kind);
    int ErrorNumber() const { return errno_; }
    ErrorKind Kind() const { return kind_; }
    ErrorPlace Place() const { return place_; }

private:
    int errno_;
    ErrorKind kind_;
    ErrorPlace place_;
};

}  // namespace velumar::core
