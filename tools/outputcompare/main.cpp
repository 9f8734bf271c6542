// outputcompare: writes the paper outputs of a matrix of drawings into a folder, one file each,
// so that the outputs of two builds can be compared byte for byte (tools/outputcompare/compare.sh
// lists the files that differ). The drawings: the output tests' small house (HOUSE1) with its
// stored elevation and detailed plan, the sample house, and every corpus house entered through
// the click road with its elevation and detailed plans derived. For each floor, every wall style
// with roof lines on and off, the paper (A1 to A4), the scale, the turn, the face beside it and
// the plot's origin run through their values from one case to the next; each case writes its
// HP-GL and GP-GL plot, DXF.DUM, DXF and SFC, and each floor's detailed plan its plot, DXF.DUM,
// DXF and SFC.
//
// Usage: outputcompare FOLDER [--houses N]  (N corpus houses, all by default)
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "detail/detail_creation.h"
#include "detail/element_table.h"
#include "elevation/elevation_generation.h"
#include "output/output_fixture.h"
#include "output/runs/detail_dxf_run.h"
#include "output/runs/detail_plot.h"
#include "output/runs/dxf_export_run.h"
#include "output/runs/plot_run.h"
#include "output/sinks/detail_dxf_dum.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "tools/common/house_corpus.h"

using namespace brak;
using namespace output_test;

