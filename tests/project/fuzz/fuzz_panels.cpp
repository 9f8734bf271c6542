// Fuzzes the reader of the panel list (.CGK) from memory, into tables that are set up once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static brak::AppState s = fuzz_support::startTables();
    fuzz_support::decode(s, brak::kReqPlanSet,
                         {{".CGK", std::string(reinterpret_cast<const char*>(data), size)}});
    for (int fl = 1; fl <= brak::kFloors; ++fl)
        if (s.CgPanelNext(fl) < 0 || s.CgPanelNext(fl) > brak::kCgPanelMax) std::abort();
    return 0;
}
