// The DXF and SFC files of a small sheet (the test house's floor plan with roof lines and one
// elevation face on A3) against their golden files, with the DXF.DUM records they come from;
// the SFC read by the structural checker and held against the records. The golden DXF is read
// by ezdxf's strict reader in the ctest check_export_dxf. SUITE_REGENERATE_GOLDEN=1 rewrites
// the golden files and the picture of the records (by hand, after looking at the picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "output/renderers/dxf_dum_elevation.h"
#include "output/renderers/dxf_dum_plan.h"
#include "output/runs/dxf_export_run.h"
#include "output/runs/sheet_layout.h"
#include "output_fixture.h"
#include "project/drawing_load.h"
#include "record_picture.h"
#include "sfc_checker.h"
#include "support/one_processor.h"

using namespace brak;
using namespace output_test;

namespace {

struct GoldenExportSheet {
    World w;
    std::unique_ptr<Window> win;
    std::string dum;
    GoldenExportSheet() {
        w.saveHouse();
        win = std::make_unique<Window>(w, kModeDxfStandard);
        win->place(1, 160, 180);
        win->place(6, 260, 180);
        AppState copy = win->ow->drawing;
        DxfDumWriter out;
        vb::Steps step(w.app.reporter());
        EXPECT_TRUE(standardExportRecords(w.app, copy, w.s.SheetLayout, {11, 3}, out, step));
        dum = out.bytes();
    }
    std::string file(int format) const {
        return standardExportFile(readStandardDxfDum(dum), format, 3, 3, "HOUSE1M.DXF",
                                  fixedTime());
    }
};

}  // namespace

TEST(ExportGolden, TheRecordsAndTheDxfAndSfcFilesOfTheSheet) {
    GoldenExportSheet sheet;
    const std::string dxf = sheet.file(1), sfc = sheet.file(3);
    if (regenerate()) {
        std::ofstream(kGolden + "standard_sheet.dum", std::ios::binary) << sheet.dum;
        std::ofstream(kGolden + "standard_sheet.dxf", std::ios::binary) << dxf;
        std::ofstream(kGolden + "standard_sheet.sfc", std::ios::binary) << sfc;
        recordPicture(readStandardDxfDum(sheet.dum), 19500, 13600)
            .save(QString::fromStdString(kGolden + "standard_sheet.png"));
    }
    EXPECT_EQ(sheet.dum, slurp(kGolden + "standard_sheet.dum"));
    EXPECT_EQ(dxf, slurp(kGolden + "standard_sheet.dxf"));
    EXPECT_EQ(sfc, slurp(kGolden + "standard_sheet.sfc"));
}

TEST(ExportGolden, TheSheetHoldsEveryKindOfRecordAndTheSfcMatchesThem) {
    GoldenExportSheet sheet;
    const auto records = readStandardDxfDum(sheet.dum);
    std::map<int, int> perKind;
    for (const auto& r : records) ++perKind[r.kind];
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_GT(perKind[kind], 0) << kind;
    EXPECT_GT(records.size(), 200u);
    bool glyph = false;
    for (const auto& r : records) glyph = glyph || (r.kind == 7 && r.text == "洋");
    EXPECT_TRUE(glyph);
    const std::string sfc = sheet.file(3);
    const sfc_test::Check c = sfc_test::check(sfc, 19500, 13600);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    const auto mismatch = sfc_test::matchesRecords(c, records, 19500, 13600);
    EXPECT_TRUE(mismatch.empty()) << mismatch.front();
    // The black-background file differs only in its colour codes.
    const sfc_test::Check black = sfc_test::check(sheet.file(2), 19500, 13600);
    EXPECT_TRUE(black.errors.empty());
    EXPECT_EQ(black.features.size(), c.features.size());
}

