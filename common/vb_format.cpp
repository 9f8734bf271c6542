// Number text in the classic forms.
#include "common/vb_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace vb {

namespace {

bool isSkippable(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

double radixValue(std::string_view t, size_t i, int radix) {
    long long v = 0;
    bool any = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (isSkippable(c)) continue;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (d >= radix) break;
        any = true;
        v = v * radix + d;
        if (v > 0xFFFFFFFFLL) break;
    }
    if (!any) return 0;
    // Four or fewer hex digits read as a 16-bit pattern, more as 32-bit, as the BASIC runtime does.
    if (v <= 0xFFFF) return static_cast<int16_t>(v);
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Whether a cleaned number text ("-12.5e+3") out of the range of a double is too large (and
// not too small): its first significant digit lies above the units.
bool tooLarge(std::string_view clean) {
    size_t e = clean.find('e');
    std::string_view mant = clean.substr(0, e);
    size_t point = mant.find('.');
    if (point == std::string_view::npos) point = mant.size();
    size_t first = mant.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    long long magnitude = first < point ? static_cast<long long>(point - first)
                                        : -static_cast<long long>(first - point - 1);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        size_t i = e + 1;
        bool negative = i < clean.size() && clean[i] == '-';
        if (i < clean.size() && (clean[i] == '-' || clean[i] == '+')) ++i;
        for (; i < clean.size() && exponent < 100000; ++i)
            exponent = exponent * 10 + (clean[i] - '0');
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

using number_detail::kPow10;

}  // namespace

double Val(std::string_view t, bool* overflow) {
    if (overflow) *overflow = false;
    size_t i = 0;
    while (i < t.size() && isSkippable(t[i])) ++i;
    if (i + 1 < t.size() && t[i] == '&') {
        char p = t[i + 1];
        if (p == 'H' || p == 'h') return radixValue(t, i + 2, 16);
        if (p == 'O' || p == 'o') return radixValue(t, i + 2, 8);
    }
    // The common field first: a plain number with only blanks after it.
    {
        double v = 0;
        if (const char* e = readPlainNumber(t.data() + i, t.data() + t.size(), v)) {
            const char* const end = t.data() + t.size();
            while (e != end && isSkippable(*e)) ++e;
            if (e == end) return v;
        }
    }
    // The number's characters, cleaned of blanks, in a buffer on the stack (at most 401 of
    // them); on the way, the parts of a short number: its significant digits, how many of the
    // digits follow the point, and the exponent.
    char buf[404];
    size_t n = 0;
    bool digits = false, point = false, expo = false, expDigits = false;
    bool negative = false, expNegative = false;
    uint64_t mantissa = 0;
    int significant = 0, decimals = 0, exponent = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (isSkippable(c)) continue;
        if ((c == '+' || c == '-') && (n == 0 || (expo && buf[n - 1] == 'e'))) {
            buf[n++] = c;
            (expo ? expNegative : negative) = c == '-';
        } else if (c >= '0' && c <= '9') {
            buf[n++] = c;
            const int d = c - '0';
            if (expo) {
                expDigits = true;
                if (exponent < 100000) exponent = exponent * 10 + d;
            } else {
                digits = true;
                if (point) ++decimals;
                if ((mantissa != 0 || d != 0) && ++significant <= 15)
                    mantissa = mantissa * 10 + uint64_t(d);
            }
        } else if (c == '.' && !point && !expo) {
            buf[n++] = c;
            point = true;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !expo) {
            buf[n++] = 'e';
            expo = true;
        } else {
            break;
        }
        if (n > 400) break;
    }
    if (!digits) return 0;
    // Up to 15 significant digits and a power of ten within 10^22: the digits and the power are
    // exact doubles, so one multiplication or division gives the correctly rounded value.
    const int power = (expNegative ? -exponent : exponent) - decimals;
    if (significant <= 15 && power >= -22 && power <= 22) {
        const double v = static_cast<double>(mantissa);
        const double exact = power >= 0 ? v * kPow10[power] : v / kPow10[-power];
        return negative ? -exact : exact;
    }
    if (expo && !expDigits) {
        while (n > 0 && (buf[n - 1] == 'e' || buf[n - 1] == '+' || buf[n - 1] == '-')) --n;
    }
    // from_chars never follows the locale; it takes no leading "+".
    const char* first = buf + (buf[0] == '+' ? 1 : 0);
    double v = 0;
    auto r = std::from_chars(first, buf + n, v);
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(v)) {
        if (overflow) *overflow = tooLarge(std::string_view(buf, n));
        return 0;
    }
    return v;
}

namespace {

// 128-bit whole numbers, for the exact product of a mantissa and a power of ten.
__extension__ typedef unsigned __int128 Wide;

// 10^0 to 10^19, every power of ten below 2^64.
constexpr auto kPow10Whole = [] {
    std::array<uint64_t, 20> t{};
    uint64_t p = 1;
    for (uint64_t& w : t) {
        w = p;
        p *= 10;
    }
    return t;
}();

// The doubles nearest to 10^-4 … 10^15 (index: the power + 4), exact from 10^0 on.
constexpr double kPow10Near[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                 1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The digits of a > 0 rounded half to even to `prec` (7 or 15) significant digits, as the
// scientific form of to_chars gives them, as one whole number of `prec` digits; the power of ten
// of the first digit; and the value of the rounded digits, as Val reads their text. a is its
// 53-bit mantissa / 2^shift, so a times 10^k is the 128-bit product of the mantissa and 10^k
// shifted right, and its whole part and its fraction against the half are exact. For
// 2^-11 <= a < 10^15 the shift is below 64 and k = prec - 1 - exp10 at most 18, so the whole
// part and the fraction are found in the two 64-bit halves of the product; out of that range,
// false.
template <int prec>
bool roundedWhole(double a, uint64_t& digits, int& exp10, double& value) {
    if (!(a >= 0x1p-11 && a < 1e15)) return false;
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int biased = int(bits >> 52);
    const uint64_t mantissa = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    const int shift = 1075 - biased;  // from 3 to 63 in the range above
    // floor(b log10 2) for a's binary exponent b (exact in this range) is a's power of ten or
    // one below it; the comparison with the next power decides, and where the nearest double
    // of a power below 1 misleads it, the range check of the digits mends the power.
    int e = ((biased - 1023) * 78913) >> 18;
    e += a >= kPow10Near[size_t(e + 5)] ? 1 : 0;
    constexpr uint64_t low = kPow10Whole[size_t(prec - 1)], high = kPow10Whole[size_t(prec)];
    for (int tries = 0; tries < 3; ++tries) {
        const int k = prec - 1 - e;
        if (k < 0 || k > 19) return false;
        const Wide product = Wide(mantissa) * kPow10Whole[size_t(k)];
        const auto top = uint64_t(product >> 64), bottom = uint64_t(product);
        const uint64_t whole = top << (64 - shift) | bottom >> shift;
        if (top >> shift != 0 || whole >= high) {
            ++e;
            continue;
        }
        if (whole < low) {
            --e;
            continue;
        }
        // Up past the half, or at exactly the half to an even last digit.
        const uint64_t half = (bottom >> (shift - 1)) & 1;
        const uint64_t beyond = bottom << (65 - shift) != 0 ? 1 : 0;
        digits = whole + (half & (beyond | whole));
        exp10 = e;
        // The digits and the power of ten are exact doubles, so one division gives the
        // correctly rounded value of the text.
        value = double(digits) / kPow10[k];
        if (digits == high) {
            // 9.99…95 up to 10: written as 1 and zeros one place higher.
            digits = low;
            ++exp10;
        }
        return true;
    }
    return false;
}

// The eight decimal digits of v < 10^8 as the values 0 to 9 in the bytes of a word, the first
// in the lowest byte: the halves, the digit pairs and the digits are split side by side, by
// multiplications with reciprocals that are exact below 10^4, 100 and 10.
inline uint64_t eightDigitValues(uint32_t v) {
    const uint64_t halves = v / 10000 | uint64_t(v % 10000) << 32;
    const uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
    const uint64_t pairs = hundreds | (halves - hundreds * 100) << 16;
    const uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
    return tens | (pairs - tens * 10) << 8;
}

constexpr uint64_t kAsciiZeros = 0x3030303030303030ULL;

static_assert(std::endian::native == std::endian::little, "digit bytes are laid out low first");

// The 16 bytes of `bytes` at `o`, the lowest first.
inline void putBytes(char* o, Wide bytes) {
    std::memcpy(o, &bytes, sizeof bytes);
}

// The text of a number from its significant digits as the bytes of `digits`, the first in the
// lowest byte, how many of them are left without the trailing zeros, and the power of ten of the
// first: fixed point for a power from -4 to prec - 1, no zero before the point and none after
// the last digit; else the exponent form "1.25E+20". The digits are stored 16 bytes at a time
// and shifted in a register, the excess overwritten or left beyond the end, so the fixed forms
// take no branch on their lengths and read nothing back from memory. Needs 40 bytes of room at
// `o`.
[[gnu::always_inline]] inline char* layDigits(char* o, bool neg, Wide digits, int count, int exp10,
                                              int prec) {
    *o = '-';
    o += neg ? 1 : 0;
    if (exp10 >= 0 && exp10 < prec) {
        // The whole part is the first exp10 + 1 digits, zeros included; then the point and
        // the digits left, if any.
        const int whole = exp10 + 1;
        putBytes(o, digits);
        o[whole] = '.';
        putBytes(o + whole + 1, digits >> (8 * whole));
        return o + (count > whole ? count + 1 : whole);
    }
    if (exp10 < 0 && exp10 >= -4) {
        const int zeros = -exp10 - 1;
        std::memcpy(o, ".000", 4);
        putBytes(o + 1 + zeros, digits);
        return o + 1 + zeros + count;
    }
    *o++ = char(digits);
    if (count > 1) {
        *o++ = '.';
        putBytes(o, digits >> 8);
        o += count - 1;
    }
    const int a = std::abs(exp10);
    *o++ = 'E';
    *o++ = exp10 < 0 ? '-' : '+';
    if (a >= 100) *o++ = char('0' + a / 100);
    *o++ = char('0' + a / 10 % 10);
    *o++ = char('0' + a % 10);
    return o;
}

// The text of v out of the exact range of roundedWhole, from the digits of to_chars' exponent
// form, [-]d.ddddde[+-]xx; `back` is what Val reads from it.
[[gnu::noinline]] char* putRoundedByToChars(char* o, double v, int prec, double& back) {
    char sci[64];
    const char* end =
        std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, prec - 1).ptr;
    const bool neg = v < 0;
    const char* p = sci + (neg ? 1 : 0);
    const char* e = std::find(p, end, 'e');
    int exp10 = 0;
    for (const char* q = e + 2; q < end; ++q) exp10 = exp10 * 10 + (*q - '0');
    if (e[1] == '-') exp10 = -exp10;
    char digits[16] = {};
    digits[0] = p[0];
    std::copy(p + 2, e, digits + 1);
    int count = prec;
    while (count > 1 && digits[count - 1] == '0') --count;
    Wide bytes;
    std::memcpy(&bytes, digits, sizeof bytes);
    char* const start = o;
    o = layDigits(o, neg, bytes, count, exp10, prec);
    bool overflow = false;
    back = Val(std::string_view(start, size_t(o - start)), &overflow);
    if (overflow) back = std::numeric_limits<double>::quiet_NaN();
    return o;
}

}  // namespace

namespace {

// putNumberText at the precision `prec` (7 or 15), for a finite v that is not 0.
template <int prec>
char* putNonZeroText(char* o, double v, double& back) {
    const bool neg = v < 0;
    const double a = std::fabs(v);
    // A whole number of fewer digits than the precision is its digits.
    if (a < kPow10[prec]) {
        const auto w = static_cast<long long>(a);
        if (static_cast<double>(w) == a) {
            back = v;
            if (neg) *o++ = '-';
            return std::to_chars(o, o + 20, w).ptr;
        }
    }
    int exp10 = 0;
    uint64_t whole = 0;
    double rounded = 0;
    if (!roundedWhole<prec>(a, whole, exp10, rounded)) return putRoundedByToChars(o, v, prec, back);
    back = neg ? -rounded : rounded;
    // The sixteen digit places of the rounded digits, the first in the lowest byte; the places
    // before the first of the `prec` digits shifted out.
    const uint64_t top = eightDigitValues(uint32_t(whole / 100000000));
    const uint64_t bottom = eightDigitValues(uint32_t(whole % 100000000));
    const Wide places = Wide(bottom + kAsciiZeros) << 64 | (top + kAsciiZeros);
    // The zero digits at the end are the zero bytes at the top of the words; the first digit
    // is not zero, and lies in `bottom` for a Single.
    const int zeros = bottom != 0 ? std::countl_zero(bottom) / 8 : 8 + std::countl_zero(top) / 8;
    return layDigits(o, neg, places >> (8 * (16 - prec)), prec - zeros, exp10, prec);
}

}  // namespace

char* putNumberText(char* o, double v, bool single, double& back) {
    if (v == 0 || !std::isfinite(v)) {
        back = 0;
        *o++ = '0';
        return o;
    }
    return single ? putNonZeroText<7>(o, v, back) : putNonZeroText<15>(o, v, back);
}

double appendNumberText(std::string& out, double v, bool single) {
    char text[kNumberTextRoom];
    double back = 0;
    out.append(text, size_t(putNumberText(text, v, single, back) - text));
    return back;
}
std::string numberText(double v, bool single) {
    std::string t;
    appendNumberText(t, v, single);
    return t;
}

std::string Str(double v, bool single) {
    std::string t = " ";
    appendNumberText(t, v, single);
    if (t[1] == '-') t.erase(0, 1);
    return t;
}

std::string Format(double v, std::string_view pattern) {
    // Split the pattern into the integer placeholders, decimal placeholders and literals.
    size_t point = pattern.find('.');
    std::string_view intPart = pattern.substr(0, point);
    std::string_view fracPart =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    int fracDigits = 0, fracZeros = 0, intZeros = 0;
    bool grouping = false;
    for (char c : fracPart) {
        if (c == '0' || c == '#') ++fracDigits;
        if (c == '0') fracZeros = fracDigits;
    }
    bool seenZero = false;
    for (char c : intPart) {
        if (c == '0') seenZero = true;
        if (seenZero && (c == '0' || c == '#')) ++intZeros;
        if (c == ',') grouping = true;
    }
    // Round to fifteen significant digits first so that 2.675 reads as the user typed it,
    // then half away from zero at the pattern's last decimal.
    bool neg = v < 0;
    double a = std::fabs(v);
    if (!std::isfinite(a)) a = 0;
    // Room for every digit of the largest double written out in full.
    char buf[400];
    auto end = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14).ptr;
    double a15 = 0;
    std::from_chars(buf, end, a15);
    double scale = std::pow(10.0, fracDigits);
    double scaled = std::floor(a15 * scale + 0.5);
    std::string digits(
        buf, std::to_chars(buf, buf + sizeof buf, scaled, std::chars_format::fixed, 0).ptr);
    if (static_cast<int>(digits.size()) <= fracDigits)
        digits = std::string(static_cast<size_t>(fracDigits + 1 - static_cast<int>(digits.size())),
                             '0') +
                 digits;
    std::string ip = digits.substr(0, digits.size() - static_cast<size_t>(fracDigits));
    std::string fp = digits.substr(digits.size() - static_cast<size_t>(fracDigits));
    // Integer digits: no leading zeros beyond those the pattern forces.
    size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? "" : ip.substr(nz);
    if (static_cast<int>(ip.size()) < intZeros)
        ip = std::string(static_cast<size_t>(intZeros - static_cast<int>(ip.size())), '0') + ip;
    if (grouping && ip.size() > 3) {
        std::string g;
        int n = 0;
        for (auto it = ip.rbegin(); it != ip.rend(); ++it) {
            if (n && n % 3 == 0) g.insert(g.begin(), ',');
            g.insert(g.begin(), *it);
            ++n;
        }
        ip = g;
    }
    // Trailing optional decimals are dropped.
    while (static_cast<int>(fp.size()) > fracZeros && !fp.empty() && fp.back() == '0')
        fp.pop_back();
    // Literal characters before the first placeholder and after the last stay in place.
    size_t first = pattern.find_first_of("0#");
    size_t last = pattern.find_last_of("0#.");
    std::string prefix =
        first == std::string_view::npos ? "" : std::string(pattern.substr(0, first));
    std::string suffix =
        last == std::string_view::npos ? "" : std::string(pattern.substr(last + 1));
    std::string body = ip;
    if (point != std::string_view::npos) body += "." + fp;
    return (neg && scaled != 0 ? "-" : "") + prefix + body + suffix;
}

}  // namespace vb
