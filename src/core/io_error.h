// The one error type of the message file store. Plain C++, no Qt.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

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

// A step on the message file as an error names it: what it does ("create
// TEMP.DAT"), and which name it is about. The name is also what the
// store's fault seam is asked about.
struct Step {
    std::string_view name;
    ErrorPlace place;
};
constexpr Step OnDataFile(std::string_view name) { return {name, ErrorPlace::DataFile}; }
constexpr Step OnTempFile(std::string_view name) { return {name, ErrorPlace::TempFile}; }
constexpr Step OnFolder(std::string_view name) { return {name, ErrorPlace::Folder}; }

// The system's error number as a kind (the system's store knows the
// numbers).
ErrorKind KindOfErrorNumber(int errorNumber);
// The system's own words for the number, for the error's detail.
std::string ErrorNumberText(int errorNumber);

// Every failed file step throws this, carrying the system's error number.
class IoError : public std::runtime_error {
public:
    IoError(Step step, int errorNumber);
    IoError(Step step, int errorNumber, ErrorKind kind);
    int ErrorNumber() const { return errno_; }
    ErrorKind Kind() const { return kind_; }
    ErrorPlace Place() const { return place_; }

private:
    int errno_;
    ErrorKind kind_;
    ErrorPlace place_;
};

}  // namespace velumar::core
