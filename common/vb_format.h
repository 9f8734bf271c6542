// Number text in the classic forms: Val, Str, the bare numbers of Write #, and Format patterns.
// Always locale-independent ("." is the decimal sign).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// Reads the longest leading number of the text the classic way: blanks, tabs and line feeds are
// skipped anywhere, "&H" and "&O" prefixes give hexadecimal and octal, "E" or "D" an exponent;
// reading stops at the first other character. No number gives 0, and so does a number too
// large for a double; `overflow`, when given, tells the latter apart.
double Val(std::string_view text, bool* overflow = nullptr);

namespace number_detail {
// The powers of ten that are exact doubles.
inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace number_detail

// The common number text at the start of [first, last): an optional sign, then 1 to 15 digits
// with at most one point among them. Returns where that text ends, with `v` set to the value
// Val reads from it when nothing but blanks follows; nullptr when the text starts otherwise (no
// digit, more than 15 of them), for Val's general reading. Inline: a list reads it for nearly
// every field.
inline const char* readPlainNumber(const char* first, const char* last, double& v) {
    const char* p = first;
    const bool minus = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    uint64_t whole = 0;  // past 19 digits it wraps, but then there are too many anyway
    auto digits = [&] {
        const char* from = p;
        for (; p != last && static_cast<unsigned char>(*p - '0') < 10; ++p)
            whole = whole * 10 + static_cast<uint64_t>(*p - '0');
        return p - from;
    };
    auto count = digits();
    std::ptrdiff_t after = 0;
    if (p != last && *p == '.') {
        ++p;
        after = digits();
        count += after;
    }
    if (count == 0 || count > 15) return nullptr;
    // The digits and the power of ten are exact doubles, so one division gives the correctly
    // rounded value, as the general road of Val does for such a number.
    const double exact = after == 0 ? static_cast<double>(whole)
                                    : static_cast<double>(whole) / number_detail::kPow10[after];
    v = minus ? -exact : exact;
    return p;
}

// Number text without the sign blank: ".5", "-.25", "1.2E+07", "3". `single` uses the seven
// significant digits of a Single, otherwise fifteen as for a Double.
std::string numberText(double v, bool single = false);
// The same text appended to `out`, with no string made on the way; returns the value Val reads
// back from the text, or NaN where the text is too large for a double.
double appendNumberText(std::string& out, double v, bool single = false);
// The room putNumberText needs at its place (the text itself is at most 22 characters).
inline constexpr int kNumberTextRoom = 40;
// The same text written at `at`, which has kNumberTextRoom bytes of room; returns the end of
// the text and sets `back` to the value Val reads from it (NaN where it is too large).
char* putNumberText(char* at, double v, bool single, double& back);

// Str: numberText with a leading blank for a value that is not negative.
std::string Str(double v, bool single = false);

// Format with a numeric pattern of "0", "#", "." and "," plus literal characters, e.g.
// "###0.00", "#0.0", "####0", "00", "#####". Halves round away from zero.
std::string Format(double v, std::string_view pattern);

}  // namespace vb
