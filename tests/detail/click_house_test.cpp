// Detailed plans of small houses entered through the drawing window's click road on its grid
// (the house builder of the tools): a bay window upstairs whose base is a corrected outer wall,
// the names of the rooms taken in with the drafting elements, and where the lines of walls
// without columns end at L, T and 45° corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "detail/detail_creation.h"
#include "detail/element_table.h"
#include "support/symbol_library_builder.h"
#include "tools/common/corner_houses.h"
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

    DetailHouse(int floors, void (*enter)(tools::HouseBuilder&), bool symbols, int module = 1820) {
        saved =
            tools::enterAndSaveHouse(app, program.path, data.path, "DCLICK", floors, module, enter);
        make(symbols);
    }
    // A house of the corpus, entered and saved as its tools do.
    explicit DetailHouse(int corpusNumber) {
        saved = tools::enterAndSaveCorpusHouse(app, program.path, data.path,
                                               tools::corpusHouse(corpusNumber));
        make(false);
    }
    void make(bool symbols) {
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
    // The main wall under the bay is drawn as a bay's waist wall is: both its faces run along
    // the corrected outer wall between the jambs, so the room is not left open under the bay.
    const double half = 48.0 * 105 / 1820 * 10, from = tools::storedY(10 + 4) + 2 * half,
                 to = tools::storedY(10 + 8) - 2 * half;
    for (const double face : {wall - half, wall + half}) {
        bool along = false;
        for (const HsElem& e : h.floor(2))
            along |= e.kind == kHsSolid && std::abs(e.f1 - face) < 1.5 &&
                     std::abs(e.f3 - face) < 1.5 && std::min(e.f2, e.f4) <= from &&
                     std::max(e.f2, e.f4) >= to;
        EXPECT_TRUE(along) << "the face at x " << face;
    }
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

// The house with its south-east corner cut at 45°, on floor 1 without columns and on floor 2
// with a 柱 at every corner.
void cutCorners(tools::HouseBuilder& b) {
    tools::enterCutCornerHouse(b, 1, false);
    tools::enterCutCornerHouse(b, 2, true);
}

// The solid lines of a floor, a column's box as its four sides.
std::vector<HsElem> solidLines(const DetailHouse& h, int f) {
    std::vector<HsElem> out;
    for (const HsElem& e : h.floor(f)) {
        if (e.kind == kHsSolid) out.push_back(e);
        if (e.kind == 6)
            for (const HsElem& side :
                 {HsElem{e.f1, e.f2, e.f3, e.f2, 1}, HsElem{e.f3, e.f2, e.f3, e.f4, 1},
                  HsElem{e.f3, e.f4, e.f1, e.f4, 1}, HsElem{e.f1, e.f4, e.f1, e.f2, 1}})
                out.push_back(side);
    }
    return out;
}

double toLine(double px, double py, const HsElem& l) {
    const double dx = l.f3 - l.f1, dy = l.f4 - l.f2, len2 = dx * dx + dy * dy;
    const double t =
        len2 == 0 ? 0 : std::clamp(((px - l.f1) * dx + (py - l.f2) * dy) / len2, 0.0, 1.0);
    return std::hypot(px - l.f1 - t * dx, py - l.f2 - t * dy);
}

// The ends of lines within 120 stored units of the grid node (i, j) that lie on no other line.
int openEndsNear(const std::vector<HsElem>& lines, int i, int j) {
    const double cx = tools::storedX(i), cy = tools::storedY(j);
    int open = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const HsElem& l = lines[k];
        for (auto [px, py] : {std::pair{l.f1, l.f2}, std::pair{l.f3, l.f4}}) {
            if (std::hypot(px - cx, py - cy) > 120) continue;
            bool met = false;
            for (size_t m = 0; m < lines.size() && !met; ++m)
                met = m != k && toLine(px, py, lines[m]) < 1.5;
            open += !met;
        }
    }
    return open;
}

