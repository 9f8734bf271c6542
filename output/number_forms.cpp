// The number forms of the output files.
#include "output/number_forms.h"

#include "common/vb_format.h"

namespace brak::numfmt {

std::string plotNumber(long long v) {
    return (v < 0 ? std::to_string(v) : " " + std::to_string(v)) + " ";
}

std::string plotNumber(double v, Precision p) {
    return vb::Str(v, p == Precision::Single) + " ";
}

std::string printNumber(double v) {
    return plotNumber(v, Precision::Double);
}

std::string signedNumber(double v) {
    return vb::Str(v);
}

}  // namespace brak::numfmt