namespace {

// The numbers of the groups with the given codes in a DXF's ENTITIES, or of one header
// variable.
std::vector<double> dxfGroups(const std::string& dxf, const std::set<int>& codes,
                              const std::string& variable = {}) {
    std::vector<std::string> rows;
    std::istringstream in(dxf);
    for (std::string row; std::getline(in, row);) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(row);
    }
    std::vector<double> out;
    bool on = false;
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
        const int code = std::stoi(rows[i]);
        const std::string& v = rows[i + 1];
        if (variable.empty() && code == 2) on = v == "ENTITIES";
        if (!variable.empty() && code == 9) on = v == variable;
        if (!variable.empty() && on && code == 0) break;
        if (on && codes.count(code)) out.push_back(std::stod(v));
    }
    return out;
}

}  // namespace

// The floor plan placed a few millimetres from the sheet's left edge reaches past it: the DXF's
// header extent holds every entity written, and the SFC's sheet becomes a free size that holds
// every point of its features.
TEST(ExportGolden, TheExtentHoldsADrawingPlacedAtTheSheetsEdge) {
    World w;
    w.saveHouse();
    Window win(w, kModeDxfStandard);
    win.place(1, 30, 150);
    AppState copy = win.ow->drawing;
    DxfDumWriter out;
    vb::Steps step(w.app.reporter());
    ASSERT_TRUE(standardExportRecords(w.app, copy, w.s.SheetLayout, {11, 3}, out, step));
    const auto records = readStandardDxfDum(out.bytes());
    const std::string dxf = standardExportFile(records, 1, 3, 3, "HOUSE1M.DXF", fixedTime());
    const std::vector<double> xs = dxfGroups(dxf, {10, 11}), ys = dxfGroups(dxf, {20, 21});
    ASSERT_FALSE(xs.empty());
    const double minX = *std::min_element(xs.begin(), xs.end());
    ASSERT_LT(minX, -19500) << "the fixture's drawing lies on the sheet";
    const std::vector<double> lo = dxfGroups(dxf, {10, 20}, "$EXTMIN");
    const std::vector<double> hi = dxfGroups(dxf, {10, 20}, "$EXTMAX");
    ASSERT_EQ(lo.size(), 2u);
    ASSERT_EQ(hi.size(), 2u);
    EXPECT_LE(lo[0], minX);
    EXPECT_LE(lo[1], *std::min_element(ys.begin(), ys.end()));
    EXPECT_GE(hi[0], *std::max_element(xs.begin(), xs.end()));
    EXPECT_GE(hi[1], *std::max_element(ys.begin(), ys.end()));
    EXPECT_EQ(dxfGroups(dxf, {10, 20}, "$LIMMIN"), (std::vector<double>{-19500, -13600}));

    const std::string sfc = standardExportFile(records, 3, 3, 3, "HOUSE1M.SFC", fixedTime());
    const sfc_test::Check c = sfc_test::check(sfc, 19500, 13600);
    double width = 0, height = 0;
    for (const sfc_test::Feature& f : c.features)
        if (f.name == "drawing_sheet_feature") {
            ASSERT_EQ(f.args.size(), 5u);
            EXPECT_EQ(f.args[1], "9");
            width = std::stod(f.args[3]), height = std::stod(f.args[4]);
        }
    ASSERT_GT(width, 420);
    int points = 0;
    for (const sfc_test::Feature& f : c.features) {
        if (f.name != "line_feature") continue;
        for (size_t k = 4; k + 1 < f.args.size() && k <= 6; k += 2) {
            const double x = std::stod(f.args[k]), y = std::stod(f.args[k + 1]);
            EXPECT_TRUE(x >= 0 && x <= width && y >= 0 && y <= height) << x << " " << y;
            ++points;
        }
    }
    EXPECT_GT(points, 100);
}

// A work file whose lines run a hundred kilometres past the paper still gives an SFC: its free
// sheet stays within what the sheet's numbers hold.
TEST(ExportGolden, AFreeSheetStaysWithinItsNumbersForADrawingFarPastThePaper) {
    DxfDumRecord far;
    far.kind = kDumLine;
    far.v = {-1.2e11, 0, 3e12, 5e11, 0};
    const std::string sfc = standardExportFile({far}, 3, 3, 3, "FAR.SFC", fixedTime());
    const sfc_test::Check c = sfc_test::check(sfc, 19500, 13600);
    bool sheet = false;
    for (const sfc_test::Feature& f : c.features)
        if (f.name == "drawing_sheet_feature") {
            ASSERT_EQ(f.args.size(), 5u);
            EXPECT_EQ(f.args[1], "9");
            for (int k : {3, 4}) {
                EXPECT_GT(std::stod(f.args[size_t(k)]), 420);
                EXPECT_LE(std::stod(f.args[size_t(k)]), 1e8);
            }
            sheet = true;
        }
    EXPECT_TRUE(sheet);
}

