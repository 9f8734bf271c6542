// Shared by the output tests: a GUI application for the glyph raster, a program folder with a
// data folder and settings, a small house saved through the real saver (two floors, rooms with
// a 和室, drafting text, a figure, roof lines) with a stored test elevation, and a scripted
// output host.
#pragma once

#include <QGuiApplication>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/vb_text.h"
#include "core/recording_canvas.h"
#include "detail/element_table.h"
#include "output/runs/detail_dxf_run.h"
#include "output/runs/detail_plot.h"
#include "output/runs/dxf_export_run.h"
#include "output/runs/output_host.h"
#include "output/runs/output_window.h"
#include "project/drawing_save.h"
#include "support/test_app.h"

namespace output_test {

namespace fs = std::filesystem;

// The stored golden outputs, and whether a run writes them anew (by hand, never in CI).
inline const std::string kGolden = std::string(SUITE_TEST_DATA) + "/golden/output/";
inline bool regenerate() {
    const char* r = std::getenv("SUITE_REGENERATE_GOLDEN");
    return r && std::string(r) == "1";
}

// The time written into the exported files' headers, so that they compare byte for byte.
inline std::tm fixedTime() {
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 17, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 5;
    return t;
}

inline void ensureGui() {
    static int argc = 1;
    static char name[] = "test_output";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() /
               ("brak-output-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Settings items 1 to 14 of Muprset.isu.
struct Settings {
    std::string port = "COM1", kind = "HP-GL", origin = "左下端", step = "0.1", paper = "A3";
    std::string baud = "9600", dataBits = "8", parity = "なし", stopBits = "1", flow = "なし";
};

inline void setPlan(brak::AppState& s, int floor, int i, std::initializer_list<int> f) {
    int k = 1;
    for (int v : f) s.PlanElem(k++, floor, i) = v;
    if (s.PlanElemNext(1, floor) <= i) s.PlanElemNext(1, floor) = i + 1;
}
inline void setKigo(brak::AppState& s, int floor, int i, std::initializer_list<int> f) {
    int k = 1;
    for (int v : f) s.KigoElem(k++, floor, i) = v;
    if (s.KigoElemNext(1, floor) <= i) s.KigoElemNext(1, floor) = i + 1;
}
inline void setFace(brak::AppState& s, int face, int e, std::initializer_list<int> f) {
    int k = 1;
    for (int v : f) s.DrawElem(face, k++, e) = v;
    if (s.DrawElemNext(face) <= e) s.DrawElemNext(face) = e + 1;
}

// Floor 1 (ends stored in order, as the plan editor stores them): a 3 × 2 module house (2880 × 1920
// stored tenths) split by an inner wall, with a sliding door and its rain-shutter pocket, a door, a
// fix, a single sliding door, two columns, a round column, a shutter with free ends, a 和室 on the
// left, a character, a figure, a dashed line and a circle; roof lines around it. Floor 2: one
// room's walls. The right wall is drawn through under its shutter, or `rightWallInPieces` beside
// it: its lower piece in the wall's place, its upper piece after the shutter.
inline void buildHouse(brak::AppState& s, bool rightWallInPieces = false) {
    emptyPlanTables(s);
    s.ModuleMm = 1820;
    s.PlanSetting(7) = 1;
    s.PlanSetting(8) = 105;
    s.PlanSetting(9) = 3;
    s.PlanSetting(10) = 1820;
    s.DwgParam(1, 15) = 0;
    int i = 1;
    auto e = [&](std::initializer_list<int> f) { setPlan(s, 1, i++, f); };
    e({0, 0, 1440, 0, 1, 0, 0, 0, 0});
    e({1440, 0, 1920, 0, 1, 0, 0, 0, 0});
    e({1920, 0, 2880, 0, 2, 2005, 2000, 1800, 0});  // two panels, pocket at the start
    if (rightWallInPieces)
        e({2880, 0, 2880, 480, 1, 0, 0, 0, 0});
    else
        e({2880, 0, 2880, 1920, 1, 0, 0, 0, 0});
    e({960, 1920, 2880, 1920, 1, 0, 0, 0, 0});
    e({480, 1920, 960, 1920, 4, 0, 0, 0, 0});  // door, hinge at its first end
    e({0, 1920, 480, 1920, 1, 0, 0, 0, 0});
    e({0, 960, 0, 1920, 1, 0, 0, 0, 0});
    e({0, 480, 0, 960, 6, 0, 0, 0, 0});  // fix
    e({0, 0, 0, 480, 1, 0, 0, 0, 0});
    e({1440, 0, 1440, 960, 1, 0, 0, 0, 0});
    e({1440, 960, 1440, 1440, 5, 10000, 0, 0, 0});  // single sliding door
    e({1440, 1440, 1440, 1920, 1, 0, 0, 0, 0});
    e({0, 0, 0, 0, 3, 0, 0, 0, 0});  // column
    e({2880, 1920, 0, 0, 3, 0, 0, 0, 0});
    e({720, 960, 0, 0, 15, 300, 0, 0, 0});      // round column
    e({2880, 480, 2880, 1440, 7, 0, 0, 0, 0});  // shutter laid on the right wall drawn through
    if (rightWallInPieces) e({2880, 1440, 2880, 1920, 1, 0, 0, 0, 0});
    auto room = [&](int r, std::initializer_list<int> f) {
        int k = 1;
        for (int v : f) s.RoomElem(k++, 1, r) = v;
        s.RoomElemNext(1) = r + 1;
    };
    room(1, {0, 0, 1440, 1920, 2, 0, 0, 0});
    room(2, {1440, 0, 2880, 1920, 3, 0, 0, 0});
    setKigo(s, 1, 1, {2000, 900, 0, 0, 9, 0, 0, 0});
    s.KigoElem(4, 1, 1) = vb::Integer::fromBits(0x976D);  // 洋
    setKigo(s, 1, 2, {1440, 2160, 0, 273, 10, 0, 0, 0});  // 2730 along x
    setKigo(s, 1, 3, {0, 2040, 2880, 2040, 2, 0, 0, 0});
    setKigo(s, 1, 4, {2300, 1400, 100, 0, 7284, 0, 0, 0});
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
    const int roof[4][4] = {{-240, -240, 3120, -240},
                            {3120, -240, 3120, 2160},
                            {3120, 2160, -240, 2160},
                            {-240, 2160, -240, -240}};
    for (int r = 0; r < 4; ++r) {
        const int v[10] = {roof[r][0], roof[r][1], 0, roof[r][2], roof[r][3], 0, 1, 1, 0, 0};
        for (int f = 0; f < 10; ++f) s.YaneLine(1, f + 1, r + 1) = v[f];
    }
    s.YaneCount(1, 1, 1) = 5;
    i = 1;
    auto e2 = [&](std::initializer_list<int> f) { setPlan(s, 2, i++, f); };
    e2({0, 0, 1440, 0, 1, 0, 0, 0, 0});
    e2({1440, 0, 1440, 960, 1, 0, 0, 0, 0});
    e2({0, 960, 1440, 960, 1, 0, 0, 0, 0});
    e2({0, 0, 0, 960, 1, 0, 0, 0, 0});
}

// Face 1 of the stored test elevation: the outline of the house, the ground line, a tile
// band, a dashed line, a character, a figure, an arc and a circle. Face 2: a rectangle.
inline void buildElevation(brak::AppState& s) {
    s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, 1500}});
    for (int k = 1; k <= 4; ++k) s.DrawElemNext(k) = 1;
    setFace(s, 1, 1, {0, 0, 2880, 1500, 6});
    setFace(s, 1, 2, {-240, 1500, 3120, 1500, 1});
    setFace(s, 1, 3, {0, 1380, 480, 1500, 7});
    setFace(s, 1, 4, {0, 600, 2880, 600, 3});
    setFace(s, 1, 5, {600, 900, 0, 0x41, 11});
    setFace(s, 1, 6, {1440, 1700, 0, 273, 12});
    setFace(s, 1, 7, {2000, 700, 200, 0, 1005 + 3142});
    setFace(s, 1, 8, {800, 700, 100, 0, 7284});
    setFace(s, 2, 1, {0, 0, 1920, 1500, 6});
}

