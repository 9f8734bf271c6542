// The work budget of the drawing readers in the fuzz targets: the instrumented build runs them up
// to a hundred times slower than the program, so the targets give them that much less work, and
// an input that spends the whole budget ends in about the time it takes the program.
#pragma once

#include <cstddef>

#include "common/dxf_reader.h"

namespace fuzzsupport {

inline long long drawingBudget(std::size_t bytes) {
    return dxf::workBudget(bytes) / 100;
}

}  // namespace fuzzsupport
