// GARVINE on Brakmoor's own full sheet (the plot file of the output benchmarks: five floor plans
// and four elevation faces with every table at its limit, on A1) and on the sample house's A3
// sheet: printed to a PDF at 1200 dpi as the print road does (the parameter file read, the plot
// file read in blocks, the page written directly as a PDF printer's page; and, for comparison,
// drawn through the painter of Qt's PDF writer), rendered to a PNG at 300 dpi as the render
// tool does, and the full sheet interpreted alone as the render tool interprets it (the
// interpreter's share of its PNG); the twenty thin rectangles of 323 bytes, a dashed hatch finer
// than a pixel and symbols along a long encoded polyline, printed at 1200 dpi. The
// full sheet's plot file is written into BENCH_OUTPUT_DIR when that is set, so that the render
// tool and other interpreters can be timed on it as whole programs; GARVINE_BENCH_PLOT names a
// plot file to take in its place.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "bench/calibration.h"
#include "bench/dump_output.h"
#include "bench/output/full_sheet.h"
#include "common/files.h"
#include "output/runs/plot_run.h"
#include "plotview/app/settings.h"
#include "plotview/interp/interpreter.h"
#include "plotview/pe_number.h"
#include "plotview/raster/image_render.h"
#include "plotview/raster/pdf_page.h"
#include "plotview/ui/garvine_app.h"
#include "plotview/ui/pen_width_dialog.h"

using namespace brak;

