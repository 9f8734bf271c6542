// The work budget of the drawing readers in the fuzz targets: the instrumented build runs them up
// to a hundred times slower than the program, and the fuzzer tries many inputs, so the targets
// give them a thousandth of the work: an input that spends the whole budget ends in a few
// hundredths of a second, and every way of spending it is still taken.
#pragma once

#include <cstddef>

#include "common/dxf_reader.h"

namespace fuzzsupport {

inline long long drawingBudget(std::size_t bytes) {
    return dxf::workBudget(bytes) / 1000;
}

}  // namespace fuzzsupport