// At the corners of walls without columns and with them, at 45° and at right angles, every
// line's end near the corner lies on another line: the faces, the 和室 lines and the finish
// lines beyond the faces meet the other wall's like lines (or its face where it has none)
// instead of stopping short of them or running on past them.
TEST(DetailClickHouse, LinesMeetAtCornersOfWallsWithoutColumnsAndAt45Degrees) {
    const DetailHouse h(2, cutCorners, false, 2000);
    ASSERT_TRUE(h.saved && h.made);
    struct Corner {
        const char* what;
        int i, j;  // half modules from the house's north-west corner
    };
    const Corner corners[] = {{"the 135° corner on the east", 12, 6},
                              {"the 135° corner on the south", 6, 12},
                              {"the right-angled corner in the south-west", 0, 12}};
    for (int f : {1, 2}) {
        const std::vector<HsElem> lines = solidLines(h, f);
        for (const Corner& c : corners)
            EXPECT_EQ(openEndsNear(lines, 22 + c.i, 12 + c.j), 0) << c.what << ", floor " << f;
    }
    // The 和室's finish lines 22 mm inside its walls' faces meet each other in the corner at
    // (4,0), not the other wall's line 30 mm inside it.
    const double h2 = 48.0 * 105 / 2000 * 10, at22 = h2 - 2112.0 / 2000 * 10;
    const double x = tools::storedX(26) - at22, y = tools::storedY(12) + at22;
    int ends = 0;
    for (const HsElem& l : solidLines(h, 1))
        for (auto [px, py] : {std::pair{l.f1, l.f2}, std::pair{l.f3, l.f4}})
            ends += std::hypot(px - x, py - y) < 1;
    EXPECT_EQ(ends, 2);
}

// The courtyard house: at every junction of its walls, L, T, + and 45°, and where the balcony's
// waist walls go on in line with the walls upstairs, no line ends in the open; the walls'
// finish lines toward the outside are closed across where a waist wall goes on without them.
// And no line is written twice (as the edges the 和室's mats share were).
TEST(DetailClickHouse, ACourtyardHouseHasNoOpenLineEndWhereItsWallsMeet) {
    const DetailHouse h(2, tools::enterCourtyardHouse, false, 2000);
    ASSERT_TRUE(h.saved && h.made);
    const std::vector<std::pair<int, int>> junctions[2] = {
        {{0, 0},  {3, 0}, {5, 0},  {11, 0}, {14, 0}, {16, 2}, {16, 6}, {16, 12}, {11, 12}, {11, 6},
         {11, 5}, {5, 5}, {5, 12}, {0, 8},  {5, 8},  {0, 3},  {3, 3},  {5, 3},   {3, 5},   {8, 5}},
        {{0, 0}, {5, 0}, {0, 4}, {5, 4}, {0, 8}, {5, 8}, {0, 12}, {5, 12}}};
    for (int f : {1, 2}) {
        const std::vector<HsElem> lines = solidLines(h, f);
        for (auto [i, j] : junctions[f - 1])
            EXPECT_EQ(openEndsNear(lines, 20 + i, 10 + j), 0)
                << "floor " << f << " at (" << i << ", " << j << ")";
        std::vector<std::array<int, 5>> written;
        for (const HsElem& e : h.floor(f))
            if (e.kind >= kHsSolid && e.kind <= kHsDashDot)
                written.push_back({std::min(e.f1, e.f3), e.f1 < e.f3 ? e.f2 : e.f4,
                                   std::max(e.f1, e.f3), e.f1 < e.f3 ? e.f4 : e.f2, e.kind});
        for (auto& w : written)
            if (w[0] == w[2] && w[1] > w[3]) std::swap(w[1], w[3]);
        std::sort(written.begin(), written.end());
        EXPECT_EQ(std::adjacent_find(written.begin(), written.end()), written.end())
            << "a line written twice on floor " << f;
    }
}

// One floor of 8 × 4 modules: a 洋室, a 和室 and a 洋室 side by side with no partition between
// them, and windows (引違い) whose ends lie where the rooms meet or beside another room than the
// one along the middle of the wall going on from them.
void roomsMeetAtWindows(tools::HouseBuilder& b) {
    b.planMode(1);
    b.wallRing(1, {at(0, 0), at(16, 0), at(16, 8), at(0, 8)});
    b.slidingDoor(0, at(2, 0), at(4, 0));
    b.slidingDoor(0, at(4, 8), at(6, 8));
    b.slidingDoor(0, at(13, 8), at(14, 8));
    b.roomMode(1);
    b.room(1, at(0, 0), at(4, 8));
    b.room(0, at(4, 0), at(11, 8));
    b.room(1, at(11, 0), at(16, 8));
    b.leaveMode();
}

