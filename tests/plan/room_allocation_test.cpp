// The room-allocation mode along its test cases: rooms with their lines, tatami and names,
// the overlap refusal, the capacities, room numbers and the range deletion.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

#include "common/cp932.h"
#include "core/qimage_canvas.h"
#include "plan/room_allocation.h"
#include "render/views.h"
#include "rooms_fixture.h"
#include "tools/common/house_builder.h"

using namespace brak;

namespace {

using rooms_test::A8;

struct Rooms : rooms_test::RoomsEditor {
    std::array<int, 5> kigo(int i) const {
        std::array<int, 5> a{};
        for (int k = 1; k <= 5; ++k) a[static_cast<size_t>(k - 1)] = s.KigoElem(k, 1, i);
        return a;
    }
    int kigos() const { return s.KigoElemNext(1, 1) - 1; }
    // Adds a drafting row directly.
    void addKigo(std::array<int, 5> v) {
        int n = s.KigoElemNext(1, 1);
        for (int k = 1; k <= 5; ++k) s.KigoElem(k, 1, n) = v[static_cast<size_t>(k - 1)];
        s.KigoElemNext(1, 1) = n + 1;
    }
    void addRoom(A8 v) {
        int n = s.RoomElemNext(1);
        for (int k = 1; k <= 8; ++k) s.RoomElem(k, 1, n) = v[static_cast<size_t>(k - 1)];
        s.RoomElemNext(1) = n + 1;
    }
};

int glyph(const char* character) {
    std::string b = vb::toCp932(character);
    return static_cast<int16_t>((static_cast<unsigned char>(b[0]) << 8) |
                                static_cast<unsigned char>(b[1]));
}

constexpr int kWashitsu = 0, kYoushitsu = 1, kOshiire = 3, kFukinuke = 13, kItanoma = 14,
              kVeranda = 16, kDemado = 18;

}  // namespace

TEST(RoomAllocation, AnEightMatRoomWithItsJointsAndName) {
    Rooms r;
    r.rect(kWashitsu, 0, 0, 1920, 1920);
    ASSERT_EQ(r.rooms(), 1);
    EXPECT_EQ(r.room(1), (A8{0, 0, 1920, 1920, 2, 0, 0, 0}));
    ASSERT_EQ(r.kigos(), 9);
    // Seven joints, the first along depth grid line 1 across the inner rectangle.
    const std::array<std::array<int, 5>, 7> joints{{
        {28, 494, 1892, 494, 6},
        {28, 1426, 1892, 1426, 6},
        {494, 960, 1426, 960, 6},
        {960, 28, 960, 494, 6},
        {960, 1426, 960, 1892, 6},
        {494, 494, 494, 1426, 6},
        {1426, 494, 1426, 1426, 6},
    }};
    for (int k = 0; k < 7; ++k) EXPECT_EQ(r.kigo(k + 1), joints[static_cast<size_t>(k)]) << k;
    // The name side by side at the centre, anchors 74 below it.
    EXPECT_EQ(r.kigo(8), (std::array<int, 5>{810, 1034, 0, glyph("和"), 9}));
    EXPECT_EQ(r.kigo(9), (std::array<int, 5>{810, 1034, 1, glyph("室"), 9}));
    EXPECT_LT(glyph("和"), 0);
    EXPECT_EQ(r.s.PickPhase, 0);
    EXPECT_EQ(r.beeps(), 0);
}

TEST(RoomAllocation, TatamiSizesWithAndWithoutALayout) {
    // Inner width and depth in cells of half a module (module 1820, wall 105: inset 27.69).
    struct Case {
        int w, h, lines;
    } cases[] = {
        {1440, 1440, 4},  // 3 × 3, the half mat
        {1920, 2400, 8},  // 4 × 5
        {2400, 1920, 8},  // 5 × 4
        {1920, 2880, 9},  // 4 × 6
        {960, 1920, 0},   // 2 × 4: no layout
        {2400, 2400, 0},  // 5 × 5
        {3360, 1920, 0},  // 7 cells across
        {40, 1920, 0},    // narrower than the wall
    };
    for (const Case& c : cases) {
        Rooms r;
        r.palette.roomText = false;
        r.rect(kWashitsu, 0, 0, c.w, c.h);
        EXPECT_EQ(r.rooms(), 1) << c.w << "x" << c.h;
        EXPECT_EQ(r.kigos(), c.lines) << c.w << "x" << c.h;
    }
    // An inner width of 962 counts two cells, 963 three: with a 2-cell depth, 2 × 2 and 3 × 2.
    Rooms two, three;
    two.palette.roomText = three.palette.roomText = false;
    two.rect(kWashitsu, 0, 0, 962 + 56, 960 + 56);
    three.rect(kWashitsu, 0, 0, 963 + 56, 960 + 56);
    EXPECT_EQ(two.kigos(), 1);
    EXPECT_EQ(three.kigos(), 2);
}

