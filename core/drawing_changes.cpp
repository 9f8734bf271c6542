// Prints of the drawing tables and the test for unsaved changes.
#include "core/drawing_changes.h"

#include <cstring>
#include <string>
#include <type_traits>

namespace brak {

namespace {

// FNV-1a over the bytes of the values, with each table's size, so that a value moved from one
// table into the next changes the print.
class Print {
  public:
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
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
        for (const T& v : a.raw()) value(v);
    }
    std::uint64_t result() const { return h_; }

  private:
    void number(std::size_t n) { bytes(&n, sizeof n); }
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
