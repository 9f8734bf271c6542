// The CG panel list's pages and cells, the change dialog's kind rules and the move dialog.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "panels/panel_list.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// Checks what the CG panel list shows and what the change and move dialogs write back. The tests
// store panels on floor 1 with add(), call the panel functions directly and read the fields again
// with f(). PickPhase has two meanings here: for the list it is the number of slots before the
// page, for the dialogs it is the slot being edited. A test that goes from one to the other must
// therefore set it anew. The folder is declared before the application because members are built
// in that order and the application takes its path.
struct Panels {
    testing_support::Folder folder;
    testing_support::TestApp t{folder.path};
    App& app = t.app;
    AppState& s = t.s();
    Panels() {
        emptyPlanTables(s);
        s.EditMode = kModeSymbols;
        s.CgPanelMode = 1;
    }
    // A panel in the next slot of floor 1: fields 1 to 8 and 10, its kind and its text.
    int add(int kind, std::array<float, 8> f = {960, 480, 1920, 480, 3500, 3500, 500, 500},
            float f10 = 25, std::string text = "") {
        // The counter is raised once the fields are stored, so the slot becomes part of the list
        // already filled.
        const int n = s.CgPanelNext(1) + 1;
        for (int k = 1; k <= 8; ++k) s.CgPanel(k, 1, n) = f[size_t(k - 1)];
        s.CgPanel(9, 1, n) = float(kind);
        s.CgPanel(10, 1, n) = f10;
        s.CgPanelFile(1, n) = text;
        s.CgPanelNext(1) = n;
        return n;
    }
    float f(int n, int slot) const { return s.CgPanel(n, 1, slot); }
};

// Turns a page into its row numbers, with "-" for a row that shows no panel, so that an empty or
// deleted slot can be compared in one line.
std::vector<std::string> numbers(const PanelListPage& p) {
    std::vector<std::string> v;
    for (const PanelRow& r : p.rows) v.push_back(r.filled ? r.number : "-");
    return v;
}

}  // namespace

TEST(PanelList, PagesOfFiveAndTheirButtons) {
    // base is the PickPhase at which the page starts. A next page exists when a slot lies beyond
    // base + 5: six panels have one at base 0 and none at base 5.
    struct Case {
        int panels;
        std::vector<int> deleted;
        int base;
        std::vector<std::string> rows;
        bool first, previous, next;
    };
    const Case cases[] = {
        {0, {}, 0, {"-", "-", "-", "-", "-"}, false, false, false},
        {5, {}, 0, {"1", "2", "3", "4", "5"}, false, false, false},
        {6, {}, 0, {"1", "2", "3", "4", "5"}, false, false, true},
        {6, {}, 5, {"6", "-", "-", "-", "-"}, true, true, false},
        {7, {3}, 0, {"1", "2", "-", "4", "5"}, false, false, true},  // numbered by slot
        {11, {}, 5, {"6", "7", "8", "9", "10"}, true, true, true},
    };
    for (const Case& c : cases) {
        Panels p;
        for (int i = 0; i < c.panels; ++i) p.add(kPanelVertical);
        // Deleting sets the kind to 0 and leaves the counter alone, so the panels behind it keep
        // their numbers and their page.
        for (int d : c.deleted) p.s.CgPanel(9, 1, d) = 0;
        p.s.PickPhase = c.base;
        const PanelListPage page = panelListPage(p.s);
        // The trace joins both inputs in one number: 605 is six panels at base 5.
        SCOPED_TRACE(c.panels * 100 + c.base);
        EXPECT_EQ(numbers(page), c.rows);
        EXPECT_EQ(page.first, c.first);
        EXPECT_EQ(page.previous, c.previous);
        EXPECT_EQ(page.next, c.next);
    }
}

