// The boxes of the run-time error table: for each error number the first line of its box and
// the buttons it offers, shared by every program that reports a failure with one.
#pragma once

#include <cstdint>
#include <string>

#include "common/services.h"

namespace vb {

// The first line of the box for an error number (empty for numbers without a message).
std::string errorMessage(int16_t number);

// The box for `number`, titled "エラー確認": its message and a line end, then for an OK box
// (the critical icon) the code line "エラーコード = " and the number; an Abort/Retry/Ignore
// or Retry/Cancel box has the exclamation icon and Retry as its default button.
MessageRequest errorBox(int16_t number);

// Whether the box for `number` offers Retry and Cancel: the failures a user can mend and then
// retry, such as a full disk or a write-protected file.
bool offersRetryCancel(int16_t number);

}  // namespace vb
