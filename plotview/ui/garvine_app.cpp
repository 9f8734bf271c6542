// GARVINE's job on Qt: the pen-width dialog, the print dialog, the progress box with cancel,
// the command error box and the warning boxes around one run of the interpreter.
#include "plotview/ui/garvine_app.h"

#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/cp932.h"
#include "common/files.h"
#include "common/ui/print_job.h"
#include "common/ui/qt_text.h"
#include "common/vb_error.h"
#include "plotview/app/settings.h"
#include "plotview/interp/interpreter.h"
#include "plotview/raster/pdf_page.h"
#include "plotview/ui/command_error_box.h"
#include "plotview/ui/pen_width_dialog.h"

namespace garvine {

namespace {

namespace fs = std::filesystem;

using vb::q;

// The first 1 MiB of a hand-off or settings file: a huge file is never held whole, and only a
// regular file is read (a FIFO or a device in its place is refused at once). Nothing when it
// cannot be read; what is in the way is said on the standard error stream.
// A file that is not there is said only when `mustBeThere`: the request, found a moment ago,
// can still go before it is read.
std::optional<std::string> readSmallFile(const fs::path& p, bool mustBeThere = false) {
    try {
        return vb::readFileHead(p, 1u << 20);
    } catch (const vb::VbError& e) {
        if (mustBeThere || e.number() != vb::kErrFileNotFound)
            std::fprintf(stderr, "GARVINE: %s was not read (error %d).\n", p.string().c_str(),
                         e.number());
        return std::nullopt;
    }
}

// The interpreter's reports and the progress box of one print.
class QtPlotHost : public PlotHost {
  public:
    QtPlotHost() {
        progress_.setWindowTitle(QStringLiteral("印刷準備中"));
        progress_.setLabelText(printProgressStartText());
        progress_.setCancelButtonText(QStringLiteral("中止"));
        progress_.setRange(0, 100);
        progress_.setMinimumDuration(0);
        progress_.setAutoClose(false);
        progress_.setAutoReset(false);
        QObject::connect(&progress_, &QProgressDialog::canceled, [this] { cancelled = true; });
        progress_.show();
        clock_.start();
    }
    bool cancelled = false;

    void warning(const std::string& text) override {
        QMessageBox::warning(nullptr, QStringLiteral("Error"), q(text));
    }
    bool ShowCommandError(const std::string& text) override {
        return CommandErrorBox::askAbort(q(text));
    }
    void fatal(const std::string& text) override {
        QMessageBox::warning(nullptr, QStringLiteral("Error"), q(text));
    }
    void ShowPrintProgress(int p) override {
        if (p == 100) {
            progress_.setWindowTitle(QStringLiteral("Waiting ..."));
            progress_.setLabelText(QStringLiteral("ドライバの返事を待っています．"));
            waiting_ = true;
        } else {
            if (waiting_) progress_.setWindowTitle(QStringLiteral("実行中 ..."));
            waiting_ = false;
            progress_.setLabelText(QStringLiteral(" %1% done.").arg(p));
        }
        progress_.setValue(p);
    }
    bool processEvents() override {
        // Called every few thousand characters; the events run at most every 30 ms.
        if (clock_.elapsed() >= 30) {
            QApplication::processEvents();
            clock_.restart();
        }
        return cancelled;
    }

