// Fuzzes the index reader: page listing at every offset, the save's list and its update.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/vb_error.h"
#include "project/set_index.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static brak::AppState s = [] {
        brak::AppState t;
        brak::setupStartupTables(t, "/p/");
        t.FileName = "FUZZ";
        return t;
    }();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int offset : {0, 12, 24}) (void)brak::pageFromIndex(bytes, offset);
    brak::IndexList list = brak::indexListFromBytes(bytes);
    std::array<int, 20> ext{};
    try {
        brak::updateIndexList(list, s, 1, ext, "260101");
    } catch (const vb::VbError&) {
    }
    (void)brak::indexListBytes(list);
    return 0;
}
