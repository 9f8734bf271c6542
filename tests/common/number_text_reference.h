// The number text as the runtime wrote it before its digits came from exact whole-number
// arithmetic: rounding by a fused multiply-add where the product is clear of a half, to_chars'
// exponent form elsewhere. The tests compare the present text with it on millions of values.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "common/vb_format.h"

namespace number_text_reference {

using vb::Val;

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits of a > 0 rounded to `prec` (7 or 15) significant digits, as the scientific form
// of to_chars gives them, as one whole number. a times 10^k (an exact double up to 10^22) is
// exactly hi + lo, the rounded product and its error by a fused multiply-add; the fraction of hi +
// lo is then known to better than 10^-15, so the rounding to a whole number goes the same way as
// the exact product's unless the product lies within 10^-4 of a half. Then, and out of that range,
// false.
inline bool roundedWhole(double a, int prec, uint64_t& digits, int& exp10) {
    if (!(a >= 1e-8 && a < 1e15)) return false;
    int e = 0;
    while (e < 15 && a >= kPow10[e + 1]) ++e;
    if (a < 1) {
        e = -1;
        while (e > -8 && a * kPow10[-e] < 1) --e;
    }
    const int k = prec - 1 - e;
    if (k < 0 || k > 22) return false;
    const double hi = a * kPow10[k], lo = std::fma(a, kPow10[k], -hi);
    const double low = kPow10[prec - 1], high = kPow10[prec];
    if (hi < low || hi >= high) return false;
    const auto whole = static_cast<uint64_t>(hi);  // hi is positive and below 10^15
    const double fraction = (hi - static_cast<double>(whole)) + lo;
    if (std::fabs(fraction - 0.5) < 1e-4) return false;
    uint64_t r = whole + (fraction > 0.5 ? 1 : 0);
    if (static_cast<double>(r) >= high) {
        r /= 10;
        ++e;
    }
    digits = r;
    exp10 = e;
    return true;
}

// The digits 00 to 99, two by two.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The eight digits of v < 10^8, leading zeros kept: its halves and quarters are found side by
// side, not one digit pair after the other.
inline void eightDigits(char* p, uint32_t v) {
    const uint32_t hi = v / 10000, lo = v % 10000;
    std::memcpy(p, kDigitPairs + 2 * (hi / 100), 2);
    std::memcpy(p + 2, kDigitPairs + 2 * (hi % 100), 2);
    std::memcpy(p + 4, kDigitPairs + 2 * (lo / 100), 2);
    std::memcpy(p + 6, kDigitPairs + 2 * (lo % 100), 2);
}

// The sixteen digits of v < 10^16, leading zeros kept.
inline void sixteenDigits(char* p, uint64_t v) {
    eightDigits(p, uint32_t(v / 100000000));
    eightDigits(p + 8, uint32_t(v % 100000000));
}

inline double referenceNumberText(std::string& out, double v, bool single) {
    if (v == 0 || !std::isfinite(v)) {
        out += '0';
        return 0;
    }
    const int prec = single ? 7 : 15;
    char text[48];
    char* o = text;
    // A whole number of fewer digits than the precision is its digits.
    if (std::fabs(v) < (single ? 1e7 : 1e15) && v == std::trunc(v)) {
        char* end = std::to_chars(text, text + sizeof text, static_cast<long long>(v)).ptr;
        out.append(text, size_t(end - text));
        return v;
    }
    // The significant digits, rounded to the precision, as a whole number of `prec` digits;
    // and the power of ten of the first.
    uint64_t whole = 0;
    int exp10 = 0;
    const bool neg = v < 0;
    const bool rounded = roundedWhole(std::fabs(v), prec, whole, exp10);
    if (rounded && exp10 >= 0 && exp10 < prec) {
        // Fixed point, as most numbers of the output files are: the digits of the whole
        // number, the point after the first exp10 + 1 of them, no trailing zero after it.
        int decimals = prec - 1 - exp10;
        while (decimals >= 4 && whole % 10000 == 0) {
            whole /= 10000;
            decimals -= 4;
        }
        while (decimals > 0 && whole % 10 == 0) {
            whole /= 10;
            --decimals;
        }
        if (neg) *o++ = '-';
        char digits[16];
        sixteenDigits(digits, whole);
        const char* end = digits + 16;
        const char* point = end - decimals;
        o = std::copy(end - (exp10 + 1 + decimals), point, o);
        if (decimals > 0) {
            *o++ = '.';
            o = std::copy(point, end, o);
        }
        out.append(text, size_t(o - text));
        // The whole number and the power of ten are exact doubles, so one division gives the
        // correctly rounded value of the text, as Val reads it.
        const double a = double(whole) / kPow10[decimals];
        return neg ? -a : a;
    }
    char mant[24];
    size_t m = 0;
    if (rounded) {
        m = size_t(std::to_chars(mant, mant + sizeof mant, whole).ptr - mant);
    } else {
        char sci[64];
        const char* end =
            std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, prec - 1).ptr;
        // sci = [-]d.ddddde[+-]xx
        const char* p = sci;
        if (neg) ++p;
        const char* e = std::find(p, end, 'e');
        for (const char* q = e + 2; q < end; ++q) exp10 = exp10 * 10 + (*q - '0');
        if (e[1] == '-') exp10 = -exp10;
        mant[m++] = p[0];
        for (const char* q = p + 2; q < e; ++q) mant[m++] = *q;
    }
    while (m > 1 && mant[m - 1] == '0') --m;
    const std::string_view digits(mant, m);
    auto put = [&o](std::string_view part) { o = std::copy(part.begin(), part.end(), o); };
    auto zeros = [&o](int count) { o = std::fill_n(o, std::max(count, 0), '0'); };
    if (neg) *o++ = '-';
    if (exp10 >= prec || exp10 < -4) {
        *o++ = mant[0];
        if (m > 1) {
            *o++ = '.';
            put(digits.substr(1));
        }
        const int a = std::abs(exp10);
        *o++ = 'E';
        *o++ = exp10 < 0 ? '-' : '+';
        if (a >= 100) *o++ = char('0' + a / 100);
        *o++ = char('0' + a / 10 % 10);
        *o++ = char('0' + a % 10);
    } else if (exp10 < 0) {
        *o++ = '.';
        zeros(-exp10 - 1);
        put(digits);
    } else if (static_cast<int>(m) <= exp10 + 1) {
        put(digits);
        zeros(exp10 + 1 - static_cast<int>(m));
    } else {
        put(digits.substr(0, size_t(exp10 + 1)));
        *o++ = '.';
        put(digits.substr(size_t(exp10 + 1)));
    }
    out.append(text, size_t(o - text));
    if (!rounded) {
        bool overflow = false;
        const double back = Val(std::string_view(text, size_t(o - text)), &overflow);
        return overflow ? std::numeric_limits<double>::quiet_NaN() : back;
    }
    // The digits as a whole number times a power of ten: both exact doubles, so one
    // multiplication or division gives the correctly rounded value of the text, as Val does.
    uint64_t digitsValue = 0;
    for (size_t i = 0; i < m; ++i) digitsValue = digitsValue * 10 + uint64_t(mant[i] - '0');
    const int power = exp10 - int(m - 1);
    const double a =
        power >= 0 ? double(digitsValue) * kPow10[power] : double(digitsValue) / kPow10[-power];
    return neg ? -a : a;
}

}  // namespace number_text_reference