// A line, circle or arc that repeats an earlier one of its kind is written once, a line either
// way round and whatever its unused slots hold; other kinds and texts are all written. A sheet
// of many lines keeps every one that does not repeat.
TEST(ExportGolden, EachRepeatedFigureIsWrittenOnce) {
    auto record = [](int kind, std::array<double, 5> v, std::string text = {}) {
        DxfDumRecord r;
        r.kind = kind;
        r.v = v;
        r.text = std::move(text);
        return r;
    };
    std::vector<DxfDumRecord> kept = {
        record(kDumLine, {0, 0, 100, 50, 0}),
        record(kDumDotted, {0, 0, 100, 50, 0}),  // another kind
        record(kDumLine2, {0, 0, 100, 50, 0}),
        record(kDumCircle, {10, 10, 5, 0, 0}),
        record(kDumArc, {10, 10, 5, 0, 90}),
        record(kDumArc, {10, 10, 5, 0, 180}),
        record(kDumTextLevel, {1, 2, 3, 0, 0}, "居間"),
        record(kDumTextLevel, {1, 2, 3, 0, 0}, "居間"),  // texts are never left out
        record(kDumLine, {0, 0, -100, 0, 0}),
    };
    for (int i = 0; i < 3000; ++i)
        kept.push_back(record(kDumLine, {double(i % 60) * 10, double(i / 60) * 10, 5, 7, 0}));
    std::vector<DxfDumRecord> all = kept;
    const std::vector<DxfDumRecord> repeats = {
        record(kDumLine, {100, 50, 0, 0, 0}),        // the first line the other way round
        record(kDumLine, {0, 0, 100, 50, 3}),        // an unused slot
        record(kDumLine, {-0.0, 0, -100, -0.0, 0}),  // −0 is 0
        record(kDumCircle, {10, 10, 5, 45, 90}),     // a circle's unused slots
        record(kDumArc, {10, 10, 5, 0, 180}),
        record(kDumLine, {200, 330, 5, 7, 0}),  // one of the many
    };
    for (size_t i = 0; i < repeats.size(); ++i)
        all.insert(all.begin() + std::ptrdiff_t(4 + i * 500), repeats[i]);
    for (int format : {1, 3})
        EXPECT_EQ(standardExportFile(all, format, 3, 3, "ONCE.DXF", fixedTime()),
                  standardExportFile(kept, format, 3, 3, "ONCE.DXF", fixedTime()))
            << "format " << format;
}