// A window's jamb carries the finish of the room beside it: the 和室's two lines inside the face
// (22 and 30 mm) run over its own window's jamb, and not over the jamb of a window beside a
// 洋室, also where the wall going on from the jamb runs beside the 和室.
TEST(DetailClickHouse, AJambCarriesTheFinishOfTheRoomBesideIt) {
    const DetailHouse h(1, roomsMeetAtWindows, false);
    ASSERT_TRUE(h.saved && h.made);
    const std::vector<HsElem> lines = solidLines(h, 1);
    // The faces' offset from the axis, and stored units a millimetre (a module is 960).
    const double face = 48.0 * 105 / 1820 * 10, mm = 960.0 / 1820;
    struct Jamb {
        int i, j;
        int inward;  // the way along the wall into the window from its end
        int room;    // the way across the wall to the room
        bool japanese;
    } jambs[] = {
        {4, 0, -1, 1, false}, {4, 8, 1, -1, true}, {6, 8, -1, -1, true}, {13, 8, 1, -1, false}};
    for (const Jamb& jb : jambs) {
        const double ex = tools::storedX(20 + jb.i), y = tools::storedY(10 + jb.j);
        // The middle of the jamb piece, half a thickness in from the window's end.
        const double px = ex + jb.inward * face / 2;
        for (const double d : {22.0, 30.0}) {
            const double py = y + jb.room * (face - d * mm);
            bool drawn = false;
            for (const HsElem& l : lines) drawn |= l.f2 == l.f4 && toLine(px, py, l) < 1.5;
            EXPECT_EQ(drawn, jb.japanese) << d << " mm line at (" << jb.i << ", " << jb.j << ")";
        }
    }
}

// Where a wall goes on in line without the finish of its side, the finish is closed across to
// the face at the joint: the 和室's lines where its partition runs on beside the 洋室 below it,
// and upstairs, at the columns, the outer finish lines where the balcony's waist walls go on.
TEST(DetailClickHouse, AFinishEndsClosedWhereItsWallGoesOnInLineWithoutIt) {
    const DetailHouse h(2, tools::corpus_detail::enterBalconyBayHouse, false);
    ASSERT_TRUE(h.saved && h.made);
    struct Joint {
        int floor, i, j;  // half modules from the house's north-west corner
    } joints[] = {{1, 4, 4}, {2, 0, 6}, {2, 6, 6}};
    for (const Joint& j : joints)
        EXPECT_EQ(openEndsNear(solidLines(h, j.floor), 22 + j.i, 12 + j.j), 0)
            << "floor " << j.floor << " at (" << j.i << ", " << j.j << ")";
}

// One floor whose south-east corner is a balcony set into the house behind waist walls (腰壁),
// a 柱 on its corner and a window to it in its back wall: at the back wall's east end the outer
// wall goes on south in line as the balcony's waist wall while the window turns off west.
void insetBalcony(tools::HouseBuilder& b) {
    b.planMode(1);
    b.wallRing(1, {at(0, 0), at(10, 0), at(10, 4), at(7, 4), at(7, 6), at(0, 6)});
    b.wall(4, at(7, 6), at(10, 6));
    b.wall(4, at(10, 4), at(10, 6));
    b.column(0, at(10, 6));
    b.slidingDoor(0, at(8, 4), at(10, 4));
    b.roomMode(1);
    b.room(1, at(0, 0), at(7, 6));
    b.room(1, at(7, 0), at(10, 4));
    b.room(16, at(7, 4), at(10, 6));
    b.leaveMode();
}

// The outer finish lines of a wall that goes on in line as a waist wall end at the joint, closed
// across to the face, also where a window turns off there: none runs on round the corner across
// the waist wall's band.
TEST(DetailClickHouse, AnOuterFinishStopsWhereItsWallGoesOnAsAWaistWallAtAWindow) {
    const DetailHouse h(1, insetBalcony, false);
    ASSERT_TRUE(h.saved && h.made);
    const std::vector<HsElem> lines = solidLines(h, 1);
    const double face = 48.0 * 105 / 1820 * 10;
    const double cx = tools::storedX(20 + 10), cy = tools::storedY(10 + 4);
    for (const HsElem& l : lines) {
        if (l.f2 != l.f4 || l.f2 <= cy + face + 1 || l.f2 > cy + 3 * face) continue;
        EXPECT_FALSE(std::min(l.f1, l.f3) < cx + face - 1.5 &&
                     std::max(l.f1, l.f3) > cx - face + 1.5)
            << "a line across the waist wall at y " << l.f2 << " from x " << l.f1 << " to " << l.f3;
    }
    EXPECT_EQ(openEndsNear(lines, 20 + 10, 10 + 4), 0);
}

