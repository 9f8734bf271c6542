// Guards against a hang, never a speed check (speed is measured in bench/): work whose goal is
// `goal` seconds of processor time fails a test only when it takes ten times as long, so that a
// slow or busy machine passes and a return of the old endless or quadratic work fails. The
// sanitizer build runs our own code several times slower, so it gets that much more room.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace testing_support {

#ifdef SUITE_SANITIZED
constexpr double kHangGuardFactor = 40.0;
#else
constexpr double kHangGuardFactor = 10.0;
#endif

// The processor time this process has used: a loaded machine does not stretch it.
inline double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Fails when the processor time since `start` (from processorSeconds) is past the guard of
// the goal.
inline void expectNoHang(double start, double goalSeconds, const std::string& what = {}) {
    const double used = processorSeconds() - start;
    EXPECT_LT(used, goalSeconds * kHangGuardFactor)
        << what << (what.empty() ? "" : ": ") << used << " s of processor time, for a goal of "
        << goalSeconds << " s";
}

}  // namespace testing_support