TEST(PanelList, PageMovesStayInRange) {
    Panels p;
    for (int i = 0; i < 6; ++i) p.add(kPanelVertical);
    // Already on the first page, so the base must not drop to -5.
    panelListPrevious(p.s);
    EXPECT_EQ(p.s.PickPhase, 0);
    panelListNext(p.s);
    EXPECT_EQ(p.s.PickPhase, 5);
    panelListNext(p.s);  // no later page
    EXPECT_EQ(p.s.PickPhase, 5);
    panelListPrevious(p.s);
    EXPECT_EQ(p.s.PickPhase, 0);
    panelListNext(p.s);
    panelListFirst(p.s);
    EXPECT_EQ(p.s.PickPhase, 0);
}

TEST(PanelList, CellsAndPicturesByKind) {
    Panels p;
    // The cells take the fields in the order 5, 7, 6, 8: top and bottom of the first end, then of
    // the second. So 3200.5, field 6, appears after 500, field 7.
    p.add(kPanelVertical, {100, 200, 300, 400, 3500, 3200.5f, 500, -300}, 25, "/t/wall.bmp");
    // A post is listed by the middle of its base, (4560 + 4640) / 2 = 4600, and its second corner
    // stays blank. Its text is a colour number: 39372 = 204 + 153 × 256.
    p.add(kPanelPost, {4560, 960, 4640, 960, 3500, 3500, 500, 500}, 90, " 39372");
    // A model's field 10 is its bottom height, so 500 goes to the first bottom cell and the width
    // cell stays blank. 20000 / 10000 gives two quarter turns.
    p.add(kPanelModel, {0, 0, 960, 480, 20000, 0, 0, 0}, 500, "/m/house.DXF");
    // Fields 7 and 8 are the third corner here, so the bottoms come from fields 5 and 6 and the
    // top cells are blank.
    p.add(kPanelTriangle, {0, 0, 960, 0, 500, 600, 480, 960}, 0, "/t/floor.bmp");
    // 9999 is just under one whole 10000, so the turn is 0.
    p.add(kPanelModel, {0, 0, 960, 480, 9999, 0, 0, 0}, 0, "/m/a.dxf");
    const PanelListPage page = panelListPage(p.s);
    using Cells = std::array<std::string, 11>;
    EXPECT_EQ(page.rows[0].cells,
              (Cells{"100", "200", "300", "400", "", "", "3500", "500", "3200.5", "-300", "25"}));
    EXPECT_EQ(page.rows[0].kind, "垂直");
    EXPECT_EQ(page.rows[0].picture.kind, PanelPicture::Texture);
    EXPECT_EQ(page.rows[1].cells,
              (Cells{"4600", "960", "", "", "", "", "3500", "500", "", "", "90"}));
    EXPECT_EQ(page.rows[1].picture.kind, PanelPicture::Colour);
    EXPECT_EQ(page.rows[1].picture.colour, (Rgb{204, 153, 0}));
    EXPECT_EQ(page.rows[2].cells, (Cells{"0", "0", "960", "480", "", "", "", "500", "", "", ""}));
    EXPECT_EQ(page.rows[2].picture.path, "/m/house.bmp");
    EXPECT_EQ(page.rows[2].picture.rotation, 2);
    EXPECT_EQ(page.rows[3].cells,
              (Cells{"0", "0", "960", "0", "480", "960", "", "500", "", "600", ""}));
    EXPECT_EQ(page.rows[3].kind, "水平三角");
    EXPECT_EQ(page.rows[4].picture.rotation, 0);
}

