// The picker's list and its four-turn preview, drawn through recording canvases.
#include <gtest/gtest.h>

#include "core/qimage_canvas.h"
#include "render/primitives.h"
#include "render/shapes.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"
#include "symbols/preview_members.h"
#include "symbols/symbol_preview.h"

using namespace brak;
using testing_support::Folder;
using testing_support::LibraryBuilder;
using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

struct PreviewFixture : ::testing::Test {
    Folder dir;
    testing_support::TestApp t{dir.path};
    std::array<RecordingCanvas, 4> box;
    PreviewBoxes boxes{&box[0], &box[1], &box[2], &box[3]};

    PreviewFixture() {
        // The drafting scale (2000 / module) × (48 / 50) is 1 at this module.
        t.s().ModuleMm = 1920;
    }
    double w() { return WallHalfWidth(t.s()); }
    void preview(SymbolLibrary lib, int n, const LibraryBuilder& b) {
        b.write(dir.path + symbolLibraryFileName(lib));
        KigoPreview(t.app, lib, n, boxes);
    }
    // What one box shows after its clear.
    Calls drawn(int q) {
        Calls c = box[size_t(q)].calls;
        EXPECT_FALSE(c.empty());
        if (!c.empty()) {
            EXPECT_EQ(c.front(), "cls");
            c.erase(c.begin());
        }
        return c;
    }
    static std::string frame(int w, int h) {
        return "box 0 0 " + std::to_string(w) + " " + std::to_string(h) + " #ffff00";
    }
    static void expectScale(const Canvas& c, double m) {
        UserScale s = c.scale();
        EXPECT_EQ(s.left, -20);
        EXPECT_EQ(s.top, -15);
        EXPECT_EQ(s.width, m + 40);
        EXPECT_EQ(s.height, m + 30);
    }
};

// A reference canvas holding the frame and what `draw` puts after it.
template <class F>
Calls expected(const std::string& frameCall, F&& draw) {
    RecordingCanvas r;
    r.calls.push_back(frameCall);
    draw(r);
    return r.calls;
}

}  // namespace

TEST_F(PreviewFixture, FrameTurnsEachBoxAndEveryBoxUsesTheLargerSide) {
    struct Case {
        std::array<int, 4> frame;  // stored corners
        std::array<std::string, 4> boxes;
        double m;
    };
    const Case cases[] = {
        // 30 × 10 shows 10 × 30 in boxes 1 and 3.
        {{100, 200, 400, 300}, {frame(30, 10), frame(10, 30), frame(30, 10), frame(10, 30)}, 30},
        // A square keeps its size everywhere.
        {{50, 50, 250, 250}, {frame(20, 20), frame(20, 20), frame(20, 20), frame(20, 20)}, 20},
    };
    for (const Case& c : cases) {
        LibraryBuilder lib(64);
        lib.planRow(3, 2, {c.frame[0], c.frame[1], c.frame[2], c.frame[3], 1, 0});
        for (auto& b : box) b.clear();
        preview(SymbolLibrary::Plan, 3, lib);
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(drawn(q), Calls{c.boxes[size_t(q)]}) << "box " << q;
            expectScale(box[size_t(q)], c.m);
        }
    }
}

TEST_F(PreviewFixture, ColumnsTurnOnlyTheirFirstPointAndDoorsFlipTheirDigitsWhenReordered) {
    LibraryBuilder lib(64);
    lib.planRow(1, 1, {0, 0, 300, 100, 1, 0});
    lib.planRow(1, 2, {100, 50, 1000, 0, 3, 0});   // column, direction (1000, 0)
    lib.planRow(1, 3, {0, 50, 300, 50, 4, 0});     // door, hinge 0, side 0
    lib.planRow(1, 4, {0, 80, 300, 80, 2, 3000});  // sliding door: ends never reordered
    preview(SymbolLibrary::Plan, 1, lib);

    // (x, y) of a W-wide frame becomes (y, W - x) each quarter turn.
    struct Pass {
        double cx, cy;
        int dx1, dy1, dx2, dy2, doorAttr;
        double sx1, sy1, sx2, sy2;
        std::string frame;
    };
    const Pass passes[4] = {
        {10, 5, 0, 5, 30, 5, 0, 0, 8, 30, 8, frame(30, 10)},      // as stored
        {5, 20, 5, 0, 5, 30, 11000, 8, 30, 8, 0, frame(10, 30)},  // reordered: flipped
        {20, 5, 0, 5, 30, 5, 11000, 30, 2, 0, 2, frame(30, 10)},  // in order
        {5, 10, 5, 0, 5, 30, 0, 2, 0, 2, 30, frame(10, 30)},      // flipped back
    };
    for (int q = 0; q < 4; ++q) {
        const Pass& p = passes[q];
        Calls want = expected(p.frame, [&](Canvas& r) {
            ElemShape3(r, p.cx, p.cy, 100, 0, w(), 0, 6);
            vb::Integer x1 = vb::Integer(p.dx1), y1 = vb::Integer(p.dy1);
            vb::Integer x2 = vb::Integer(p.dx2), y2 = vb::Integer(p.dy2);
            ElemShape4(r, x1, y1, x2, y2, p.doorAttr, w(), 0, 6);
            PreviewSlidingDoor(r, p.sx1, p.sy1, p.sx2, p.sy2, 3000, w(), 0);
        });
        EXPECT_EQ(drawn(q), want) << "box " << q;
    }
}