namespace {

struct QuietHost : garvine::PlotHost {
    void warning(const std::string&) override {}
    bool ShowCommandError(const std::string&) override { return false; }
    void fatal(const std::string&) override {}
};

// A plot file on disk for the time of the benchmarks.
struct PlotFile {
    QTemporaryDir dir;
    std::string path;
    explicit PlotFile(const std::string& bytes) : path(dir.filePath("plotout.gl").toStdString()) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
};

const PlotFile& fullSheet() {
    static const PlotFile f = [] {
        // Another build's sheet, for comparing two builds on the same plot.
        if (const char* given = std::getenv("GARVINE_BENCH_PLOT")) {
            std::ifstream in(given, std::ios::binary);
            return PlotFile(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        bench_output::FullSheet& s = bench_output::sheet(10);
        PlotFileParams p;
        p.language = 2;  // HP-GL
        p.stepFactor = 1;
        p.paperCode = 1;
        p.originCode = 1;
        p.planStyle = 11;
        GlyphCache glyphs;
        AppState copy = s.drawing;
        auto text = plotFileText(s.t.app, copy, s.t.s().SheetLayout, p, glyphs);
        bench_dump::write("full_sheet.plt", text ? *text : std::string());
        return PlotFile(text ? *text : std::string());
    }();
    return f;
}

const PlotFile& sampleSheet() {
    static const PlotFile f = [] {
        std::ifstream in(std::string(SUITE_TEST_DATA) + "/golden/output/house_a3.hpgl",
                         std::ios::binary);
        return PlotFile(std::string(std::istreambuf_iterator<char>(in), {}));
    }();
    return f;
}

const PlotFile& thinRectangles() {
    static const PlotFile f = [] {
        std::string s = "IN;";
        for (int i = 0; i < 20; ++i) s += "RA2,0;RA20010,8;";
        return PlotFile(s);
    }();
    return f;
}

// An adaptive pattern of a length below zero on the dense hatch of a rectangle: 28 bytes that
// drew a dash every pixel.
const PlotFile& denseDashedHatch() {
    static const PlotFile f("IN;LT-5,-2;FT3,1,45;RA80,80;");
    return f;
}

// Symbol mode along a polyline of 100 000 encoded points, a few plotter units apart.
const PlotFile& symbolsAlongAPolyline() {
    static const PlotFile f = [] {
        std::mt19937 rng(3);
        std::string s = "IN;SP1;PA0,0;SM*;PE";
        for (int i = 0; i < 100000; ++i)
            s += garvine::test::peNumber(int(rng() % 81) - 40) +
                 garvine::test::peNumber(int(rng() % 81) - 40);
        return PlotFile(s + ";SM;");
    }();
    return f;
}

// The last output of a benchmark, kept in BENCH_OUTPUT_DIR for comparing two builds.
void keep(const QString& file, const char* name) {
    if (!bench_dump::wanted()) return;
    std::ifstream in(file.toStdString(), std::ios::binary);
    bench_dump::write(name, std::string(std::istreambuf_iterator<char>(in), {}));
}

// The page of paper code `paper` (0 A4 … 3 A1) printed at 1200 dpi into a PDF, with the
// parameter file the print road writes (pen width ｻｲｽﾞ１): written directly as GARVINE's print
// into a PDF file does, or through the painter of Qt's PDF writer (`painter`).
void printToPdf(benchmark::State& state, const PlotFile& plot, int paper,
                QPageSize::PageSizeId page, const char* name, bool painter = false) {
    QTemporaryDir out;
    garvine::PlotSettings settings = garvine::defaultSettings(paper, "11111111");
    settings.resX = settings.resY = 1200;
    const std::string param = garvine::paramFileText(settings, plot.path, 109);
    const std::string pdf = out.filePath("page.pdf").toStdString();
    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(page));
        writer.setResolution(1200);
        QuietHost host;
        if (painter) {
            QPainter p(&writer);
            garvine::PainterSink sink(p, writer.height(), writer.width(), true, false);
            garvine::Interpreter in(host, sink, out.path().toStdString());
            in.runParamText(param);
            p.end();
        } else {
            garvine::writePdfFile(pdf, garvine::PdfPage::Layout::of(writer.pageLayout(), 1200), "",
                                  "", [&](garvine::PdfPage& direct) {
                                      garvine::PainterSink sink(direct, writer.height(),
                                                                writer.width(), true, false);
                                      garvine::Interpreter in(host, sink, out.path().toStdString());
                                      in.runParamText(param);
                                  });
        }
    }
    keep(out.filePath("page.pdf"), name);
}

void BM_PrintFullSheetToPdf(benchmark::State& state) {
    printToPdf(state, fullSheet(), 3, QPageSize::A1, "full_sheet.pdf");
}
BENCHMARK(BM_PrintFullSheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintFullSheetToPdfPainter(benchmark::State& state) {
    printToPdf(state, fullSheet(), 3, QPageSize::A1, "full_sheet_painter.pdf", true);
}
BENCHMARK(BM_PrintFullSheetToPdfPainter)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintSampleSheetToPdf(benchmark::State& state) {
    printToPdf(state, sampleSheet(), 1, QPageSize::A3, "sample_sheet.pdf");
}
BENCHMARK(BM_PrintSampleSheetToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintThinRectanglesToPdf(benchmark::State& state) {
    printToPdf(state, thinRectangles(), 0, QPageSize::A4, "thin_rectangles.pdf");
}
BENCHMARK(BM_PrintThinRectanglesToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintDenseDashedHatchToPdf(benchmark::State& state) {
    printToPdf(state, denseDashedHatch(), 3, QPageSize::A1, "dense_dashed_hatch.pdf");
}
BENCHMARK(BM_PrintDenseDashedHatchToPdf)->Unit(benchmark::kMillisecond);

void BM_PrintDenseDashedHatchToPdfPainter(benchmark::State& state) {
    printToPdf(state, denseDashedHatch(), 3, QPageSize::A1, "dense_dashed_hatch_painter.pdf", true);
}
BENCHMARK(BM_PrintDenseDashedHatchToPdfPainter)->Unit(benchmark::kMillisecond);

void BM_PrintSymbolsAlongAPolylineToPdf(benchmark::State& state) {
    printToPdf(state, symbolsAlongAPolyline(), 3, QPageSize::A1, "symbols.pdf");
}
BENCHMARK(BM_PrintSymbolsAlongAPolylineToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PrintSymbolsAlongAPolylineToPdfPainter(benchmark::State& state) {
    printToPdf(state, symbolsAlongAPolyline(), 3, QPageSize::A1, "symbols_painter.pdf", true);
}
BENCHMARK(BM_PrintSymbolsAlongAPolylineToPdfPainter)->Unit(benchmark::kMillisecond)->Iterations(3);

// Brakmoor's full sheet handed to GARVINE for the printer, printed into a PDF file on A1 through
// the dialogs: a timer answers the pen-width dialog with OK as soon as it is shown.
void BM_GarvinePrintsFullSheetToPdf(benchmark::State& state) {
    std::ifstream in(fullSheet().path, std::ios::binary);
    const std::string plot(std::istreambuf_iterator<char>(in), {});
    QTemporaryDir work, settings, out;
    const QString pdf = out.filePath("sheet.pdf");
    garvine::GarvineEnvironment env;
    env.workFolder = work.path().toStdString();
    env.settingsFolder = settings.path().toStdString();
    env.choosePrinter = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    QTimer answer;
    answer.setInterval(2);
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<garvine::PenWidthDialog*>(QApplication::activeModalWidget()))
            if (auto* ok = d->findChild<QPushButton*>("ok")) ok->click();
    });
    answer.start();
    for (auto _ : state) {
        state.PauseTiming();
        // As Brakmoor hands a plot to the printer: ﾌﾟﾘﾝﾀ in CP932, the paper, the job's name.
        std::ofstream(work.filePath("PLOTOUT.TXT").toStdString(), std::ios::binary)
            << "LPT1\r\n\xcc\xdf\xd8\xdd\xc0\r\nC:\\PLANS\\HOUSE1BM.BMP\r\nA1\r\nHOUSE1_A1\r\n";
        std::ofstream(work.filePath("PLOTOUT.GL").toStdString(), std::ios::binary) << plot;
        state.ResumeTiming();
        if (garvine::runGarvine(env) != 0) state.SkipWithError("GARVINE did not print");
    }
    keep(pdf, "garvine_full_sheet.pdf");
}
BENCHMARK(BM_GarvinePrintsFullSheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void renderPng(benchmark::State& state, const PlotFile& plot, const char* paper, const char* name) {
    QTemporaryDir out;
    const std::string png = out.filePath("plot.png").toStdString();
    for (auto _ : state) {
        auto r = garvine::renderPlotFileToPng(plot.path, 300, {"-PT", "HP7585", "-PP", paper}, png);
        if (!r.written) state.SkipWithError("the PNG was not written");
    }
    keep(QString::fromStdString(png), name);
}

// The interpreter's own share of the full sheet's PNG: the plot file read in blocks and every
// segment made as the render tool makes them at 300 dpi on A1, handed to a sink that only
// counts them.
class CountingSink : public garvine::DrawingSink {
  public:
    CountingSink(int width, int height) : width_(width), height_(height) {}
    void segment(int, int, int, int, int, int, garvine::Rgb) override { ++segments; }
    int rasterWidth() const override { return width_; }
    int rasterHeight() const override { return height_; }
    long segments = 0;

  private:
    int width_, height_;
};

void BM_InterpretFullSheet(benchmark::State& state) {
    QuietHost host;
    const std::vector<std::string> words{"-PT", "HP7585", "-PP", "A1", "-RE", "300", "-COLOR"};
    int width = 0, height = 0;
    {
        CountingSink none(1, 1);
        garvine::Interpreter probe(host, none, std::string());
        probe.runString("", words);
        const double s = 300 * 0.0009842;
        width = int(std::lround((probe.clipXMax() - probe.clipXMin()) * s)) + 1;
        height = int(std::lround((probe.clipYMax() - probe.clipYMin()) * s)) + 1;
    }
    std::vector<std::string> device{"-CC", "ESC/P"};
    device.insert(device.end(), words.begin(), words.end());
    long segments = 0;
    for (auto _ : state) {
        CountingSink sink(width, height);
        garvine::Interpreter in(host, sink, std::string());
        in.runFile(vb::Descriptor(vb::openRegularDescriptor(fullSheet().path)), device);
        segments = sink.segments;
    }
    state.counters["segments"] = double(segments);
}
BENCHMARK(BM_InterpretFullSheet)->Unit(benchmark::kMillisecond);

void BM_PngFullSheet(benchmark::State& state) {
    renderPng(state, fullSheet(), "A1", "full_sheet.png");
}
BENCHMARK(BM_PngFullSheet)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PngSampleSheet(benchmark::State& state) {
    renderPng(state, sampleSheet(), "A3", "sample_sheet.png");
}
BENCHMARK(BM_PngSampleSheet)->Unit(benchmark::kMillisecond);

BENCHMARK(bench_calibration::BM_Calibration)->Unit(benchmark::kMillisecond);
BENCHMARK(bench_calibration::BM_CalibrationMemory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
