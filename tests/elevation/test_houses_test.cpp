// The elevation command on the stored test houses: the four faces against their golden element
// lists (each with the picture elevrender makes of it), what every face holds, the ridge-tile
// answer, the open set left as it was, the refusal of a roof plan with too few lines, a
// registered shape that ends the pass, and the hand-over to the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "core/recording_canvas.h"
#include "elevation/elevation_menu.h"
#include "elevation/elevation_view.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

using Elem = std::array<int, 5>;
constexpr int kBaseZ = 5886;  // the foundation top of 500 mm at module 1820

struct Windows : ElevationWindows {
    std::array<RecordingCanvas, 4> views;
    int opened = 0, closed = 0, editors = 0;
    RnewPreview openNewElevationWindow() override {
        ++opened;
        return {&views[0], &views[1], &views[2], &views[3]};
    }
    void closeNewElevationWindow() override { ++closed; }
    void openEditorWindows() override { ++editors; }
};

struct House {
    testing_support::Folder data;
    testing_support::TestApp t{ELEVATION_TEST_PROGRAM};
    AppState& s = t.s();
    Windows windows;

    explicit House(const std::string& name) {
        for (const auto& f : fs::directory_iterator(SUITE_TEST_DATA "/elevation"))
            fs::copy_file(f.path(), data.path + f.path().filename().string());
        s.EnvSetting(1) = data.path;
        s.FileName = name;
    }
    // 立面図作成 with the ridge-tile and the closing question answered.
    void generate(bool noshi = true, bool edit = true) {
        auto yes = [](bool b) { return b ? vb::Answer::Yes : vb::Answer::No; };
        t.fakes.messages.answers = {yes(noshi), yes(edit)};
        s.EditMode = kModeElevation;
        s.CurFloor = 1;
        RituMenu(t.app, windows);
    }
    std::vector<Elem> face(int f) const {
        std::vector<Elem> v;
        for (int e = 1; e < s.DrawElemNext(f); ++e)
            v.push_back({s.DrawElem(f, 1, e), s.DrawElem(f, 2, e), s.DrawElem(f, 3, e),
                         s.DrawElem(f, 4, e), s.DrawElem(f, 5, e)});
        return v;
    }
    int total() const {
        int n = 0;
        for (int f = 1; f <= 4; ++f) n += s.DrawElemNext(f) - 1;
        return n;
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> v;
        for (const vb::MessageRequest& r : t.fakes.messages.shown) v.push_back(r.title);
        return v;
    }
};

