// The error numbers of the imaging layer (from 20000) and their Japanese texts.
#pragma once

#include <string>

namespace pennwyl {

enum ImagingError : int {
    kImgOk = 0,
    kImgFailure = 20000,  // unspecified
    kImgNoMemory = 20001,
    kImgWriteError = 20005,
    kImgFileMissing = 20006,
    kImgReadError = 20007,
    kImgBadFileName = 20008,
    kImgBadFormat = 20009,
    kImgFileNotFound = 20010,
    kImgBadSize = 20011,
    kImgBadParameter = 20013,
    kImgCannotOpen = 20014,
    kImgPrinterError = 20018,
    kImgBadQFactor = 20021,
    kImgBadBits = 20027,
    kImgDialogCancelled = 20150,  // a dialog was cancelled
};

// DecodeError: the text for an error number; "" for a number without one.
std::string DecodeError(int number);

}  // namespace pennwyl