TEST_F(PreviewFixture, PlanCodesPickTheirDrawersColoursAndSizes) {
    // Sized columns (stored with their point in both ends) get the attribute as first size and
    // 0 as second; the bay-window variant
    // (hundreds digit 3) is cyan; code 19 is a black line; other codes draw nothing.
    LibraryBuilder lib(64);
    lib.planRow(2, 1, {0, 0, 400, 400, 1, 0});
    const std::array<int, 6> rows[] = {
        {100, 100, 300, 100, 301, 0},  {200, 200, 200, 200, 12, 910}, {200, 200, 200, 200, 13, 910},
        {200, 200, 200, 200, 14, 910}, {200, 200, 200, 200, 15, 455}, {200, 200, 200, 200, 16, 910},
        {200, 200, 200, 200, 17, 455}, {100, 100, 300, 300, 19, 0},   {100, 100, 300, 300, 20, 0},
        {100, 100, 300, 300, 100, 0},  {100, 300, 300, 300, 18, 0},   {100, 100, 100, 300, 9, 0},
    };
    int r = 2;
    for (const auto& row : rows) lib.planRow(2, r++, row);
    preview(SymbolLibrary::Plan, 2, lib);

    const double mod = 1920;
    Calls want = expected(frame(40, 40), [&](Canvas& c) {
        ElemShape1(c, 10, 10, 30, 10, w(), 3);
        ElemShape12(c, 20, 20, 910, 0, mod, 3);
        ElemShape13(c, 20, 20, 910, 0, mod, 3);
        ElemShape14(c, 20, 20, 910, 0, mod, 3);
        ElemShape15(c, 20, 20, 455, mod, 3);
        ElemShape16(c, 20, 20, 910, 0, mod, 3);
        ElemShape17(c, 20, 20, 455, mod, 3);
        c.line(10, 10, 30, 30, Rgb{0, 0, 0});
        ElemShape1(c, 10, 30, 30, 30, w(), 6);
        ElemShape9(c, 10, 10, w(), 5);
    });
    EXPECT_EQ(drawn(0), want);
}

TEST_F(PreviewFixture, PlanSymbolWithoutRowsOrBeyondTheFileDrawsNothing) {
    LibraryBuilder lib(10);  // symbols 1 … 6 have records, all empty
    preview(SymbolLibrary::Plan, 2, lib);
    for (auto& b : box) EXPECT_EQ(b.calls, Calls{"cls"});
    for (auto& b : box) b.clear();
    KigoPreview(t.app, SymbolLibrary::Plan, 40, boxes);
    for (auto& b : box) EXPECT_EQ(b.calls, Calls{"cls"});
    EXPECT_TRUE(t.fakes.messages.shown.empty());
}

TEST_F(PreviewFixture, DraftingArcsAdvanceAQuarterTurnAndFullCirclesKeepTheirAngles) {
    LibraryBuilder lib(604);
    lib.draftRow(5, 1, {0, 0, 0, 400, 200, 0, 1});
    lib.draftRow(5, 2, {100, 100, 50, 0, 7284, 0, 5});  // full circle
    lib.draftRow(5, 3, {300, 100, 50, 0, 2575, 0, 6});  // arc 0 … 1.57
    lib.draftRow(5, 4, {0, 0, 0, 400, 200, 0, 3});      // a kind the preview leaves out
    lib.draftRow(5, 5, {0, 200, 0, 400, 200, 0, 4});    // line
    lib.draftRow(5, 6, {100, 50, 0, 200, 150, 0, 2});   // box
    preview(SymbolLibrary::StandardDraft, 5, lib);

    EXPECT_EQ(drawn(1),
              (Calls{frame(20, 40), "arc 10 30 5 0 6.28 #070000", "arc 10 10 5 1.571 3.14 #070000",
                     "line 20 0 20 40 #070000", "box 5 30 15 20 #070000"}));
    for (int q = 0; q < 4; ++q) {
        Calls c = drawn(q);
        ASSERT_GE(c.size(), 2u);
        const std::string tail = " 5 0 6.28 #070000";
        EXPECT_TRUE(c[1].starts_with("arc ") && c[1].ends_with(tail))
            << "box " << q << ": " << c[1];
        expectScale(box[size_t(q)], 40);
    }
    EXPECT_EQ(drawn(0).back(), "box 10 5 20 15 #070000");
}