// At every jamb, of windows, shutters, doors and sliding doors alike, with walls 壁のみ and
// 柱+壁+柱, the wall's two faces run on from the end point to meet the opening's frame, post or
// faces where its figure starts, instead of stopping at the point and leaving both faces open,
// and no line along a face runs on over another there.
TEST(DetailClickHouse, WallFacesMeetTheOpeningsAtTheirJambs) {
    const DetailHouse h(2, tools::enterJambHouse, false);
    ASSERT_TRUE(h.saved && h.made);
    struct Jamb {
        int i, j;
        bool level;  // the wall runs along x
    } jambs[] = {{1, 0, true},   {3, 0, true}, {7, 0, true},  {10, 0, true}, {12, 2, false},
                 {12, 6, false}, {8, 8, true}, {10, 8, true}, {5, 3, false}, {5, 5, false}};
    const double face = 48.0 * 105 / 1820 * 10;  // the faces' offset from the axis
    for (int f : {1, 2}) {
        const std::vector<HsElem> lines = solidLines(h, f);
        for (const Jamb& jb : jambs) {
            const double cx = tools::storedX(20 + jb.i), cy = tools::storedY(10 + jb.j);
            // The lines along the wall on its faces that end near the jamb, as their offset
            // from its axis and where they run along it from the jamb.
            struct Along {
                double at, from, to;
                size_t k;
            };
            std::vector<Along> faces;
            for (size_t k = 0; k < lines.size(); ++k) {
                const HsElem& l = lines[k];
                const bool along = jb.level ? l.f2 == l.f4 : l.f1 == l.f3;
                const double at = jb.level ? l.f2 - cy : l.f1 - cx;
                const double a = jb.level ? l.f1 - cx : l.f2 - cy,
                             c = jb.level ? l.f3 - cx : l.f4 - cy;
                if (along && std::abs(std::abs(at) - face) < 1.5 &&
                    std::min(std::abs(a), std::abs(c)) < 120)
                    faces.push_back({at, std::min(a, c), std::max(a, c), k});
            }
            int open = 0;
            double over = 0;
            for (const Along& p : faces) {
                for (const double e : {p.from, p.to}) {
                    if (std::abs(e) > 120) continue;
                    const double px = jb.level ? cx + e : cx + p.at,
                                 py = jb.level ? cy + p.at : cy + e;
                    bool met = false;
                    for (size_t m = 0; m < lines.size() && !met; ++m)
                        met = m != p.k && toLine(px, py, lines[m]) < 1.5;
                    open += !met;
                }
                for (const Along& q : faces)
                    if (q.k > p.k && std::abs(q.at - p.at) < 1)
                        over = std::max(over, std::min(p.to, q.to) - std::max(p.from, q.from));
            }
            EXPECT_EQ(open, 0) << "floor " << f << " at (" << jb.i << ", " << jb.j << ")";
            EXPECT_LE(over, 1.0) << "floor " << f << " at (" << jb.i << ", " << jb.j << ")";
        }
    }
}

}  // namespace

