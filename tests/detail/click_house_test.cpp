// Detailed plans of small houses entered through the drawing window's click road on its grid
// (the house builder of the tools): a bay window upstairs whose base is a corrected outer wall,
// and the names of the rooms taken in with the drafting elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "detail/detail_creation.h"
#include "detail/element_table.h"
#include "support/symbol_library_builder.h"
#include "tools/common/house_corpus.h"

using namespace brak;
using tools::GridPoint;

namespace {

// A grid node of the houses below: (x, y) half modules from their north-west corner.
GridPoint at(int x, int y) {
    return {20 + x, 10 + y};
}

// Two floors of 6 × 6 modules, their outer walls (柱+壁+柱) drawn from corner to corner. Floor 1
// holds a 和室 and a 洋室, floor 2 a 洋室 and a bay window laid on its west wall: a corrected
// outer wall (補正外壁) along the wall, bay walls (出窓壁) for its sides and a bay sliding door
// (出窓２枚戸) in front, the room under it of the kind 出窓.
void bayUpstairs(tools::HouseBuilder& b) {
    b.planMode(1);
    b.wallRing(1, {at(0, 0), at(12, 0), at(12, 12), at(0, 12)});
    b.wall(0, at(6, 0), at(6, 12));
    b.roomMode(1);
    b.room(0, at(0, 0), at(6, 12));
    b.room(1, at(6, 0), at(12, 12));
    b.planMode(2);
    b.wallRing(1, {at(0, 0), at(12, 0), at(12, 12), at(0, 12)});
    b.bayOnCorrectedWall(at(0, 4), at(0, 8), at(-1, 4), at(-1, 8));
    b.roomMode(2);
    b.room(1, at(0, 0), at(12, 12));
    b.room(18, at(-1, 4), at(0, 8));
    b.leaveMode();
}

struct DetailHouse {
    testing_support::Folder data, program;
    tools::BuilderServices svc;
    App app{svc.services()};
    AppState work;
    bool saved = false, made = false;

    DetailHouse(int floors, void (*enter)(tools::HouseBuilder&), bool symbols) {
        saved =
            tools::enterAndSaveHouse(app, program.path, data.path, "DCLICK", floors, 1820, enter);
        svc.messages.symbolImport = symbols;
        work = app.s;
        CreationEnd end = HsNewInit(app, work);
        if (end == CreationEnd::Done) end = HSNewMake(app, work, {});
        if (end == CreationEnd::Done) end = HSNewLoad(app, work, {});
        made = end == CreationEnd::Done;
    }
    std::vector<HsElem> floor(int f) const {
        std::vector<HsElem> out;
        for (int e = 1; e < work.DrawElemNext(f); ++e) out.push_back(hsElem(work, f, e));
        return out;
    }
};

TEST(DetailClickHouse, ABayUpstairsOnACorrectedOuterWallIsDrawn) {
    const DetailHouse h(2, bayUpstairs, false);
    ASSERT_TRUE(h.saved && h.made);
    // The bay stands a module-half west of the wall: its outline and its sashes lie there.
    const int wall = tools::storedX(20), bayFront = tools::storedX(19);
    int outside = 0, sashes = 0;
    for (const HsElem& e : h.floor(2)) {
        if (e.kind != kHsSolid) continue;
        if (std::max(e.f1, e.f3) < wall - 50) ++outside;
        if (e.f1 == e.f3 && std::abs(e.f1 - bayFront) < 120 && e.f2 != e.f4) ++sashes;
    }
    EXPECT_GT(outside, 20);
    EXPECT_GT(sashes, 4);
}

TEST(DetailClickHouse, TwoLetterRoomNamesStandSideBySide) {
    const DetailHouse h(2, bayUpstairs, true);
    ASSERT_TRUE(h.saved && h.made);
    for (int f : {1, 2}) {
        // Each character where the plan shows it: its frame 13 units wide, the next one 15
        // units further right on the same line.
        std::vector<HsElem> chars;
        for (const HsElem& e : h.floor(f))
            if (e.kind == kHsChar) chars.push_back(e);
        ASSERT_EQ(chars.size(), f == 1 ? 4u : 2u) << "floor " << f;
        for (size_t k = 0; k + 1 < chars.size(); k += 2) {
            const int left = chars[k].f1 / 10 + 8 * chars[k].f3;
            const int right = chars[k + 1].f1 / 10 + 8 * chars[k + 1].f3;
            EXPECT_EQ(chars[k].f2, chars[k + 1].f2);
            EXPECT_EQ(right - left, 15) << "floor " << f << " name " << k / 2;
        }
    }
}

}  // namespace