// The sheet's records keep the first of every line, circle and arc of repeated values, in their
// order, and the texts all, on a sheet where a figure repeats figures already kept, repeats
// left out and figures whose values hold −0, not-a-number and infinity; its extent is the
// extent of the records kept. Checked against a plain comparison with every record kept before.
TEST(ExportRecords, TheSheetKeepsTheFirstOfEveryRepeatedFigure) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::array<double, 8> values = {0, -0.0, 1, 2.5, -40100, 50000, nan, inf};
    const std::array<int, 9> kinds = {kDumLine,      kDumDotted, kDumDashDot,
                                      kDumCircle,    kDumArc,    kDumTextAngle,
                                      kDumTextLevel, kDumLine2,  kDumCircle2};
    std::vector<DxfDumRecord> records;
    unsigned seed = 12345;
    auto next = [&seed](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int i = 0; i < 4000; ++i) {
        DxfDumRecord r;
        r.kind = kinds[next(kinds.size())];
        // Few values, so that most figures repeat one before them.
        for (double& v : r.v) v = values[next(next(4) == 0 ? values.size() : 3)];
        if (r.kind == kDumTextAngle || r.kind == kDumTextLevel) r.text = "居間";
        records.push_back(r);
    }
    auto same = [](const DxfDumRecord& a, const DxfDumRecord& b) {
        if (a.kind != b.kind) return false;
        const auto& p = a.v;
        const auto& q = b.v;
        switch (a.kind) {
            case kDumLine:
            case kDumDotted:
            case kDumDashDot:
            case kDumLine2:
                return (p[0] == q[0] && p[1] == q[1] && p[2] == q[2] && p[3] == q[3]) ||
                       (p[0] == q[2] && p[1] == q[3] && p[2] == q[0] && p[3] == q[1]);
            case kDumCircle:
            case kDumCircle2:
                return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
            case kDumArc:
                return p == q;
            default:
                return false;
        }
    };
    std::vector<DxfDumRecord> expected;
    for (const DxfDumRecord& r : records)
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const DxfDumRecord& k) { return same(k, r); }))
            expected.push_back(r);
    ASSERT_LT(expected.size(), records.size() / 2);
    const SheetRecords sheet = sheetRecords(records, 3);
    ASSERT_EQ(sheet.records.size(), records.size());
    std::vector<DxfDumRecord> kept;
    for (const DxfDumRecord& r : sheet.records)
        if (r.kind != kDumLeftOut) kept.push_back(r);
    ASSERT_EQ(kept.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(kept[i].kind, expected[i].kind) << i;
        EXPECT_EQ(kept[i].text, expected[i].text) << i;
        EXPECT_EQ(std::memcmp(kept[i].v.data(), expected[i].v.data(), sizeof expected[i].v), 0)
            << i;
    }
    const ExportSheet e = exportSheet(3);
    const DumExtent x = dumExtent(expected, e.hx, e.hy, TextSlot::Angle);
    EXPECT_EQ(std::tie(sheet.extent.x0, sheet.extent.y0, sheet.extent.x1, sheet.extent.y1),
              std::tie(x.x0, x.y0, x.x1, x.y1));
    EXPECT_GT(x.x1, e.hx);  // the sheet's extent grew with what is drawn
}

// Two lines of the same place worked out two ways, which agree but for the last digits the
// DXF writes, and a circle alike, are written once; a line a hundredth of a unit off is
// another.
TEST(ExportRecords, FiguresThatDifferInTheirLastDigitsOnlyAreOne) {
    auto record = [](int kind, std::array<double, 5> v) {
        DxfDumRecord r;
        r.kind = kind;
        r.v = v;
        return r;
    };
    const std::vector<DxfDumRecord> records = {
        record(kDumLine, {-20834.98844, 3154.989724, -20624.98827, 3154.989724}),
        record(kDumLine, {-20624.98827, 3154.98972399999, -20834.9884400001, 3154.98972399999}),
        record(kDumLine, {-20624.98827, 3154.999724, -20834.98844, 3154.999724}),
        record(kDumCircle, {100, 200, 30}),
        record(kDumCircle, {100.0000000001, 199.99999999999, 30})};
    const SheetRecords sheet = sheetRecords(records, 3);
    std::vector<int> kinds;
    for (const DxfDumRecord& r : sheet.records) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, (std::vector<int>{kDumLine, kDumLeftOut, kDumLine, kDumCircle, kDumLeftOut}));
}