// Where two openings are laid end to end (a door beside a fixed window on C01's south wall),
// their figures meet at the joint: no piece of a wall face is drawn across it, neither a stub
// running into the door's opening nor a tick across the window's end member.
TEST(DetailClickHouse, NoWallFacePieceAtTheJointOfOpeningsLaidEndToEnd) {
    const DetailHouse h(1);
    ASSERT_TRUE(h.saved && h.made);
    const AppState& s = h.app.s;
    auto pe = [&](int f, int i) { return s.PlanElem(f, 1, i); };
    auto opening = [&](int i) {
        const int m = pe(5, i) % 100;
        return pe(5, i) / 100 != 3 && (m == 2 || (m >= 4 && m <= 8) || m == 11);
    };
    const double face = 48.0 * 105 / 1820 * 10;
    const std::vector<HsElem> lines = solidLines(h, 1);
    int joints = 0;
    for (int a = 1; a < s.PlanElemNext(1, 1); ++a)
        for (int b = 1; b < s.PlanElemNext(1, 1); ++b) {
            if (a == b || !opening(a) || !opening(b) || pe(3, a) != pe(1, b) ||
                pe(4, a) != pe(2, b))
                continue;
            const double x = pe(3, a), y = pe(4, a);
            const double dx = pe(3, b) - pe(1, a), dy = pe(4, b) - pe(2, a);
            const double len = std::hypot(dx, dy), ux = dx / len, uy = dy / len;
            ++joints;
            // A piece of a face half a wall thickness long with an end on the joint.
            for (const HsElem& l : lines) {
                auto along = [&](int px, int py) { return (px - x) * ux + (py - y) * uy; };
                auto across = [&](int px, int py) { return (px - x) * uy - (py - y) * ux; };
                const double t1 = along(l.f1, l.f2), t2 = along(l.f3, l.f4);
                const bool onFace = std::abs(std::abs(across(l.f1, l.f2)) - face) < 1.5 &&
                                    std::abs(std::abs(across(l.f3, l.f4)) - face) < 1.5;
                const bool fromJoint = std::min(std::abs(t1), std::abs(t2)) < 0.5 &&
                                       std::abs(std::max(std::abs(t1), std::abs(t2)) - face) < 1.5;
                EXPECT_FALSE(onFace && fromJoint) << "at (" << x << ", " << y << "): " << l.f1
                                                  << " " << l.f2 << " " << l.f3 << " " << l.f4;
            }
        }
    EXPECT_GE(joints, 1);
}

// How much of the level or upright stretch from (x1, y1) to (x2, y2) the lines along it cover.
double coveredAlong(const std::vector<HsElem>& lines, double x1, double y1, double x2, double y2) {
    const bool level = std::abs(y1 - y2) < 0.5;
    const double at = level ? y1 : x1, lo = level ? std::min(x1, x2) : std::min(y1, y2),
                 hi = level ? std::max(x1, x2) : std::max(y1, y2);
    std::vector<std::pair<double, double>> spans;
    for (const HsElem& l : lines) {
        if (level ? (std::abs(l.f2 - at) > 1.5 || std::abs(l.f4 - at) > 1.5)
                  : (std::abs(l.f1 - at) > 1.5 || std::abs(l.f3 - at) > 1.5))
            continue;
        const double a = level ? std::min(l.f1, l.f3) : std::min(l.f2, l.f4);
        const double b = level ? std::max(l.f1, l.f3) : std::max(l.f2, l.f4);
        if (b > lo && a < hi) spans.push_back({std::max(a, lo), std::min(b, hi)});
    }
    std::sort(spans.begin(), spans.end());
    double covered = 0, end = lo;
    for (const auto& [a, b] : spans) {
        if (b <= end) continue;
        covered += b - std::max(a, end);
        end = b;
    }
    return hi > lo ? covered / (hi - lo) : 1;
}

// A 和室 larger than four half-modules either way has its mats over the whole room: their
// outline runs along the room's four sides inside the walls, on C01 (seven half-modules each
// way, no mats stored in the plan) and on C61 (six by four), whose plan stores its layout of
// twelve mats: every joint of that layout is a joint of the detailed plan's mats too.
TEST(DetailClickHouse, TheMatsOfALargeJapaneseRoomCoverItWhole) {
    for (const int house : {1, 61}) {
        SCOPED_TRACE(house);
        const DetailHouse h(house);
        ASSERT_TRUE(h.saved && h.made);
        const AppState& s = h.app.s;
        const std::vector<HsElem> lines = solidLines(h, 1);
        const double in = 48.0 * 105 / 1820 * 10;
        int rooms = 0;
        for (int r = 1; r < s.RoomElemNext(1); ++r) {
            if (s.RoomElem(5, 1, r) != 2) continue;
            ++rooms;
            const double x0 = std::min(s.RoomElem(1, 1, r), s.RoomElem(3, 1, r)) + in;
            const double x1 = std::max(s.RoomElem(1, 1, r), s.RoomElem(3, 1, r)) - in;
            const double y0 = std::min(s.RoomElem(2, 1, r), s.RoomElem(4, 1, r)) + in;
            const double y1 = std::max(s.RoomElem(2, 1, r), s.RoomElem(4, 1, r)) - in;
            EXPECT_GT(coveredAlong(lines, x0, y1, x1, y1), 0.95) << "south side";
            EXPECT_GT(coveredAlong(lines, x1, y0, x1, y1), 0.95) << "east side";
            EXPECT_GT(coveredAlong(lines, x0, y0, x1, y0), 0.95) << "north side";
            EXPECT_GT(coveredAlong(lines, x0, y0, x0, y1), 0.95) << "west side";
            for (int k = 1; k < s.KigoElemNext(1, 1); ++k) {
                if (s.KigoElem(5, 1, k) != 6) continue;
                const double a = s.KigoElem(1, 1, k), b = s.KigoElem(2, 1, k),
                             c = s.KigoElem(3, 1, k), d = s.KigoElem(4, 1, k);
                if (std::min(a, c) < x0 - 1 || std::max(a, c) > x1 + 1 || std::min(b, d) < y0 - 1 ||
                    std::max(b, d) > y1 + 1)
                    continue;
                EXPECT_GT(coveredAlong(lines, a, b, c, d), 0.95)
                    << "stored joint " << a << " " << b << " " << c << " " << d;
            }
        }
        EXPECT_EQ(rooms, 1);
    }
}

