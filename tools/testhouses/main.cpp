// testhouses FOLDER
// Builds the two test houses of the elevation tests and saves them through the real saver into
// FOLDER (with its index): HOUSE1, one floor, a rectangle of walls with two rooms, openings with
// and without fittings and a gable roof dragged over the eave range; HOUSE2, two floors on an
// L-shaped plan with a porch and its column, an entrance door with a side panel, registered
// fittings, a hip roof over the main block and a gable over the wing. The walls, openings and rooms
// go straight into the tables; the roofs are drawn with the roof editor's click handler, as a user
// draws them. Run by hand; the stored sets under tests/data/elevation are its output.
// testhouses --detail FOLDER builds the test house of the detailed-plan tests, DETAIL, into
// FOLDER: two floors with every opening kind, a bay window, a waist wall, plain, half, H, tube
// and RC columns, Japanese rooms, closets, a void, a porch and a few drafting elements; its
// stored set is tests/data/detail.
// testhouses --corpus FOLDER builds the house corpus (C01 … C40, and C41 … C44: C05, C19, C30 and
// C36 with their walls drawn through) into FOLDER, every house entered through the drawing
// window's click road on its grid.
// testhouses --sample FOLDER builds the sample house of the README's pictures, HOUSE, into
// FOLDER through the same click road: two floors of 5 × 4 modules, its openings at half modules
// (the pitch 1/2), a hip roof over floor 2; its stored set is tests/data/house.
// The fittings library comes from the program folder, seeded from the build's resources when
// it has none; without it the tool stops with exit code 2.
#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "common/files.h"
#include "core/app.h"
#include "project/drawing_save.h"
#include "tools/common/console_services.h"
#include "tools/common/house_builder.h"
#include "tools/common/house_corpus.h"
#include "tools/common/program_folder.h"