  private:
    QProgressDialog progress_;
    QElapsedTimer clock_;
    bool waiting_ = true;
};

bool ChoosePrinter(QPrinter& printer) {
    return vb::choosePrinter(printer, nullptr, printer.docName());
}

// The page of the plot's paper.
QPageSize::PageSizeId plotPageSize(int paperCode) {
    static constexpr QPageSize::PageSizeId kPages[10] = {
        QPageSize::A4,     QPageSize::A3,     QPageSize::A2,    QPageSize::A1,    QPageSize::A0,
        QPageSize::Letter, QPageSize::Ledger, QPageSize::AnsiC, QPageSize::AnsiD, QPageSize::AnsiE};
    return paperCode >= 0 && paperCode < 10 ? kPages[paperCode] : QPageSize::A4;
}

// The page of a print into a PDF file that is written directly: the PDF printer in colour, at
// the PDF version its painter writes by default, on a page whose numbers need no scaling.
std::optional<PdfPage::Layout> directPdfLayout(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        printer.colorMode() != QPrinter::Color ||
        printer.pdfVersion() != QPagedPaintDevice::PdfVersion_1_4)
        return std::nullopt;
    const QPageLayout page = printer.pageLayout();
    const QRectF full = page.fullRectPoints();
    if (full.width() > 14400 || full.height() > 14400 || printer.resolution() <= 0)
        return std::nullopt;
    return PdfPage::Layout::of(page, printer.resolution());
}

// The page the painter wrote into `scratch` saved as `file` as every save of the suite is:
// written beside it and renamed over it once whole, so that the old file stays until then.
// Throws VbError when it cannot be; a device or a pipe in the file's place is never written.
void saveScratchAs(QFile& scratch, const QString& file) {
    const std::string path = QFile::encodeName(file).toStdString();
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw vb::VbError(vb::kErrNotRegularFile, path);
    if (!scratch.open(QIODevice::ReadOnly)) throw vb::VbError(vb::kErrDeviceIO, path);
    vb::safeSave(path, [&](const vb::ContentWriter& write) {
        std::vector<char> chunk(size_t(1) << 20);
        for (;;) {
            const qint64 n = scratch.read(chunk.data(), qint64(chunk.size()));
            if (n < 0) throw vb::VbError(vb::kErrDeviceIO, path);
            if (n == 0) return;
            write(std::string_view(chunk.data(), size_t(n)));
        }
    });
}

// What the plot's runs that only measure it are told: nothing is shown, and the progress box's
// cancel still stops them.
class MeasuringHost : public PlotHost {
  public:
    explicit MeasuringHost(PlotHost& shown) : shown_(shown) {}
    void warning(const std::string&) override {}
    bool ShowCommandError(const std::string&) override { return false; }
    void fatal(const std::string&) override {}
    bool processEvents() override { return shown_.processEvents(); }

