// The detailed plans to DXF/SXF (output mode 93): the file writers under this export's rules
// (number texts by their direction code, the layer of pattern lines and circles, repeated records,
// the sheet code, the placements, the fixed header and tables), the run over the output window's
// logic and a scripted host, and the golden DXF.DUM, DXF and SFC of a small detailed plan with
// the picture of its records. The golden DXF is read by ezdxf's strict reader in the ctest
// check_detail_export_dxf. SUITE_REGENERATE_GOLDEN=1 rewrites the golden files and the picture
// (by hand, after looking at the picture).
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "common/cp932.h"
#include "output/runs/detail_dxf_run.h"
#include "output/runs/export_dialogs.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/dxf_writer.h"
#include "output/sinks/sxf_writer.h"
#include "output_fixture.h"
#include "project/drawing_load.h"
#include "record_picture.h"
#include "sfc_checker.h"

using namespace brak;
using namespace output_test;

namespace {

// Slots of v that the caller's list leaves out are zero, so rec(7, {0, 0, 275}, "洋") fills the
// point and the height and leaves the last two slots at 0.
HsDumRecord rec(int kind, std::array<double, 5> v, std::string text = {}) {
    return {.kind = kind, .v = v, .text = std::move(text)};
}

// A3 white background, 0.25 mm.
std::string dxfOf(const std::vector<HsDumRecord>& r, int paper = 3) {
    // The arguments after the records are format 1 (DXF), line width code 3 and the paper code.
    // The name and the fixed time are passed in so that the bytes are the same on each run.
    return detailExportFile(r, 1, 3, paper, "HOUSE1H.DXF", fixedTime());
}
std::string sfcOf(const std::vector<HsDumRecord>& r, int paper = 3, int format = 3) {
    // The writer returns CP932 bytes. They are decoded here so that the tests can compare them
    // with the UTF-8 literals of this source; sfc_test::check wants the bytes, so its callers
    // encode the text again.
    return vb::fromCp932(detailExportFile(r, format, 3, paper, "HOUSE1H.SFC", fixedTime()));
}

// The entities of a DXF file, between the ENTITIES line and the closing ENDSEC.
std::string entities(const std::string& dxf) {
    const std::string open = "ENTITIES\r\n", close = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    // The result starts just after the ENTITIES line and drops the fixed closing text from the end
    // by its length, so it relies on the file ending exactly with that text. A sheet without
    // records gives an empty string.
    const size_t at = dxf.find(open) + open.size();
    return dxf.substr(at, dxf.size() - close.size() - at);
}

// The texts of the features of an SFC, in order.
std::vector<std::string> features(const std::string& sfc) {
    std::vector<std::string> out;
    size_t at = 0;
    // A feature is a line of the form "#360 = name(...)", and the search pattern includes the line
    // break before the "#". The header lines of the file do not begin with "#" and are passed
    // over.
    while ((at = sfc.find("\r\n#", at)) != std::string::npos) {
        // The search for the end starts at + 2, past the break that opens the line, otherwise it
        // would find that same break. The 3 added to eq below is the length of " = ".
        const size_t eq = sfc.find(" = ", at), end = sfc.find("\r\n", at + 2);
        out.push_back(sfc.substr(eq + 3, end - eq - 3));
        // The break that ends this feature is also the one that opens the next, so the search goes
        // on from it and not from behind it; skipping it would lose every second feature.
        at = end;
    }
    return out;
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    // The search moves on by one character, so overlapping matches would count too. A pattern is
    // matched inside longer words as well, which is why the callers include the opening bracket or
    // the line break.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// A number text carries its direction code in v[2] and its height in v[3]. The DXF fits it between
// two points, 100 units apart per character: four characters from x 100 end at 500, and a vertical
// text from y 200 ends at 600. The SFC counts millimetres from the sheet's corner, so x 100 on A3
// is (19500 + 100) / 100 = 196.
TEST(DetailExportWriters, NumberTextsFollowTheirDirectionCode) {
    struct Case {
        int code;
        double x;
        const char* text;
        std::string dxf;  // the entity
        std::string sxf;  // the feature
    };
    // A horizontal text is moved left in the SFC by its own width, 1.25 mm per character: 196 - 5
    // = 191 for four characters and 205 - 6.25 = 198.75 for five. The vertical text keeps its 196
    // and is turned by 90 degrees instead.
    const Case cases[] = {
        {kTextCodeVertical, 100, "1820",
         "  0\r\nTEXT\r\n  8\r\n90\r\n 10\r\n 100 \r\n 20\r\n 200 \r\n 40\r\n 275 \r\n  "
         "1\r\n1820\r\n"
         " 50\r\n90.\r\n 41\r\n.727272\r\n  7\r\nMONOTXT\r\n 72\r\n     5\r\n 11\r\n 100 \r\n"
         " 21\r\n 600 \r\n",
         "text_string_feature('3','1','1',\\'1820\\',' 196',' 138','2.5000000',' 5','0.000000',"
         "'90.000000','0.000000','1','1')"},
        {kTextCodeHorizontal, 100, "1820",
         "  0\r\nTEXT\r\n  8\r\n90\r\n 10\r\n 100 \r\n 20\r\n 200 \r\n 40\r\n 275 \r\n  "
         "1\r\n1820\r\n"
         " 41\r\n.727272\r\n  7\r\nMONOTXT\r\n 72\r\n     5\r\n 11\r\n 500 \r\n 21\r\n 200 \r\n",
         "text_string_feature('3','1','1',\\'1820\\',' 191',' 138','2.5000000',' 5','0.000000',"
         "'0.000000','0.000000','1','1')"},
        // Five characters: fitted 5 mm along, moved 6.25 mm left in the SFC.
        {kTextCodeHorizontal, 1000, "-1820",
         "  0\r\nTEXT\r\n  8\r\n90\r\n 10\r\n 1000 \r\n 20\r\n 200 \r\n 40\r\n 275 \r\n  "
         "1\r\n-1820\r\n"
         " 41\r\n.727272\r\n  7\r\nMONOTXT\r\n 72\r\n     5\r\n 11\r\n 1500 \r\n 21\r\n 200 \r\n",
         "text_string_feature('3','1','1',\\'-1820\\',' 198.75',' 138','2.5000000',' 6.25',"
         "'0.000000','0.000000','0.000000','1','1')"},
    };
    for (const Case& c : cases) {
        const std::vector<HsDumRecord> r = {rec(6, {c.x, 200, double(c.code), 275}, c.text)};
        EXPECT_EQ(entities(dxfOf(r)), c.dxf) << c.code << " " << c.text;
        const auto f = features(sfcOf(r));
        // An SFC opens with 35 features that do not depend on the records, so the first record's
        // feature has index 35. The assertion stops the test before the index could run past the
        // end.
        ASSERT_GT(f.size(), 35u);
        EXPECT_EQ(f[35], c.sxf) << c.code << " " << c.text;
    }
}

// Each record goes through both exports, the detailed one and the standard one. The first argument
// of a feature is its layer: dotted and dash-dotted lines (kinds 2 and 3) and circles (kind 4)
// stand on layer 1 here but on layer 2 in the standard export.
TEST(DetailExportWriters, SxfLayerAndColourOfEachRecordKindAgainstTheStandardExport) {
    struct Case {
        HsDumRecord r;
        int format;
        // Both texts are prefixes that stop before the coordinates. A null standard means that the
        // two exports agree for this record, and the detail text is then used for both.
        const char* detail;
        const char* standard;
    };
    // The second argument is the colour. It depends on the format for plain lines and arcs, 1
    // under format 3 and 8 under format 2, while the patterned lines keep a colour of their own.
    const Case cases[] = {
        {rec(1, {0, 0, 100, 100}), 3, "line_feature('1','1','1','3',", nullptr},
        {rec(1, {0, 0, 100, 100}), 2, "line_feature('1','8','1','3',", nullptr},
        {rec(2, {0, 0, 100, 100}), 3, "line_feature('1','6','18','3',",
         "line_feature('2','6','18','3',"},
        {rec(3, {0, 0, 100, 100}), 3, "line_feature('1','7','19','3',",
         "line_feature('2','7','19','3',"},
        {rec(8, {0, 0, 100, 100}), 3, "line_feature('2','7','1','3',", nullptr},
        {rec(4, {0, 0, 500}), 3, "circle_feature('1','7','1','3',",
         "circle_feature('2','7','1','3',"},
        {rec(5, {0, 0, 500, 10, 20}), 2, "arc_feature('1','8','1','3',", nullptr},
        {rec(7, {0, 0, 275}, "洋"), 2, "text_string_feature('4','6','1',\\'洋\\',", nullptr},
    };
    for (const Case& c : cases) {
        const auto f = features(sfcOf({c.r}, 3, c.format));
        ASSERT_GT(f.size(), 35u);
        EXPECT_EQ(f[35].substr(0, std::strlen(c.detail)), c.detail) << c.r.kind;
        SxfParams p;
        // Format and width must equal those that sfcOf passes, otherwise a difference in the
        // prefix could come from the settings and not from the export's rules.
        p.format = c.format;
        p.lineWidth = 3;
        const auto s = features(vb::fromCp932(sxfFileBytes({c.r}, p)));
        const char* standard = c.standard ? c.standard : c.detail;
        EXPECT_EQ(s[35].substr(0, std::strlen(standard)), standard) << c.r.kind;
    }
}

TEST(DetailExportWriters, RepeatedLinesAreWrittenOnceInBothFiles) {
    // A line written again later, either way round or but for its last digits, is one line in
    // both files; a text that repeats the one before it is written once in the SFC only.
    const HsDumRecord a = rec(1, {0, 0, 100, 100}), b = rec(1, {0, 0, 100, 200});
    // Of the six lines three remain: a, b and the kind 2 line. The reversed a and the b with tiny
    // differences count as repeats, but the kind 2 line stays although it has the points of a,
    // because its kind differs.
    const std::vector<HsDumRecord> records = {a,
                                              a,
                                              b,
                                              rec(1, {100, 100, 0, 0}),
                                              rec(1, {1e-9, 0, 100, 199.99999999999}),
                                              rec(2, {0, 0, 100, 100}),
                                              rec(7, {10, 10, 275}, "洋"),
                                              rec(7, {10, 10, 275}, "A"),
                                              rec(7, {10, 20, 275}, "A")};
    const std::string sfc = sfcOf(records);
    EXPECT_EQ(occurrences(sfc, "line_feature("), 3u);
    EXPECT_EQ(occurrences(sfc, "text_string_feature("), 2u);
    // The checker gets the half extents of the A3 sheet in hundredths of a millimetre, the same
    // values that detailExportSheet gives for paper code 3.
    const sfc_test::Check c = sfc_test::check(vb::toCp932(sfc), 19500, 13600);
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    // leaveOutRepeats shortens the list it is given. It works on a copy because the DXF below must
    // still be made from the full records.
    std::vector<HsDumRecord> once = records;
    leaveOutRepeats(once);
    EXPECT_TRUE(
        sfc_test::matchesRecords(c, once, 19500, 13600, sfc_test::detailRecordRules()).empty());
    const std::string dxf = entities(dxfOf(records));
    EXPECT_EQ(occurrences(dxf, "LINE\r\n"), 3u);
    // The DXF keeps the three texts where the SFC has two, so the two writers must not share one
    // shortened list of texts.
    EXPECT_EQ(occurrences(dxf, "TEXT\r\n"), 3u);
}

TEST(DetailExportWriters, AnEmptySfcClosesWithTheSheetTheLayersAndFourPlacements) {
    const std::string sfc = sfcOf({});
    const sfc_test::Check c = sfc_test::check(vb::toCp932(sfc), 19500, 13600);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    // Behind the 35 opening features come 9 closing ones: the sheet, four more up to number 400,
    // and the four placements. Numbers go up in tens, so index 35 is (35 + 1) * 10 = 360 and the
    // placements run from 410 to 440.
    ASSERT_EQ(c.features.size(), 35u + 9);
    EXPECT_EQ(c.features[35].number, 360);
    EXPECT_EQ(c.features[35].name, "drawing_sheet_feature");
    EXPECT_EQ(c.features[39].number, 400);
    const char* scales[] = {"縮尺１／２０", "縮尺１／１", "縮尺１／１００",
                            "縮尺１／２００，３０度"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.features[size_t(40 + i)].number, 410 + 10 * i);
        EXPECT_EQ(c.features[size_t(40 + i)].args[1], scales[i]);
    }
    // The last placement shows how its name becomes numbers: a scale of 1/200 is the factor 0.005
    // in both directions, and the 30 degrees are the angle argument.
    EXPECT_EQ(features(sfc).back(),
              "sfig_locate_feature('0',\\'縮尺１／２００，３０度\\','210.000000','145.000000',"
              "'30.0000000000000','0.005000','0.005000')");
    EXPECT_NE(sfc.find("FILE_NAME('HOUSE1H.SFC',\r\n    '2026-12-17T03:04:05',\r\n"),
              std::string::npos);
    EXPECT_NE(sfc.find("FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n"),
              std::string::npos);
    const std::string tail = "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    // Comparing the end of the file, and not searching for the text, also proves that nothing
    // follows the closing line.
    EXPECT_EQ(sfc.substr(sfc.size() - tail.size()), tail);

    // The sheet code is the paper code's last digit.
    for (const auto& [paper, code] : {std::pair{1, "1"}, {2, "2"}, {4, "4"}, {13, "3"}})
        EXPECT_NE(sfcOf({}, paper).find("#360 = drawing_sheet_feature(\\'sheet\\','" +
                                        std::string(code) + "','1','0','0')"),
                  std::string::npos)
            << paper;
}

TEST(DetailExportWriters, TheDxfHeaderAndTablesAreTheSameForEverySet) {
    // Paper code 1 is used because its extents differ from the A3 values of the other tests; a
    // header with fixed A3 extents would fail here.
    const std::string dxf = dxfOf({}, 1);
    // The shared header and tables, with the sheet's extents; no entity.
    EXPECT_EQ(dxf, dxfFileBytes({}, 40100, 28450));
    EXPECT_NE(dxf.find("  9\r\n$EXTMIN\r\n 10\r\n-40100 \r\n 20\r\n-28450 \r\n"),
              std::string::npos);
    EXPECT_NE(dxf.find("ENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"), std::string::npos);
    // From the first variable after the extents to the ENTITIES line: 380 lines.
    const size_t from = dxf.find("  9\r\n$GRIDMODE"), to = dxf.find("ENTITIES\r\n");
    // The ENTITIES line itself lies outside the counted part, so the 380 lines show up as 379 line
    // breaks.
    EXPECT_EQ(occurrences(dxf.substr(from, to - from), "\r\n"), 379u);
    // Each item joins group codes and values with their line breaks, so a value under the wrong
    // code is not found. The items are looked up one by one; their order in the file is not tested
    // here.
    const std::string items[] = {
        "  9\r\n$GRIDMODE\r\n 70\r\n0\r\n",
        "  9\r\n$GRIDUNIT\r\n 10\r\n0.\r\n 20\r\n0.\r\n",
        "  9\r\n$ORTHOMODE\r\n 70\r\n     0\r\n",
        "  9\r\n$LTSCALE\r\n 40\r\n 2000\r\n",
        "  9\r\n$TEXTSIZE\r\n 40\r\n 100.\r\n",
        "  9\r\n$TEXTSTYLE\r\n  7\r\nMONOTXT\r\n",
        "  9\r\n$CECOLOR\r\n 62\r\n     4\r\n",
        "  9\r\n$USERR1\r\n 40\r\n 581200\r\n",
        "  9\r\n$USERR3\r\n 40\r\n-32050\r\n",
        "  9\r\n$USERR5\r\n 40\r\n 32050\r\n  0\r\nENDSEC\r\n",
        "  2\r\nLTYPE\r\n 70\r\n     4\r\n",
        vb::toCp932("  0\r\nLTYPE\r\n  2\r\nDOT\r\n 70\r\n    64\r\n  3\r\n点線 "
                    "(.................................)\r\n 72\r\n    65\r\n 73\r\n     2\r\n"
                    " 40\r\n2.5\r\n 49\r\n1.25\r\n 49\r\n-1.25\r\n"),
        "  2\r\nLAYER\r\n 70\r\n     16\r\n  0\r\nLAYER\r\n  2\r\n0\r\n 70\r\n     0\r\n",
        "  2\r\n40\r\n 70\r\n    64\r\n 62\r\n     1\r\n  6\r\nDASHDOT\r\n",
        "  2\r\n6\r\n 70\r\n    64\r\n 62\r\n     7\r\n  6\r\nHIDDEN\r\n",
        "  2\r\n85\r\n 70\r\n    64\r\n 62\r\n     3\r\n  6\r\nCONTINUOUS\r\n",
        "  2\r\nMONOTXT\r\n 70\r\n    64\r\n 40\r\n0.\r\n 41\r\n0.\r\n 50\r\n0.\r\n 71\r\n     "
        "0\r\n"
        " 42\r\n100.\r\n  3\r\ntxt\r\n  4\r\n\r\n",
        " 42\r\n300.\r\n  3\r\ntxt\r\n  4\r\nBIGFONT\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
        "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n",
    };
    for (const std::string& item : items) EXPECT_NE(dxf.find(item), std::string::npos) << item;
}

TEST(DetailExportWriters, LinesAndArcsInBothFiles) {
    // The three records become the features with index 35, 36 and 37, so the arc is read at 37. In
    // the DXF the arc keeps its end of 390 degrees, while the SFC gets 390 - 360 = 30.
    const std::vector<HsDumRecord> r = {rec(2, {-100, 0, 100, 0}), rec(3, {0, -100, 0, 100}),
                                        rec(5, {0, 0, 500, 300, 390})};
    const std::string dxf = entities(dxfOf(r));
    EXPECT_EQ(
        dxf,
        "  0\r\nLINE\r\n  8\r\n1\r\n  6\r\nDOT\r\n 10\r\n-100 \r\n 20\r\n 0 \r\n 11\r\n 100 \r\n"
        " 21\r\n 0 \r\n"
        "  0\r\nLINE\r\n  8\r\n1\r\n  6\r\nDASHDOT\r\n 10\r\n 0 \r\n 20\r\n-100 \r\n"
        " 11\r\n 0 \r\n 21\r\n 100 \r\n"
        "  0\r\nARC\r\n  8\r\n1\r\n 10\r\n 0 \r\n 20\r\n 0 \r\n 40\r\n 500 \r\n"
        " 50\r\n 300 \r\n 51\r\n 390 \r\n");
    // The arc's end above 360 comes back into the circle; its start stays.
    EXPECT_EQ(features(sfcOf(r))[37],
              "arc_feature('1','1','1','3',' 195',' 136',' 5','0',' 300',' 30')");
}

// ---- The run -------------------------------------------------------------------------------

namespace {

// An open set with its output window in the mode of this export. The detailed plan is built, saved
// to its file and then emptied from memory, so a run can only get it by loading the file. win is
// built on w and is declared after it, so it is destroyed first.
struct DetailRoad {
    World w;
    std::unique_ptr<Window> win;
    // With false no detailed plan is saved, which is the set that has no floor to offer.
    explicit DetailRoad(bool detail = true) {
        w.saveHouse(false);
        if (detail) {
            buildDetail(w.s);
            w.s.ReqCode = kReqSaveDetail;
            // This must be EXPECT and not ASSERT: a fatal assertion returns from the function,
            // which gtest does not allow in a constructor.
            EXPECT_TRUE(ZumenSave(w.app));
            // Without this the plan would still be in memory and the tests would pass even if the
            // run did not load it. The 3 is the upper bound left on the element table, which a
            // later test reads back.
            hsTablesEmpty(w.s, 3);
        }
        w.s.EditMode = kModeNone;
        // The proposed paths lie in this folder. A save into a folder that does not exist ends in
        // an error message, so it has to be there before a run.
        fs::create_directories(w.appDir + "DXF");
        // The window comes last because the floors it offers depend on the detailed plan being
        // saved already.
        win = std::make_unique<Window>(w, kModeDxfDetail);
    }
    FakeHost& host() { return win->host; }
    void start() { win->ow->Command1_Click(); }
    // The intermediate file of a run. It exists while the save dialog is open and must be gone
    // after the run, however that ended.
    std::string dum() const { return w.appDir + "DXF.DUM"; }
    std::string proposed(const char* name) const { return w.appDir + "DXF/" + name; }
};

}  // namespace

TEST(DetailExportRun, FloorsArePlacedUnturnedAndAClickRemovesEveryFloorUnderIt) {
    DetailRoad r;
    EXPECT_EQ(r.win->ow->c.runCaption, "変換開始");
    EXPECT_FALSE(r.win->ow->c.orientationShown);
    EXPECT_EQ(r.win->ow->c.drawingList[0], "平詳1F");
    r.win->place(1, 160, 250, 1, 0);
    r.win->place(2, 170, 240, 1, 3);
    EXPECT_EQ(int(r.w.s.SheetLayout(1, kSheetTurn)), 1);
    // The last argument of place counts from 0 and the stored scale code from 1: choice 0 is
    // stored as 1, and choice 3 as 4 below.
    EXPECT_EQ(int(r.w.s.SheetLayout(1, kSheetScale)), 1);
    EXPECT_EQ(int(r.w.s.SheetLayout(2, kSheetScale)), 4);
    EXPECT_EQ(int(r.w.s.SheetLayout(2, kSheetPlaced)), 1);
    // A placed floor loses its name in the list, so it cannot be chosen twice; removing it brings
    // the name back, as the last line of this test shows.
    EXPECT_EQ(r.win->ow->c.drawingList[0], "");
    EXPECT_EQ(r.w.s.InputItem, 0);
    // Placing with no floor chosen stores nothing but still ends placing with a beep.
    r.w.s.InputItem = 1;
    r.win->ow->c.drawingIndex = -1;
    // Placing the two floors may have beeped already, so the counts below are taken relative to
    // this value.
    const int beeps = r.w.t.fakes.messages.beeps;
    r.win->ow->run();
    EXPECT_EQ(r.w.s.InputItem, 0);
    EXPECT_EQ(r.w.t.fakes.messages.beeps, beeps + 1);
    // Both boxes hold the click's point (the second's top-left corner): one beep each.
    r.win->ow->Option1_Click(1);
    // The click's point is taken from the stored layout of floor 2. It lies exactly on that box's
    // corner, so this also tests that the edge belongs to the box.
    r.w.s.CursorX = r.w.s.SheetLayout(2, 1);
    r.w.s.CursorY = r.w.s.SheetLayout(2, 2);
    r.win->ow->run();
    EXPECT_EQ(int(r.w.s.SheetLayout(1, kSheetPlaced)), 0);
    EXPECT_EQ(int(r.w.s.SheetLayout(2, kSheetPlaced)), 0);
    // One beep came from the placing without a floor and one from each of the two removed floors:
    // 1 + 2 = 3.
    EXPECT_EQ(r.w.t.fakes.messages.beeps, beeps + 3);
    EXPECT_EQ(r.win->ow->c.drawingList[0], "平詳1F");
}

TEST(DetailExportRun, ADxfOfThePlacedFloorIsWrittenAndOfferedAndNothingStaysLoaded) {
    DetailRoad r;
    r.win->place(1, 160, 250, 0, 1);
    // A copy from before the run, so that the sizes afterwards can be compared with what the
    // window held at first.
    const AppState windowCopy = r.win->ow->drawing;
    // The answer is queued before the start because the run asks its question and goes on within
    // the same call.
    r.w.t.fakes.messages.answers = {vb::Answer::Yes};
    r.start();
    ASSERT_EQ(r.host().proposedPaths.size(), 1u);
    EXPECT_EQ(r.host().proposedPaths[0], r.proposed("HOUSE1H.DXF"));
    const std::string dxf = slurp(r.proposed("HOUSE1H.DXF"));
    EXPECT_NE(dxf.find("ENTITIES\r\n  0\r\nLINE\r\n  8\r\n1\r\n"), std::string::npos);
    EXPECT_NE(dxf.find(vb::toCp932("  1\r\n洋\r\n  7\r\nBIGFONT\r\n")), std::string::npos);
    EXPECT_NE(dxf.find("  1\r\n1820\r\n 50\r\n90.\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(r.dum()));
    ASSERT_FALSE(r.w.t.fakes.messages.shown.empty());
    const auto& ask = r.w.t.fakes.messages.shown.back();
    EXPECT_EQ(ask.text, "保存したファイルを開きますか？");
    EXPECT_EQ(ask.title, "ファイルを開く");
    EXPECT_EQ(r.w.t.fakes.desktop.opened, std::vector<std::string>(1, r.proposed("HOUSE1H.DXF")));
    EXPECT_EQ(r.w.app.main.Msg, "");
    EXPECT_FALSE(r.host().busy);
    EXPECT_EQ(r.w.s.InputItem, 3);
    // Neither the open set nor the window's copy holds the detailed plan afterwards.
    EXPECT_EQ(r.w.s.DrawElem.UBound(3), 3);
    EXPECT_EQ(r.win->ow->drawing.DrawElem.size(), windowCopy.DrawElem.size());
    EXPECT_EQ(r.win->ow->drawing.DrawElemNext(1), windowCopy.DrawElemNext(1));
}

TEST(DetailExportRun, AnSxfToAnotherPathNamesTheSuggestedFile) {
    DetailRoad r;
    r.win->place(1, 160, 250, 0, 1);
    r.host().formatAnswer = {2, 9};
    const std::string chosen = (r.w.tmp.path / "out.sfc").string();
    r.host().pathAnswer = chosen;
    bool dumDuringDialog = false;
    // The fake host calls this while the dialog is open, the one moment at which the intermediate
    // file can be seen, since the run deletes it before it returns.
    r.host().whileSaveDialog = [&] { dumDuringDialog = fs::exists(r.dum()); };
    r.w.t.fakes.messages.answers = {vb::Answer::No};
    r.start();
    EXPECT_TRUE(dumDuringDialog);
    EXPECT_EQ(r.host().proposedPaths[0], r.proposed("HOUSE1H.SFC"));
    const std::string sfc = slurp(chosen);
    const sfc_test::Check c = sfc_test::check(sfc, 19500, 13600);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    // The name inside the file is the suggested one and does not follow the chosen path: out.sfc
    // still says HOUSE1H.SFC.
    EXPECT_NE(sfc.find("FILE_NAME('HOUSE1H.SFC',"), std::string::npos);
    EXPECT_NE(sfc.find("line_feature('1','8','1','9',"), std::string::npos);  // black, 2.0 mm
    EXPECT_TRUE(r.w.t.fakes.desktop.opened.empty());
    EXPECT_FALSE(fs::exists(r.dum()));
}

TEST(DetailExportRun, CancelsAndAnEmptySheetWriteNothingAndAskNothing) {
    DetailRoad r;
    // Nothing placed: the format is asked, then the run ends.
    r.start();
    // One entry shows that the format dialog came up once, although no floor was placed; the run
    // ended after it and before the path dialog.
    EXPECT_EQ(r.host().widthsShown.size(), 1u);
    EXPECT_TRUE(r.host().proposedPaths.empty());
    r.win->place(1, 160, 250, 0, 1);
    // Format 0 stands for a cancelled format dialog. The case below cancels one step later: it
    // gives a format but an empty path, so exactly one path has been proposed by then.
    r.host().formatAnswer = {0, 0};
    r.start();
    EXPECT_TRUE(r.host().proposedPaths.empty());
    EXPECT_FALSE(fs::exists(r.dum()));
    r.host().formatAnswer = {1, 0};
    r.host().pathAnswer = "";
    r.start();
    EXPECT_EQ(r.host().proposedPaths.size(), 1u);
    EXPECT_FALSE(fs::exists(r.dum()));
    EXPECT_FALSE(fs::exists(r.proposed("HOUSE1H.DXF")));
    EXPECT_TRUE(r.w.t.fakes.messages.shown.empty());
    EXPECT_FALSE(r.host().busy);
}

TEST(DetailExportRun, AMissingFolderIsReportedAndTheNextRunStartsAfresh) {
    DetailRoad r;
    r.win->place(1, 160, 250, 0, 1);
    r.host().pathAnswer = r.w.appDir + "missing/x.dxf";
    r.start();
    ASSERT_FALSE(r.w.t.fakes.messages.shown.empty());
    EXPECT_EQ(r.w.t.fakes.messages.shown.back().title, "エラー確認");
    // 76 is Visual Basic's error number for a path that was not found.
    EXPECT_NE(r.w.t.fakes.messages.shown.back().text.find("76"), std::string::npos);
    EXPECT_FALSE(r.host().busy);
    EXPECT_FALSE(fs::exists(r.w.appDir + "missing"));
    // An unset answer makes the host accept the proposed path, unlike an empty string, which
    // cancels. The second run shows that the failed one left nothing behind that blocks it.
    r.host().pathAnswer.reset();
    r.w.t.fakes.messages.answers = {vb::Answer::No};
    r.start();
    EXPECT_TRUE(fs::exists(r.proposed("HOUSE1H.DXF")));
    EXPECT_FALSE(fs::exists(r.dum()));
}

TEST(DetailExportRun, TheSuggestedNameAfterTheSet) {
    struct Case {
        const char* set;
        int format;
        const char* name;
    };
    // The set's name is brought to six characters: shorter names are filled with underscores,
    // longer ones are cut, and a blank becomes an underscore. "A B" gives "A_B___", then the
    // letter H and the ending, DXF for format 1 and SFC for 2 and 3.
    const Case cases[] = {{"AB12", 1, "AB12__H.DXF"},
                          {"ABCDEF", 1, "ABCDEFH.DXF"},
                          {"", 2, "______H.SFC"},
                          {"A B", 3, "A_B___H.SFC"},
                          {"ABCDEFG", 1, "ABCDEFH.DXF"}};
    for (const Case& c : cases) EXPECT_EQ(exportFileName(c.set, c.format, 'H'), c.name) << c.set;
    // The folder and the name are joined without a separator, so a folder has to bring its own.
    EXPECT_EQ(exportProposedPath("C:", "AB12__H.DXF"), "C:AB12__H.DXF");
    EXPECT_EQ(exportProposedPath("", "AB12__H.DXF"), "AB12__H.DXF");
}

TEST(DetailExportRun, TheSheetOfEachPaperCode) {
    struct Case {
        int paper, hx, hy;
    };
    // The values are half the sheet in hundredths of a millimetre, so 19500 by 13600 is a drawing
    // area of 390 by 272 mm. A code outside 1 to 4 gives zeros.
    const Case cases[] = {{1, 40100, 28450}, {2, 28200, 19750}, {3, 19500, 13600},
                          {4, 13600, 9520},  {0, 0, 0},         {5, 0, 0}};
    for (const Case& c : cases) {
        const ExportSheet e = detailExportSheet(c.paper);
        EXPECT_EQ(e.hx, c.hx) << c.paper;
        EXPECT_EQ(e.hy, c.hy) << c.paper;
    }
}

TEST(DetailExportRun, ADamagedDetailedPlanFileIsReportedAndWritesNothing) {
    DetailRoad r;
    r.win->place(1, 160, 250, 0, 1);
    // The file replaced after the sheet was prepared: more records than the format holds.
    vb::safeSave(r.w.dataDir + "HOUSE1.HS", std::string(256 * 2000, '\x7f'));
    r.w.t.fakes.messages.answers = {vb::Answer::No};
    r.start();
    EXPECT_TRUE(r.host().proposedPaths.empty());
    // Exactly one message: the error is reported, and the question about opening the saved file
    // does not follow.
    ASSERT_EQ(r.w.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(r.w.t.fakes.messages.shown[0].text,
              "図面ファイル「HOUSE1.HS」が壊れているため読み込めません。");
    EXPECT_FALSE(fs::exists(r.dum()));
    EXPECT_FALSE(fs::exists(r.proposed("HOUSE1H.DXF")));
    EXPECT_FALSE(r.host().busy);
    // The window must be enabled again as the last step, also after a failed load, or the user
    // could not go on.
    EXPECT_EQ(r.host().enabledLog.back(), true);
}

TEST(DetailExportRun, ASetWithoutDetailedPlansOffersNoFloor) {
    DetailRoad r(false);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.win->ow->c.drawingList[size_t(i)], "") << i;
    r.start();
    EXPECT_TRUE(r.host().proposedPaths.empty());
}

// ---- The golden files ----------------------------------------------------------------------

TEST(DetailExportGolden, TheRecordsAndTheDxfAndSfcFilesOfOneFloor) {
    DetailRoad r;
    r.win->place(1, 160, 250, 0, 1);
    // The plan is loaded into a copy, as the window's own drawing does not hold it. The layout
    // still comes from the open set, where place stored it.
    AppState d = r.win->ow->drawing;
    ASSERT_TRUE(DetailLoad(r.w.app, d));
    const ExportSheet e = detailExportSheet(3);
    ASSERT_EQ(e.hx, 19500);
    const std::string dum =
        hsDumBytes(d, r.w.s.SheetLayout, {r.win->ow->paperFactor(), e.hx, e.hy, 3, d.ModuleMm});
    const std::vector<HsDumRecord> records = readDetailDxfDum(dum);
    const std::string dxf = detailExportFile(records, 1, 3, 3, "HOUSE1H.DXF", fixedTime());
    const std::string sfc = detailExportFile(records, 3, 3, 3, "HOUSE1H.SFC", fixedTime());
    // Only the value 1 rewrites the files. The comparisons below then read what was just written,
    // so they prove something only in a run without the variable.
    if (const char* g = std::getenv("SUITE_REGENERATE_GOLDEN"); g && std::string(g) == "1") {
        // Binary mode keeps the CR LF line ends as they are; text mode would change them on
        // Windows and the comparison would fail.
        std::ofstream(kGolden + "detail_sheet.dum", std::ios::binary) << dum;
        std::ofstream(kGolden + "detail_sheet.dxf", std::ios::binary) << dxf;
        std::ofstream(kGolden + "detail_sheet.sfc", std::ios::binary) << sfc;
        // The third slot of a number text is a direction code here, so the picture must be told
        // not to read it as an angle.
        recordPicture(records, e.hx, e.hy, TextSlot::DirectionCode)
            .save(QString::fromStdString(kGolden + "detail_sheet.png"));
    }
    EXPECT_EQ(dum, slurp(kGolden + "detail_sheet.dum"));
    EXPECT_EQ(dxf, slurp(kGolden + "detail_sheet.dxf"));
    EXPECT_EQ(sfc, slurp(kGolden + "detail_sheet.sfc"));

    std::set<int> kinds;
    for (const auto& rr : records) kinds.insert(rr.kind);
    // The small plan has to contain the seven kinds, otherwise the golden files would leave a
    // writer's branch untested without notice.
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    // This check does not depend on the golden files: it reads the SFC back and compares it with
    // the records, so wrong golden files that were written anew would still be found here.
    const sfc_test::Check c = sfc_test::check(sfc, e.hx, e.hy);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    const auto mismatch =
        sfc_test::matchesRecords(c, records, e.hx, e.hy, sfc_test::detailRecordRules());
    EXPECT_TRUE(mismatch.empty()) << mismatch.front();
}