TEST(RoomAllocation, OverlapIsRefusedButEdgesTrianglesAndBayWindowsPass) {
    Rooms r;
    r.palette.roomText = false;
    r.rect(kYoushitsu, 0, 0, 960, 960);
    r.rect(kYoushitsu, 960, 0, 1920, 960);  // shares an edge
    EXPECT_EQ(r.rooms(), 2);
    r.rect(kYoushitsu, 480, 480, 1440, 1440);  // overlaps
    EXPECT_EQ(r.rooms(), 2);
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(r.boxes()[0].text, "設定領域が重なっていますのでやり直して下さい｡");
    EXPECT_EQ(r.boxes()[0].title, "室名設定");
    EXPECT_EQ(r.beeps(), 1);
    r.rect(kDemado, 480, 480, 1440, 1440);  // a bay window may overlap
    EXPECT_EQ(r.rooms(), 3);
    EXPECT_EQ(r.room(3)[4], 19);
    // A triangle room is never tested, neither new nor existing.
    r.three(kYoushitsu, 0, 2000, 960, 2000, 0, 2960);
    EXPECT_EQ(r.room(4), (A8{0, 2000, 960, 2000, 3, 0, 2960, 10000}));
    r.rect(kYoushitsu, 0, 2000, 960, 2960);
    EXPECT_EQ(r.rooms(), 5);
}

TEST(RoomAllocation, TrianglesGetNoLinesAndNoName) {
    Rooms r;
    r.three(kWashitsu, 0, 0, 1920, 0, 0, 1920);
    r.three(kOshiire, 2000, 0, 2960, 0, 2000, 960);
    EXPECT_EQ(r.rooms(), 2);
    EXPECT_EQ(r.room(1)[7], 10000);
    EXPECT_EQ(r.kigos(), 0);
    EXPECT_EQ(r.s.PickPhase, 0);  // the store resets it
}

TEST(RoomAllocation, KindLines) {
    Rooms r;
    r.palette.roomText = false;
    r.rect(kOshiire, 0, 0, 960, 480);
    EXPECT_EQ(r.kigo(1), (std::array<int, 5>{28, 28, 932, 452, 1}));
    EXPECT_EQ(r.kigo(2), (std::array<int, 5>{28, 452, 932, 28, 1}));
    r.rect(kFukinuke, 1000, 0, 1960, 960);
    EXPECT_EQ(r.kigo(3)[4], 2);
    EXPECT_EQ(r.kigo(4)[4], 2);
    // Boards: 200 deep and wider than deep gives two (1.5 rounds to 2), 120 deep none.
    r.rect(kItanoma, 0, 1000, 960, 1200);
    EXPECT_EQ(r.kigos(), 6);
    EXPECT_EQ(r.kigo(5), (std::array<int, 5>{40, 1080, 920, 1080, 1}));
    EXPECT_EQ(r.kigo(6), (std::array<int, 5>{40, 1160, 920, 1160, 1}));
    r.rect(kItanoma, 0, 1300, 960, 1420);
    EXPECT_EQ(r.kigos(), 6);
    // A balcony's inner outline, its four sides.
    r.rect(kVeranda, 0, 2000, 960, 2960);
    EXPECT_EQ(r.kigos(), 10);
    EXPECT_EQ(r.kigo(7), (std::array<int, 5>{28, 2028, 932, 2028, 1}));
    EXPECT_EQ(r.kigo(10), (std::array<int, 5>{932, 2028, 932, 2932, 1}));
}

