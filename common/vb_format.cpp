// Number text in the classic forms.
#include "common/vb_format.h"

#include <algorithm>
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

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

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
    // The common field first: a sign, up to 15 digits and a point, and only blanks after them. The
    // digits and the power of ten are exact doubles, so one division gives the correctly
    // rounded value, as the general road below does for such a number.
    {
        size_t j = i;
        const bool minus = j < t.size() && t[j] == '-';
        if (j < t.size() && (t[j] == '-' || t[j] == '+')) ++j;
        uint64_t whole = 0;
        int count = 0, after = 0;
        bool seenPoint = false;
        for (; j < t.size(); ++j) {
            const char c = t[j];
            if (c >= '0' && c <= '9') {
                whole = whole * 10 + uint64_t(c - '0');
                ++count;
                if (seenPoint) ++after;
            } else if (c == '.' && !seenPoint) {
                seenPoint = true;
            } else {
                break;
            }
        }
        while (j < t.size() && isSkippable(t[j])) ++j;
        if (j == t.size() && count > 0 && count <= 15) {
            const double v = after == 0 ? static_cast<double>(whole)
                                        : static_cast<double>(whole) / kPow10[after];
            return minus ? -v : v;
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

// The digits of a > 0 rounded to `prec` (7 or 15) significant digits, as the scientific form
// of to_chars gives them, as one whole number. a times 10^k (an exact double up to 10^22) is
// exactly hi + lo, the rounded product and its error by a fused multiply-add; the fraction of hi +
// lo is then known to better than 10^-15, so the rounding to a whole number goes the same way as
// the exact product's unless the product lies within 10^-4 of a half. Then, and out of that range,
// false.
bool roundedWhole(double a, int prec, uint64_t& digits, int& exp10) {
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

}  // namespace

double appendNumberText(std::string& out, double v, bool single) {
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
