// Fuzzes the drawing-set loader: the input is split into a plan file, a roof file, a panel
// list and a detailed plan, which are loaded into a fresh application.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "project/drawing_load.h"
#include "support/test_app.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir =
        fs::temp_directory_path() / ("fuzz_zumen_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The loader keeps copies of files it read in part; each input starts without them.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged") != std::string::npos)
            fs::remove(e.path());
    // Parts separated by the byte sequence "|#|".
    std::string in(reinterpret_cast<const char*>(data), size);
    const char* exts[] = {".M1", ".M2", ".CGK", ".HS"};
    size_t pos = 0;
    for (const char* ext : exts) {
        size_t next = in.find("|#|", pos);
        std::string part =
            in.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        std::ofstream(dir / (std::string("FZ") + ext), std::ios::binary | std::ios::trunc) << part;
        pos = next == std::string::npos ? in.size() : next + 3;
    }
    testing_support::TestApp t(dir.string() + "/");
    t.app.s.EnvSetting(1) = dir.string() + "/";
    t.app.s.FileName = "FZ";
    t.fakes.messages.answers = {};
    t.app.s.ReqCode = 0;
    brak::ZumenRead(t.app);
    t.app.s.ReqCode = 16;
    brak::ZumenRead(t.app);
    return 0;
}
