// Number text in the classic forms.
#include "common/vb_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
    // Four or fewer hex digits read as a 16-bit pattern, more as 32-bit, like the original.
    if (v <= 0xFFFF) return static_cast<int16_t>(v);
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Whether a cleaned number text ("-12.5e+3") out of the range of a double is too large (and
// not too small): its first significant digit lies above the units.
bool tooLarge(const std::string& clean) {
    size_t e = clean.find('e');
    std::string_view mant = std::string_view(clean).substr(0, e);
    size_t point = mant.find('.');
    if (point == std::string_view::npos) point = mant.size();
    size_t first = mant.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    long long magnitude = first < point ? static_cast<long long>(point - first)
                                        : -static_cast<long long>(first - point - 1);
    long long exponent = 0;
    if (e != std::string::npos) {
        size_t i = e + 1;
        bool negative = i < clean.size() && clean[i] == '-';
        if (i < clean.size() && (clean[i] == '-' || clean[i] == '+')) ++i;
        for (; i < clean.size() && exponent < 100000; ++i)
            exponent = exponent * 10 + (clean[i] - '0');
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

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
    std::string clean;
    bool digits = false, point = false, expo = false, expDigits = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (isSkippable(c)) continue;
        if ((c == '+' || c == '-') && (clean.empty() || (expo && (clean.back() == 'e')))) {
            clean += c;
        } else if (c >= '0' && c <= '9') {
            clean += c;
            if (expo)
                expDigits = true;
            else
                digits = true;
        } else if (c == '.' && !point && !expo) {
            clean += c;
            point = true;
        } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !expo) {
            clean += 'e';
            expo = true;
        } else {
            break;
        }
        if (clean.size() > 400) break;
    }
    if (!digits) return 0;
    if (expo && !expDigits) {
        while (!clean.empty() &&
               (clean.back() == 'e' || clean.back() == '+' || clean.back() == '-'))
            clean.pop_back();
    }
    // from_chars never follows the locale; it takes no leading "+".
    const char* first = clean.data() + (clean[0] == '+' ? 1 : 0);
    double v = 0;
    auto r = std::from_chars(first, clean.data() + clean.size(), v);
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(v)) {
        if (overflow) *overflow = tooLarge(clean);
        return 0;
    }
    return v;
}

std::string numberText(double v, bool single) {
    if (v == 0 || !std::isfinite(v)) return "0";
    const int prec = single ? 7 : 15;
    char buf[64];
    *std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, prec - 1).ptr =
        '\0';
    // buf = [-]d.ddddde[+-]xx
    std::string s(buf);
    bool neg = s[0] == '-';
    if (neg) s.erase(0, 1);
    size_t ePos = s.find('e');
    int exp10 = std::atoi(s.c_str() + ePos + 1);
    std::string mant = s.substr(0, 1) + s.substr(2, ePos - 2);  // all significant digits
    while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
    std::string out;
    if (exp10 >= prec || exp10 < -4) {
        out = mant.substr(0, 1);
        if (mant.size() > 1) out += "." + mant.substr(1);
        char eb[16];
        std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
        out += eb;
    } else if (exp10 < 0) {
        out = "." + std::string(static_cast<size_t>(-exp10 - 1), '0') + mant;
    } else {
        if (static_cast<int>(mant.size()) <= exp10 + 1) {
            out = mant +
                  std::string(static_cast<size_t>(exp10 + 1 - static_cast<int>(mant.size())), '0');
        } else {
            out = mant.substr(0, static_cast<size_t>(exp10 + 1)) + "." +
                  mant.substr(static_cast<size_t>(exp10 + 1));
        }
    }
    return neg ? "-" + out : out;
}

std::string Str(double v, bool single) {
    std::string t = numberText(v, single);
    return t[0] == '-' ? t : " " + t;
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