inline void put(brak::AppState& s, int floor, std::initializer_list<int> f) {
    const int e = s.DrawElemNext(floor);
    int k = 1;
    for (int v : f) s.DrawElem(floor, k++, e) = v;
    s.DrawElemNext(floor) = e + 1;
}

// Floor 1 of a small detailed plan: walls as solid lines, a dotted and a dash-dot line, a box,
// brick hatching, two characters, figures along both directions, a circle and an arc; kinds 8
// and 0 that print nothing. Floor 2: a room of four lines.
inline void buildDetail(brak::AppState& s) {
    brak::hsTablesEmpty(s);
    s.DwgParam(1, 1) = 10;
    s.DwgParam(1, 2) = 1820;
    put(s, 1, {0, 0, 2880, 0, 1});
    put(s, 1, {2880, 0, 2880, 1920, 1});
    put(s, 1, {0, 1920, 2880, 1920, 1});
    put(s, 1, {0, 0, 0, 1920, 1});
    put(s, 1, {0, 960, 1440, 960, 2});
    put(s, 1, {1440, 0, 1440, 1920, 3});
    put(s, 1, {1700, 300, 2300, 700, 6});
    put(s, 1, {1700, 1000, 2300, 1240, 7});
    put(s, 1, {300, 400, 0, int16_t(0x976D), 11});  // 洋
    put(s, 1, {450, 400, 0, 'A', 11});
    put(s, 1, {1440, 2200, 20, 273, 12});  // 2730 along x
    put(s, 1, {3100, 960, 10, 182, 12});   // 1820 along y
    put(s, 1, {600, 1400, 200, 0, brak::kHsFullCircle});
    put(s, 1, {1000, 1400, 200, 0, 2575});
    put(s, 1, {0, 0, 2880, 1920, 8});
    put(s, 1, {0, 0, 2880, 1920, 0});
    put(s, 2, {0, 0, 1440, 0, 1});
    put(s, 2, {1440, 0, 1440, 960, 1});
    put(s, 2, {0, 960, 1440, 960, 1});
    put(s, 2, {0, 0, 0, 960, 1});
}

