// testhouses FOLDER
// Builds the two test houses of the elevation tests and saves them through the real saver into
// FOLDER (with its index): HOUSE1, one floor, a rectangle of walls with two rooms, openings with
// and without fittings and a gable roof dragged over the eave range; HOUSE2, two floors on an
// L-shaped plan with a porch and its column, an entrance door with a side panel, registered
// fittings, a hip roof over the main block and a gable over the wing. The walls, openings and rooms
// go straight into the tables; the roofs are drawn with the roof editor's click handler, as a user
// draws them. Run by hand; the stored sets under tests/data/elevation are its output.
#include <QGuiApplication>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "common/files.h"
#include "core/app.h"
#include "plan/roof_input.h"
#include "project/drawing_save.h"
#include "tools/common/console_services.h"

namespace {

using brak::AppState;

struct Elem {
    int x1, y1, x2, y2, code, attr = 0, height = 0, head = 0;
};
struct Room {
    int x1, y1, x2, y2, kind;
};

void put(AppState& s, int floor, std::initializer_list<Elem> elems) {
    for (const Elem& e : elems) {
        const int n = s.PlanElemNext(1, floor);
        const int v[8] = {e.x1, e.y1, e.x2, e.y2, e.code, e.attr, e.height, e.head};
        for (int f = 1; f <= 8; ++f) s.PlanElem(f, floor, n) = v[f - 1];
        s.PlanElemNext(1, floor) = n + 1;
    }
}

void put(AppState& s, int floor, std::initializer_list<Room> rooms) {
    for (const Room& r : rooms) {
        const int n = s.RoomElemNext(floor);
        const int v[8] = {r.x1, r.y1, r.x2, r.y2, r.kind, 0, 0, 0};
        for (int f = 1; f <= 8; ++f) s.RoomElem(f, floor, n) = v[f - 1];
        s.RoomElemNext(floor) = n + 1;
    }
}

// The roof editor's rectangle tools, picked in canvas units on `floor` with the eave height
// of that floor in the height boxes.
struct RoofDrawing {
    brak::App& app;
    brak::YanePalette palette;
    void tool(int floor, int item, int bulkKind, float x1, float y1, float x2, float y2) {
        AppState& s = app.s;
        const std::string eave = std::to_string(int(s.PlanSetting(floor + 1)));
        palette.text = {eave, "910", "4.0", eave};
        palette.bulkKind = bulkKind;
        s.CurFloor = floor;
        s.InputItem = item;
        s.PickStyle = brak::kPickRect;
        s.PickX(1) = x1;
        s.PickY(1) = y1;
        s.CursorX = x2;
        s.CursorY = y2;
        s.PickPhase = 1;
        brak::YaneInput(app, palette);
        s.PickPhase = 0;
    }
    // An eave range over the walls, then a bulk roof over the range's outer rectangle (the
    // eave projection of 910 mm is 48 canvas units).
    void roof(int floor, int bulkKind, float x1, float y1, float x2, float y2) {
        tool(floor, brak::kYaneEaveRange, 0, x1, y1, x2, y2);
        tool(floor, brak::kYaneBulk, bulkKind, x1 - 48, y1 - 48, x2 + 48, y2 + 48);
    }
};

void house1(AppState& s, RoofDrawing& roof) {
    put(s, 1,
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
    put(s, 1, {Room{960, 960, 2880, 3840, 3}, Room{2880, 960, 4800, 3840, 2}});
    roof.roof(1, 1, 96, 96, 480, 384);
}

void house2(AppState& s, RoofDrawing& roof) {
    put(s, 1,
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
    put(s, 1,
        {Room{960, 960, 2400, 3840, 3}, Room{2400, 960, 4320, 3840, 4},
         Room{4320, 2400, 6240, 4320, 2}, Room{1920, 3840, 3360, 4320, 6}});
    put(s, 2,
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
    put(s, 2, {Room{960, 960, 2400, 3840, 3}, Room{2400, 960, 4320, 3840, 3}});
    roof.roof(2, 0, 96, 96, 432, 384);
    roof.roof(1, 1, 432, 240, 624, 432);
}

bool build(brak::App& app, const std::string& folder, const std::string& name, int floors,
           void (*fill)(AppState&, RoofDrawing&)) {
    AppState& s = app.s;
    brak::setupStartupTables(s, vb::programFolder());
    brak::emptyPlanTables(s);
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, brak::kYaneLineMax}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
    s.EnvSetting(1) = folder;
    s.FileName = name;
    s.PlanSetting(9) = floors;
    s.EditMode = brak::kModeRoof;
    brak::YaneAryInit(s);
    RoofDrawing roof{app, {}};
    fill(s, roof);
    s.EditMode = brak::kModePlan;
    s.ReqCode = brak::kReqSavePlan;
    return brak::ZumenSave(app);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: testhouses FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    tools::ConsoleServices console;
    brak::App app(brak::Services{console.messages, console.launcher, console.desktop, console.clock,
                                 console.ui});
    const std::string folder = vb::withTrailingSlash(argv[1]);
    const bool ok =
        build(app, folder, "HOUSE1", 1, house1) && build(app, folder, "HOUSE2", 2, house2);
    for (const std::string& m : console.messages.lines)
        std::fprintf(stderr, "testhouses: %s\n", m.c_str());
    return ok ? 0 : 1;
}