namespace {

// The records and bytes of the placed plans of the window's drawing, through the run's
// generation and through the plan generator drawing every floor in turn, and the error boxes
// each showed.
struct TwoWays {
    std::string bytes, inTurnBytes;
    std::vector<DxfDumRecord> records, inTurn;
    size_t boxes = 0, inTurnBoxes = 0;
};

// The records, the bytes and the boxes shown of `draw` on a writer of its own, as the run's
// way or the way in turn of `t`.
template <class Draw>
void made(World& w, TwoWays& t, bool inTurn, Draw&& draw) {
    auto& shown = w.t.fakes.messages.shown;
    DxfDumWriter out;
    const size_t before = shown.size();
    draw(out);
    (inTurn ? t.inTurnBoxes : t.boxes) = shown.size() - before;
    (inTurn ? t.inTurnBytes : t.bytes) = out.bytes();
    (inTurn ? t.inTurn : t.records) = out.takeStandardRecords();
}

// The run's generation of `drawing` into the run's way of `t`: whether the run went on.
bool madeByTheRun(World& w, const AppState& drawing, int planStyle, TwoWays& t) {
    bool done = false;
    made(w, t, false, [&](DxfDumWriter& out) {
        vb::Steps step(w.app.reporter());
        done = standardExportRecords(w.app, drawing, w.s.SheetLayout, {planStyle, 3}, out, step);
    });
    return done;
}

TwoWays twoWays(World& w, const AppState& drawing, int planStyle) {
    TwoWays t;
    EXPECT_TRUE(madeByTheRun(w, drawing, planStyle, t));
    AppState copy = drawing;
    copy.ReqCode = 8;
    made(w, t, true, [&](DxfDumWriter& out) {
        DxfDumMake(copy, w.s.SheetLayout, {planStyle, 3}, out, w.app.reporter());
    });
    return t;
}

void expectSame(const TwoWays& t) {
    EXPECT_EQ(t.bytes, t.inTurnBytes);
    EXPECT_EQ(t.boxes, t.inTurnBoxes);
    ASSERT_EQ(t.records.size(), t.inTurn.size());
    for (size_t i = 0; i < t.records.size(); ++i) {
        const DxfDumRecord &a = t.records[i], &b = t.inTurn[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.text, b.text) << i;
        for (size_t k = 0; k < 5; ++k)
            EXPECT_TRUE(a.v[k] == b.v[k] && a.printed[k].at == b.printed[k].at &&
                        a.printed[k].length == b.printed[k].length)
                << i << " " << k;
    }
}

}  // namespace

namespace {

// The window's drawing of five floors: floors 3 to 5 hold the first floor's plan, moved along a
// little further each, floors 1, 2, 4 and 5 placed (the third stays off the sheet).
AppState& fiveFloors(World& w, Window& win) {
    AppState& d = win.ow->drawing;
    d.PlanSetting(9) = 5;
    for (int f = 3; f <= 5; ++f) {
        for (int i = 1; i < d.PlanElemNext(1, 1); ++i)
            for (int k = 1; k <= 9; ++k)
                d.PlanElem(k, f, i) =
                    d.PlanElem(k, 1, i) + (k <= 4 && d.PlanElem(k, 1, i) != 0 ? 48 * f : 0);
        d.PlanElemNext(1, f) = d.PlanElemNext(1, 1);
        for (int r = 1; r < d.RoomElemNext(1); ++r)
            for (int k = 1; k <= 8; ++k) d.RoomElem(k, f, r) = d.RoomElem(k, 1, r);
        d.RoomElemNext(f) = d.RoomElemNext(1);
    }
    win.place(1, 100, 180);
    win.place(2, 160, 180);
    // The window offers the floors the set held when it opened: the later ones are placed
    // as the second is, further along.
    VbArray<Integer>& sheet = w.s.SheetLayout;
    for (int row : {4, 5}) {
        for (int k = sheet.LBound(2); k <= sheet.UBound(2); ++k) sheet(row, k) = sheet(2, k);
        sheet(row, kSheetX) = sheet(2, kSheetX) + 60 * row;
    }
    return d;
}

}  // namespace

// Plans of several floors are drawn side by side, the later floors on a thread of their own:
// the records and their bytes are those of every floor drawn in turn, in every wall style,
// floors of unlike size and unplaced floors between them included. A data fault on a floor
// drawn beside is reported once, as in turn, and its floor's records are those of in turn. On one
// processor the run draws them in turn itself, with the same records.
TEST(ExportRecords, FloorsDrawnSideBySideAreTheFloorsDrawnInTurn) {
    World w;
    w.saveHouse(false);
    Window win(w, kModeDxfStandard);
    AppState& d = fiveFloors(w, win);
    const AppState clean = d;
    for (const bool oneProcessor : {false, true}) {
        SCOPED_TRACE(oneProcessor ? "one processor" : "all processors");
        std::optional<OneProcessor> one;
        if (oneProcessor) one.emplace();
        d = clean;
        for (int style : {11, 12, 13}) {
            SCOPED_TRACE("style " + std::to_string(style));
            expectSame(twoWays(w, d, style));
        }
        // A figure too large for its number, on the last floor.
        setKigo(d, 5, d.KigoElemNext(1, 5), {0, 0, 0, 3277, 10, 0, 0, 0});
        const TwoWays faulty = twoWays(w, d, 11);
        EXPECT_GT(faulty.inTurnBoxes, 0u);
        expectSame(faulty);
    }
}