struct World {
    TempDir tmp;
    std::string appDir = (tmp.path / "prog").string() + "/";
    std::string dataDir = appDir + "DATA3/";
    testing_support::TestApp t{appDir};
    brak::App& app = t.app;
    brak::AppState& s = t.app.s;

    World() {
        ensureGui();
        fs::create_directories(dataDir);
        s.EnvSetting(1) = dataDir;
        s.FileName = "HOUSE1";
        writeSettings({});
    }

    void writeSettings(const Settings& c) {
        vb::TextWriter w;
        const std::string items[14] = {
            dataDir, appDir + "DXF/", appDir + "BMP/", c.port,   c.kind,     c.origin, c.step,
            c.paper, c.baud,          c.dataBits,      c.parity, c.stopBits, c.flow,   "1820"};
        for (const std::string& item : items) w.write({item});
        vb::safeSave(appDir + "Muprset.isu", w.bytes());
    }

    // The house and its elevation saved as the set's files; the tables are then emptied, as
    // with no drawing open.
    void saveHouse(bool withElevation = true, bool rightWallInPieces = false) {
        buildHouse(s, rightWallInPieces);
        s.ReqCode = brak::kReqSavePlan;
        ASSERT_TRUE(brak::ZumenSave(app));
        if (withElevation) {
            buildElevation(s);
            s.ReqCode = brak::kReqSaveElevation;
            ASSERT_TRUE(brak::ZumenSave(app));
        }
        brak::emptyPlanTables(s);
        s.EditMode = brak::kModeNone;
    }
    fs::path file(const std::string& name) const { return fs::path(appDir) / name; }
};

