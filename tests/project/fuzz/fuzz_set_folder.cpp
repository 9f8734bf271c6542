// Fuzzes the drawing-set loader on disk: the input becomes the set's files in a folder of its
// own (plan, roof, panel list, elevation, detailed plan, the record of a save cut short and a
// temporary file it may name), and the plan set, the elevation or the detailed plan is
// loaded from there, with the recovery of the save, the regular-file check, the size limits,
// the removal of empty files and the copies of damaged ones.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/files.h"
#include "project/drawing_load.h"
#include "support/test_app.h"

namespace {

struct SetFolder {
    std::string path;
    testing_support::TestApp t;
    SetFolder() : path(makeFolder()), t(path) {
        t.s().EnvSetting(1) = path;
        t.s().FileName = "FZ";
    }
    static std::string makeFolder() {
        std::string tmpl = (vb::fs::temp_directory_path() / "fuzz-set-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/";
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SetFolder f;
    if (size == 0) return 0;
    // The first byte: which files are there (bits 0 to 6) and whether the plan file is a FIFO
    // (bit 7); then the files' bytes separated by "|#|".
    const unsigned present = data[0];
    const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
    static const char* const kNames[] = {"FZ.M1", "FZ.M2",      "FZ.CGK",       "FZ.M3",
                                         "FZ.HS", ".FZ.commit", ".FZ.M1.AAAAAA"};
    size_t pos = 0;
    for (unsigned i = 0; i < 7; ++i) {
        size_t next = pos <= in.size() ? in.find("|#|", pos) : std::string::npos;
        const std::string part =
            pos <= in.size()
                ? in.substr(pos, next == std::string::npos ? std::string::npos : next - pos)
                : std::string();
        pos = next == std::string::npos ? in.size() + 1 : next + 3;
        const std::string file = f.path + kNames[i];
        if (i == 0 && (present & 0x80)) {
            ::mkfifo(file.c_str(), 0600);
        } else if (present & (1u << i)) {
            std::ofstream(file, std::ios::binary) << part;
        }
    }
    // One load an input, the request chosen by the input's length: each load stages a copy of
    // every table, which is most of a run's time.
    static const int kRequests[] = {brak::kReqPlanSet, brak::kReqElevation, brak::kReqDetail};
    brak::App& app = f.t.app;
    app.s.FileName = "FZ";
    app.s.EnvSetting(1) = f.path;
    app.s.ReqCode = kRequests[size % 3];
    brak::ZumenRead(app);
    f.t.fakes.messages.shown.clear();
    std::error_code ec;
    for (const auto& e : vb::fs::directory_iterator(f.path, ec)) vb::fs::remove_all(e.path(), ec);
    return 0;
}
