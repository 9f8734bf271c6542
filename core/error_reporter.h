// The run-time error reporter: one box for every unexpected failure, answering whether the
// failed step is retried (1), skipped (2) or the procedure left (0).
#pragma once

#include <cstdint>
#include <string>

#include "common/error_box.h"
#include "common/steps.h"
#include "core/services.h"

namespace brak {

// The first line of the box for an error number (empty for numbers without a message).
using vb::errorMessage;

// Beeps and shows the box for `number` (none for error 9), then gives the pointer and the main
// window back to the user. Returns 1 retry, 2 continue, 0 leave.
int ErrCheck(Services& services, int16_t number);

// The reporter in the form the step runner and the event guard take.
inline vb::ErrorReporter errorReporter(Services& services) {
    return [&services](int16_t n) { return ErrCheck(services, n); };
}

}  // namespace brak
