// The run-time error's text.
#include "common/vb_error.h"

namespace vb {

VbError::VbError(int number, const std::string& what)
    : std::runtime_error(what.empty() ? "run-time error " + std::to_string(number) : what),
      number_(number) {}

}  // namespace vb
