// The number forms of the output files.
#include "output/number_forms.h"

#include <charconv>
#include <cmath>

#include "common/vb_format.h"

namespace brak::numfmt {

void appendPlotNumber(std::string& out, long long v) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    if (v >= 0) out += ' ';
    out.append(digits, end);
    out += ' ';
}

double appendPlotNumber(std::string& out, double v, Precision p) {
    // Str's form: a blank before a value that is not written with a minus.
    if (!(v < 0 && std::isfinite(v))) out += ' ';
    const double back = vb::appendNumberText(out, v, p == Precision::Single);
    out += ' ';
    return back;
}

void appendSignedNumber(std::string& out, double v) {
    if (!(v < 0 && std::isfinite(v))) out += ' ';
    vb::appendNumberText(out, v);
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