// The floors' parts split at any part, a floor's walls and its drafting included: drawn apart
// on two copies and two writers, the second appended, or drawn on one drawing that goes on
// after the split, the records, their bytes and the error boxes are those of every floor drawn
// in turn; so they are with a data fault in the drafting of the last floor.
TEST(ExportRecords, TheFloorsPartsDrawnApartAreTheFloorsDrawnInTurn) {
    World w;
    w.saveHouse(false);
    Window win(w, kModeDxfStandard);
    AppState& d = fiveFloors(w, win);
    const VbArray<Integer>& sheet = w.s.SheetLayout;
    for (const bool fault : {false, true}) {
        if (fault) setKigo(d, 5, d.KigoElemNext(1, 5), {0, 0, 0, 3277, 10, 0, 0, 0});
        // The drawings only read the tables of their copies.
        AppState first = d, second = d;
        for (int style : {11, 12}) {
            const DxfPlanParams params{style, 3};
            TwoWays t;
            made(w, t, true, [&](DxfDumWriter& out) {
                DxfDumMake(first, sheet, params, out, w.app.reporter());
            });
            EXPECT_EQ(t.inTurnBoxes, fault ? 1u : 0u);
            for (int split = 2; split <= 12; ++split) {
                for (const bool apart : {true, false}) {
                    SCOPED_TRACE("style " + std::to_string(style) + ", split at part " +
                                 std::to_string(split) + (apart ? " apart" : " going on") +
                                 (fault ? ", a fault" : ""));
                    made(w, t, false, [&](DxfDumWriter& out) {
                        DxfPlanParts parts(first, sheet, params, out, w.app.reporter());
                        parts.draw(0, split);
                        if (!apart) return (void)parts.draw(split, INT_MAX);
                        DxfDumWriter later;
                        DxfPlanParts(second, sheet, params, later, w.app.reporter())
                            .draw(split, INT_MAX);
                        out.append(std::move(later));
                    });
                    expectSame(t);
                }
            }
        }
    }
}

namespace {

// The set's elevation file with four faces, the last with a tile pattern too low for one course
// (a data fault) when `faultOnTheLast`.
void saveFourFaces(World& w, bool faultOnTheLast) {
    buildElevation(w.s);
    for (int face = 3; face <= 4; ++face) {
        setFace(w.s, face, 1, {0, 0, 2880, 1500, 6});
        setFace(w.s, face, 2, {0, 600, 2880, 600, 3});
        setFace(w.s, face, 3, {0, 1380, 480, 1500, 7});
    }
    if (faultOnTheLast) setFace(w.s, 4, 4, {0, 1380, 480, 1385, 7});
    w.s.ReqCode = kReqSaveElevation;
    ASSERT_TRUE(ZumenSave(w.app));
}

}  // namespace

// The faces of an elevation file are drawn side by side, the later half on a thread of its own:
// the records and their bytes are those of every face drawn in turn. A data fault on a face
// drawn beside (a tile pattern too low for one course) is reported once, as in turn, and the
// records are those of in turn.
TEST(ExportRecords, FacesDrawnSideBySideAreTheFacesDrawnInTurn) {
    World w;
    w.saveHouse(false);
    // The window offers the faces the set held when it opened; the run reads the file anew.
    saveFourFaces(w, false);
    Window win(w, kModeDxfStandard);
    for (int row = 6; row <= 9; ++row) win.place(row, 100 + 60 * (row - 6), 180);
    for (const bool fault : {false, true}) {
        SCOPED_TRACE(fault ? "a fault on the last face" : "no fault");
        saveFourFaces(w, fault);
        TwoWays t;
        const bool done = madeByTheRun(w, win.ow->drawing, 11, t);
        AppState copy = win.ow->drawing;
        ASSERT_TRUE(ElevLoad(w.app, copy, ".M3"));
        vb::Steps step(w.app.reporter());
        made(w, t, true, [&](DxfDumWriter& out) {
            for (int face = 1; face <= 4; ++face)
                step([&] { DxfRituMen(copy, w.s.SheetLayout, 5 + face, face, 3, out); });
        });
        // A box that leaves the run leaves it either way.
        EXPECT_EQ(done, !step.left());
        EXPECT_EQ(t.inTurnBoxes, fault ? 1u : 0u);
        EXPECT_GT(t.inTurn.size(), 20u);
        expectSame(t);
    }
}

