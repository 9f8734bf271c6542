// The sheet transform of a placed drawing.
#include "output/plot_placement.h"

#include <utility>

#include "common/vb_types.h"
#include "core/codes.h"
#include "output/sheet_layout.h"

namespace brak {

// Only orientation 2 turns the point. After the swap y holds the old x, so extW, in canvas units,
// mirrors it: with extW 100, (30, 5) becomes (5, 70).
void Placement::turn(float& x, float& y) const {
    if (rot != 2) return;
    std::swap(x, y);
    y = static_cast<float>(extW) - y;
}

// Inversely proportional to scale: module 1000 gives about 2.083 at scale 1 and 1.042 at scale 2.
double plotUnitsPerCanvasUnit(int moduleMm, int scale) {
    return moduleMm / 2000.0 * 4.16667 * (2.0 / scale) / 2;
}

// Sheet y is subtracted, so the origin's y axis runs opposite to the table's. extMinX and extMinY
// stay in stored tenths, while extW is divided down to canvas units for turn.
Placement placementFor(const VbArray<Integer>& t, int row, int paperCode, int moduleMm) {
    Placement p;
    p.rot = t(row, kSheetTurn);
    p.scale = t(row, kSheetScale);
    p.plotK = plotUnitsPerCanvasUnit(moduleMm, p.scale);
    const double factor = paperSheetScale(paperCode);
    const int mx = paperCode == 3 ? 10 : 6, my = paperCode == 3 ? 5 : 6;
    p.orgX = vb::CInt((t(row, kSheetX) - (mx + 130)) / factor * 10);
    p.orgY = vb::CInt((355 - my - t(row, kSheetY)) / factor * 10);
    p.extMinX = t(row, kSheetMinX);
    p.extMinY = t(row, kSheetMinY);
    p.extW = vb::CInt((t(row, kSheetMaxX) - t(row, kSheetMinX)) / 10.0);
    return p;
}

}  // namespace brak
