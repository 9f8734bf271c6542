// Fuzzes the drawing-set loader from memory: the input is split into a plan file, a roof
// file, a panel list, a detailed plan and an elevation, decoded into tables that are set up
// once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One set of tables for each request, so each keeps the bounds its load gives it.
    static brak::AppState plan = fuzz_support::startTables(), detail = fuzz_support::startTables(),
                          elevation = fuzz_support::startTables();
    // Parts separated by the byte sequence "|#|".
    std::string in(reinterpret_cast<const char*>(data), size);
    const char* exts[] = {".M1", ".M2", ".CGK", ".HS", ".M3"};
    brak::SetFileBytes files;
    size_t pos = 0;
    for (const char* ext : exts) {
        if (pos > in.size()) break;
        size_t next = in.find("|#|", pos);
        files[ext] = in.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        pos = next == std::string::npos ? in.size() + 1 : next + 3;
    }
    fuzz_support::decode(plan, brak::kReqPlanSet, files);
    fuzz_support::decode(detail, brak::kReqDetail, files);
    fuzz_support::decode(elevation, brak::kReqElevation, files);
    return 0;
}
