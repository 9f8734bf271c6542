// The detailed-plan editor over a fresh application: picks set as the drawing window hands
// them over (canvas units), the elements they leave on floor 1, and the messages shown.
#pragma once

#include <array>

#include "detail/detail_view.h"
#include "detail/edit_click.h"
#include "support/click_editor.h"

namespace detail_test {

using namespace brak;
using Row = std::array<int, 5>;

struct Editor : testing_support::ClickEditor<HsPalette, HSEdit, -1, -1> {
    explicit Editor(const std::string& appDir = "/tmp/brakmoor-test/") : ClickEditor(appDir) {
        hsTablesEmpty(s);
        s.EditMode = kModeDetail;
        s.ViewScale = 2.0f;
        s.DwgParam(1, 2) = 1820;
    }
    Row row(int i, int floor = 1) const {
        const HsElem e = hsElem(s, floor, i);
        return {e.f1, e.f2, e.f3, e.f4, e.kind};
    }
    int put(Row r) {
        const int i = s.DrawElemNext(1);
        for (int k = 0; k < 5; ++k) s.DrawElem(1, k + 1, i) = r[size_t(k)];
        s.DrawElemNext(1) = i + 1;
        return i;
    }
    int count() const { return s.DrawElemNext(1) - 1; }
};

}  // namespace detail_test
