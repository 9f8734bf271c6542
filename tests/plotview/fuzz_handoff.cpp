// Fuzzes GARVINE's hand-off and settings files: the request file PLOTOUT.TXT, the option-set
// file $config.kq with the parameter file written from it, and a parameter file as the
// interpreter reads it, its plot drawn on a page through the painter as the print draws it.
// Parts are separated by the byte sequence "|#|".
#include <unistd.h>

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_quiet.h"
#include "plotview/app/settings.h"
#include "plotview/interp/interpreter.h"
#include "plotview/raster/sink.h"

namespace {

// The settings folder and the one small plot file every input file word is pointed at, so
// that no word of the input opens a file of its own.
const std::filesystem::path& folder() {
    static const std::filesystem::path p = [] {
        auto d =
            std::filesystem::temp_directory_path() / ("fuzz_handoff_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::ofstream(d / "plot.gl") << "IN;SP1;PU0,0;PD100,100;";
        return d;
    }();
    return p;
}

bool isInputOption(const std::string& w) {
    return w.size() >= 3 && w[0] == '-' && (w[1] | 0x20) == 'i' && (w[2] | 0x20) == 'n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string in(reinterpret_cast<const char*>(data), size);
    std::string part[3];
    size_t pos = 0;
    for (std::string& p : part) {
        if (pos > in.size()) break;
        size_t next = in.find("|#|", pos);
        p = in.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        pos = next == std::string::npos ? in.size() + 1 : next + 3;
    }

    garvine::HandOff h = garvine::parseHandOff(part[0]);
    (void)h.printerRequested();
    garvine::PlotSettings s = garvine::defaultSettings(h.paperCode(), "11111111");
    garvine::applyConfigText(s, part[1]);
    // Whatever the option-set file holds, the parameter file names the one plot file.
    std::vector<std::string> words =
        garvine::splitWords(garvine::paramFileText(s, "plotout.gl", 109));
    int inputs = 0;
    for (size_t i = 0; i < words.size(); ++i)
        if (isInputOption(words[i])) {
            ++inputs;
            if (i + 1 >= words.size() || words[i + 1] != "plotout.gl") std::abort();
        }
    if (inputs != 1) std::abort();

    std::string param;
    bool input = false;
    for (const std::string& w : garvine::splitWords(part[2])) {
        param += (input ? (folder() / "plot.gl").string() : w) + "\n";
        input = isInputOption(w);
    }
    // The plot is drawn on a page through the painter, as the print draws it.
    static QImage page(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&page);
    fuzz_support::QuietHost host;
    garvine::PainterSink sink(painter, page.width(), page.height(), false, true);
    garvine::Interpreter interp(host, sink, folder().string());
    try {
        interp.runParamText(param);
    } catch (const garvine::PlotFatal&) {
    }
    return 0;
}
