// The detailed-plan editor over a fresh application: picks set as the drawing window hands
// them over (canvas units), the elements they leave on floor 1, and the messages shown.
#pragma once

#include <array>

#include "detail/detail_view.h"
#include "detail/edit_click.h"
#include "support/test_app.h"

namespace detail_test {

using namespace brak;
using Row = std::array<int, 5>;

struct Editor {
    testing_support::TestApp t;
    App& app = t.app;
    AppState& s = t.s();
    HsPalette palette;
    explicit Editor(const std::string& appDir = "/tmp/brakmoor-test/") : t(appDir) {
        hsTablesEmpty(s);
        s.EditMode = kModeDetail;
        s.ViewScale = 2.0f;
        s.DwgParam(1, 2) = 1820;
    }
    void two(int tool, float x1, float y1, float x2, float y2, int style = kPickLine) {
        s.InputItem = tool;
        s.PickStyle = style;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.CursorX = x2;
        s.CursorY = y2;
        HSEdit(app, palette);
    }
    void three(int tool, float x1, float y1, float x2, float y2, float x3, float y3) {
        s.InputItem = tool;
        s.PickStyle = kPickThreePoint;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.PickX(2) = x2;
        s.PickY(2) = y2;
        s.CursorX = x3;
        s.CursorY = y3;
        HSEdit(app, palette);
    }
    void point(int tool, float x, float y, int style = kPickNone) {
        s.InputItem = tool;
        s.PickStyle = style;
        s.CursorX = x;
        s.CursorY = y;
        HSEdit(app, palette);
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
    size_t boxes() const { return t.fakes.messages.shown.size(); }
};

}  // namespace detail_test
