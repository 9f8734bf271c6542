// The number a DXF value starts with.
#include <charconv>

#include "common/dxf_reader.h"

namespace dxf {

// A quick whole-text parse comes first; what it refuses is scanned by hand for its longest numeric
// prefix, so "12.5mm" gives 12.5.
double leadingNumber(std::string_view t) {
    // Most values are a plain number alone on their line.
    const size_t lead = !t.empty() && t[0] == '-' ? 1 : 0;
    // Requiring a digit here keeps out "inf" and "nan", which from_chars would accept.
    if (t.size() > lead && t[lead] >= '0' && t[lead] <= '9') {
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return v;
    }
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    size_t start = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    // No digit on either side of the point, as in "", "-" or ".", reads as 0.
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // j looks ahead while i stays at the e, so "2e+" gives 2.
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
            i = j;
        }
    }
    std::string_view number = t.substr(start, i - start);
    // from_chars takes a minus sign but no plus.
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    // A value out of a double's range, such as 1e999, gives 0, not infinity.
    if (r.ec != std::errc()) return 0;
    return v;
}

}  // namespace dxf
