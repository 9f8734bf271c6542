// What the loader's fuzz targets share: tables set up once, and a decode that treats a table
// index out of bounds as the fault it is.
#pragma once

#include <cstdlib>

#include "common/vb_error.h"
#include "project/drawing_load.h"

namespace fuzz_support {

inline brak::AppState startTables() {
    brak::AppState t;
    brak::setupStartupTables(t, "/fuzz/");
    t.EnvSetting(1) = "/fuzz/";
    t.FileName = "FZ";
    return t;
}

// A run-time error is reported through the error reporter as a load does; an index out of a
// table's bounds is a fault of the reader.
inline void decode(brak::AppState& s, int req, const brak::SetFileBytes& files) {
    try {
        brak::decodeSetFiles(s, req, files);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrSubscript) std::abort();
    }
}

}  // namespace fuzz_support
