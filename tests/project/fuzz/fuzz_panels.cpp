// Fuzzes the reader of the panel list (.CGK) from memory, into tables that are set up once, and
// draws the panels of one floor (chosen by the input's length) in the symbol view as the
// program shows them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_tables.h"
#include "render/views.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::LoadedSet set;
    set.loadAndDraw(brak::kReqPlanSet,
                    {{".CGK", std::string(reinterpret_cast<const char*>(data), size)}},
                    brak::kModeSymbols, int(size % 5) + 1, brak::PlanRedraw);
    const brak::AppState& s = set.t.app.s;
    for (int fl = 1; fl <= brak::kFloors; ++fl)
        if (s.CgPanelNext(fl) < 0 || s.CgPanelNext(fl) > brak::kCgPanelMax) std::abort();
    return 0;
}
