// The elevation click handler over a fresh application: face 1 of an empty elevation at
// module 1820, picks set as the drawing window hands them over (canvas units), and the
// elements they leave.
#pragma once

#include <array>
#include <string>

#include "elevation/elevation_edit.h"
#include "support/click_editor.h"

namespace ritu_test {

using namespace brak;
using Elem = std::array<int, 5>;

struct Face : testing_support::ClickEditor<RituPalette, RituEdit, -1, 2> {
    explicit Face(const std::string& appDir = "/tmp/brakmoor-test/") : ClickEditor(appDir) {
        s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, 1500}});
        s.DrawElemNext.ReDim({{1, 4}});
        for (int f = 1; f <= 4; ++f) s.DrawElemNext(f) = 1;
        s.DwgParam(1, 2) = 1820;
        s.EditMode = kModeElevation;
        s.CurFloor = 1;
    }
    Elem elem(int i, int face = 1) const {
        return {s.DrawElem(face, 1, i), s.DrawElem(face, 2, i), s.DrawElem(face, 3, i),
                s.DrawElem(face, 4, i), s.DrawElem(face, 5, i)};
    }
    // Stores an element directly, as a loaded elevation holds it.
    int put(Elem e) {
        int i = s.DrawElemNext(1);
        for (int k = 1; k <= 5; ++k) s.DrawElem(1, k, i) = e[size_t(k - 1)];
        s.DrawElemNext(1) = i + 1;
        return i;
    }
    int count() const { return s.DrawElemNext(1) - 1; }
};

}  // namespace ritu_test