  private:
    PlotHost& shown_;
};

class NullSink : public DrawingSink {
  public:
    void segment(int, int, int, int, int, int, Rgb) override {}
};

// Says, after a page was printed, what share of the plot's lines and fills the sheet cut: the
// page does not hold the whole plot (one drawn for a plotter whose origin lies elsewhere, or one
// larger than the sheet).
void sayCut(double share) {
    if (!(share > 0)) return;
    // A share that rounds to none is not said as none, nor one short of all as all.
    const long percent = share < 1 ? std::min(99L, std::lround(share * 100)) : 100L;
    const QString part =
        share < 0.01 ? QStringLiteral("1%未満") : QStringLiteral("%1%").arg(percent);
    QMessageBox::warning(
        nullptr, QStringLiteral("Paper"),
        QStringLiteral(
            "プロットの線の%1が用紙の作図範囲からはみ出したため,その部分は印刷されていません.")
            .arg(part));
}

// Says that the printed file could not be written, naming it and what stood in the way; the old
// file, if any, is as it was.
void sayNotWritten(const QString& file, const vb::VbError& e) {
    QString cause;
    switch (e.number()) {
        case vb::kErrDiskFull:
            cause = QStringLiteral("ディスクの空き容量が不足しています.");
            break;
        case vb::kErrPermission:
            cause = QStringLiteral("書き込みが許可されていません.");
            break;
        case vb::kErrNotRegularFile:
            cause = QStringLiteral("通常のファイルではありません.");
            break;
        case vb::kErrPathNotFound:
            cause = QStringLiteral("書き込む先のフォルダがありません.");
            break;
        default:
            cause = QStringLiteral("書き込み中にエラーが発生しました.");
    }
    QMessageBox::warning(nullptr, QStringLiteral("Error"),
                         QStringLiteral("%1 を書き込めませんでした.\n%2").arg(file, cause));
}

// The page of a PDF file is not kept: the print was cancelled, or its page is drawn again.
struct LeaveTheFile {};

// Prints the plot file on one page. Throws PlotFatal after a fatal interpreter error, with the
// print job aborted.
void PrintPlot(const GarvineEnvironment& env, PlotSettings& settings, const std::string& plotName,
               const QString& jobName) {
    QPrinter printer(QPrinter::HighResolution);
    setUpPlotPrinter(printer, settings.paperCode, jobName);
    auto choose = env.choosePrinter ? env.choosePrinter : ChoosePrinter;
    if (!choose(printer)) return;
    printer.setDocName(QStringLiteral("Print: Quort"));
    settings.resX = printer.logicalDpiX();
    settings.resY = printer.logicalDpiY();
    QtPlotHost host;
    fs::path param = fs::path(env.settingsFolder) / "$param.kq";
    try {
        // Written through a new file, so that nothing in its place is opened for writing.
        vb::safeSave(param, paramFileText(settings, plotName, 109));
    } catch (const vb::VbError&) {
        QMessageBox::information(nullptr, QStringLiteral("WINDBG"),
                                 QStringLiteral("Disk full, can not create parameter file %1!\n")
                                     .arg(q(param.string())));
    }
    // The raster runs along the sheet's long side: across a lying page from its lower left
    // corner, as the sheet lies; down a standing one, the sheet turned a quarter turn.
    const bool standing = printer.pageLayout().orientation() == QPageLayout::Portrait;
    const int rasterW = standing ? printer.height() : printer.width(),
              rasterH = standing ? printer.width() : printer.height();
    // One run of the plot into `sink`, its page laid turned or not: whether the sheet cut it,
    // and whether the plot cost its whole budget of work before it ended. The job runs the plot
    // at most three times (measured as it lies, measured turned, drawn), each run on its share
    // of the work a plot of its size may cost.
    struct Outcome {
        bool cut = false, overBudget = false;
        double cutShare = 0;
        // A cut plot that ended within its budget may be whole on the sheet turned.
        bool turnable() const { return cut && !overBudget; }
    };
    auto run = [&](PlotHost& h, DrawingSink& sink, bool turned) {
        Interpreter in(h, sink, env.settingsFolder);
        in.setPageTurned(turned);
        in.shareWorkBudget(3);
        in.ReadParamFile(param.string());
        return Outcome{in.cutBySheet(), in.overBudget(), in.cutShare()};
    };
    // Whether the sheet holds the whole plot with its page laid turned.
    auto wholeTurned = [&] {
        MeasuringHost quiet(host);
        NullSink none;
        const Outcome o = run(quiet, none, true);
        return !o.cut && !o.overBudget && !host.cancelled;
    };
    const QString file = printer.outputFileName();
    if (auto layout = directPdfLayout(printer)) {
        // Into a PDF file the page is written directly, with what the painter would have written
        // for it; a plot that the sheet cuts but holds turned is drawn again, turned.
        bool started = false;
        for (bool turned = false;;) {
            try {
                Outcome drawn;
                writePdfFile(QFile::encodeName(file).toStdString(), *layout,
                             printer.docName().toStdString(), printer.creator().toStdString(),
                             [&](PdfPage& page) {
                                 started = true;
                                 PainterSink sink(page, rasterW, rasterH, standing, !standing);
                                 drawn = run(host, sink, turned);
                                 const bool turnIt = drawn.turnable() && !turned &&
                                                     !host.cancelled && wholeTurned();
                                 // A cancelled page is not printed: the file is left as it was.
                                 if (host.cancelled || turnIt) throw LeaveTheFile{};
                             });
                sayCut(drawn.cutShare);
                return;
            } catch (const LeaveTheFile&) {
                if (host.cancelled) return;
                turned = true;
            } catch (const vb::VbError& e) {
                // A file that cannot be started is said as a printer that cannot, one that
                // cannot be written whole by its name; either way the old file stays.
                if (!started)
                    QMessageBox::information(nullptr, QStringLiteral("StartDoc Error"),
                                             QStringLiteral("StartDoc Error"));
                else
                    sayNotWritten(file, e);
                return;
            }
        }
    }
    // Other printers are painted on, once: the plot is measured first, and laid turned when
    // the sheet cuts it as it stands and holds it turned.
    bool turned = false;
    {
        MeasuringHost quiet(host);
        NullSink none;
        turned = run(quiet, none, false).turnable() && wholeTurned();
    }
    if (host.cancelled) return;
    // A print into a file is painted into a scratch file first, which is then saved in its
    // place once the page is whole.
    std::optional<QTemporaryFile> scratch;
    if (!file.isEmpty()) {
        scratch.emplace(QDir(QDir::tempPath()).filePath(QStringLiteral("garvine-page.XXXXXX")));
        if (!scratch->open()) {
            QMessageBox::information(nullptr, QStringLiteral("StartDoc Error"),
                                     QStringLiteral("StartDoc Error"));
            return;
        }
        scratch->close();
        printer.setOutputFileName(scratch->fileName());
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::information(nullptr, QStringLiteral("StartDoc Error"),
                                 QStringLiteral("StartDoc Error"));
        return;
    }
    PainterSink sink(painter, rasterW, rasterH, standing, !standing);
    Outcome drawn;
    try {
        drawn = run(host, sink, turned);
    } catch (const PlotFatal&) {
        printer.abort();  // an aborted job leaves no page behind
        painter.end();
        throw;
    }
    if (host.cancelled) {
        printer.abort();  // the cancelled page is not printed
        painter.end();
        return;
    }
    const bool printed = painter.end();
    if (!scratch) {
        if (printed) sayCut(drawn.cutShare);
        return;
    }
    try {
        if (!printed) throw vb::VbError(vb::kErrDeviceIO, file.toStdString());
        saveScratchAs(*scratch, file);
        sayCut(drawn.cutShare);
    } catch (const vb::VbError& e) {
        sayNotWritten(file, e);
    }
}

}  // namespace

