// The sheet transform of a placed drawing.
#include "output/sinks/plot_placement.h"

#include <utility>

#include "common/vb_types.h"
#include "core/codes.h"
#include "output/sinks/glyph_raster.h"
#include "output/runs/sheet_layout.h"

namespace brak {

void Placement::turn(float& x, float& y) const {
    if (rot != 2) return;
    std::swap(x, y);
    y = static_cast<float>(extW) - y;
}

double plotUnitsPerCanvasUnit(int moduleMm, int scale) {
    return moduleMm / 2000.0 * 4.16667 * (2.0 / scale) / 2;
}

namespace {

// The preview units between the sheet's left edge and bottom and the paper's plot origin.
struct PaperMargin {
    int x, y;
};
PaperMargin paperMargin(int paperCode) {
    return paperCode == 3 ? PaperMargin{10, 5} : PaperMargin{6, 6};
}

// The sheet transform of a row whose drawing is shown at `ratio` (2 / scale code for the
// standard drawings, 100 / the denominator for the detailed plans).
Placement placementAt(const VbArray<Integer>& t, int row, int paperCode, int moduleMm,
                      double ratio) {
    Placement p;
    p.rot = t(row, kSheetTurn);
    p.scale = t(row, kSheetScale);
    p.plotK = moduleMm / 2000.0 * 4.16667 * ratio / 2;
    const double factor = paperSheetScale(paperCode);
    const PaperMargin m = paperMargin(paperCode);
    p.orgX = vb::CInt((t(row, kSheetX) - (m.x + kSheetUserScale.left)) / factor * 10);
    p.orgY = vb::CInt((kSheetUserScale.top + kSheetUserScale.height - m.y - t(row, kSheetY)) /
                      factor * 10);
    p.extMinX = t(row, kSheetMinX);
    p.extMinY = t(row, kSheetMinY);
    p.extW = vb::CInt((t(row, kSheetMaxX) - t(row, kSheetMinX)) / 10.0);
    return p;
}

}  // namespace

SheetPoint sheetPointOfPaper(int paperCode, double plotX, double plotY) {
    const double factor = paperSheetScale(paperCode);
    const PaperMargin m = paperMargin(paperCode);
    return {kSheetUserScale.left + m.x + plotX / 10 * factor,
            kSheetUserScale.top + kSheetUserScale.height - m.y - plotY / 10 * factor};
}

Placement placementFor(const VbArray<Integer>& t, int row, int paperCode, int moduleMm) {
    const int scale = t(row, kSheetScale);
    Placement p = placementAt(t, row, paperCode, moduleMm, 2.0 / scale);
    p.textScale = scale > 3 ? 1 + 0.5 * (scale - 3) : 1.0;
    p.glyphCell = 3 / p.textScale;
    return p;
}

Placement detailPlacementFor(const VbArray<Integer>& t, int row, int paperCode, int moduleMm) {
    static const int denominators[5] = {30, 50, 75, 100, 150};
    const int code = t(row, kSheetScale);
    const int d = code >= 1 && code <= 5 ? denominators[code - 1] : 100;
    Placement p = placementAt(t, row, paperCode, moduleMm, 100.0 / d);
    p.textScale = code > 4 ? 1.5 : 1.0;
    // Pixels of the 16-cell glyph grid 3 plot units apart (2 at 1/150): a cell of 16 × 3 / 10.
    p.glyphCell = (code == 5 ? 2 : 3) * double(kGlyphCell + 1) / 10;
    p.figureWidth = 35;
    p.detailForm = true;
    return p;
}

}  // namespace brak
