// Fuzzes the drawing-set loader from memory: the input is split into a plan file, a roof
// file, a panel list and a detailed plan, decoded into tables that are set up once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/vb_error.h"
#include "project/drawing_load.h"

namespace {

// Tables set up once, one set for each request, so each keeps the bounds its load gives it.
brak::AppState startTables() {
    brak::AppState t;
    brak::setupStartupTables(t, "/fuzz/");
    t.EnvSetting(1) = "/fuzz/";
    t.FileName = "FZ";
    return t;
}

void decode(brak::AppState& s, int req, const brak::SetFileBytes& files) {
    try {
        brak::decodeSetFiles(s, req, files);
    } catch (const vb::VbError& e) {
        // A file is reported through the error reporter; a table index out of bounds is a
        // fault of the reader.
        if (e.number() == vb::kErrSubscript) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Parts separated by the byte sequence "|#|".
    std::string in(reinterpret_cast<const char*>(data), size);
    const char* exts[] = {".M1", ".M2", ".CGK", ".HS"};
    brak::SetFileBytes files;
    size_t pos = 0;
    for (const char* ext : exts) {
        if (pos > in.size()) break;
        size_t next = in.find("|#|", pos);
        files[ext] = in.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        pos = next == std::string::npos ? in.size() + 1 : next + 3;
    }
    static brak::AppState plan = startTables(), detail = startTables();
    decode(plan, brak::kReqPlanSet, files);
    decode(detail, brak::kReqDetail, files);
    return 0;
}