TEST(PanelChange, KindRulesOfApply) {
    struct Case {
        const char* what;
        int kind;
        std::array<std::string, 5> boxes;  // H1, L1, H2, L2, 幅
        std::array<float, 10> expected;    // fields 1 to 10 afterwards
    };
    // The tops and the bottoms all differ, so a value written to the wrong field shows up.
    const std::array<float, 8> start{960, 480, 1920, 480, 3500, 3400, 500, 600};
    // Boxes a kind does not use are filled with stray values in some cases and must be ignored. A
    // beam's tops are its bottoms plus its width: 2400 + 120 = 2520 and 2600 + 120 = 2720. A post
    // writes its one top and one bottom to both ends. A model's bottom goes to field 10, a
    // triangle's bottoms to fields 5 and 6. Of "12abc" the leading 12 counts, while "1E+99", too
    // large for a float, gives 0.
    const Case cases[] = {
        {"vertical",
         kPanelVertical,
         {"3000", "100", "2900", "200", "30"},
         {960, 480, 1920, 480, 3000, 2900, 100, 200, 1, 30}},
        {"horizontal keeps f5 and f6",
         kPanelHorizontal,
         {"9", "100", "9", "200", "30"},
         {960, 480, 1920, 480, 3500, 3400, 100, 200, 2, 30}},
        {"beam from L1, L2 and its width",
         kPanelBeam,
         {"", "2400", "", "2600", "120"},
         {960, 480, 1920, 480, 2520, 2720, 2400, 2600, 6, 120}},
        // Centre 1440, half Int(900 × 96 / 1820 × 10 / 2 + 0.5) = 237.
        {"post centred on its new width",
         kPanelPost,
         {"3000", "400", "", "", "900"},
         {1440 - 237, 480, 1440 + 237, 480, 3000, 3000, 400, 400, 5, 900}},
        {"model takes only its bottom",
         kPanelModel,
         {"1", "750", "1", "1", "1"},
         {960, 480, 1920, 480, 3500, 3400, 500, 600, 7, 750}},
        {"triangle keeps its third corner",
         kPanelTriangle,
         {"", "700", "", "800", ""},
         {960, 480, 1920, 480, 700, 800, 500, 600, 8, 25}},
        {"a text that is no number is 0",
         kPanelHorizontal,
         {"", "abc", "", "12abc", "1E+99"},
         {960, 480, 1920, 480, 3500, 3400, 0, 12, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Panels p;
        // A post's text is read as a colour number, so it gets one instead of a texture path.
        const int n = p.add(c.kind, start, 25, c.kind == kPanelPost ? "255" : "/t/a.bmp");
        p.s.PickPhase = n;
        // Apply works on the view that load filled for the picked slot; just the box texts are
        // replaced, as a user typing would do.
        PanelChangeView v = panelChangeLoad(p.app);
        v.boxes = c.boxes;
        panelChangeApply(p.app, v);
        // All ten fields are compared, so a kind that changes a field it should keep fails too.
        for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(p.f(k, n), c.expected[size_t(k - 1)]) << k;
    }
}

TEST(PanelChange, LoadShowsTheKindsBoxes) {
    Panels p;
    const int post = p.add(kPanelPost, {4560, 960, 4640, 960, 3500, 3500, 500, 500}, 90, "255");
    const int tri = p.add(kPanelTriangle, {0, 0, 960, 0, 500, 600, 480, 960}, 0, "/t/f.bmp");
    const int model = p.add(kPanelModel, {0, 0, 960, 480, 10000, 0, 0, 0}, 500, "/m/x.dxf");
    p.s.PickPhase = post;
    PanelChangeView v = panelChangeLoad(p.app);
    EXPECT_EQ(v.boxShown, (std::array<bool, 5>{true, true, false, false, true}));
    EXPECT_EQ(v.corners[0], "4600,960");
    EXPECT_FALSE(v.secondCorner);
    EXPECT_EQ(v.picture.colour, (Rgb{255, 0, 0}));
    p.s.PickPhase = tri;
    v = panelChangeLoad(p.app);
    EXPECT_EQ(v.boxShown, (std::array<bool, 5>{false, true, false, true, false}));
    // Box 1 is L1, which a triangle keeps in field 5.
    EXPECT_EQ(v.boxes[1], "500");
    EXPECT_TRUE(v.thirdCorner);
    EXPECT_EQ(v.corners[2], "480,960");
    EXPECT_EQ(p.s.CgWallBmp, "/t/f.bmp");
    p.s.PickPhase = model;
    v = panelChangeLoad(p.app);
    EXPECT_EQ(v.boxShown, (std::array<bool, 5>{false, true, false, false, false}));
    // Field 7 of this model is 0; the 500 comes from field 10.
    EXPECT_EQ(v.boxes[1], "500");
    EXPECT_EQ(v.picture.rotation, 1);
    EXPECT_EQ(p.s.CgWallBmp, "/t/f.bmp");  // a model leaves the working texture
    // A model's picture follows from its own file name, so choosing a texture is refused with a
    // message box.
    EXPECT_FALSE(panelTextureChangeAllowed(p.app, v));
    EXPECT_EQ(p.t.fakes.messages.shown.back().title, "変更不可");
}

TEST(PanelChange, DeleteAsksFirst) {
    Panels p;
    const int n = p.add(kPanelVertical);
    p.add(kPanelVertical);
    p.s.PickPhase = n;
    // The answers are used in order: the first call is declined and must leave the kind as it was,
    // the second is confirmed.
    p.t.fakes.messages.answers = {vb::Answer::No, vb::Answer::Yes};
    EXPECT_FALSE(panelChangeDelete(p.app));
    EXPECT_EQ(p.f(9, n), 1);
    EXPECT_EQ(p.t.fakes.messages.shown.back().text, "削除してよろしいですか？");
    // The second button is the default, so pressing Enter by reflex does not take the first.
    EXPECT_EQ(p.t.fakes.messages.shown.back().defaultButton, 2);
    EXPECT_TRUE(panelChangeDelete(p.app));
    EXPECT_EQ(p.f(9, n), 0);
    EXPECT_EQ(p.s.CgPanelNext(1), 2);  // the slot stays
    EXPECT_EQ(p.t.fakes.messages.beeps, 2);
    // PickPhase still holds the edited slot and has to become a page base again before the page is
    // built.
    p.s.PickPhase = 0;
    EXPECT_FALSE(panelListPage(p.s).rows[0].filled);
}

TEST(PanelMove, DistancesAndDirections) {
    struct Case {
        int kind, direction;
        const char* distance;
        std::array<float, 8> expected;
    };
    const std::array<float, 8> start{960, 480, 1920, 480, 3500, 3400, 500, 600};
    // A distance in mm becomes stored units by × 960 / 1820: 910 gives 480, 1820 gives 960 and the
    // 12 of "12abc" gives 6.32967. Zero, negative and empty distances move nothing. Fields 7 and 8
    // are heights for a vertical plate and stay, but are the third corner of a triangle and move
    // along: 500 + 480 = 980 to the right, 600 + 960 = 1560 downwards.
    const Case cases[] = {
        {kPanelVertical, kMoveRight, "910", {1440, 480, 2400, 480, 3500, 3400, 500, 600}},
        {kPanelVertical, kMoveLeft, "910", {480, 480, 1440, 480, 3500, 3400, 500, 600}},
        {kPanelVertical, kMoveUp, "910", {960, 0, 1920, 0, 3500, 3400, 500, 600}},
        {kPanelVertical,
         kMoveDown,
         "12abc",
         {960, 480 + 6.32967f, 1920, 480 + 6.32967f, 3500, 3400, 500, 600}},
        {kPanelVertical, kMoveDown, "0", start},
        {kPanelVertical, kMoveDown, "-910", start},
        {kPanelVertical, kMoveDown, "", start},
        {kPanelTriangle, kMoveRight, "910", {1440, 480, 2400, 480, 3500, 3400, 980, 600}},
        {kPanelTriangle, kMoveDown, "1820", {960, 1440, 1920, 1440, 3500, 3400, 500, 1560}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.distance) + " " + std::to_string(c.direction));
        Panels p;
        const int n = p.add(c.kind, start);
        p.s.PickPhase = n;
        panelMove(p.app, c.direction, c.distance);
        EXPECT_EQ(p.s.PickPhase, n);  // kept around the redraw
        // The tolerance covers the rounded 6.32967 in the table.
        for (int k = 1; k <= 8; ++k) EXPECT_NEAR(p.f(k, n), c.expected[size_t(k - 1)], 1e-3) << k;
    }
}
