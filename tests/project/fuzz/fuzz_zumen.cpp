// Fuzzes the drawing-set loader from memory: the input is split into a plan file, a roof
// file, a panel list, a detailed plan and an elevation, decoded into tables that are set up
// once, and what was read is drawn on the drawing window as the program draws it: one view of
// the plan set (the mode and the floor chosen by the input's length, panels shown in the
// symbol view), one face of the elevation and one floor of the detailed plan.
#include <cstddef>
#include <cstdint>
#include <string>

#include "detail/detail_view.h"
#include "elevation/elevation_view.h"
#include "fuzz_tables.h"
#include "render/views.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::LoadedSet plan, detail, elevation;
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
    const int mode = int(size % 5), floor = int(size / 5 % 5) + 1;
    plan.loadAndDraw(brak::kReqPlanSet, files, mode, floor, brak::PlanRedraw);
    detail.loadAndDraw(brak::kReqDetail, files, brak::kModeDetail, floor, brak::HSDsp);
    elevation.loadAndDraw(brak::kReqElevation, files, brak::kModeElevation, floor % 4 + 1,
                          brak::RituDsp);
    return 0;
}