TEST(RoomLettering, LayoutsByKindAndSize) {
    {
        Rooms r;  // 4619 square units: no name; 4620: a name
        r.rect(kYoushitsu, 0, 0, 149, 31);
        EXPECT_EQ(r.kigos(), 0);
        r.rect(kYoushitsu, 200, 0, 266, 70);
        EXPECT_EQ(r.kigos(), 2);
    }
    {
        Rooms r;  // hx = hy: side by side
        r.rect(kOshiire, 0, 0, 960, 960);
        EXPECT_EQ(r.kigo(3), (std::array<int, 5>{330, 554, 0, glyph("押"), 9}));
        EXPECT_EQ(r.kigo(4), (std::array<int, 5>{482, 554, 0, glyph("入"), 9}));
        // Upright: one above the other.
        r.rect(kItanoma, 1000, 0, 1480, 1920);
        EXPECT_EQ(r.kigos(), 4 + 5 + 2);  // boards every 80 across the width, then the name
        EXPECT_EQ(r.kigo(10), (std::array<int, 5>{1165, 958, 0, glyph("板"), 9}));
        EXPECT_EQ(r.kigo(11), (std::array<int, 5>{1165, 1110, 0, glyph("間"), 9}));
    }
    {
        Rooms r;  // balcony: a column of four when taller than wide, else a row
        r.palette.roomText = true;
        r.rect(kVeranda, 0, 0, 480, 1920);
        ASSERT_EQ(r.kigos(), 8);
        EXPECT_EQ(r.kigo(5)[0], 165);
        EXPECT_EQ(r.kigo(5)[1], 960 - 250 + 74);
        EXPECT_EQ(r.kigo(6)[1] - r.kigo(5)[1], 160);
        EXPECT_EQ(r.kigo(8)[3], glyph("ダ"));
        r.rect(kVeranda, 1000, 0, 2920, 480);
        EXPECT_EQ(r.kigo(13)[0], 1960 - 300);
        EXPECT_EQ(r.kigo(14)[0] - r.kigo(13)[0], 160);
    }
    {
        Rooms r;  // なし, and kinds without a name
        r.palette.roomText = false;
        r.rect(kYoushitsu, 0, 0, 960, 960);
        r.palette.roomText = true;
        r.rect(12, 1000, 0, 1960, 960);  // 廊下
        r.rect(5, 2000, 0, 2960, 960);   // ポーチ
        r.rect(17, 3000, 0, 3960, 960);  // 事務所
        EXPECT_EQ(r.rooms(), 4);
        EXPECT_EQ(r.kigos(), 0);
    }
}

TEST(RoomAllocation, CapacityOfRoomsAndDraftingRows) {
    Rooms r;
    r.palette.roomText = false;
    r.s.RoomElemNext(1) = 1000;
    r.rect(kYoushitsu, 0, 0, 960, 960);
    EXPECT_EQ(r.rooms(), 1000);
    r.rect(kYoushitsu, 1000, 0, 1960, 960);
    EXPECT_EQ(r.rooms(), 1000);
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(r.boxes()[0].text, "データの最大容量に達しましたのて一度保存して終って下さい｡");

    Rooms k;  // an 8-mat room with 4497 drafting rows: joints up to the 4500th, then the box
    k.s.KigoElemNext(1, 1) = 4498;
    k.rect(kWashitsu, 0, 0, 1920, 1920);
    EXPECT_EQ(k.s.KigoElemNext(1, 1), 4501);
    EXPECT_EQ(k.s.KigoElem(5, 1, 4500), 6);
    ASSERT_EQ(k.boxes().size(), 1u);
    EXPECT_EQ(k.boxes()[0].title, "室名設定");
}

