// The redraw dispatcher and the views of the plan editors.
#include "render/views.h"

#include <cmath>
#include <cstdlib>

#include "common/vb_format.h"
#include "core/element_attributes.h"
#include "core/menu_states.h"
#include "core/wall_openings.h"
#include "render/element_draw.h"
#include "render/plan_part_redraw.h"
#include "render/primitives.h"
#include "render/room_draw.h"
#include "render/shapes.h"

namespace brak {

namespace {

// RoomElemNext holds the next free index, so the entries run from 1 to one less and an empty floor
// makes no pass. RoomDraw gets its index through PickPhase, which is left at the last entry drawn;
// the views set it back to 0 when they finish.
void drawRooms(App& app) {
    const int last = app.s.RoomElemNext(app.s.CurFloor) - 1;
    for (int i = 1; i <= last; ++i) {
        app.s.PickPhase = i;
        RoomDraw(app);
    }
}

void drawPlanElems(App& app) {
    const int last = app.s.PlanElemNext(1, app.s.CurFloor) - 1;
    // The walls the state keeps, without a copy of them.
    const auto keptWalls = sharedWallsAsDrawn(app.s, app.s.CurFloor);
    // keptWalls has to stay in scope for the whole loop, because walls only refers to what it
    // points at.
    const DrawnWalls& walls = *keptWalls;
    PlanElemBoxes boxes(app);
    const double halfWidth = WallHalfWidth(app.s);
    for (int i = 1; i <= last; ++i) {
        // An element left out skips both the drawing and boxes.drawn, so only elements that were
        // really drawn are reported back to boxes.
        if (boxes.leavesOut(i)) continue;
        app.s.PickPhase = i;
        PlanElemDraw(app, walls, halfWidth);
        boxes.drawn(i);
    }
}

void drawKigoElems(App& app) {
    const int last = app.s.KigoElemNext(1, app.s.CurFloor) - 1;
    for (int i = 1; i <= last; ++i) {
        app.s.PickPhase = i;
        KigoElemDraw(app);
    }
}

// Brings a stored coordinate, in tenths of a canvas unit, to whole units. The callers multiply by
// 10 again, so corners land on whole units: 1234 becomes 123 and is drawn at 1230.
int g(int v) {
    return vb::roundedTenth(v);
}

}  // namespace

void PlanRedraw(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    // When this reports the redraw as done, the label, the state callback and keepPlanPicture
    // below are passed over as well.
    if (redrawWhereSeen(app)) return;
    AppState& s = app.s;
    const SteadyPlanTables steady(s);  // a redraw only reads the tables
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    // Rendering into a bitmap (InputItem 61) with the grid check at 0 only clears the canvas and
    // resets the line style; every other case goes through DspInit.
    if (s.InputItem == 61 && s.KigoGridCheck == 0) {
        c.cls();
        c.setDrawStyle(DrawStyle::Solid);
    } else {
        DspInit(app);
    }
    app.main.Label2_5 = planFloorLabel(app, s.CurFloor);
    // The label is set first, so the callback already sees the text of the floor about to be
    // drawn.
    if (app.onMainStateChanged) app.onMainStateChanged();
    switch (s.EditMode) {
        case kModeRooms:
            RoomView(app);
            break;
        case kModeFittings:
            TateguView(app);
            break;
        case kModeSymbols:
            KigoView(app);
            break;
        case kModeRoof:
            YaneView(app);
            // The roof editor's snap points and eave ranges start empty after every redraw.
            emptyRoofSnapList(s);
            break;
        default:
            PlanView(app);
            break;
    }
    // Runs after the switch because the picture is complete only once the mode's view has
    // returned.
    keepPlanPicture(app);
}

void PlanView(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    // The order is the stacking: rooms go down first, and the plan and drafting elements are drawn
    // over them.
    drawRooms(app);
    drawPlanElems(app);
    drawKigoElems(app);
    app.s.PickPhase = 0;
}

void RoomView(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    drawRooms(app);
    RoomViewOverRooms(app);
}

void RoomViewOverRooms(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    drawPlanElems(app);
    // The edit mode is tested too, so a leftover InputItem of 27 or 88 does not swap the drafting
    // elements for names in another mode.
    const bool names = s.EditMode == kModeRooms &&
                       (s.InputItem == 27 || (s.InputItem == 88 && s.HeyaRoomNumberOption != 0));
    if (names)
        RoomNameView(app);
    else
        drawKigoElems(app);
    s.PickPhase = 0;
}

void KigoView(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    drawRooms(app);
    drawPlanElems(app);
    drawKigoElems(app);
    const int last = s.CgPanelNext(s.CurFloor);
    for (int i = 1; i <= last; ++i) {
        s.PickPhase = i;
        // The panel drawer is an optional callback, so without one the loop draws nothing. Like
        // the other drawers it finds its index in PickPhase.
        if (app.CgPanelDsp) app.CgPanelDsp(app);
    }
    s.PickPhase = 0;
}

void TateguView(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    const int fl = s.CurFloor;
    int number = 1;
    drawRooms(app);
    const int lastElem = s.PlanElemNext(1, fl) - 1;
    const auto keptWalls = sharedWallsAsDrawn(s, fl);
    const DrawnWalls& walls = *keptWalls;
    for (int i = 1; i <= lastElem; ++i) {
        s.PickPhase = i;
        const double w = WallHalfWidth(s);
        // Kept apart from the drawing corners because a double door's drawer moves x1, y1 to the
        // midpoint. forEachDrawnShape hands out its own copy, so the number below is still placed
        // by the stored ends.
        const ShapeCorners asStored = shapeCorners(s, fl, i);
        const int a = s.PlanElem(6, fl, i), b = s.PlanElem(7, fl, i);
        const int kind = planElemKind(s.PlanElem(5, fl, i));
        const int fc = attr::fittingColour(b);
        // The fitting's own colour goes to both opening fields, so leaf and dotted line match,
        // while walls, columns and half columns keep fixed colours.
        const ShapeColours colours{1, 1, fc, fc, 6, 6, 9, 9};
        forEachDrawnShape(s, walls, fl, i, [&](ShapeCorners& k) {
            drawElementShape(c, kind, k, a, b, w, s.ModuleMm, colours, shapeOptions(s, fl, i));
        });
        // The counter moves on for opening kinds only, so the numbers follow the stored order
        // without gaps: wall, door, column, window gives the door 1 and the window 2. The last
        // argument differs from fc in every case, 9 when fc is 12 and 12 otherwise.
        if (attr::isOpeningKind(kind))
            writeOpeningNumber(app, number++, asStored.x1, asStored.y1, asStored.x2, asStored.y2,
                               fc == 12 ? 9 : 12);
    }
    const int lastKigo = s.KigoElemNext(1, fl) - 1;
    for (int i = 1; i <= lastKigo; ++i) {
        s.PickPhase = i;
        // Of the drafting elements this view shows kind 6 alone. The stored values go in undivided
        // because LineSolid takes tenths of a canvas unit.
        if (s.KigoElem(5, fl, i) == 6)
            LineSolid(c, s.KigoElem(1, fl, i), s.KigoElem(2, fl, i), s.KigoElem(3, fl, i),
                      s.KigoElem(4, fl, i), 3);
    }
    s.PickPhase = 0;
}

void GhostFloorDraw(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    const SteadyPlanTables steady(s);  // a redraw only reads the tables
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    const double w = WallHalfWidth(s);
    // Restored at the end, where the views leave 0, so drawing this over a finished picture does
    // not lose the caller's index.
    const Integer kept = s.PickPhase;
    const int fl = s.CurFloor, last = s.PlanElemNext(1, fl) - 1;
    const ShapeColours ghost{9, 9, 9, 9, 9, 9, 9, 9};
    const auto keptWalls = sharedWallsAsDrawn(s, fl);
    const DrawnWalls& walls = *keptWalls;
    for (int i = 1; i <= last; ++i) {
        s.PickPhase = i;
        const int a = s.PlanElem(6, fl, i), b = s.PlanElem(7, fl, i);
        const int kind = planElemKind(s.PlanElem(5, fl, i));
        forEachDrawnShape(s, walls, fl, i, [&](ShapeCorners& k) {
            // Kinds 8 and 18 share the plain wall shape here, so a kind 8 wall does not get its
            // own drawer. Openings match neither branch and are not drawn.
            if (kind == 1 || kind == 8 || kind == 18) {
                const double x1 = k.x1, y1 = k.y1, x2 = k.x2, y2 = k.y2;
                ElemShape1(c, x1, y1, x2, y2, w, 9, shapeOptions(s).filledWalls);
                // The band outlined once more at exactly w.
                if (x1 == x2 || y1 == y2) {
                    // The box reaches w past the ends as well as the sides: a wall from (100, 50)
                    // to (200, 50) with w 3 gives 970, 470 to 2030, 530 in tenths.
                    BoxDraw(c, (x1 - w) * 10, (y1 - w) * 10, (x2 + w) * 10, (y2 + w) * 10, 9);
                } else {
                    // Never zero, since a wall with equal x or equal y took the branch above.
                    const double len = std::hypot(x2 - x1, y2 - y1);
                    // The wall's normal scaled to length w. From (0, 0) to (30, 40) with w 5, len
                    // is 50 and the offset is (-4, 3). Subtracting it gives one long side and
                    // adding it the other; the four lines close the outline without lengthening
                    // the ends.
                    const double ox = w * (y1 - y2) / len, oy = w * (x2 - x1) / len;
                    LineSolid(c, (x1 - ox) * 10, (y1 - oy) * 10, (x2 - ox) * 10, (y2 - oy) * 10, 9);
                    LineTo(c, (x2 + ox) * 10, (y2 + oy) * 10, 9);
                    LineTo(c, (x1 + ox) * 10, (y1 + oy) * 10, 9);
                    LineTo(c, (x1 - ox) * 10, (y1 - oy) * 10, 9);
                }
            } else if (isColumnKind(kind)) {
                drawElementShape(c, kind, k, a, b, w, s.ModuleMm, ghost, shapeOptions(s));
            }
        });
    }
    s.PickPhase = kept;
}

void ShowFloorAbove(App& app) {
    AppState& s = app.s;
    if (s.EditMode < 0 || s.EditMode > 4 || s.CurFloor >= s.PlanSetting(9)) return;
    const Integer kept = s.CurFloor;
    // GhostFloorDraw reads its floor from CurFloor, so the field is moved for the call and must be
    // put back before anything else uses it. PlanSetting(9) is the highest floor, so the top one
    // returns earlier.
    s.CurFloor = kept + 1;
    GhostFloorDraw(app);
    s.CurFloor = kept;
}

void ShowFloorBelow(App& app) {
    AppState& s = app.s;
    // Floors count from 1, so the lowest has nothing beneath it to draw.
    if (s.EditMode < 0 || s.EditMode > 4 || s.CurFloor <= 1) return;
    const Integer kept = s.CurFloor;
    s.CurFloor = kept - 1;
    GhostFloorDraw(app);
    s.CurFloor = kept;
}

void YaneView(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    const int fl = s.CurFloor;
    drawRooms(app);

    // The floor above: the area that the upper storey covers.
    if (fl < s.PlanSetting(9) && s.RoomElemNext(fl + 1) > 1) {
        c.setDrawMode(DrawMode::Copy);
        const int up = fl + 1, last = s.RoomElemNext(up) - 1;
        // Half of PlanSetting(8) in canvas units, at 96 units to one planning module: 200 with a
        // module of 960 gives 100 * 0.1 = 10.
        const int n = static_cast<int>(rnd(s.PlanSetting(8) / 2.0 * (96.0 / s.ModuleMm)));
        for (int i = 1; i <= last; ++i) {
            s.PickPhase = i;
            // Slot 0 stays unused so that each index equals the field number.
            int f[9] = {};
            for (int k = 1; k <= 8; ++k) f[k] = s.RoomElem(k, up, i);
            if (f[5] == 0) continue;
            // Field 5 beyond 100 either way marks an outline entry; otherwise field 8 from 10000
            // up marks a triangle with its third corner in fields 6 and 7; the rest are boxes
            // between two corners.
            if (std::abs(f[5]) > 100) {
                drawOutlineEntry(app, f);
            } else if (f[8] >= 10000) {
                const int x1 = g(f[1]), y1 = g(f[2]), x2 = g(f[3]), y2 = g(f[4]), x3 = g(f[6]),
                          y3 = g(f[7]);
                LineSolid(c, x1 * 10, y1 * 10, x2 * 10, y2 * 10, 8);
                LineTo(c, x3 * 10, y3 * 10, 8);
                LineTo(c, x1 * 10, y1 * 10, 8);
                const double cx = rnd((x2 + x1 + x3) / 3.0), cy = rnd((y2 + y1 + y3) / 3.0);
                // A triangle whose rounded centre lies less than one unit from the first corner in
                // x or y keeps its outline but gets no fill. Corners (0, 0), (30, 0), (0, 30) have
                // their centre at (10, 10) and are filled.
                if (std::abs(y1 - cy) >= 1 && std::abs(x1 - cx) >= 1) {
                    const double px[3] = {double(x1), double(x2), double(x3)};
                    const double py[3] = {double(y1), double(y2), double(y3)};
                    fillTriangle(c, px, py, cx, cy, planColor(1), planColor(8));
                }
            } else {
                // The second box is the first drawn in by n on every side: a left edge stored as
                // 1000 with n 10 gives an inner edge at 1100.
                BandedBoxFill(c, g(f[1]) * 10, g(f[2]) * 10, g(f[3]) * 10, g(f[4]) * 10, 8,
                              (g(f[1]) + n) * 10, (g(f[2]) + n) * 10, (g(f[3]) - n) * 10,
                              (g(f[4]) - n) * 10, 1);
            }
        }
    }

    const int lastElem = s.PlanElemNext(1, fl) - 1;
    const ShapeColours roof{1, 1, 1, 1, 9, 6, 9, 9};
    const auto keptWalls = sharedWallsAsDrawn(s, fl);
    const DrawnWalls& walls = *keptWalls;
    for (int i = 1; i <= lastElem; ++i) {
        s.PickPhase = i;
        const double w = WallHalfWidth(s);
        forEachDrawnShape(s, walls, fl, i, [&](ShapeCorners& k) {
            drawElementShape(c, planElemKind(s.PlanElem(5, fl, i)), k, s.PlanElem(6, fl, i),
                             s.PlanElem(7, fl, i), w, s.ModuleMm, roof, shapeOptions(s, fl, i));
        });
    }

    const int lastFace = s.YaneCount(1, 1, 2) - 1;
    for (int k = 1; k <= lastFace; ++k) {
        // Faces compare the whole of field 8 with the floor, while roof lines compare its last
        // digit only.
        if (s.YaneFace(1, 7, k) != 0 && s.YaneFace(1, 8, k) == fl)
            LineSolid(c, s.YaneFace(1, 1, k), s.YaneFace(1, 2, k), s.YaneFace(1, 4, k),
                      s.YaneFace(1, 5, k), 0);
    }

    const int lastLine = s.YaneCount(1, 1, 1) - 1;
    for (int i = 1; i <= lastLine; ++i) {
        // Every index is passed on, as YaneLineDraw itself drops unused lines and those of other
        // floors.
        s.PickPhase = i;
        YaneLineDraw(app);
    }
    s.PickPhase = 0;
}

void YaneLineDraw(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    const int i = s.PickPhase;
    // PickPhase comes from the caller and may be 0 after a view, so it is checked before it
    // indexes the table.
    if (i < 1 || i > s.YaneCount(1, 1, 1) - 1) return;
    // Field 7 at 0 marks a line not to draw. The last digit of field 8 is the floor, so 23 belongs
    // to floor 3.
    if (s.YaneLine(1, 7, i) == 0 || s.YaneLine(1, 8, i) % 10 != s.CurFloor) return;
    const double x1 = s.YaneLine(1, 1, i), y1 = s.YaneLine(1, 2, i), x2 = s.YaneLine(1, 4, i),
                 y2 = s.YaneLine(1, 5, i);
    // Only the last two digits give the kind: 105 is drawn as kind 5.
    const int kind = s.YaneLine(1, 7, i) % 100;
    if (kind == 1) {
        // Canvas::line takes canvas units, hence the division by 10 that the tenths-based helpers
        // do not need.
        c.line(static_cast<float>(x1 / 10), static_cast<float>(y1 / 10),
               static_cast<float>(x2 / 10), static_cast<float>(y2 / 10), kFasciaColor);
        return;
    }
    // The roof lines' kinds 2 to 7 by their style and colour.
    // clang-format off
    constexpr StyledLine kRoofLines[8] = {
        {}, {}, {LineStyle::Solid, 12}, {LineStyle::Solid, 13}, {LineStyle::Solid, 12},
        {LineStyle::Dot, 14}, {LineStyle::Dot, 13}, {LineStyle::Solid, 12}};
    // clang-format on
    if (kind >= 0 && kind < 8) StyledLineDraw(c, kRoofLines[kind], x1, y1, x2, y2);
}

void YaneOverlay(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    const int last = s.YaneCount(1, 1, 1) - 1;
    for (int i = 1; i <= last; ++i) {
        s.PickPhase = i;
        if (s.YaneLine(1, 8, i) % 10 != s.CurFloor || s.YaneLine(1, 7, i) == 0) continue;
        const int kind = s.YaneLine(1, 7, i) % 100;
        const double x1 = s.YaneLine(1, 1, i), y1 = s.YaneLine(1, 2, i), x2 = s.YaneLine(1, 4, i),
                     y2 = s.YaneLine(1, 5, i);
        // Kinds 5 and 6 stay dotted as in YaneLineDraw, but every kind takes colour 9, the fascia
        // kind 1 included.
        if (kind == 5 || kind == 6)
            LineDot(c, x1, y1, x2, y2, 9);
        else if ((kind >= 1 && kind <= 4) || kind == 7)
            LineSolid(c, x1, y1, x2, y2, 9);
    }
    s.PickPhase = 0;
}

void ShowRoofOverlay(App& app) {
    // Edit mode 4, which the two floor overlays accept, is left out here.
    if (app.s.EditMode >= 0 && app.s.EditMode <= 3) YaneOverlay(app);
}

}  // namespace brak
