// A sheet table for the tests that plot or export one floor: the floor alone placed unturned at
// (150, 80) at 1/100 on A3, the stored extents of every floor from 0 to a given width.
#pragma once

#include "common/vb_array.h"
#include "common/vb_types.h"
#include "output/runs/sheet_layout.h"

namespace testing_support {

inline brak::VbArray<brak::Integer> oneFloorSheet(int floor, int maxX) {
    using namespace brak;
    VbArray<Integer> sheet{{{0, 18}, {0, 12}}};
    for (int row = 1; row <= 5; ++row) {
        sheet(row, kSheetX) = 150;
        sheet(row, kSheetY) = 80;
        sheet(row, kSheetTurn) = 1;
        sheet(row, kSheetScale) = 2;
        sheet(row, kSheetMaxX) = maxX;
    }
    sheet(floor, kSheetPlaced) = 1;
    return sheet;
}

}  // namespace testing_support