namespace {

fs::path gOut;
long gFiles = 0;

void write(const std::string& name, const std::string& bytes) {
    std::ofstream(gOut / name, std::ios::binary) << bytes;
    ++gFiles;
}

const char* const kPapers[4] = {"A1", "A2", "A3", "A4"};

// The standard sheets of one set: every floor in every wall style with roof lines on and off.
void standardSheets(World& w, const std::string& tag, int floors) {
    int k = 0;
    for (int f = 1; f <= floors; ++f)
        for (int style = 1; style <= 3; ++style)
            for (int roof = 0; roof <= 1; ++roof, ++k) {
                const int paper = 1 + k % 4, scale = k % 4, turn = (k / 4) % 2, face = 6 + k % 4;
                Settings settings;
                settings.paper = kPapers[paper - 1];
                w.writeSettings(settings);
                const std::string name = tag + "_F" + std::to_string(f) + "_S" +
                                         std::to_string(style) + "_R" + std::to_string(roof) + "_" +
                                         settings.paper + "_" + std::to_string(scale) +
                                         (turn ? "_turned" : "");
                const int planStyle = style + 10 * roof;
                {
                    Window win(w);
                    win.place(f, 160, 200, turn, scale);
                    win.place(face, 420, 200, (k / 2) % 2, (k + 1) % 4);
                    for (int language : {2, 1}) {
                        PlotFileParams p;
                        p.language = language;
                        p.stepFactor = k % 3 == 0 ? 4 : 1;
                        p.paperCode = paper;
                        p.originCode = 1 + k % 2;
                        p.planStyle = planStyle;
                        AppState copy = win.ow->drawing;
                        const auto text =
                            plotFileText(w.app, copy, w.s.SheetLayout, p, win.ow->glyphs);
                        write(name + (language == 2 ? ".hpgl" : ".gpgl"), text.value_or("(left)"));
                    }
                }
                {
                    Window win(w, kModeDxfStandard);
                    win.place(f, 160, 200, turn, scale);
                    win.place(face, 420, 200, (k / 2) % 2, (k + 1) % 4);
                    AppState copy = win.ow->drawing;
                    DxfDumWriter out;
                    vb::Steps step(w.app.reporter());
                    const bool ok = standardExportRecords(w.app, copy, w.s.SheetLayout,
                                                          {planStyle, paper}, out, step);
                    write(name + ".dum", (ok ? "" : "(left)") + std::string(out.bytes()));
                    const auto records = readStandardDxfDum(out.bytes());
                    write(name + ".dxf", standardExportFile(records, 1, 3, paper, "CMP.DXF",
                                                            fixedTime(), out.bytes()));
                    write(name + ".sfc", standardExportFile(records, 3, 3, paper, "CMP.SFC",
                                                            fixedTime(), out.bytes()));
                }
            }
}

// The detailed plans of one set: each floor alone, the paper, scale and turn running through.
void detailSheets(World& w, const std::string& tag, int floors) {
    for (int f = 1; f <= floors; ++f) {
        const int k = f + int(tag.size());
        const int paper = 1 + k % 4, scale = k % 5, turn = k % 2;
        Settings settings;
        settings.paper = kPapers[paper - 1];
        w.writeSettings(settings);
        const std::string name = tag + "_D" + std::to_string(f) + "_" + settings.paper + "_" +
                                 std::to_string(scale) + (turn ? "_turned" : "");
        {
            Window win(w, kModePlotDetail);
            win.place(f, 200, 250, turn, scale);
            for (int language : {2, 1}) {
                PlotFileParams p;
                p.language = language;
                p.stepFactor = 1;
                p.paperCode = paper;
                p.originCode = 1 + f % 2;
                AppState drawing = win.ow->drawing;
                std::string text = "(not loaded)";
                if (DetailLoad(w.app, drawing))
                    text = detailPlotFileText(w.app, drawing, w.s.SheetLayout, p, win.ow->glyphs)
                               .value_or("(left)");
                write(name + (language == 2 ? ".hpgl" : ".gpgl"), text);
            }
        }
        {
            Window win(w, kModeDxfDetail);
            win.place(f, 200, 250, 0, scale);
            AppState d = win.ow->drawing;
            if (!DetailLoad(w.app, d)) continue;
            const ExportSheet e = detailExportSheet(paper);
            const std::string dum = hsDumBytes(
                d, w.s.SheetLayout, {win.ow->paperFactor(), e.hx, e.hy, paper, d.ModuleMm});
            write(name + ".dum", dum);
            const std::vector<HsDumRecord> records = readDetailDxfDum(dum);
            write(name + ".dxf", detailExportFile(records, 1, 3, paper, "CMP.DXF", fixedTime()));
            write(name + ".sfc", detailExportFile(records, 3, 3, paper, "CMP.SFC", fixedTime()));
        }
    }
}

// The output tests' small house with its elevation and detailed plan.
void smallHouse() {
    World w;
    w.saveHouse();
    buildDetail(w.s);
    w.s.ReqCode = kReqSaveDetail;
    if (!ZumenSave(w.app)) std::fprintf(stderr, "HOUSE1: the detailed plan was not saved\n");
    hsTablesEmpty(w.s, 3);
    w.s.EditMode = kModeNone;
    standardSheets(w, "HOUSE1", 2);
    detailSheets(w, "HOUSE1", 2);
}

// A set whose second floor holds every plan element kind, upright, level and slanted, with
// their variants (panels, hinges, sides, the shutter pocket, bay-window forms), and every
// drafting element kind, beside the small house's first floor.
void everyKind() {
    World w;
    buildHouse(w.s);
    AppState& s = w.s;
    int i = s.PlanElemNext(1, 2);
    auto e = [&](std::initializer_list<int> f) { setPlan(s, 2, i++, f); };
    const int ends[3][4] = {{0, 1440, 960, 1440}, {1920, 0, 1920, 960}, {2400, 1200, 3300, 1800}};
    for (const auto& p : ends) {
        const int x1 = p[0], y1 = p[1], x2 = p[2], y2 = p[3];
        for (int attr : {0, 1000, 10000, 11000, 20000, 21000, 2005, 3005, 4000, 12005})
            for (int code : {1, 2, 4, 5, 6, 7, 8, 11, 18, 301, 318, 308}) {
                e({x1, y1, x2, y2, code, attr, code == 2 ? 1 : 0, code == 2 ? 1 : 0, 0});
                e({x2, y2, x1, y1, code, attr, code == 2 ? 1 : 0, code == 2 ? 1 : 0, 0});
            }
        e({x1, y1, x2, y2, 1, 0, 0, 0, 0});
    }
    for (int code : {3, 303, 9, 10, 12, 13, 14, 15, 16, 17})
        for (const auto& at :
             {std::array<int, 4>{0, 1440, 0, 0}, {1920, 480, 7071, 7071}, {960, 1440, 0, 10000}})
            e({at[0], at[1], at[2], at[3], code, 300, 250, 0, 0});
    int k = 1;
    auto kigo = [&](std::initializer_list<int> f) { setKigo(s, 2, k++, f); };
    for (int code : {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 16})
        kigo({100, 2000 + 20 * code, 900, 2300 + 15 * code, code, 0, 0, 0});
    for (int dir : {1, 2, 3, 4}) kigo({300 * dir, 2500, 0, dir, 8, 0, 0, 0});
    kigo({500, 2600, 2, 0, 9, 0, 0, 0});
    s.KigoElem(4, 2, k - 1) = vb::Integer::fromBits(0x8EBA);
    kigo({700, 2600, 0, 455, 10, 0, 0, 0});
    kigo({700, 2700, 10, 91, 10, 0, 0, 0});
    kigo({900, 2800, 20, 0, 1004, 0, 0, 0});
    kigo({900, 2800, 35, 0, 1004, 0, 0, 0});
    kigo({1200, 2800, 30, 3142, 1005 + 1571, 0, 0, 0});
    kigo({1400, 2800, 30, 1000, 1005 + 5000, 0, 0, 0});
    s.ReqCode = kReqSavePlan;
    if (!ZumenSave(w.app)) std::fprintf(stderr, "KINDS: the plan was not saved\n");
    emptyPlanTables(s);
    s.EditMode = kModeNone;
    standardSheets(w, "KINDS", 2);
}

// The sample house's set (its plans; no elevation is stored with it).
void sampleHouse() {
    World w;
    for (const char* name : {"HOUSE.M1", "HOUSE.M2", "HOUSE.CGK", "MPLNDAT.IDX"})
        fs::copy_file(std::string(SUITE_TEST_DATA) + "/house/" + name, w.dataDir + name,
                      fs::copy_options::overwrite_existing);
    w.s.FileName = "HOUSE";
    standardSheets(w, "HOUSE", 2);
}

// A corpus house entered through the click road, its elevation and detailed plans derived and
// saved as the editors save them.
void corpusHouse(const tools::CorpusHouse& h) {
    World w;
    fs::copy_file(ELEVATION_TEST_PROGRAM "MUTGDAT.vtn", w.appDir + "MUTGDAT.vtn",
                  fs::copy_options::overwrite_existing);
    tools::BuilderServices svc;
    App app(svc.services());
    if (!tools::enterAndSaveCorpusHouse(app, w.appDir, w.dataDir, h)) {
        std::fprintf(stderr, "%s was not entered\n", h.name().c_str());
        return;
    }
    {
        AppState work = app.s;
        PassEnd end = RituNew(app, work);
        if (end == PassEnd::Done) end = RituMake(app, work);
        if (end == PassEnd::Done) {
            app.s.DrawElem = work.DrawElem;
            app.s.DrawElemNext = work.DrawElemNext;
            app.s.DwgParam = work.DwgParam;
            app.s.ReqCode = kReqSaveElevation;
            ZumenSave(app);
        }
    }
    {
        AppState work = app.s;
        CreationEnd end = HsNewInit(app, work);
        if (end == CreationEnd::Done) end = HSNewMake(app, work, {});
        if (end == CreationEnd::Done) end = HSNewLoad(app, work, {});
        if (end == CreationEnd::Done) {
            app.s.DrawElem = work.DrawElem;
            app.s.DrawElemNext = work.DrawElemNext;
            app.s.DwgParam = work.DwgParam;
            app.s.ReqCode = kReqSaveDetail;
            ZumenSave(app);
        }
    }
    w.s.FileName = h.name();
    standardSheets(w, h.name(), h.floors);
    detailSheets(w, h.name(), h.floors);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: outputcompare FOLDER [--houses N]\n");
        return 2;
    }
    gOut = argv[1];
    size_t houses = 1000;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--houses") houses = size_t(std::atoi(argv[++i]));
    fs::create_directories(gOut);
    ensureGui();
    smallHouse();
    everyKind();
    sampleHouse();
    const std::vector<tools::CorpusHouse> corpus = tools::corpusHouses();
    for (size_t i = 0; i < corpus.size() && i < houses; ++i) {
        corpusHouse(corpus[i]);
        std::fprintf(stderr, "%s\n", corpus[i].name().c_str());
    }
    std::printf("%ld files written to %s\n", gFiles, gOut.string().c_str());
    return 0;
}
