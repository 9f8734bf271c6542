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
#include "project/drawing_save.h"
#include "tools/common/console_services.h"
#include "tools/common/house_builder.h"

namespace {

using brak::AppState;
using tools::putElements;
using tools::putRooms;
using tools::RoomPiece;

void house1(brak::App& app) {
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
    tools::drawRoof(app, 1, 1, 96, 96, 480, 384);
}

void house2(brak::App& app) {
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
    tools::drawRoof(app, 2, 0, 96, 96, 432, 384);
    tools::drawRoof(app, 1, 1, 432, 240, 624, 432);
}

bool build(brak::App& app, const std::string& folder, const std::string& name, int floors,
           void (*fill)(brak::App&)) {
    tools::startSet(app.s, vb::programFolder(), folder, name, floors);
    fill(app);
    app.s.EditMode = brak::kModePlan;
    app.s.ReqCode = brak::kReqSavePlan;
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
