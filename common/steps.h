// The step convention of procedures that report run-time errors: each step that can fail runs
// through a Steps runner, which on a VbError asks the error reporter and retries the step,
// goes on after it, or leaves the procedure. guardEvent keeps every exception out of Qt.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <utility>

#include "common/vb_error.h"

namespace vb {

// The error reporter: given the error number, answers 1 retry, 2 continue, 0 leave.
using ErrorReporter = std::function<int(int16_t)>;

// The number an escaping exception is reported with.
inline int16_t errorNumberOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const VbError& v) {
        return static_cast<int16_t>(v.number());
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    } catch (...) {
        return 0;
    }
}

class Steps {
  public:
    explicit Steps(ErrorReporter reporter) : reporter_(std::move(reporter)) {}

    // Runs one step. True when it completed; false when it failed and the procedure goes on
    // without it, or when the procedure has been left (then every later step is skipped).
    template <class F>
    bool operator()(F&& step) {
        if (left_) return false;
        for (;;) {
            try {
                step();
                return true;
            } catch (...) {
                int answer = reporter_(errorNumberOf(std::current_exception()));
                if (answer == 1) continue;
                if (answer != 2) left_ = true;
                return false;
            }
        }
    }

    // A branch condition as a step: a failed condition that the user continues after counts
    // as taken, so the steps inside the branch run.
    template <class F>
    bool when(F&& condition) {
        bool value = false;
        bool ran = (*this)([&] { value = condition(); });
        if (left_) return false;
        return ran ? value : true;
    }

    bool left() const { return left_; }

  private:
    ErrorReporter reporter_;
    bool left_ = false;
};

// Runs an event handler; whatever escapes is reported and the event is left.
template <class F>
void guardEvent(const ErrorReporter& reporter, F&& handler) {
    try {
        handler();
    } catch (...) {
        try {
            if (reporter) reporter(errorNumberOf(std::current_exception()));
        } catch (...) {
        }
    }
}

}  // namespace vb
