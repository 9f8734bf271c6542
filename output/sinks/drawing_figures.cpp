// The sink that hands each segment of a drawing on once.
#include "output/sinks/drawing_figures.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace brak {

void OnceSink::place(const Placement& p) {
    seen_.clear();
    skipped_ = false;
    to_.place(p);
}

uint64_t OnceSink::KeyHash::operator()(const Key& k) const {
    uint64_t h = uint64_t(k.type);
    for (float v : {k.x1, k.y1, k.x2, k.y2})  // a zero of either sign hashes alike
        h = h * 1000003u ^ std::bit_cast<uint32_t>(v + 0.0f);
    // Multiplied so that every bit of h reaches the high bits, which choose the slot: the low
    // bits of a whole or half coordinate's pattern are mostly zero.
    return h * 0x9E3779B97F4A7C15u;
}

void OnceSink::segment(double X1, double Y1, double X2, double Y2, bool chained) {
    // Segments compare as the Single values the plot draws them at.
    const float x1 = float(X1), y1 = float(Y1), x2 = float(X2), y2 = float(Y2);
    // The key takes the ends in one order, so a line drawn back the other way is the same.
    Key k{x1, y1, x2, y2, type_};
    if (std::pair{x2, y2} < std::pair{x1, y1}) k = {x2, y2, x1, y1, type_};
    if (!seen_.insert(k)) {
        skipped_ = true;
        return;
    }
    to_.segment(x1, y1, x2, y2, chained && !skipped_);
    skipped_ = false;
}

}  // namespace brak
