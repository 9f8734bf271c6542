// A fixed integer and floating-point workload on registers only (about a millisecond): its time
// is the host's speed at the moment, given beside a benchmark's figures so that the figures of a
// busy and a quiet host can be compared.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench_calibration {

inline void BM_Calibration(benchmark::State& state) {
    for (auto _ : state) {
        uint32_t x = 1;
        double y = 0;
        for (int i = 0; i < 1000000; ++i) {
            x = x * 1664525u + 1013904223u;
            y += double(x >> 8) * 1e-9;
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}

}  // namespace bench_calibration
