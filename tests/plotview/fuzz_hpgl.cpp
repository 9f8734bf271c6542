// libFuzzer target: any byte string as a plot file, drawn as GARVINE draws it: onto a PDF page
// (the print) and into the banded picture of the render tool, whose rows are drawn out, on the
// fuzz targets' share of the work budget.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_quiet.h"
#include "plotview/interp/interpreter.h"
#include "plotview/raster/pdf_page.h"
#include "plotview/raster/plot_picture.h"
#include "support/fuzz_budget.h"

namespace {

const std::string& settingsFolder() {
    static const std::string folder = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("fuzz_hpgl_settings_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return folder;
}

// Every segment to both surfaces.
class BothSinks : public garvine::DrawingSink {
  public:
    BothSinks(garvine::DrawingSink& a, garvine::DrawingSink& b) : a_(a), b_(b) {}
    void segment(int x1, int y1, int x2, int y2, int pen, int width, garvine::Rgb c) override {
        a_.segment(x1, y1, x2, y2, pen, width, c);
        b_.segment(x1, y1, x2, y2, pen, width, c);
    }
    void fill(const std::vector<garvine::FillRun>& runs, int pen, int width,
              garvine::Rgb c) override {
        a_.fill(runs, pen, width, c);
        b_.fill(runs, pen, width, c);
    }
    void finish() override {
        a_.finish();
        b_.finish();
    }
    long long work() const override { return a_.work() + b_.work(); }
    int rasterWidth() const override { return a_.rasterWidth(); }
    int rasterHeight() const override { return a_.rasterHeight(); }

  private:
    garvine::DrawingSink &a_, &b_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // HP7585 on A3 at 150 dpi: the hard-clip area of 16600 by 11760 plotter units.
    constexpr int kWidth = 2452, kHeight = 1737;
    fuzz_support::QuietHost host;
    garvine::PlotPicture picture(kWidth, kHeight);
    long bytes = 0;
    garvine::PdfPage page([&](std::string_view b) { bytes += long(b.size()); }, {}, "", "");
    garvine::PainterSink print(page, kWidth, kHeight, false, true);
    BothSinks sink(picture, print);
    garvine::Interpreter in(host, sink, settingsFolder());
    in.setWorkBudget(fuzzsupport::drawingBudget(size));
    std::string plot(reinterpret_cast<const char*>(data), size);
    try {
        in.runString(plot, {"-CC", "ESC/P", "-PT", "HP7585", "-PP", "A3", "-COLOR", "-RE", "150"});
    } catch (const garvine::PlotFatal&) {
    }
    page.finish();
    long inked = 0;
    picture.drawExtentRows(
        [&](int, const garvine::PlotPicture::ExtentRowPixels& row) { inked += row.to - row.from; });
    return 0;
}
