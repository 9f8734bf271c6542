// The house corpus on the whole road: every house entered through the click road on the grid,
// saved, and made into its elevation (with and without ridge tiles) and its detailed plans.
// None may stop, report an error or fill a table past its bound. CI runs a few houses of
// different shapes, floors and modules; SUITE_CORPUS=all runs the whole corpus.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "detail/detail_creation.h"
#include "elevation/elevation_generation.h"
#include "elevation/face_pass.h"
#include "project/drawing_save.h"
#include "support/symbol_library_builder.h"
#include "tools/common/house_corpus.h"

using namespace brak;

namespace {

void ensureGui() {
    static int argc = 1;
    static char name[] = "test_corpus";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// The houses of this run: a few in CI, all of them with SUITE_CORPUS=all.
std::vector<tools::CorpusHouse> roadHouses() {
    const char* all = std::getenv("SUITE_CORPUS");
    std::vector<tools::CorpusHouse> houses = tools::corpusHouses();
    if (all && std::string(all) == "all") return houses;
    // L at 1910 on one floor, T at 1820 on two, U at 2000 on three.
    std::vector<tools::CorpusHouse> few;
    for (int n : {5, 19, 36}) few.push_back(houses[size_t(n - 1)]);
    return few;
}

// One corpus house entered and saved into its own folder, ready for a derived drawing.
struct CorpusSet {
    testing_support::Folder data;
    tools::BuilderServices svc;
    App app{svc.services()};
    AppState& s = app.s;
    explicit CorpusSet(const tools::CorpusHouse& h) {
        ensureGui();
        tools::startSet(s, ELEVATION_TEST_PROGRAM, data.path, h.name(), h.floors);
        s.ModuleMm = h.module;
        s.PlanSetting(10) = h.module;
        {
            tools::HouseBuilder b(app);
            tools::enterCorpusHouse(b, h);
        }
        s.EditMode = kModePlan;
        s.ReqCode = kReqSavePlan;
        saved = ZumenSave(app);
    }
    bool saved = false;
    // The boxes shown since the last call.
    std::vector<std::string> takeBoxes() {
        std::vector<std::string> out;
        out.swap(svc.messages.lines);
        return out;
    }
};

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

TEST(CorpusRoad, EveryHouseIsEnteredOnTheGridWithoutABox) {
    for (const tools::CorpusHouse& h : roadHouses()) {
        CorpusSet set(h);
        SCOPED_TRACE(h.name());
        EXPECT_TRUE(set.saved);
        EXPECT_EQ(joined(set.takeBoxes()), "");
        // What the user entered is there: every floor's walls and rooms, and the roofs.
        for (int f = 1; f <= h.floors; ++f) {
            EXPECT_GT(set.s.PlanElemNext(1, f), 20) << "floor " << f;
            EXPECT_GT(set.s.RoomElemNext(f), 3) << "floor " << f;
            for (int e = 1; e < set.s.PlanElemNext(1, f); ++e) {
                // Every stored point lies on a grid node (tenths of canvas units), or on the
                // line of an inner shoji 40 units beside its sliding door, where walls are cut.
                auto onGrid = [](int v, int origin) {
                    const int r = ((v - origin) % 480 + 480) % 480;
                    return r == 0 || r == 40 || r == 440;
                };
                EXPECT_TRUE(onGrid(set.s.PlanElem(1, f, e), 320) &&
                            onGrid(set.s.PlanElem(2, f, e), 390))
                    << "floor " << f << " element " << e;
            }
        }
        // The roofs of every floor, and the fittings set on the ground floor's openings.
        EXPECT_GE(set.s.YaneCount(1, 1, 1) - 1, 8);
        std::set<int> roofFloors;
        for (int i = 1; i < set.s.YaneCount(1, 1, 1); ++i)
            roofFloors.insert(set.s.YaneLine(1, 8, i) % 10);
        EXPECT_EQ(int(roofFloors.size()), h.floors);
        int fitted = 0, openings = 0;
        for (int e = 1; e < set.s.PlanElemNext(1, 1); ++e) {
            const int code = set.s.PlanElem(5, 1, e) % 100;
            if (code != 2 && code != 4 && code != 6 && code != 11) continue;
            ++openings;
            fitted += set.s.PlanElem(6, 1, e) % 100 != 0;
        }
        EXPECT_GE(fitted * 2, openings) << fitted << " of " << openings;
    }
}

TEST(CorpusRoad, ElevationsWithAndWithoutRidgeTilesAndDetailedPlans) {
    for (const tools::CorpusHouse& h : roadHouses()) {
        CorpusSet set(h);
        ASSERT_TRUE(set.saved) << h.name();
        set.takeBoxes();
        for (bool noshi : {true, false}) {
            SCOPED_TRACE(h.name() + (noshi ? " with ridge tiles" : " without ridge tiles"));
            set.svc.messages.noshi = noshi;
            AppState work = set.s;
            PassEnd end = RituNew(set.app, work);
            if (end == PassEnd::Done) end = RituMake(set.app, work);
            EXPECT_EQ(end, PassEnd::Done);
            EXPECT_EQ(joined(set.takeBoxes()), "");
            for (int face = 1; face <= kFaces; ++face) {
                EXPECT_GT(work.DrawElemNext(face), 20) << "face " << face;
                EXPECT_LT(work.DrawElemNext(face), elev::kElevElements) << "face " << face;
            }
        }
        SCOPED_TRACE(h.name() + " detailed plan");
        AppState work = set.s;
        CreationEnd end = HsNewInit(set.app, work);
        if (end == CreationEnd::Done) end = HSNewMake(set.app, work, {});
        if (end == CreationEnd::Done) end = HSNewLoad(set.app, work, {});
        EXPECT_EQ(end, CreationEnd::Done);
        // Only the question whether the drafting elements are taken in (answered No).
        for (const std::string& box : set.takeBoxes())
            EXPECT_NE(box.find("平面詳細図新規作成"), std::string::npos) << box;
        for (int f = 1; f <= h.floors; ++f) EXPECT_GT(work.DrawElemNext(f), 50) << "floor " << f;
    }
}
