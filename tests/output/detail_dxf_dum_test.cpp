// The detailed plans' DXF.DUM records: the conversion of each element kind onto the paper, read
// back through the export's own reader (kind 6 carries a direction code, not an angle).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "common/cp932.h"
#include "common/vb_error.h"
#include "core/app_state.h"
#include "output/sinks/detail_dxf_dum.h"
#include "output/sinks/dxf_dum.h"
#include "support/error_of.h"

namespace brak {
namespace {

using testing_support::errorOf;

struct DumSheet {
    AppState s;
    VbArray<Integer> sheet;
    HsDumParams p;

    // One floor placed so that its extent's corner (0, 0) lands on the sheet's centre: A3,
    // the box's corner at (140, 350) on the preview, paper factor 1, no half extents.
    DumSheet() {
        s.DrawElem.ReDim({{1, 5}, {1, 5}, {1, 5000}});
        s.DrawElemNext.ReDim({{1, 5}});
        for (int f = 1; f <= 5; ++f) s.DrawElemNext(f) = 1;
        sheet.ReDim({{0, 18}, {0, 12}});
        p = {1.0, 0, 0, 3, 1820};
    }
    void place(int floor, int scaleCode = 4) {
        sheet(floor, 1) = 140;
        sheet(floor, 2) = 350;
        sheet(floor, 6) = 1;
        sheet(floor, 7) = scaleCode;
    }
    void add(int floor, int x1, int y1, int x2, int y2, int kind) {
        int e = s.DrawElemNext(floor);
        const int v[5] = {x1, y1, x2, y2, kind};
        for (int fl = 1; fl <= 5; ++fl) s.DrawElem(floor, fl, e) = v[fl - 1];
        s.DrawElemNext(floor) = e + 1;
    }
    std::vector<HsDumRecord> records() const { return readDetailDxfDum(hsDumBytes(s, sheet, p)); }
    // K: 1/10 mm of paper per canvas unit, so 1/100 mm per element unit.
    double k(int scaleCode = 4) const {
        return p.moduleMm / 2000.0 * 4.16667 * (100.0 / hsScaleDenominator(scaleCode)) / 2;
    }
};

TEST(DetailDxfDum, ElementKindsGiveTheirRecords) {
    struct Case {
        int kind;
        std::vector<int> kinds;
    };
    const Case cases[] = {
        {1, {1}}, {4, {1}},          {5, {1}},   {10, {1}},   {2, {2}},
        {3, {3}}, {6, {1, 1, 1, 1}}, {0, {}},    {8, {}},     {9, {}},
        {13, {}}, {-5, {}},          {1000, {}}, {1634, {4}}, {2005, {5}},
    };
    for (const Case& c : cases) {
        DumSheet d;
        d.place(1);
        d.add(1, 100, 200, 300, 400, c.kind);
        std::vector<int> got;
        for (const HsDumRecord& r : d.records()) got.push_back(r.kind);
        EXPECT_EQ(got, c.kinds) << "kind " << c.kind;
    }
}

TEST(DetailDxfDum, LinesStandOnThePaperAndKeepTheirLayout) {
    DumSheet d;
    d.place(1);
    d.add(1, 0, 0, 0, 0, 1);
    d.add(1, 0, 0, 0, 0, 6);
    d.add(1, 0, 0, 0, 0, 1634);
    const std::string bytes = hsDumBytes(d.s, d.sheet, d.p);
    // Kinds 1 to 3 begin with the kind as a printed number, the others with "k,".
    EXPECT_EQ(bytes.substr(0, 24), " 1 , 0 , 0 , 0 , 0 \r\n 1 ");
    EXPECT_NE(bytes.find("\r\n4, 0 , 0 ,"), std::string::npos);

    // A box: four lines round it, the first along its top edge.
    d = DumSheet();
    d.place(1);
    d.add(1, 100, 200, 300, 600, 6);
    const auto r = d.records();
    ASSERT_EQ(r.size(), 4u);
    const double K = d.k();
    EXPECT_NEAR(r[0].v[0], 100 * K, 1e-9);
    EXPECT_NEAR(r[0].v[1], -200 * K, 1e-9);
    EXPECT_NEAR(r[0].v[2], 300 * K, 1e-9);
    EXPECT_NEAR(r[0].v[3], -200 * K, 1e-9);
    EXPECT_NEAR(r[2].v[1], -600 * K, 1e-9);
    EXPECT_NEAR(r[3].v[2], 100 * K, 1e-9);
}

TEST(DetailDxfDum, FloorsArePlacedOnTheSheetAndOnlyPlacedFloorsWrite) {
    DumSheet d;
    d.p = {0.707, 28200, 19750, 2, 1820};  // A2: margins 6 and 6
    for (int f = 1; f <= 5; ++f) d.add(f, 0, 0, 0, 0, 1);
    d.place(3);
    d.sheet(3, 1) = 200;
    d.sheet(3, 2) = 100;
    d.place(1, 2);
    d.sheet(1, 9) = 500;  // the extent starts 50 canvas units right of the element origin
    d.sheet(1, 11) = -300;
    const auto r = d.records();
    ASSERT_EQ(r.size(), 2u);
    // Floor 1 first, then floor 3.
    const double X0 = std::nearbyint((140 - 136) / 0.707 * 10);
    const double Y0 = std::nearbyint((355 - 6 - 350) / 0.707 * 10);
    EXPECT_NEAR(r[0].v[0], 10 * (X0 + d.k(2) * -50) - 28200, 1e-6);
    EXPECT_NEAR(r[0].v[1], 10 * (Y0 - d.k(2) * 30) - 19750, 1e-6);
    EXPECT_NEAR(r[1].v[0], 10 * std::nearbyint((200 - 136) / 0.707 * 10) - 28200, 1e-6);
    EXPECT_NEAR(r[1].v[1], 10 * std::nearbyint((355 - 6 - 100) / 0.707 * 10) - 19750, 1e-6);

    d.sheet(1, 7) = 9;  // a scale code the list never gives: the floor writes nothing
    EXPECT_EQ(d.records().size(), 1u);
}

TEST(DetailDxfDum, ArcsInThousandthsOfARadianBecomeDegrees) {
    struct Case {
        int start, endThousandths, kind4or5;
        double a1, a2;
    };
    const Case cases[] = {
        {5236, 524, 5, 300, 390},  // 300° to 30°: the end passes 360
        {0, 1571, 5, 0, 90},
        {1571, 3142, 5, 90, 180},
        {0, 629, 4, 0, 0},  // a kind ending in 4 is a whole circle
    };
    for (const Case& c : cases) {
        DumSheet d;
        d.place(1);
        d.add(1, 100, 100, 250, c.start, 1005 + c.endThousandths);
        const auto r = d.records();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].kind, c.kind4or5);
        EXPECT_NEAR(r[0].v[2], 10 * d.k() * 25, 1e-9);
        if (c.kind4or5 == 5) {
            EXPECT_DOUBLE_EQ(r[0].v[3], c.a1) << c.start;
            EXPECT_DOUBLE_EQ(r[0].v[4], c.a2) << c.start;
        }
    }
}

