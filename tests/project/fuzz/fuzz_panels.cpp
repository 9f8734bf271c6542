// Fuzzes the reader of the panel list (.CGK) from memory, into tables that are set up once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/vb_error.h"
#include "project/drawing_load.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static brak::AppState s = [] {
        brak::AppState t;
        brak::setupStartupTables(t, "/fuzz/");
        t.EnvSetting(1) = "/fuzz/";
        t.FileName = "FZ";
        return t;
    }();
    brak::SetFileBytes files{{".CGK", std::string(reinterpret_cast<const char*>(data), size)}};
    try {
        brak::decodeSetFiles(s, brak::kReqPlanSet, files);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrSubscript) std::abort();
    }
    for (int fl = 1; fl <= brak::kFloors; ++fl)
        if (s.CgPanelNext(fl) < 0 || s.CgPanelNext(fl) > brak::kCgPanelMax) std::abort();
    return 0;
}