// A scripted host: counts what the run asks of the windows.
class FakeHost : public brak::OutputHost {
  public:
    void refresh() override { ++refreshes; }
    void setWindowsEnabled(bool on) override { enabledLog.push_back(on); }
    void setHourglass(bool on) override { busy = on; }
    bool hourglass() const override { return busy; }
    void pumpEvents() override { ++pumps; }
    void openSettings() override { ++settingsOpened; }
    void unload() override { ++unloads; }
    std::unique_ptr<brak::PlotterPort> makePort() override {
        return portFactory ? portFactory() : nullptr;
    }
    std::unique_ptr<brak::SendProgressView> openSendProgress() override;
    brak::ExportFormatChoice chooseExportFormat(int lineWidth) override {
        widthsShown.push_back(lineWidth);
        return formatAnswer;
    }
    std::string confirmExportPath(const std::string& proposed, int format) override {
        proposedPaths.push_back(proposed);
        formatsShown.push_back(format);
        if (whileSaveDialog) whileSaveDialog();
        return pathAnswer ? *pathAnswer : proposed;
    }

    // The export's dialogs: the format answered, and the path (the proposed one when unset).
    brak::ExportFormatChoice formatAnswer{1, 0};
    std::optional<std::string> pathAnswer;
    std::vector<int> widthsShown, formatsShown;
    std::vector<std::string> proposedPaths;
    std::function<void()> whileSaveDialog;

    int refreshes = 0, pumps = 0, settingsOpened = 0, unloads = 0;
    bool busy = false;
    std::vector<bool> enabledLog;
    std::function<std::unique_ptr<brak::PlotterPort>()> portFactory;
    // The lines the progress dialog showed and its last value and maximum.
    std::vector<std::string> shownLines;
    long long progressValue = 0, progressMax = 0;
    // Set while the progress dialog is open.
    brak::SendProgressView* openView = nullptr;
    std::function<void(brak::SendProgressView&)> onLine;
};

class FakeProgress : public brak::SendProgressView {
  public:
    explicit FakeProgress(FakeHost& h) : h_(h) { h_.openView = this; }
    ~FakeProgress() override { h_.openView = nullptr; }
    void showLine(const std::string& t) override {
        h_.shownLines.push_back(t);
        if (h_.onLine) h_.onLine(*this);
    }
    void setMaximum(long long m) override { h_.progressMax = m; }
    void setValue(long long v) override { h_.progressValue = v; }

  private:
    FakeHost& h_;
};

inline std::unique_ptr<brak::SendProgressView> FakeHost::openSendProgress() {
    return std::make_unique<FakeProgress>(*this);
}

// The output window's logic over the world, the fake host and a recording preview.
struct Window {
    World& w;
    FakeHost host;
    brak::RecordingCanvas preview{840, 590};
    brak::OutputModeTable modes;
    std::unique_ptr<brak::OutputWindow> ow;
    explicit Window(World& world, int mode = brak::kModePlotStandard) : w(world) {
        brak::addStandardPlotMode(modes);
        brak::addDetailPlotMode(modes);
        brak::addStandardDxfMode(modes);
        brak::addDetailDxfMode(modes);
        w.s.EditMode = mode;
        ow = std::make_unique<brak::OutputWindow>(w.app, host, preview, modes);
        ow->Form_Load();
        ow->prepare();
    }
    // Chooses the drawing of sheet row `row` with orientation and scale list positions, and
    // clicks the preview with the frame's lower-left corner at (x, y).
    void place(int row, double x, double y, int orientation = 0, int scale = 1) {
        ow->c.orientationIndex = orientation;
        ow->c.scaleIndex = scale;
        ow->c.drawingIndex = row - 1;
        ow->Combo2_Click();
        ow->Picture3_MouseMove(x, y);
        ow->Picture3_MouseDown(x, y);
    }
};

}  // namespace output_test