TEST(RoomNumbers, EveryRoomUnderTheClickAndTheTriangleMarkKept) {
    Rooms r;
    r.palette.roomText = false;
    r.rect(kYoushitsu, 0, 0, 960, 960);
    r.rect(kYoushitsu, 960, 0, 1920, 960);
    r.three(kYoushitsu, 0, 1000, 960, 1000, 0, 1960);
    r.addRoom({0, 0, 0, 0, 0, 0, 0, 0});                                      // deleted
    r.addRoom({400, -10400, -11000, -10400, -11000, -10600, -10400, 10600});  // a step record
    r.palette.roomNumberIndex = 10;                                           // "Ｂ１"
    r.point(kItemRoomNumber, 960, 480);  // on the shared border
    EXPECT_EQ(r.room(1)[7], 21);
    EXPECT_EQ(r.room(2)[7], 21);
    EXPECT_EQ(r.beeps(), 2 + 1);        // one per room, and the room-name view's own
    r.point(kItemRoomNumber, 0, 1960);  // the third corner of the triangle
    EXPECT_EQ(r.room(3)[7], 10000);
    r.palette.roomNumberIndex = 72;  // "Ｈ９"
    r.point(kItemRoomNumber, 200, 1200);
    EXPECT_EQ(r.room(3)[7], 10089);
    r.palette.roomNumberIndex = 0;  // "なし"
    r.point(kItemRoomNumber, 200, 1200);
    EXPECT_EQ(r.room(3)[7], 10000);
    r.point(kItemRoomNumber, 500, 500);
    EXPECT_EQ(r.room(5)[7], 10600);  // the step record is never numbered
    EXPECT_EQ(roomNumberCode(1), 11);
    EXPECT_EQ(roomNumberCode(9), 19);
    EXPECT_EQ(roomNumberCode(10), 21);
    EXPECT_EQ(roomNumberEntries()[72], "Ｈ９");
}

TEST(RoomRangeDelete, WhatGoesWhatStaysAndWhatIsCut) {
    Rooms r;
    r.addKigo({100, 100, 500, 500, 4});               // 1 black line: stays
    r.addKigo({200, 200, 0, 0, 10});                  // 2 dimension figure: stays
    r.addKigo({0, 0, 1000, 0, 1});                    // 3 on the border: deleted
    r.addKigo({-500, 500, 1500, 500, 2});             // 4 across: split
    r.addKigo({500, 300, 1500, 300, 3});              // 5 one end inside: trimmed
    r.addKigo({984, 1000, 0, glyph("和"), 9});        // 6 glyph 16 inside the right edge: deleted
    r.addKigo({985, 500, 0, glyph("和"), 9});         // 7 glyph too near the right edge: stays
    r.addKigo({500, 10, 400, 0, 1005 + 3140});        // 8 arc, both ends inside, bulge out: deleted
    r.addKigo({500, 500, 600, 0, 7284});              // 9 circle too large: stays
    r.addKigo({100, 100, 900, 900, 6});               // 10 tatami joint inside: deleted
    r.addRoom({0, 0, 1000, 1000, 3, 0, 0, 0});        // 1 room inside: deleted
    r.addRoom({0, 0, 1000, 0, 2, 500, 2000, 10000});  // 2 triangle, third point out: deleted
    r.addRoom({100, -10100, -10900, -10100, -10900, -10200, -10100, 10200});  // 3 step: deleted
    r.addRoom({100, -10100, -11100, -10100, -11100, -10200, -10100, 10200});  // 4 one corner out
    r.addRoom({0, 0, 2000, 1000, 12, 0, 0, 0});  // 5 stair outline larger: stays
    const int kigoNext = r.s.KigoElemNext(1, 1), roomNext = r.s.RoomElemNext(1);
    r.rect(kItemRoomDelete, 1000, 1000, 0, 0);
    EXPECT_EQ(r.kigo(1)[4], 4);
    EXPECT_EQ(r.kigo(2)[4], 10);
    EXPECT_EQ(r.kigo(3)[4], 0);
    EXPECT_EQ(r.kigo(4), (std::array<int, 5>{-500, 500, 0, 500, 2}));
    EXPECT_EQ(r.kigo(5), (std::array<int, 5>{1000, 300, 1500, 300, 3}));
    EXPECT_EQ(r.kigo(6)[4], 0);
    EXPECT_EQ(r.kigo(7)[4], 9);
    EXPECT_EQ(r.kigo(8)[4], 0);
    EXPECT_EQ(r.kigo(9)[4], 7284);
    EXPECT_EQ(r.kigo(10)[4], 0);
    // The piece beyond the rectangle is a new row after the holes; no counter goes down.
    EXPECT_EQ(r.s.KigoElemNext(1, 1), kigoNext + 1);
    EXPECT_EQ(r.kigo(kigoNext), (std::array<int, 5>{1000, 500, 1500, 500, 2}));
    EXPECT_EQ(r.s.RoomElemNext(1), roomNext);
    EXPECT_EQ(r.room(1)[4], 0);
    EXPECT_EQ(r.room(2)[4], 0);
    EXPECT_EQ(r.room(3)[4], 0);
    EXPECT_NE(r.room(4)[4], 0);
    EXPECT_EQ(r.room(5)[4], 12);
    EXPECT_EQ(r.beeps(), 1);  // the closing beep
    // A later room goes after the holes.
    r.palette.roomText = false;
    r.rect(kYoushitsu, 3000, 3000, 3960, 3960);
    EXPECT_EQ(r.rooms(), roomNext);
}

