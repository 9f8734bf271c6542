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
// testhouses --corpus FOLDER builds the house corpus (C01 … C40, C41 … C44: C05, C19, C30 and
// C36 with their walls drawn through, and C45 … C51 entered by functions of their own) into
// FOLDER, every house entered through the drawing window's click road on its grid.
// testhouses --sample FOLDER builds the sample house of the README's pictures, HOUSE, into
// FOLDER through the same click road: two floors of 5 × 4 modules, its openings at half modules
// (the pitch 1/2), a hip roof over floor 2; its stored set is tests/data/house.
// testhouses --corners FOLDER builds CORNER, a house of walls without columns meeting in L and T
// junctions and at 45°, on floor 1 without columns and on floor 2 with them, and COURT, a
// courtyard house of such walls on the metre module with a balcony of waist walls upstairs, and
// JAMB, a house with windows, a shutter, a door and a sliding door laid on its walls, and BAYS, a
// house with a bay window entered each way.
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
#include "tools/common/corner_houses.h"
#include "tools/common/house_builder.h"
#include "tools/common/house_corpus.h"
#include "tools/common/output_folder.h"
#include "tools/common/program_folder.h"
#include "tools/common/sample_house.h"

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

bool buildSample(const std::string& program, const std::string& folder) {
    tools::BuilderServices svc;
    brak::App app(svc.services());
    const bool saved = tools::enterAndSaveSampleHouse(app, program, folder);
    for (const std::string& m : svc.messages.lines)
        std::fprintf(stderr, "testhouses: HOUSE: %s\n", m.c_str());
    return saved;
}

// Builds and saves the houses of walls without columns: CORNER, floor 1 without columns and
// floor 2 with them.
bool buildCorners(const std::string& program, const std::string& folder) {
    bool ok = true;
    for (const tools::SmallHouse& h : tools::smallHouses()) {
        tools::BuilderServices svc;
        brak::App app(svc.services());
        ok &= tools::enterAndSaveHouse(app, program, folder, h.name, h.floors, h.module, h.enter);
        for (const std::string& m : svc.messages.lines)
            std::fprintf(stderr, "testhouses: %s: %s\n", h.name, m.c_str());
    }
    return ok;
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
    const bool corners = argc == 3 && std::string(argv[1]) == "--corners";
    if (argc != 2 && !detail && !corpus && !sample && !corners) {
        std::fprintf(stderr, "usage: testhouses [--detail|--corpus|--sample|--corners] FOLDER\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    tools::ConsoleServices console;
    brak::App app(brak::Services{console.messages, console.launcher, console.desktop, console.clock,
                                 console.ui});
    const std::string folder = vb::withTrailingSlash(argv[argc - 1]);
    if (!tools::makeOutputFolder(folder)) {
        std::fprintf(stderr, "testhouses: cannot make the folder %s\n", folder.c_str());
        return 1;
    }
    // The fittings library gives the registered fittings their names.
    const std::optional<std::string> program = tools::libraryProgramFolder("testhouses", "");
    if (!program) return 2;
    if (corpus) return buildCorpus(*program, folder) ? 0 : 1;
    if (sample) return buildSample(*program, folder) ? 0 : 1;
    if (corners) return buildCorners(*program, folder) ? 0 : 1;
    const bool ok = detail ? build(app, *program, folder, "DETAIL", 2, detailHouse)
                           : build(app, *program, folder, "HOUSE1", 1, house1) &&
                                 build(app, *program, folder, "HOUSE2", 2, house2);
    for (const std::string& m : console.messages.lines)
        std::fprintf(stderr, "testhouses: %s\n", m.c_str());
    return ok ? 0 : 1;
}