TEST(DetailDxfDum, NumberTextsCarryTheirDirectionCode) {
    struct Case {
        int f3, f4, scaleCode;
        const char* text;
        int code;
        double x, y, h;
    };
    // 1820: one blank and four digits, half length 28 (19 at 1/150) tenths of a millimetre.
    const Case cases[] = {
        {10, 182, 4, "1820", kHsTextVertical, -50, -280, 275},
        {0, 182, 4, "1820", kHsTextHorizontal, 280, 50, 275},
        {20, 182, 4, "1820", kHsTextHorizontal, 280, 50, 275},
        {0, 182, 5, "1820", kHsTextHorizontal, 190, 50, 275 / 1.5},
        {15, 9, 1, "95", kHsTextVertical, -50, -140, 275},
        {-3, -45, 4, "-453", kHsTextHorizontal, 210, 50, 275},
    };
    for (const Case& c : cases) {
        DumSheet d;
        d.place(1, c.scaleCode);
        d.add(1, 0, 0, c.f3, c.f4, 12);
        const auto r = d.records();
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].kind, 6);
        EXPECT_EQ(r[0].text, c.text);
        EXPECT_EQ(r[0].v[2], c.code) << c.text;
        EXPECT_DOUBLE_EQ(r[0].v[0], c.x) << c.text;
        EXPECT_DOUBLE_EQ(r[0].v[1], c.y) << c.text;
        EXPECT_NEAR(r[0].v[3], c.h, 1e-9);
    }
}

TEST(DetailDxfDum, CharactersStandAtTheirColumn) {
    DumSheet d;
    d.place(1);
    d.add(1, 0, 0, 2, 0x2422, 11);           // JIS あ at column 2
    d.add(1, 0, 0, 0, int16_t(0x82A2), 11);  // Shift_JIS い stays
    d.add(1, 0, 0, 0, ',', 11);              // a comma reads back whole
    d.place(2, 5);
    d.add(2, 0, 0, 0, 'A', 11);
    const auto r = d.records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].text, "あ");
    EXPECT_NEAR(r[0].v[0], 10 * d.k() * 33, 1e-9);
    EXPECT_NEAR(r[0].v[1], 10 * d.k() * 1, 1e-9);
    EXPECT_DOUBLE_EQ(r[0].v[2], 275);
    EXPECT_EQ(r[1].text, "い");
    EXPECT_NEAR(r[1].v[0], 10 * d.k(), 1e-9);
    EXPECT_EQ(r[2].text, ",");
    EXPECT_EQ(r[3].text, "A");
    EXPECT_NEAR(r[3].v[2], 275 / 1.5, 1e-9);
}