QString printProgressStartText() {
    return QStringLiteral("印刷を中止するときは［中止］を押してください。");
}

QString plotJobName(const HandOff& handOff, const std::string& plotName) {
    // The set and sheet Brakmoor names, else the drawing of the bitmap path (a request of an
    // older Brakmoor), else the plot file's name; a name that does not decode is not proposed.
    for (const std::string& candidate : {handOff.safeJobName(), handOff.drawingName()}) {
        try {
            const std::string name = vb::fromCp932(candidate);
            if (!name.empty()) return q(name);
        } catch (const vb::VbError&) {
        }
    }
    return q(fs::path(plotName).stem().string());
}

void setUpPlotPrinter(QPrinter& printer, int paperCode, const QString& jobName) {
    printer.setPageSize(QPageSize(plotPageSize(paperCode)));
    // Every sheet lies, its long side along the plotter's x: so does its page.
    printer.setPageOrientation(QPageLayout::Landscape);
    // Until a printer is chosen the document is called after the job.
    printer.setDocName(jobName);
}

int runGarvine(const GarvineEnvironment& env) {
    fs::path work = env.workFolder.empty() ? fs::current_path() : fs::path(env.workFolder);
    // The main program writes PLOTOUT.TXT and PLOTOUT.GL; they are found whatever their case.
    auto request = vb::resolveFile(work, "plotout.txt");
    if (!request) return 0;
    // A request that is there but cannot be read is no job done: it is said, and the
    // hand-off files are kept.
    std::optional<std::string> bytes = readSmallFile(*request, true);
    if (!bytes) return 1;
    HandOff handOff = parseHandOff(*bytes);
    if (handOff.empty()) {
        std::fprintf(stderr,
                     "GARVINE: %s holds no plot request; nothing was printed and PLOTOUT.TXT "
                     "and PLOTOUT.GL were kept.\n",
                     request->string().c_str());
        return 1;
    }
    std::error_code ec;
    fs::remove(fs::path(env.settingsFolder) / "$ppaper.kq", ec);

    int remembered = kSize1;  // one run asks once
    bool quit = false;
    PlotSettings settings;
    {
        PenWidthDialog dialog(remembered);
        if (dialog.exec() == QDialog::Accepted) {
            remembered = dialog.choice();
            settings = defaultSettings(handOff.paperCode(), penDigitsForChoice(remembered));
            applyConfigText(
                settings,
                readSmallFile(fs::path(env.settingsFolder) / "$config.kq").value_or(std::string()));
        } else {
            quit = true;
        }
    }
    if (!handOff.printerRequested()) return 0;
    auto plot = vb::resolveFile(work, "plotout.gl");
    std::string plotName = plot ? plot->filename().string() : "plotout.gl";
    if (!quit) {
        try {
            // The interpreter reads the plot file relative to the folder of the job.
            fs::path before = fs::current_path();
            fs::current_path(work);
            struct Restore {
                fs::path p;
                ~Restore() {
                    std::error_code e;
                    fs::current_path(p, e);
                }
            } restore{before};
            PrintPlot(env, settings, plotName, plotJobName(handOff, plotName));
        } catch (const PlotFatal& e) {
            std::fprintf(stderr,
                         "GARVINE: the plot could not be printed (%s); the print job was abandoned "
                         "and PLOTOUT.TXT and PLOTOUT.GL were kept.\n",
                         e.what());
            return 1;
        }
        QApplication::beep();
    }
    if (plot) fs::remove(*plot, ec);
    if (auto r = vb::resolveFile(work, "plotout.txt")) fs::remove(*r, ec);
    return 0;
}

}  // namespace garvine