// The plans of five floors drawn side by side and the faces of the elevation file, which are
// drawn here while the plans drawn beside are appended to those drawn here: the records, their
// bytes and the error boxes are those of every floor and then every face drawn in turn, with no
// fault, with a data fault on a floor drawn beside, and with one on a face as well.
TEST(ExportRecords, PlansAndFacesOfOneSheetAreTheDrawingsInTurn) {
    World w;
    w.saveHouse(false);
    saveFourFaces(w, false);
    Window win(w, kModeDxfStandard);
    AppState& d = fiveFloors(w, win);
    for (int row = 6; row <= 9; ++row) win.place(row, 100 + 60 * (row - 6), 300);
    for (const size_t faults : {0u, 1u, 2u}) {
        SCOPED_TRACE(std::to_string(faults) + " faults");
        if (faults == 1) setKigo(d, 5, d.KigoElemNext(1, 5), {0, 0, 0, 3277, 10, 0, 0, 0});
        if (faults == 2) saveFourFaces(w, true);
        TwoWays t;
        const bool done = madeByTheRun(w, d, 11, t);
        AppState copy = d;
        copy.ReqCode = 8;
        vb::Steps step(w.app.reporter());
        made(w, t, true, [&](DxfDumWriter& out) {
            DxfDumMake(copy, w.s.SheetLayout, {11, 3}, out, w.app.reporter());
            ASSERT_TRUE(ElevLoad(w.app, copy, ".M3"));
            for (int face = 1; face <= 4; ++face)
                step([&] { DxfRituMen(copy, w.s.SheetLayout, 5 + face, face, 3, out); });
        });
        EXPECT_EQ(done, !step.left());
        EXPECT_EQ(t.inTurnBoxes, faults);
        expectSame(t);
    }
}

// A run reads an elevation file's elements into its own copy of the drawing and nothing else of
// it; a file that cannot be read leaves the copy's elements as they were.
TEST(ExportRecords, AnElevationFileReadForARunTakesOnlyItsElements) {
    World w;
    w.saveHouse(true);
    AppState copy = w.s;
    copy.DrawElem(1, 1, 1) = 1234;
    copy.YaneCount(1, 1, 1) = 7;
    copy.YaneLine(1, 1, 2) = 55;
    ASSERT_TRUE(ElevLoad(w.app, copy, ".M3"));
    EXPECT_NE(copy.DrawElem(1, 1, 1), 1234);
    EXPECT_GT(copy.DrawElemNext(1), 1);
    EXPECT_EQ(copy.YaneCount(1, 1, 1), 7) << "the roof stays the plan set's";
    EXPECT_EQ(copy.YaneLine(1, 1, 2), 55);

    const VbArray<Integer> read = copy.DrawElem;
    vb::safeSave(w.dataDir + "HOUSE1.M3", std::string(256 * 2000, '\x7f'));
    w.t.fakes.messages.answers = {vb::Answer::Ok};
    EXPECT_FALSE(ElevLoad(w.app, copy, ".M3"));
    ASSERT_FALSE(w.t.fakes.messages.shown.empty());
    EXPECT_EQ(w.t.fakes.messages.shown.back().text,
              "図面ファイル「HOUSE1.M3」が壊れているため読み込めません。");
    ASSERT_EQ(copy.DrawElem.UBound(3), read.UBound(3));
    for (int field = 1; field <= 5; ++field)
        for (int e = 1; e <= read.UBound(3); ++e)
            ASSERT_TRUE(std::ranges::equal(copy.DrawElem.entry(field, e), read.entry(field, e)))
                << field << " " << e;
}
