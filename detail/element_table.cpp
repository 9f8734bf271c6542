// The detailed-plan element table and the geometry read from its elements.
#include "detail/element_table.h"

#include "common/vb_types.h"

namespace brak {

std::string hsFigureText(long value) {
    std::string text = std::to_string(value);
    return value < 0 ? text : text.insert(0, 1, ' ');
}

void hsTablesEmpty(AppState& s, int elements) {
    s.DrawElem.ReDim({{1, kFloors}, {1, 5}, {1, elements}});
    s.DrawElemNext.ReDim({{1, kFloors}});
    for (int f = 1; f <= kFloors; ++f) s.DrawElemNext(f) = 1;
}

HsElem hsElem(const AppState& s, int floor, int e) {
    return {s.DrawElem(floor, 1, e), s.DrawElem(floor, 2, e), s.DrawElem(floor, 3, e),
            s.DrawElem(floor, 4, e), s.DrawElem(floor, 5, e)};
}

}  // namespace brak
