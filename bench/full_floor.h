// One floor of the plan with every table at its limit, or at some tenths of it (3000 plan
// elements of every kind, 4500 drafting elements, 1000 rooms, a full floor above, 500 roof
// lines and 1500 roof faces), for the redraw benchmarks.
#pragma once

#include "core/app_state.h"
#include "core/view.h"
#include "support/test_app.h"

namespace bench_floor {

using namespace brak;

// One floor with every table filled to `tenths` tenths of its limit.
struct FullFloor {
    testing_support::TestApp t;
    int elements = 0;  // the table entries filled

    explicit FullFloor(int tenths) {
        // Multiplying before dividing keeps the integer arithmetic exact to the last whole entry;
        // dividing `tenths` first would give 0 for anything below 10.
        const int planElems = kPlanElemLimit * tenths / 10,
                  kigoElems = kKigoElemLimit * tenths / 10, rooms = kRoomElemLimit * tenths / 10,
                  roofLines = 500 * tenths / 10, roofFaces = 1500 * tenths / 10;
        // Rooms count twice because the same room list goes onto floors 1 and 2; the other tables
        // are filled once.
        elements = planElems + kigoElems + 2 * rooms + roofLines + roofFaces;
        AppState& s = t.s();
        emptyPlanTables(s);
        s.PlanSetting(8) = 105;
        s.PlanSetting(9) = 2;
        s.CurFloor = 1;
        s.ViewScale = 1.0f;
        // Both roof tables keep their full size at every `tenths`, so only the filled part and the
        // counts set below vary.
        s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
        s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
        YaneAryInit(s);
        t.canvas.setScale({0, 0, 2640, 1870});
        // Every kind in turn, each element on a 96-unit module grid cell.
        const int kinds[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,   10,
                             11, 12, 13, 14, 15, 16, 17, 18, 301, 304};
        for (int i = 1; i <= planElems; ++i) {
            const int kind = kinds[i % 20];
            // The grid has 25 columns and 18 rows, so elements 450 apart share a cell.
            const int x = (i % 25) * 960, y = ((i / 25) % 18) * 960;
            const bool column = kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17);
            // Column kinds hold a single point and leave the second end 0. For i = 5 the kind is
            // 6, running from (4800, 0) to (5760, 0), with 21005 and 1 in the last two fields.
            // Every seventh element that is not a column slants by 480.
            const int v[] = {x,
                             y,
                             column ? 0 : x + 960,
                             column ? 0 : (i % 7 == 0 ? y + 480 : y),
                             kind,
                             kind >= 12 ? 150 : (i % 3) * 10000 + (i % 4) * 1000 + i % 44,
                             kind >= 12 ? 200 : i % 3 - 1};
            for (int f = 0; f < 7; ++f) s.PlanElem(f + 1, 1, i) = v[f];
        }
        // The counter holds the next free index, one past the last entry, so an empty table has 1.
        s.PlanElemNext(1, 1) = planElems + 1;
        const int kigoCodes[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 7276, 3005};
        for (int i = 1; i <= kigoElems; ++i) {
            const int code = kigoCodes[i % 16];
            const int x = (i % 50) * 480, y = ((i / 50) % 36) * 480;
            int v[] = {x, y, x + 960, y + 480, code};
            // The cast wraps the code into a signed 16-bit value: 0x8250 is stored as -32176.
            if (code == 9)
                v[2] = i % 5, v[3] = static_cast<int16_t>(0x8250 + i % 20);  // full-width digits
            if (code == 10) v[2] = (i % 2) * 10 + i % 10, v[3] = 182;
            // These codes hold 300 and 0 where the others have a second corner.
            if (code >= 1000) v[2] = 300, v[3] = 0;
            for (int f = 0; f < 5; ++f) s.KigoElem(f + 1, 1, i) = v[f];
        }
        s.KigoElemNext(1, 1) = kigoElems + 1;
        for (int floor = 1; floor <= 2; ++floor) {
            for (int i = 1; i <= rooms; ++i) {
                const int x = (i % 40) * 600, y = ((i / 40) % 25) * 600;
                const bool triangle = i % 5 == 0;
                // Every fifth room is a right triangle, marked by 10000 in the last field: i = 5
                // has corners (3000, 0), (3600, 0) and (3000, 600), and ends with 10055.
                const int v[] = {
                    x,          y, x + 600, triangle ? y : y + 600,
                    1 + i % 22, x, y + 600, (triangle ? 10000 : 0) + (i % 9) * 10 + i % 10};
                for (int f = 0; f < 8; ++f) s.RoomElem(f + 1, floor, i) = v[f];
            }
            s.RoomElemNext(floor) = rooms + 1;
        }
        for (int i = 1; i <= roofLines; ++i) {
            const int v[] = {i * 40, 0, 0, i * 40, 9000, 0, 1 + i % 7, 1};
            for (int f = 0; f < 8; ++f) s.YaneLine(1, f + 1, i) = v[f];
        }
        s.YaneCount(1, 1, 1) = roofLines + 1;
        for (int k = 1; k <= roofFaces; ++k) {
            const int v[] = {k * 10, 0, 0, k * 10, 9000, 0, 1, 1};
            for (int f = 0; f < 8; ++f) s.YaneFace(1, f + 1, k) = v[f];
        }
        // The last index picks the counter: 1 for roof lines, 2 for faces.
        s.YaneCount(1, 1, 2) = roofFaces + 1;
    }
};

}  // namespace bench_floor
