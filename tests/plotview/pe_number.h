// A number as HP-GL/2's encoded polyline (PE) writes it, for the tests' and benchmarks' plots.
#pragma once

#include <string>

namespace garvine::test {

// The magnitude shifted left by one with the sign in the low bit, in digits of six bits (five
// in the seven-bit form), the last one marked as final.
inline std::string peNumber(int n, bool sevenBit = false) {
    unsigned v = n < 0 ? (unsigned(-n) << 1) | 1u : unsigned(n) << 1;
    const unsigned bits = sevenBit ? 5 : 6, more = 63, last = sevenBit ? 95 : 191;
    std::string s;
    for (; v >= (1u << bits); v >>= bits) s += char(more + (v & ((1u << bits) - 1)));
    s += char(last + v);
    return s;
}

}  // namespace garvine::test