namespace {

using brak::AppState;
using tools::putElements;
using tools::putRooms;
using tools::RoomPiece;

bool house1(brak::App& app) {
    AppState& s = app.s;
    putElements(s, 1,
                {
                    // South, seen from face 1: a window with a grille, a door.
                    {960, 3840, 1440, 3840, 1},
                    {1440, 3840, 2400, 3840, 2, 2004, 1100, 1800},
                    {2400, 3840, 2880, 3840, 1},
                    {2880, 3840, 3360, 3840, 4, 10000, 2000, 1880},
                    {3360, 3840, 4800, 3840, 1},
                    // East: a fix without its fitting.
                    {4800, 960, 4800, 1920, 1},
                    {4800, 1920, 4800, 2880, 6},
                    {4800, 2880, 4800, 3840, 1},
                    // North: a window under a shutter box.
                    {960, 960, 2400, 960, 1},
                    {2400, 960, 3360, 960, 2, 2010, 1100, 1800},
                    {3360, 960, 4800, 960, 1},
                    // West: a sliding door with its rain-door pocket.
                    {960, 960, 960, 1920, 1},
                    {960, 1920, 960, 2880, 2, 2005, 1800, 1880},
                    {960, 2880, 960, 3840, 1},
                    // Between the two rooms: a wall and a sliding door.
                    {2880, 960, 2880, 1440, 1},
                    {2880, 1440, 2880, 1920, 2, 2000, 1800, 1880},
                    {2880, 1920, 2880, 3840, 1},
                });
    putRooms(s, 1, {RoomPiece{960, 960, 2880, 3840, 3}, RoomPiece{2880, 960, 4800, 3840, 2}});
    return tools::drawRoof(app, 1, 1, 96, 96, 480, 384);
}

bool house2(brak::App& app) {
    AppState& s = app.s;
    putElements(
        s, 1,
        {
            // The main block A (960 … 4320 × 960 … 3840) and the wing B to its east.
            {960, 960, 1920, 960, 1},
            {1920, 960, 2880, 960, 2, 2000, 1100, 1800},
            {2880, 960, 4320, 960, 1},
            {4320, 960, 4320, 2400, 1},
            {4320, 2400, 4800, 2400, 1},
            {4800, 2400, 5760, 2400, 2, 3000, 1100, 1800},
            {5760, 2400, 6240, 2400, 1},
            {6240, 2400, 6240, 2880, 1},
            {6240, 2880, 6240, 3360, 4, 10084, 2000, 1880},  // a back door, registered shape
            {6240, 3360, 6240, 4320, 1},
            {4320, 4320, 4800, 4320, 1},
            {4800, 4320, 5760, 4320, 2, 4006, 1800, 1880},  // four panels, rain-door pocket
            {5760, 4320, 6240, 4320, 1},
            {4320, 3840, 4320, 4320, 1},
            {2880, 3840, 4320, 3840, 1},
            {2400, 3840, 2880, 3840, 6, 44, 2200, 2080},     // the entrance's side panel
            {1920, 3840, 2400, 3840, 4, 10081, 2200, 2080},  // the entrance door
            {960, 3840, 1920, 3840, 1},
            {960, 960, 960, 1920, 1},
            {960, 1920, 960, 2880, 5, 0, 1800, 1880},  // a single sliding door
            {960, 2880, 960, 3840, 1},
            {3360, 4320, 3360, 4320, 3},  // the porch column
            {2400, 960, 2400, 3840, 1},   // between the rooms
            {4320, 2400, 4320, 3840, 1},
        });
    putRooms(s, 1,
             {RoomPiece{960, 960, 2400, 3840, 3}, RoomPiece{2400, 960, 4320, 3840, 4},
              RoomPiece{4320, 2400, 6240, 4320, 2}, RoomPiece{1920, 3840, 3360, 4320, 6}});
    putElements(s, 2,
                {
                    {960, 960, 1920, 960, 1},
                    {1920, 960, 2880, 960, 2, 2000, 1100, 1800},
                    {2880, 960, 4320, 960, 1},
                    {4320, 960, 4320, 1440, 1},
                    {4320, 1440, 4320, 2400, 2, 2000, 1100, 1800},
                    {4320, 2400, 4320, 3840, 1},
                    {960, 3840, 1440, 3840, 1},
                    {1440, 3840, 2400, 3840, 2, 2004, 1100, 1800},
                    {2400, 3840, 2880, 3840, 1},
                    {2880, 3840, 3360, 3840, 2, 2007, -1100, -1800},  // shoji, a registered fitting
                    {3360, 3840, 4320, 3840, 1},
                    {960, 960, 960, 3840, 1},
                    {2400, 960, 2400, 3840, 1},
                });
    putRooms(s, 2, {RoomPiece{960, 960, 2400, 3840, 3}, RoomPiece{2400, 960, 4320, 3840, 3}});
    const bool upper = tools::drawRoof(app, 2, 0, 96, 96, 432, 384);
    return tools::drawRoof(app, 1, 1, 432, 240, 624, 432) && upper;
}

void kigo(AppState& s, int floor, std::initializer_list<std::array<int, 5>> elems) {
    for (const auto& e : elems) {
        const int n = s.KigoElemNext(1, floor);
        for (int f = 1; f <= 5; ++f) s.KigoElem(f, floor, n) = e[size_t(f - 1)];
        s.KigoElemNext(1, floor) = n + 1;
    }
}

bool detailHouse(brak::App& app) {
    AppState& s = app.s;
    putElements(s, 1,
                {
                    // North: a two-panel sliding door, a three-panel one with its pocket.
                    {960, 960, 1440, 960, 1},
                    {1440, 960, 2400, 960, 2, 2000, 0, 0},
                    {2400, 960, 3360, 960, 1},
                    {3360, 960, 4320, 960, 2, 3006, 1100, 1800},
                    {4320, 960, 5760, 960, 1},
                    // East: a fix, a shutter.
                    {5760, 960, 5760, 1920, 1},
                    {5760, 1920, 5760, 2400, 6},
                    {5760, 2400, 5760, 3360, 1},
                    {5760, 3360, 5760, 4320, 7},
                    {5760, 4320, 5760, 4800, 1},
                    // South: four panels with a grille, the entrance door, a fix off the axis.
                    {960, 4800, 1920, 4800, 1},
                    {1920, 4800, 2880, 4800, 2, 4004, 1100, 1800},
                    {2880, 4800, 3360, 4800, 4, 0, 2000, 1880},
                    {3360, 4800, 3840, 4800, 6, 0, 1000, 2000},
                    {3840, 4800, 5760, 4800, 1},
                    // West: a hanging wall and the bay window on its waist wall.
                    {960, 960, 960, 1920, 1},
                    {960, 1920, 960, 2400, 8},
                    {960, 2400, 960, 3360, 1},
                    {960, 3360, 960, 4320, 318},
                    {960, 3360, 720, 3360, 301},
                    {720, 3360, 720, 4320, 302, 2000, 0, 0},
                    {720, 4320, 960, 4320, 301},
                    {960, 4320, 960, 4800, 1},
                    // The Japanese room, its closet and the rooms beside them.
                    {2400, 960, 2400, 1440, 1},
                    {2400, 1440, 2400, 2400, 2, 2000},
                    {960, 2400, 1920, 2400, 2, 2000},
                    {1920, 2400, 2400, 2400, 1},
                    {2400, 2400, 2400, 2880, 1},
                    {960, 2880, 2400, 2880, 1},
                    {2400, 2880, 3360, 2880, 4, 20000},
                    {3360, 2880, 3840, 2880, 1},
                    {3840, 2880, 4320, 2880, 1},
                    {4320, 2880, 4800, 2880, 11, 0},
                    {4800, 2880, 5760, 2880, 1},
                    {3840, 2880, 3840, 3360, 1},
                    {3840, 3360, 3840, 3840, 5, 0},
                    {3840, 3840, 3840, 4800, 1},
                    // Columns: at a junction, free in a room, RC ones at the porch.
                    {2400, 2880, 0, 0, 3},
                    {4320, 1920, 0, 0, 3},
                    {3360, 5280, 0, 0, 16, 300, 300},
                    {2880, 5280, 0, 0, 17, 300, 300},
                });
    putRooms(s, 1,
             {RoomPiece{960, 960, 2400, 2400, 2}, RoomPiece{960, 2400, 2400, 2880, 1},
              RoomPiece{2400, 960, 5760, 2880, 3}, RoomPiece{960, 2880, 3840, 4800, 3},
              RoomPiece{3840, 2880, 5760, 4800, 4}, RoomPiece{2880, 4800, 3840, 5280, 6},
              RoomPiece{720, 3360, 960, 4320, 19}});
    kigo(s, 1,
         {{1200, 5520, 2400, 5520, 1},
          {1200, 5640, 2400, 5640, 2},
          {4320, 5280, 4800, 5520, 14},
          {5280, 5400, 20, 0, 7284}});
    putElements(s, 2,
                {
                    {960, 960, 1920, 960, 1},
                    {1920, 960, 2880, 960, 2, 2000, 0, 0},
                    {2880, 960, 4800, 960, 1},
                    {4800, 960, 4800, 1440, 1},
                    {4800, 1440, 4800, 1920, 6},
                    {4800, 1920, 4800, 3840, 1},
                    {960, 3840, 2400, 3840, 1},
                    {2400, 3840, 3360, 3840, 2, 2005, 1100, 1800},
                    {3360, 3840, 4800, 3840, 1},
                    {960, 960, 960, 3840, 1},
                    {960, 2400, 1920, 2400, 2, 2000},
                    {1920, 2400, 2880, 2400, 1},
                    {2880, 2400, 3360, 2400, 2, 2000},
                    {3360, 2400, 3840, 2400, 4, 10000},
                    {3840, 2400, 4800, 2400, 1},
                    {2880, 960, 2880, 2400, 1},
                    {3360, 960, 3360, 1440, 1},
                    {3360, 1440, 3360, 2400, 5, 11000},
                    {3840, 2400, 3840, 3840, 18},
                    // Columns free in the rooms: a turned plain one, half, H and tube columns.
                    {1920, 3120, 7071, 7071, 3},
                    {1440, 3120, 0, 0, 9},
                    {1440, 3360, 0, 0, 10},
                    {2400, 3120, 0, 0, 12, 150, 150},
                    {2880, 3120, 0, 0, 13, 150, 150},
                    {3360, 3120, 0, 0, 14, 150, 150},
                    {3360, 3480, 0, 0, 15, 150, 150},
                });
    putRooms(s, 2,
             {RoomPiece{960, 960, 2880, 2400, 2}, RoomPiece{2880, 960, 3360, 2400, 1},
              RoomPiece{3360, 960, 4800, 2400, 3}, RoomPiece{960, 2400, 3840, 3840, 3},
              RoomPiece{3840, 2400, 4800, 3840, 15}});
    return true;
}

bool build(brak::App& app, const std::string& program, const std::string& folder,
           const std::string& name, int floors, bool (*fill)(brak::App&)) {
    tools::startSet(app.s, program, folder, name, floors);
    if (!fill(app)) return false;
    app.s.EditMode = brak::kModePlan;
    app.s.ReqCode = brak::kReqSavePlan;
    return brak::ZumenSave(app);
}

// The entry of the room-name list that gives a room of `kind`.
int listIndexOfKind(int kind) {
    for (int k = 0; k < brak::kRoomListEntries; ++k)
        if (brak::roomKindOfListIndex(k) == kind) return k;
    return 0;
}

// The sample house: on both floors a 和室, Western rooms, closets, a stair and a WC round a
// corridor; the kitchen, bath and wash room, the entrance with its porch on floor 1, the
// balcony on floor 2. Grid steps from the house's north-west corner, halves for the openings.
void sampleHouse(tools::HouseBuilder& b) {
    using tools::GridPoint;
    b.useHalfSteps();
    auto P = [](double x, double y) { return GridPoint{int(2 * (21 + x)), int(2 * (11 + y))}; };
    struct Segment {
        double x0, y0, x1, y1;
    };
    struct Sliding {
        int entry;  // 0 ２枚戸, 2 ４枚戸
        Segment s;
        std::vector<int> accessories;
    };
    struct Opening {
        int entry;  // 0 片引戸, 2 ドア, 4 ﾌｨｯｸｽ
        Segment s;
        double sx, sy;  // the side
        int number;     // the registered fitting; 0 an external fitting without accessories
    };
    struct Room {
        int kind;
        Segment r;
    };
    struct Floor {
        std::vector<Segment> walls;
        std::vector<Sliding> sliding;
        std::vector<Opening> openings;
        std::vector<Room> rooms;
        int fittingHeight;
    };
    const std::vector<Segment> outline{{0, 0, 10, 0}, {10, 0, 10, 8}, {0, 8, 10, 8}, {0, 0, 0, 8},
                                       {0, 4, 10, 4}, {4, 0, 4, 8},   {7, 0, 7, 4}};
    using brak::kInsectScreen, brak::kGrille, brak::kHandrail, brak::kShutterLeft,
        brak::kShutterRoller;
    std::vector<Floor> floors(2);
    floors[0].walls = outline;
    for (Segment w : {Segment{6, 4, 6, 8}, {6, 6, 10, 6}, {8, 6, 8, 8}, {2, 4, 2, 8}})
        floors[0].walls.push_back(w);
    floors[0].sliding = {{0, {1, 0, 3, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {0, 1, 0, 3}, {kInsectScreen, kShutterLeft}},
                         {0, {4.5, 0, 6.5, 0}, {kInsectScreen, kGrille}},
                         {2, {7.5, 0, 9.5, 0}, {kInsectScreen, kShutterRoller}},
                         {0, {10, 1, 10, 3}, {kInsectScreen, kShutterRoller}},
                         {0, {6.5, 8, 7.5, 8}, {kGrille}},
                         {0, {7, 1, 7, 3}, {}}};
    floors[0].openings = {{4, {8.5, 8, 9.5, 8}, 9, 7, 0},
                          {2, {0.5, 8, 1.5, 8}, 0.5, 7, -1},
                          {0, {4.5, 4, 5.5, 4}, 4.5, 3, 5},
                          {2, {4, 5.5, 4, 6.5}, 5, 5.5, 1},
                          {2, {7.5, 4, 6.5, 4}, 7.5, 3, 1}};
    floors[0].rooms = {{2, {0, 0, 4, 4}},   {1, {0, 4, 2, 5}},  {11, {2, 4, 4, 5}},
                       {5, {0, 5, 2, 8}},   {13, {2, 5, 4, 8}}, {4, {4, 0, 7, 4}},
                       {3, {7, 0, 10, 4}},  {8, {6, 4, 8, 6}},  {9, {6, 6, 8, 8}},
                       {10, {8, 6, 10, 8}}, {1, {8, 4, 10, 6}}, {6, {0, 8, 2, 9}}};
    floors[0].fittingHeight = 2000;
    floors[1].walls = outline;
    for (Segment w : {Segment{6, 4, 6, 8}, {8, 4, 8, 8}, {8, 6, 10, 6}, {0, 6, 4, 6}})
        floors[1].walls.push_back(w);
    floors[1].sliding = {{0, {1, 0, 3, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {4.5, 0, 6.5, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {7.5, 0, 9.5, 0}, {kInsectScreen, kShutterLeft}},
                         {0, {10, 1, 10, 3}, {kInsectScreen, kShutterLeft}},
                         {0, {1, 8, 3, 8}, {kInsectScreen, kHandrail}}};
    floors[1].openings = {{4, {8.5, 8, 9.5, 8}, 9, 7, 0},
                          {0, {4.5, 4, 5.5, 4}, 4.5, 3, 5},
                          {0, {2, 4, 3, 4}, 2, 3, 5},
                          {2, {7.5, 4, 8.5, 4}, 7.5, 3, 1},
                          {2, {4, 6.5, 4, 7.5}, 5, 6.5, 1}};
    floors[1].rooms = {{3, {0, 0, 4, 4}},  {3, {4, 0, 7, 4}},  {2, {7, 0, 10, 4}},
                       {13, {0, 4, 4, 6}}, {3, {0, 6, 4, 8}},  {1, {6, 4, 8, 6}},
                       {16, {6, 6, 8, 8}}, {1, {8, 4, 10, 6}}, {10, {8, 6, 10, 8}},
                       {18, {0, 8, 4, 10}}};
    floors[1].fittingHeight = 1800;
    const GridPoint columns[12] = {P(0, 0), P(0, 4), P(0, 8), P(4, 0),  P(4, 4),  P(4, 8),
                                   P(6, 0), P(6, 4), P(6, 8), P(10, 0), P(10, 4), P(10, 8)};
    for (int f = 1; f <= 2; ++f) {
        const Floor& fl = floors[size_t(f - 1)];
        auto A = [&](const Segment& s) { return P(s.x0, s.y0); };
        auto B = [&](const Segment& s) { return P(s.x1, s.y1); };
        b.planMode(f);
        for (const Segment& w : fl.walls) b.wall(0, A(w), B(w));
        for (const GridPoint& c : columns) b.column(0, c);
        for (const Sliding& d : fl.sliding) b.slidingDoor(d.entry, A(d.s), B(d.s));
        for (const Opening& o : fl.openings) b.opening(o.entry, A(o.s), B(o.s), P(o.sx, o.sy));
        b.roomMode(f);
        for (const Room& r : fl.rooms) b.room(listIndexOfKind(r.kind), A(r.r), B(r.r));
        b.stair(0, P(4, 8), P(6, 8), P(4, 4));
        b.fittingMode(f);
        for (const Sliding& d : fl.sliding) {
            // The wall between kitchen and living room takes an internal sliding door.
            if (d.accessories.empty() && f == 1 && d.s.x0 == 7)
                b.registered(brak::kClassInternal, 4, A(d.s), B(d.s), 2000, 2000);
            else
                b.external(A(d.s), B(d.s), tools::ExternalFitting{1800, 1800, d.accessories});
        }
        for (const Opening& o : fl.openings) {
            if (o.number == 0)
                b.external(A(o.s), B(o.s), tools::ExternalFitting{1800, 1800, {}});
            else if (o.number < 0)
                b.registered(brak::kClassEntrance, 1, A(o.s), B(o.s), 2000, 2000);
            else
                b.registered(brak::kClassInternal, o.number, A(o.s), B(o.s), fl.fittingHeight,
                             fl.fittingHeight);
        }
    }
    // The roof: floor 2 covers floor 1 whole (the porch lies under the balcony), so floor 2 takes
    // a hip roof over its walls with the eave the tool window proposes, half a module.
    b.roofMode(2);
    b.bulkRoof(0, P(0, 0), P(10, 8), 2);
    b.leaveMode();
}

bool buildSample(const std::string& program, const std::string& folder) {
    tools::BuilderServices svc;
    svc.messages.lowerEntranceHead = true;
    brak::App app(svc.services());
    tools::startSet(app.s, program, folder, "HOUSE", 2);
    {
        tools::HouseBuilder b(app);
        sampleHouse(b);
    }
    for (const std::string& m : svc.messages.lines)
        std::fprintf(stderr, "testhouses: HOUSE: %s\n", m.c_str());
    app.s.EditMode = brak::kModePlan;
    app.s.ReqCode = brak::kReqSavePlan;
    return brak::ZumenSave(app);
}

// Builds and saves every corpus house; the boxes shown while one is entered are printed.
bool buildCorpus(const std::string& program, const std::string& folder) {
    bool ok = true;
    for (const tools::CorpusHouse& h : tools::corpusHouses()) {
        tools::BuilderServices svc;
        brak::App app(svc.services());
        const bool saved = tools::enterAndSaveCorpusHouse(app, program, folder, h);
        for (const std::string& m : svc.messages.lines)
            std::fprintf(stderr, "testhouses: %s: %s\n", h.name().c_str(), m.c_str());
        ok = ok && saved;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const bool detail = argc == 3 && std::string(argv[1]) == "--detail";
    const bool corpus = argc == 3 && std::string(argv[1]) == "--corpus";
    const bool sample = argc == 3 && std::string(argv[1]) == "--sample";
    if (argc != 2 && !detail && !corpus && !sample) {
        std::fprintf(stderr, "usage: testhouses [--detail|--corpus|--sample] FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    tools::ConsoleServices console;
    brak::App app(brak::Services{console.messages, console.launcher, console.desktop, console.clock,
                                 console.ui});
    const std::string folder = vb::withTrailingSlash(argv[argc - 1]);
    // The fittings library gives the registered fittings their names.
    const std::optional<std::string> program = tools::libraryProgramFolder("testhouses", "");
    if (!program) return 2;
    if (corpus) return buildCorpus(*program, folder) ? 0 : 1;
    if (sample) return buildSample(*program, folder) ? 0 : 1;
    const bool ok = detail ? build(app, *program, folder, "DETAIL", 2, detailHouse)
                           : build(app, *program, folder, "HOUSE1", 1, house1) &&
                                 build(app, *program, folder, "HOUSE2", 2, house2);
    for (const std::string& m : console.messages.lines)
        std::fprintf(stderr, "testhouses: %s\n", m.c_str());
    return ok ? 0 : 1;
}
