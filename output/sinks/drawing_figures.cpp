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

size_t OnceSink::Seen::home(const Key& k) const {
    uint64_t h = uint64_t(k.type);
    for (float v : {k.x1, k.y1, k.x2, k.y2})  // a zero of either sign hashes alike
        h = h * 1000003u ^ std::bit_cast<uint32_t>(v + 0.0f);
    // The high bits of the product, which every bit of h reaches: the low bits of a whole or
    // half coordinate's pattern are mostly zero.
    const int bits = std::countr_zero(slots_.size());
    return size_t((h * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

bool OnceSink::Seen::insert(const Key& k) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    const size_t mask = slots_.size() - 1;
    size_t i = home(k);
    for (; slots_[i].generation == generation_; i = (i + 1) & mask)
        if (slots_[i].key == k) return false;
    slots_[i] = {k, generation_};
    ++count_;
    return true;
}

void OnceSink::Seen::clear() {
    count_ = 0;
    if (++generation_ != 0) return;
    // The generations have come round: every slot is marked free again.
    for (Slot& s : slots_) s.generation = 0;
    generation_ = 1;
}

void OnceSink::Seen::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(1024, 2 * old.size()), Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.generation != generation_) continue;
        size_t i = home(s.key);
        while (slots_[i].generation == generation_) i = (i + 1) & mask;
        slots_[i] = s;
    }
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
