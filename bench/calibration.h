// Two fixed workloads whose times are the host's speed at the moment, given beside a benchmark's
// figures so that the figures of a busy and a quiet host can be compared: arithmetic on registers
// only, and a write and a read of a buffer the size of the drawing window's picture. Both are
// slowed less than a redraw by other programs that share the caches, so the load average belongs
// beside them too.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

inline void BM_CalibrationMemory(benchmark::State& state) {
    std::vector<uint64_t> words(800000);  // 6.4 MB, as 1600 × 1000 pixels of four bytes
    uint64_t sum = 0;
    for (auto _ : state) {
        std::fill(words.begin(), words.end(), sum | 1);
        benchmark::ClobberMemory();
        for (uint64_t w : words) sum += w;
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace bench_calibration
