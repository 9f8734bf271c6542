// The run-time error number a call throws, or 0 when it returns.
#pragma once

#include <functional>

#include "common/vb_error.h"

namespace testing_support {

inline int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace testing_support
