// The symbol mode's click processor over a fresh application: picks set as the drawing window
// hands them over, in canvas units, and the drafting rows they leave.
#pragma once

#include <array>
#include <string>

#include "plan/kigo_input.h"
#include "support/click_editor.h"

namespace kigo_test {

using namespace brak;

struct Symbols : testing_support::ClickEditor<SymbolModeTools, KigoInput, 1, 2> {
    SymbolModeTools& tools = palette;
    explicit Symbols(const std::string& appDir = "/tmp/brakmoor-test/") : ClickEditor(appDir) {
        emptyPlanTables(s);
        s.EditMode = kModeSymbols;
    }
    // Fields 1 to 5 of drafting row i of floor 1.
    std::array<int, 5> row(int i) const {
        return {s.KigoElem(1, 1, i), s.KigoElem(2, 1, i), s.KigoElem(3, 1, i), s.KigoElem(4, 1, i),
                s.KigoElem(5, 1, i)};
    }
    // Stores a row directly, as a loaded drawing holds it.
    int put(std::array<int, 5> f) {
        int i = s.KigoElemNext(1, 1);
        for (int k = 1; k <= 5; ++k) s.KigoElem(k, 1, i) = f[size_t(k - 1)];
        s.KigoElemNext(1, 1) = i + 1;
        return i;
    }
    int count() const { return s.KigoElemNext(1, 1) - 1; }
};

}  // namespace kigo_test
