// A fresh application whose floor 1 the tests fill element by element and room by room, and
// the detailed-plan derivation over it.
#pragma once

#include <initializer_list>
#include <vector>

#include "detail/derive_pass.h"
#include "support/test_app.h"

namespace derive_test {

using namespace brak;
using namespace brak::hs;

using Rec = std::vector<int>;

struct Floor {
    testing_support::TestApp t;
    AppState& s = t.s();

    Floor() {
        emptyPlanTables(s);
        s.ModuleMm = 1820;
        s.PlanSetting(8) = 105;
        s.PlanSetting(9) = 1;
        s.DrawElemNext.ReDim({{1, kFloors}});
        for (int f = 1; f <= kFloors; ++f) s.DrawElemNext(f) = 1;
        s.CurFloor = 1;
    }
    void elem(std::initializer_list<int> v) {
        const int n = s.PlanElemNext(1, 1);
        int f = 1;
        for (int x : v) s.PlanElem(f++, 1, n) = x;
        s.PlanElemNext(1, 1) = n + 1;
    }
    void room(int x1, int y1, int x2, int y2, int kind, int label = 0, int x3 = 0, int y3 = 0) {
        const int n = s.RoomElemNext(1);
        const int v[8] = {x1, y1, x2, y2, kind, x3, y3, label};
        for (int f = 1; f <= 8; ++f) s.RoomElem(f, 1, n) = v[f - 1];
        s.RoomElemNext(1) = n + 1;
    }
    // The pass set up over this floor, before any of its stages ran.
    HsPass pass() {
        HsPass p(s, {}, false, t.app.reporter());
        p.setUp();
        return p;
    }
    // The records of the plan stage of floor 1.
    std::vector<Rec> plan() {
        HsPass p = pass();
        p.planFloor();
        return readRecords(p.Hxs.text, 6);
    }
};

}  // namespace derive_test