TEST(DetailDxfDum, BrickHatchRunsItsCoursesAndJoints) {
    DumSheet d;
    d.place(1);
    d.add(1, 0, 0, 240, 400, 7);  // 24 wide, 40 high: ten courses of 4
    const auto r = d.records();
    const double K = d.k();
    int bed = 0;
    std::map<long, int> joints;  // x in canvas units → joints
    for (const HsDumRecord& l : r) {
        ASSERT_EQ(l.kind, 1);
        if (l.v[1] == l.v[3]) {
            ++bed;
            EXPECT_NEAR(l.v[2] - l.v[0], 10 * K * 24, 1e-9);
        } else {
            EXPECT_NEAR(l.v[1] - l.v[3], 10 * K * 4, 1e-9);
            ++joints[std::lround(l.v[0] / (10 * K))];
        }
    }
    EXPECT_EQ(bed, 9);
    EXPECT_EQ(joints, (std::map<long, int>{{4, 5}, {8, 5}, {12, 5}, {16, 5}, {20, 5}}));

    // Too low for one course: nothing, and the run goes on.
    d = DumSheet();
    d.place(1);
    d.add(1, 0, 0, 240, 20, 7);
    d.add(1, 0, 0, 10, 10, 1);
    EXPECT_EQ(d.records().size(), 1u);
}

TEST(DetailDxfDum, ReaderTakesWholeLinesAndStopsAtACutLine) {
    const std::string bytes = vb::toCp932(
        " 1 , 10 , 20 , 30 , 40 \r\n"
        "9, 1 , 2 , 3 \r\n"             // no such record kind here
        "663512000000, 1 , 2 , 3 \r\n"  // nor past every int
        "4, 5 , 6 , 7 \r\n"
        "6, 100 , 200 , 0 , 275 , 1820\r\n"
        "7, 1 , 2 , 275 ,寸\r\n"
        " 2 , 1 , 2 \r\n"  // cut short
        " 1 , 1 , 2 , 3 , 4 \r\n");
    const auto r = readDetailDxfDum(bytes);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].v, (std::array<double, 5>{10, 20, 30, 40, 0}));
    EXPECT_EQ(r[1].kind, 4);
    EXPECT_EQ(r[1].v, (std::array<double, 5>{5, 6, 7, 40, 0}));  // slot 4 kept
    EXPECT_EQ(r[2].v[2], kHsTextVertical);
    EXPECT_EQ(r[2].text, "1820");
    EXPECT_EQ(r[3].text, "寸");
    EXPECT_FALSE(hsDumRepeats(r[0], r[1]));

    const auto twice = readDetailDxfDum(" 1 , 1 , 2 , 3 , 4 \r\n 1 , 1 , 2 , 3 , 4 \r\n");
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_TRUE(hsDumRepeats(twice[0], twice[1]));
    EXPECT_TRUE(readDetailDxfDum("").empty());
}

// A number no double holds is refused by both readers of DXF.DUM, never taken as 0 (a line from
// the sheet's origin) or as an infinite value.
TEST(DetailDxfDum, NumbersNoDoubleHoldsAreRefused) {
    for (const char* bad : {"nan", "inf", "-INF", "1e400", "-1e400", "0x1p99999"}) {
        const std::string line = std::string("1,") + bad + ",20,30,40\r\n";
        EXPECT_EQ(errorOf([&] { readDetailDxfDum("1,1,2,3,4\r\n" + line); }), vb::kErrOverflow)
            << bad;
    }
    const std::string huge = "1" + std::string(5000, '0');
    for (const std::string& bad : {std::string("1e400"), std::string("-1E+400"), huge}) {
        const std::string line = "1,10," + bad + ",30,40\r\n";
        EXPECT_EQ(errorOf([&] { readStandardDxfDum(line); }), vb::kErrOverflow) << bad.size();
    }
    EXPECT_EQ(readStandardDxfDum("1,1e300,2,3,4\r\n").size(), 1u);
    EXPECT_EQ(readDetailDxfDum("1,1e300,2,3,4\r\n").size(), 1u);
}

}  // namespace
}  // namespace brak