// One floor of 6 × 6 modules with bay windows on its west wall (an external fitting in its
// opening) and its south wall, each with a room of the kind 出窓 outside it: entered as the
// palette offers them, a bay sliding door (出窓２枚戸) and a bay fixed window (出窓ﾌｨｯｸｽ) laid on
// the main wall; or with the bays' own elements, a bay waist wall (出窓腰壁) on the main wall,
// bay walls (出窓壁) for the sides and the bay opening in front.
template <bool paletteWay>
void westBay(tools::HouseBuilder& b) {
    b.planMode(1);
    b.wallRing(1, {at(2, 0), at(14, 0), at(14, 12), at(2, 12)});
    if (paletteWay) {
        b.slidingDoor(4, at(2, 4), at(2, 8));
        b.opening(10, at(6, 12), at(10, 12), at(8, 13));
    } else {
        b.wall(7, at(2, 4), at(2, 8));
        b.wall(5, at(0, 4), at(2, 4));
        b.wall(5, at(0, 8), at(2, 8));
        b.slidingDoor(4, at(0, 4), at(0, 8));
        b.wall(7, at(6, 12), at(10, 12));
        b.wall(5, at(6, 14), at(6, 12));
        b.wall(5, at(10, 14), at(10, 12));
        b.opening(10, at(6, 14), at(10, 14), at(8, 15));
    }
    b.roomMode(1);
    b.room(1, at(2, 0), at(14, 12));
    b.room(18, at(0, 4), at(2, 8));
    b.room(18, at(6, 12), at(10, 14));
    b.fittingMode(1);
    if (paletteWay)
        b.external(at(2, 4), at(2, 8), {});
    else
        b.external(at(0, 4), at(0, 8), {});
    b.leaveMode();
}

// A bay window entered as the palette offers it is drawn in the detailed plan as the same bay
// entered with its own elements: outline, waist wall, sash and closed jambs, line for line;
// what the user stored stays as it was.
TEST(DetailClickHouse, ABayEnteredAsThePaletteOffersItIsDrawnWhole) {
    const DetailHouse palette(1, westBay<true>, false), own(1, westBay<false>, false);
    ASSERT_TRUE(palette.saved && palette.made && own.saved && own.made);
    auto sorted = [](std::vector<HsElem> v) {
        std::vector<std::array<int, 5>> out;
        for (const HsElem& e : v) out.push_back({e.f1, e.f2, e.f3, e.f4, e.kind});
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(sorted(palette.floor(1)), sorted(own.floor(1)));
    // Each bay draws out past its main wall.
    const double west = tools::storedX(20 + 2), south = tools::storedY(10 + 12);
    int outWest = 0, outSouth = 0;
    for (const HsElem& e : palette.floor(1)) {
        if (e.kind != kHsSolid) continue;
        outWest += std::max(e.f1, e.f3) < west - 100;
        outSouth += std::min(e.f2, e.f4) > south + 100;
    }
    EXPECT_GE(outWest, 3);
    EXPECT_GE(outSouth, 3);
    int bays = 0;
    for (int i = 1; i < palette.app.s.PlanElemNext(1, 1); ++i)
        bays += isBayWindowVariant(palette.app.s.PlanElem(5, 1, i));
    EXPECT_EQ(bays, 2);
}
