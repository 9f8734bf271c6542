// Prints of the drawing tables and the test for unsaved changes.
#include "core/drawing_changes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace brak {

namespace {

// A hash of the bytes of the values, with each table's size, so that a value moved from one
// table into the next changes the print. The bytes go in eight at a time into four lanes side
// by side, each step (lane ^ word) * odd, a one-to-one map of the lane: a change of one word
// always changes the print. A table of numbers is taken as its stored bytes at once (a set's
// tables are megabytes, and the print is taken at every save and every question of changes).
class Print {
  public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        std::uint64_t lane[4] = {h_, h_ ^ 0x9e3779b97f4a7c15ull, h_ ^ 0xbf58476d1ce4e5b9ull,
                                 h_ ^ 0x94d049bb133111ebull};
        std::size_t i = 0;
        for (; i + 32 <= n; i += 32)
            for (std::size_t k = 0; k < 4; ++k) {
                std::uint64_t w;
                std::memcpy(&w, b + i + 8 * k, sizeof w);
                lane[k] = (lane[k] ^ w) * kOdd;
            }
        for (std::size_t k = 0; i + 8 <= n; i += 8, k = (k + 1) & 3) {
            std::uint64_t w;
            std::memcpy(&w, b + i, sizeof w);
            lane[k] = (lane[k] ^ w) * kOdd;
        }
        if (i < n) {  // the last bytes in one word, the length below telling them apart
            std::uint64_t w = 0;
            std::memcpy(&w, b + i, n - i);
            lane[3] = (lane[3] ^ w) * kOdd;
        }
        std::uint64_t h = n;
        for (std::uint64_t l : lane) {
            h = (h ^ l) * kOdd;
            h ^= h >> 29;
        }
        h_ = h;
    }
    template <class T>
    void value(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) {
            number(v.size());
            bytes(v.data(), v.size());
        } else if constexpr (std::is_arithmetic_v<T>) {
            bytes(&v, sizeof v);
        } else {
            const auto x = v.value();
            bytes(&x, sizeof x);
        }
    }
    template <class T>
    void table(const VbArray<T>& a) {
        number(a.size());
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, vb::CheckedInt<std::int16_t>>) {
            static_assert(std::has_unique_object_representations_v<T> ||
                          std::is_floating_point_v<T>);
            bytes(a.raw().data(), a.raw().size() * sizeof(T));
        } else if constexpr (std::is_same_v<T, std::string>) {
            texts(a.raw());
        } else {
            for (const T& v : a.raw()) value(v);
        }
    }
    std::uint64_t result() const { return h_; }

  private:
    static constexpr std::uint64_t kOdd = 0xff51afd7ed558ccdull;
    // Texts as their lengths and bytes, gathered into one buffer for each pass of bytes(): a
    // table of texts holds thousands of short ones (the panels' paths).
    void texts(const std::vector<std::string>& all) {
        char buf[16384];
        std::size_t used = 0;
        for (const std::string& v : all) {
            const std::uint64_t n = v.size();
            if (used + sizeof n + n > sizeof buf) {
                bytes(buf, used);
                used = 0;
            }
            if (sizeof n + n > sizeof buf) {
                value(v);
                continue;
            }
            std::memcpy(buf + used, &n, sizeof n);
            std::memcpy(buf + used + sizeof n, v.data(), n);
            used += sizeof n + n;
        }
        if (used > 0) bytes(buf, used);
    }
    void number(std::size_t n) { h_ = (h_ ^ n) * kOdd; }
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t planPrint(const AppState& s) {
    Print p;
    p.table(s.PlanElem);
    p.table(s.PlanElemNext);
    p.table(s.KigoElem);
    p.table(s.KigoElemNext);
    p.table(s.RoomElem);
    p.table(s.RoomElemNext);
    p.table(s.YaneLine);
    p.table(s.YaneFace);
    p.table(s.YaneCount);
    p.table(s.CgPanel);
    p.table(s.CgPanelFile);
    p.table(s.CgPanelNext);
    p.table(s.FloorArea);
    p.table(s.PlanSetting);
    p.value(s.ModuleMm);
    return p.result();
}

std::uint64_t drawPrint(const AppState& s) {
    Print p;
    p.table(s.DrawElem);
    p.table(s.DrawElemNext);
    return p.result();
}

void notePlanStored(AppState& s) {
    s.StoredPlanPrint = planPrint(s);
}

void noteDrawStored(AppState& s) {
    s.StoredDrawPrint = drawPrint(s);
}

void noteDrawNotStored(AppState& s) {
    s.StoredDrawPrint.reset();
}

bool drawingChanged(const AppState& s) {
    if (s.EditMode >= kModePlan && s.EditMode <= kModeRoof)
        return !s.StoredPlanPrint || *s.StoredPlanPrint != planPrint(s);
    if (s.EditMode == kModeElevation || s.EditMode == kModeDetail)
        return !s.StoredDrawPrint || *s.StoredDrawPrint != drawPrint(s);
    return false;
}

}  // namespace brak