std::string goldenText(const std::string& house, int face) {
    std::ifstream in(SUITE_TEST_DATA "/golden/elevation/" + house + "/face" + std::to_string(face) +
                     ".txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A segment with its ends in order, as a key.
Elem normal(Elem e) {
    if (std::make_pair(e[2], e[3]) < std::make_pair(e[0], e[1])) {
        std::swap(e[0], e[2]);
        std::swap(e[1], e[3]);
    }
    return e;
}

// The wall and roof lines above the base line (openings and the foundation left out), each
// mirrored about the centre x 5600 when asked.
std::vector<Elem> outline(const std::vector<Elem>& face, bool mirrored) {
    std::vector<Elem> v;
    for (const Elem& e : face) {
        if (e[4] != 1 || std::max(e[1], e[3]) > kBaseZ || (e[1] == e[3] && e[1] == kBaseZ))
            continue;
        Elem m = mirrored ? Elem{11200 - e[0], e[1], 11200 - e[2], e[3], 1} : e;
        v.push_back(normal(m));
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Every element of `b` within `reach` of one of `a`, and as many of them.
bool sameWithin(const std::vector<Elem>& a, const std::vector<Elem>& b, int reach) {
    if (a.size() != b.size()) return false;
    std::vector<bool> used(b.size());
    for (const Elem& e : a) {
        bool found = false;
        for (size_t i = 0; i < b.size() && !found; ++i) {
            if (used[i]) continue;
            bool near = true;
            for (int k = 0; k < 4; ++k)
                near = near && std::abs(e[size_t(k)] - b[i][size_t(k)]) <= reach;
            if (near) used[i] = found = true;
        }
        if (!found) return false;
    }
    return true;
}

}  // namespace

TEST(TestHouses, FacesMatchTheirGoldenElementLists) {
    for (const std::string name : {"HOUSE1", "HOUSE2"}) {
        House h(name);
        h.generate();
        ASSERT_EQ(h.s.EditMode, kModeElevation) << name;
        for (int f = 1; f <= 4; ++f)
            EXPECT_EQ(faceElementsText(h.s, f), goldenText(name, f))
                << name << " face " << f
                << ": when the change is meant, make the lists and pictures again with "
                   "elevrender --elements, look at the pictures, and review the change";
    }
}

TEST(TestHouses, WhatEveryFaceHolds) {
    House h("HOUSE1");
    h.generate();
    EXPECT_EQ(h.s.DrawElem.UBound(1), 4);
    for (int f = 1; f <= 4; ++f) {
        const std::vector<Elem> e = h.face(f);
        ASSERT_GT(e.size(), 7u) << f;
        for (const Elem& x : e) EXPECT_TRUE(x[4] == 1 || x[4] == 10) << f;
        // The last seven elements: the ground line, 100 past the drawing on both sides.
        int lo = 30000, hi = -30000;
        for (size_t i = 0; i + 7 < e.size(); ++i)
            lo = std::min({lo, e[i][0], e[i][2]}), hi = std::max({hi, e[i][0], e[i][2]});
        for (int r = 0; r < 7; ++r) {
            const Elem& g = e[e.size() - 7 + size_t(r)];
            EXPECT_EQ(g, (Elem{lo - 100, 6150 + 10 * r, hi + 100, 6150 + 10 * r, 1})) << f;
        }
        EXPECT_NEAR((lo + hi) / 2.0, 5600, 0.5) << f;
    }
    // Faces seen from opposite sides mirror each other.
    EXPECT_TRUE(sameWithin(outline(h.face(1), false), outline(h.face(3), true), 2));
    EXPECT_TRUE(sameWithin(outline(h.face(2), false), outline(h.face(4), true), 2));
    // The window of 1100 / 1800 mm on face 1: head at 4873, sill at 5453.
    auto hasLevel = [&](int z) {
        const std::vector<Elem> e = h.face(1);
        return std::any_of(e.begin(), e.end(),
                           [&](const Elem& x) { return x[4] == 10 && x[1] == z && x[3] == z; });
    };
    EXPECT_TRUE(hasLevel(4873));
    EXPECT_TRUE(hasLevel(5453));
    // The east face's only opening has no fitting yet: no fitting line at all.
    for (const Elem& x : h.face(4)) EXPECT_NE(x[4], 10);
}

TEST(TestHouses, TheCleanedPlanAndTheOpenSet) {
    House h("HOUSE1");
    h.s.ReqCode = kReqPlanSet;
    ASSERT_TRUE(ZumenRead(h.t.app));
    // The passes work on a copy: interior elements leave the copy's plan only.
    AppState work = h.s;
    h.t.fakes.messages.answers = {vb::Answer::Yes};
    ASSERT_EQ(RituNew(h.t.app, work), PassEnd::Done);
    int interior = 0, kept = 0;
    for (int e = 1; e < work.PlanElemNext(1, 1); ++e) {
        const bool between = work.PlanElem(1, 1, e) == 2880 && work.PlanElem(3, 1, e) == 2880;
        if (between) {
            ++interior;
            EXPECT_EQ(int(work.PlanElem(5, 1, e)), 0);
            EXPECT_NE(int(h.s.PlanElem(5, 1, e)), 0);
        } else if (work.PlanElem(5, 1, e) != 0) {
            ++kept;
        }
    }
    EXPECT_EQ(interior, 3);
    EXPECT_EQ(kept, 14);
    EXPECT_EQ(int(work.DwgParam(1, 4)), work.DwgParam(1, 2) + 1);
    EXPECT_GE(int(work.DwgParam(1, 1)), work.DwgParam(1, 4));

    // The whole command leaves the plan, rooms and drafting tables of the open set alone.
    const AppState before = h.s;
    h.generate();
    EXPECT_EQ(h.s.PlanElem.raw(), before.PlanElem.raw());
    EXPECT_EQ(h.s.PlanElemNext.raw(), before.PlanElemNext.raw());
    EXPECT_EQ(h.s.RoomElem.raw(), before.RoomElem.raw());
    EXPECT_EQ(h.s.KigoElem.raw(), before.KigoElem.raw());
    EXPECT_EQ(h.s.KigoElemNext.raw(), before.KigoElemNext.raw());
    EXPECT_EQ(int(h.s.DwgParam(1, 2)), 1820);
    EXPECT_EQ(int(h.s.DwgParam(1, 3)), 0);
}

TEST(TestHouses, RidgeTilesAnswerNoGivesFewerElements) {
    House yes("HOUSE2"), no("HOUSE2");
    yes.generate(true);
    no.generate(false);
    EXPECT_LT(no.total(), yes.total());
    EXPECT_EQ(yes.titles(), (std::vector<std::string>{"立面図新規作成の屋根確認", "立面図作成"}));
}

TEST(TestHouses, TheEditorOrTheEmptyState) {
    House edit("HOUSE1");
    edit.generate(true, true);
    EXPECT_EQ(edit.windows.opened, 1);
    EXPECT_EQ(edit.windows.closed, 1);
    EXPECT_EQ(edit.windows.editors, 1);
    EXPECT_EQ(int(edit.s.ReqCode), kReqGoOnEditing);
    EXPECT_EQ(int(edit.s.CloseOk), 1);
    EXPECT_EQ(int(edit.s.InputItem), 0);
    EXPECT_EQ(int(edit.s.PickStyle), kPickLine);
    EXPECT_EQ(edit.t.app.main.Label2_5, " 1面");
    // The preview showed each face; the editor drew face 1 into the drawing window.
    for (const RecordingCanvas& v : edit.windows.views) EXPECT_GT(v.calls.size(), 10u);
    const size_t lines =
        std::count_if(edit.t.canvas.calls.begin(), edit.t.canvas.calls.end(),
                      [](const std::string& c) { return c.rfind("line", 0) == 0; });
    EXPECT_GE(lines, edit.face(1).size());

    House leave("HOUSE1");
    leave.generate(true, false);
    EXPECT_EQ(leave.windows.editors, 0);
    EXPECT_EQ(int(leave.s.EditMode), kModeNone);
    EXPECT_EQ(int(leave.s.ReqCode), 0);
    EXPECT_GT(leave.total(), 0);  // the faces stay in memory
}

TEST(TestHouses, TooFewRoofLinesAreRefused) {
    for (int lines : {3, 4}) {
        House h("HOUSE1");
        h.s.ReqCode = kReqPlanSet;
        ASSERT_TRUE(ZumenRead(h.t.app));
        for (int i = lines + 1; i < h.s.YaneCount(1, 1, 1); ++i) h.s.YaneLine(1, 7, i) = 0;
        h.s.FileName = "FEW";
        h.s.EditMode = kModePlan;
        h.s.ReqCode = kReqSavePlan;
        ASSERT_TRUE(ZumenSave(h.t.app));
        h.t.fakes.messages.shown.clear();
        const int beeps = h.t.fakes.messages.beeps;
        h.generate(false, false);
        if (lines == 3) {
            ASSERT_EQ(h.t.fakes.messages.shown.size(), 1u);
            EXPECT_EQ(h.t.fakes.messages.shown[0].text,
                      "必要な図面がまだ入っていませんので終ります。");
            EXPECT_EQ(h.t.fakes.messages.shown[0].title, "立面図新規作成");
            EXPECT_EQ(h.t.fakes.messages.beeps, beeps + 1);
            EXPECT_EQ(h.windows.closed, 1);
            EXPECT_EQ(int(h.s.EditMode), kModeNone);
            EXPECT_EQ(int(h.s.ReqCode), 0);
        } else {
            EXPECT_EQ(h.titles(),
                      (std::vector<std::string>{"立面図新規作成の屋根確認", "立面図作成"}));
        }
    }
}

TEST(TestHouses, AZeroWidthRegisteredFrameEndsThePass) {
    // The back door of HOUSE2 is fitting 84; its frame here has no width.
    testing_support::Folder program;
    testing_support::LibraryBuilder lib(11 + 5 * 84);
    const int rec = 11 + 5 * (84 - 1) + 1;
    for (int v = 0; v < 4; ++v)
        lib.value(rec, v + 1, std::array<int, 4>{100, 0, 100, 600}[size_t(v)]);
    for (int v = 0; v < 4; ++v)
        lib.value(rec, v + 5, std::array<int, 4>{100, 0, 100, 300}[size_t(v)]);
    lib.write(program.path + "MUTGDAT.vtn");
    House h("HOUSE2");
    h.s.AppDir = program.path;
    const AppState before = h.s;
    h.generate();
    const std::vector<vb::MessageRequest>& shown = h.t.fakes.messages.shown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, "エラー確認");
    EXPECT_EQ(shown[1].text,
              "データに間違いがあります。データの内容を確認して下さい。\r\nエラーコード =  11");
    EXPECT_EQ(shown[1].buttons, vb::Buttons::Ok);
    EXPECT_EQ(h.windows.closed, 1);
    EXPECT_EQ(h.windows.editors, 0);
    EXPECT_EQ(int(h.s.EditMode), kModeNone);
    EXPECT_EQ(h.s.PlanElem.raw(), before.PlanElem.raw());
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(int(h.s.DrawElemNext(f)), 1);
}
