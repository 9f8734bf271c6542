// Building drawing sets for the elevation tools and benchmark: walls, openings and rooms put
// straight into the plan tables, roofs drawn with the roof editor's click handler as a user
// draws them (an eave range over the walls, then a bulk roof over the range).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/app.h"
#include "plan/roof_input.h"

namespace tools {

struct PlanPiece {
    int x1, y1, x2, y2, code, attr = 0, height = 0, head = 0;
};
struct RoomPiece {
    int x1, y1, x2, y2, kind;
};

inline void putElement(brak::AppState& s, int floor, const PlanPiece& e) {
    const int n = s.PlanElemNext(1, floor);
    const int v[8] = {e.x1, e.y1, e.x2, e.y2, e.code, e.attr, e.height, e.head};
    for (int f = 1; f <= 8; ++f) s.PlanElem(f, floor, n) = v[f - 1];
    s.PlanElemNext(1, floor) = n + 1;
}
inline void putElements(brak::AppState& s, int floor, std::initializer_list<PlanPiece> elems) {
    for (const PlanPiece& e : elems) putElement(s, floor, e);
}
inline void putRoom(brak::AppState& s, int floor, const RoomPiece& r) {
    const int n = s.RoomElemNext(floor);
    const int v[8] = {r.x1, r.y1, r.x2, r.y2, r.kind, 0, 0, 0};
    for (int f = 1; f <= 8; ++f) s.RoomElem(f, floor, n) = v[f - 1];
    s.RoomElemNext(floor) = n + 1;
}

inline void putRooms(brak::AppState& s, int floor, std::initializer_list<RoomPiece> rooms) {
    for (const RoomPiece& r : rooms) putRoom(s, floor, r);
}

// The tables of a new set named `name` in `folder`, ready for plan pieces and roofs.
inline void startSet(brak::AppState& s, const std::string& appDir, const std::string& folder,
                     const std::string& name, int floors) {
    brak::setupStartupTables(s, appDir);
    brak::emptyPlanTables(s);
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, brak::kYaneLineMax}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
    s.EnvSetting(1) = folder;
    s.FileName = name;
    s.PlanSetting(9) = floors;
    s.EditMode = brak::kModeRoof;
    brak::YaneAryInit(s);
}

// A roof over the walls of a rectangle (canvas units) on `floor`: its eave range, then a bulk
// roof of `bulkKind` (0 hip, 1 gable along x, 2 gable along y) dragged from corner to corner of
// that range, with the floor's eave height in the height boxes and an eave projection of
// 910 mm, which the range lays out at the set's module. False, and said on the error stream,
// when the roof editor refused the roof or built only part of it.
inline bool drawRoof(brak::App& app, int floor, int bulkKind, float x1, float y1, float x2,
                     float y2) {
    brak::AppState& s = app.s;
    brak::YanePalette palette;
    const std::string eave = std::to_string(int(s.PlanSetting(floor + 1)));
    palette.text = {eave, "910", "4.0", eave};
    palette.bulkKind = bulkKind;
    s.CurFloor = floor;
    auto rectangle = [&](int item, float ax, float ay, float bx, float by) {
        s.InputItem = item;
        s.PickStyle = brak::kPickRect;
        s.PickX(1) = ax;
        s.PickY(1) = ay;
        s.CursorX = bx;
        s.CursorY = by;
        s.PickPhase = 1;
        brak::YaneInput(app, palette);
        s.PickPhase = 0;
    };
    rectangle(brak::kYaneEaveRange, x1, y1, x2, y2);
    const int range = s.Roof.DrawElemNext(2), groups = s.YaneCount(1, 1, 3);
    if (range >= 1 && range <= s.Roof.YaneWork.UBound(2)) {
        const auto& r = s.Roof.YaneWork;  // stored units, ten to a canvas unit
        rectangle(brak::kYaneBulk, r(1, range) / 10.0f, r(2, range) / 10.0f, r(3, range) / 10.0f,
                  r(4, range) / 10.0f);
    }
    const int built = s.YaneCount(1, 1, 3) - groups, faces = bulkKind == 0 ? 4 : 2;
    if (built == faces) return true;
    std::fprintf(stderr, "%s: floor %d, roof over (%g, %g)-(%g, %g): %d of %d faces built\n",
                 s.FileName.c_str(), floor, double(x1), double(y1), double(x2), double(y2), built,
                 faces);
    return false;
}

}  // namespace tools
