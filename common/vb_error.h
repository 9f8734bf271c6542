// Run-time errors in the classic numbering, thrown by checked operations and the file layer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vb {

// Error numbers used across the suite.
enum ErrorNumber : int {
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrDivisionByZero = 11,
    kErrBadFileName = 52,
    kErrFileNotFound = 53,
    kErrDeviceIO = 57,
    kErrDiskFull = 61,
    kErrPastEnd = 62,
    kErrDeviceUnavailable = 68,
    kErrPermission = 70,
    kErrDiskNotReady = 71,
    kErrPathNotFound = 76,
    kErrSaveToFile = 31036,
    kErrLoadFromFile = 31037,
    // Another program kept a folder's lock past the wait (see FolderLock).
    kErrFolderInUse = 32001,
    // A folder, a FIFO, a device or a socket where a file was to be read.
    kErrNotRegularFile = 32002,
};

class VbError : public std::runtime_error {
  public:
    // Without a text, the error says its number (vb_error.cpp: compiled once, not in each of
    // the many units that throw one).
    explicit VbError(int number, const std::string& what = {});
    int number() const { return number_; }

  private:
    int number_;
};

[[noreturn]] inline void throwError(int number, const std::string& what = {}) {
    throw VbError(number, what);
}

}  // namespace vb