TEST(RoomRangeDelete, ASplitThatDoesNotFitEndsTheClick) {
    Rooms r;
    r.addKigo({-500, 500, 1500, 500, 2});
    r.s.KigoElemNext(1, 1) = 4501;
    r.addRoom({0, 0, 1000, 1000, 3, 0, 0, 0});
    r.rect(kItemRoomDelete, 0, 0, 1000, 1000);
    EXPECT_EQ(r.kigo(1), (std::array<int, 5>{-500, 500, 0, 500, 2}));  // shortened, piece lost
    EXPECT_EQ(r.room(1)[4], 3);                                        // the room pass did not run
    ASSERT_EQ(r.boxes().size(), 1u);
    EXPECT_EQ(r.beeps(), 1);  // the box's beep only, no closing beep
}

TEST(RoomAllocation, PicksTooCloseAndPrompts) {
    Rooms r;
    r.rect(kYoushitsu, 0, 0, 5, 5);
    EXPECT_EQ(r.rooms(), 0);
    EXPECT_EQ(r.beeps(), 1);
    EXPECT_EQ(heyaPromptText(kItemRoomDelete, kPickRect, 0), "削除する領域の対角の始点");
    EXPECT_EQ(heyaPromptText(kItemRoomNumber, kPickNone, 0), "室番設定する部屋");
    EXPECT_EQ(heyaPromptText(22, kPickThreePoint, 2), "階段領域の対角の３点目");
    EXPECT_EQ(heyaPromptText(0, kPickThreePoint, 1), "室名設定領域の２点目");
    EXPECT_EQ(heyaPromptText(0, kPickRect, 1), "室名設定領域の対角の終点");
    r.s.InputItem = 20;
    r.s.PickPhase = 1;
    HeyaMsg(r.app);
    EXPECT_EQ(r.app.main.Msg, "階段の昇降口の終点を指示して下さい。");
}

// Two rooms laid over a plan entered on the grid: walls corner to corner, a door swinging into
// each room and a window. Right after each room is stored the picture is the one a redraw
// gives: the fill leaves the openings, walls and the first room's lines on top.
TEST(RoomAllocation, ARoomJustStoredShowsItsBorderAsARedrawDoes) {
    tools::BuilderServices svc;
    App app(svc.services());
    tools::startSet(app.s, "/nowhere/", "/nowhere/", "T", 1);
    tools::HouseBuilder b(app);
    b.planMode(1);
    using P = tools::GridPoint;
    b.wall(0, P{10, 8}, P{18, 8});
    b.wall(0, P{18, 8}, P{18, 13});
    b.wall(0, P{18, 13}, P{10, 13});
    b.wall(0, P{10, 13}, P{10, 8});
    b.wall(0, P{14, 8}, P{14, 13});
    b.opening(2, P{11, 13}, P{12, 13}, P{11, 12});  // ドア into the left room
    b.opening(2, P{14, 10}, P{14, 11}, P{15, 10});  // ドア into the right room
    b.slidingDoor(0, P{18, 9}, P{18, 11});
    ASSERT_GE(app.s.PlanElemNext(1, 1) - 1, 8);  // openings may cut their walls in pieces

    QImageCanvas canvas(1296, 912);
    canvas.setScale(kWholeArea);
    app.canvas = &canvas;
    b.roomMode(1);
    PlanRedraw(app);
    for (auto [index, a, c] : {std::tuple{kWashitsu, P{10, 8}, P{14, 13}},
                               std::tuple{kYoushitsu, P{14, 8}, P{18, 13}}}) {
        b.room(index, a, c);
        Croff(app);
        const QImage stored = canvas.image().copy();
        PlanRedraw(app);
        int differing = 0;
        for (int y = 0; y < stored.height(); ++y)
            for (int x = 0; x < stored.width(); ++x)
                differing += stored.pixel(x, y) != canvas.image().pixel(x, y);
        EXPECT_EQ(differing, 0) << index;
    }
    EXPECT_EQ(app.s.RoomElemNext(1) - 1, 2);
    app.canvas = nullptr;
}
