// What a benchmark's last run made, written into the folder that BENCH_OUTPUT_DIR names (when
// it is set), so that the outputs of two builds at the benchmarks' sizes can be compared byte
// for byte.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace bench_dump {

// Whether outputs are to be written: a benchmark makes the bytes only then.
inline bool wanted() {
    const char* dir = std::getenv("BENCH_OUTPUT_DIR");
    return dir && *dir;
}

inline void write(const std::string& name, std::string_view bytes) {
    if (!wanted()) return;
    const char* dir = std::getenv("BENCH_OUTPUT_DIR");
    std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace bench_dump