TEST_F(PreviewFixture, EmptyDraftingSymbolShowsOneYellowPointInTheMiddle) {
    LibraryBuilder lib(100);  // symbol 1 … 9 have their records, all empty
    preview(SymbolLibrary::FlatDraft, 3, lib);
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(drawn(q), Calls{frame(0, 0)});
        expectScale(box[size_t(q)], 0);
    }
}

TEST(PreviewSlidingDoor, TicksOnlyOnObliqueDoors) {
    RecordingCanvas c;
    // Oblique, 3 panels: the shortened axis line and ticks at L/3 and 2L/3.
    PreviewSlidingDoor(c, 0, 0, 30, 40, 3000, 5, 0);
    EXPECT_EQ(c.calls, (Calls{"line 3 4 27 36 #000000", "line 16 9 4 18 #000000",
                              "line 26 22 14 31 #000000"}));
    c.clear();
    PreviewSlidingDoor(c, 0, 0, 0, 50, 3000, 5, 0);
    EXPECT_EQ(c.calls, Calls{"line 0 5 0 45 #000000"});
    c.clear();
    PreviewSlidingDoor(c, 0, 0, 30, 40, 0, 5, 0);  // a panel digit 0 draws two panels
    EXPECT_EQ(c.calls.size(), 2u);
    c.clear();
    PreviewSlidingDoor(c, 7, 7, 7, 7, 0, 5, 0);  // no length: nothing to draw along
    EXPECT_TRUE(c.calls.empty());
}

TEST_F(PreviewFixture, ListComesFromTheModesLibraryAndAMissingFileListsNothing) {
    EXPECT_EQ(pickerLibrary(0, false), SymbolLibrary::Plan);
    EXPECT_EQ(pickerLibrary(3, true), SymbolLibrary::StandardDraft);
    EXPECT_EQ(pickerLibrary(3, false), SymbolLibrary::FlatDraft);
    EXPECT_EQ(pickerLibrary(1, true), std::nullopt);
    EXPECT_EQ(pickerLibraryLabel(SymbolLibrary::Plan), "");
    EXPECT_EQ(pickerLibraryLabel(SymbolLibrary::StandardDraft), "標準記号");
    EXPECT_EQ(pickerLibraryLabel(SymbolLibrary::FlatDraft), "フラット記号");

    // Each missing library: an empty list, no message, and no file made.
    for (SymbolLibrary missing :
         {SymbolLibrary::Plan, SymbolLibrary::StandardDraft, SymbolLibrary::FlatDraft}) {
        EXPECT_TRUE(KigoListLoad(t.app, missing).empty()) << symbolLibraryFileName(missing);
        EXPECT_FALSE(fs::exists(dir.path + symbolLibraryFileName(missing)));
    }
    EXPECT_TRUE(t.fakes.messages.shown.empty());
    EXPECT_EQ(t.fakes.messages.beeps, 0);

    LibraryBuilder lib(5);
    lib.name(2, "ABC");
    lib.write(dir.path + "MULFDAT.vtn");
    auto entries = KigoListLoad(t.app, SymbolLibrary::FlatDraft);
    ASSERT_EQ(entries.size(), 60u);
    EXPECT_EQ(entries[1], "02ABC     ");
    EXPECT_TRUE(KigoListLoad(t.app, std::nullopt).empty());
    EXPECT_TRUE(t.fakes.messages.shown.empty());
}

TEST_F(PreviewFixture, DamagedLibrariesPreviewEverySymbolWithoutHarm) {
    // Random record contents: every symbol of both kinds of library is drawn into the window's
    // canvases; what cannot be drawn is reported and the preview left.
    std::array<QImageCanvas, 4> images{QImageCanvas(65, 57), QImageCanvas(65, 57),
                                       QImageCanvas(65, 57), QImageCanvas(65, 57)};
    PreviewBoxes pictures{&images[0], &images[1], &images[2], &images[3]};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) & 0xFFFF) - 32768;
    };
    for (SymbolLibrary lib : {SymbolLibrary::Plan, SymbolLibrary::StandardDraft}) {
        const int records = lib == SymbolLibrary::Plan ? 64 : 604;
        LibraryBuilder b(records);
        for (int rec = 5; rec <= records; ++rec)
            for (int slot = 1; slot <= 126; ++slot) {
                int v = next();
                // Mostly small values, so that many rows are present and drawable.
                b.value(rec, slot, slot % 7 == 0 ? v % 20 : v % 4000);
            }
        b.write(dir.path + symbolLibraryFileName(lib));
        for (int n = 1; n <= 60; ++n) KigoPreview(t.app, lib, n, pictures);
    }
    SUCCEED();
}
