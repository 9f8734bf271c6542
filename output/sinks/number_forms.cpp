// The number forms of the output files.
#include "output/sinks/number_forms.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/vb_format.h"

namespace brak::numfmt {

namespace {

// "00" to "99": the digits of a plot number are written two at a time.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[size_t(2 * i)] = char('0' + i / 10);
        pairs[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

}  // namespace

char* putPlotNumber(char* at, long long v) {
    *at = ' ';
    at += v >= 0 ? 1 : 0;
    // Nearly every number of a plot is a coordinate of at most five digits: those are laid
    // out here, from the last pair of digits back; longer ones by the library.
    if (v <= -100000 || v >= 100000) {
        at = std::to_chars(at, at + 20, v).ptr;
        *at++ = ' ';
        return at;
    }
    if (v < 0) *at++ = '-';
    unsigned u = unsigned(v < 0 ? -v : v);
    char* const end = at + (u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : u < 10000 ? 4 : 5);
    char* p = end;
    for (; u >= 100; u /= 100) {
        p -= 2;
        std::memcpy(p, &kDigitPairs[2 * (u % 100)], 2);
    }
    if (u >= 10)
        std::memcpy(p - 2, &kDigitPairs[2 * u], 2);
    else
        p[-1] = char('0' + u);
    *end = ' ';
    return end + 1;
}

void appendPlotNumber(std::string& out, long long v) {
    char text[kPlotNumberRoom];
    out.append(text, size_t(putPlotNumber(text, v) - text));
}

namespace {

// The signed form of v at `at`: Str's form, a blank before a value that is not written with a
// minus. Needs vb::kNumberTextRoom + 1 bytes of room.
char* putSignedNumber(char* at, double v, Precision p, double& back) {
    *at = ' ';
    at += v < 0 && std::isfinite(v) ? 0 : 1;
    return vb::putNumberText(at, v, p == Precision::Single, back);
}

}  // namespace

double appendPlotNumber(std::string& out, double v, Precision p) {
    char text[vb::kNumberTextRoom + 2];
    double back = 0;
    char* end = putSignedNumber(text, v, p, back);
    *end++ = ' ';
    out.append(text, size_t(end - text));
    return back;
}

void appendSignedNumber(std::string& out, double v) {
    char text[vb::kNumberTextRoom + 1];
    double back = 0;
    out.append(text, size_t(putSignedNumber(text, v, Precision::Double, back) - text));
}

char* RecentNumbers::putNew(Entry& e, char* at, double v, double& back) {
    // A new value is written in its place first and kept from there, so that the writer's
    // next bytes wait for no copy.
    char* const end = putSignedNumber(at, v, Precision::Double, back);
    e.bits = std::bit_cast<uint64_t>(v);
    e.back = back;
    e.length = int(end - at);
    std::memcpy(e.text, at, 32);
    return end;
}

std::string plotNumber(long long v) {
    std::string t;
    appendPlotNumber(t, v);
    return t;
}

std::string plotNumber(double v, Precision p) {
    std::string t;
    appendPlotNumber(t, v, p);
    return t;
}

std::string printNumber(double v) {
    return plotNumber(v, Precision::Double);
}

std::string signedNumber(double v) {
    std::string t;
    appendSignedNumber(t, v);
    return t;
}

}  // namespace brak::numfmt
