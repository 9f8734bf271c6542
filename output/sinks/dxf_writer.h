// The DXF file writer of the exports: an ASCII DXF drawing (HEADER with the sheet's limits,
// TABLES with four line types, sixteen layers and two text styles, an empty BLOCKS section and
// one LINE, CIRCLE, ARC or TEXT entity per record) in 1/100 mm of paper, text in CP932.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/cp932.h"
#include "output/sinks/dxf_dum.h"

namespace brak {

// Where the exports' DXF files differ. With direction codes, a vertical number text carries
// the angle group written "90." and is fitted upwards, a horizontal one has no angle group and
// is fitted to the right; with angles, a positive angle is written as its number and any
// non-zero angle fits the text upwards.
struct DxfWriteOptions {
    TextSlot textSlot = TextSlot::Angle;
};

// The box, in the records' units, that holds the sheet of half extents hx, hy and everything
// the records draw: lines, circles and arcs whole, a text over its run and height.
struct DumExtent {
    double x0, y0, x1, y1;
    bool beyond(int hx, int hy) const { return x0 < -hx || y0 < -hy || x1 > hx || y1 > hy; }
    // The box of the sheet alone.
    static DumExtent ofSheet(int hx, int hy) {
        return {double(-hx), double(-hy), double(hx), double(hy)};
    }
    // Grown to hold the point (x, y); a point that is not finite is left out.
    void point(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // Grown to hold what `r` draws. The lines, circles and arcs of a sheet are taken here, in
    // the loop that walks its records.
    void take(const DxfDumRecord& r, TextSlot slot) {
        const auto& v = r.v;
        switch (r.kind) {
            case kDumLine:
            case kDumDotted:
            case kDumDashDot:
            case kDumLine2:
                point(v[0], v[1]);
                point(v[2], v[3]);
                break;
            case kDumCircle:
            case kDumCircle2:
            case kDumArc:
                point(v[0] - std::abs(v[2]), v[1] - std::abs(v[2]));
                point(v[0] + std::abs(v[2]), v[1] + std::abs(v[2]));
                break;
            case kDumTextAngle:
            case kDumTextLevel:
                takeText(r, slot);
                break;
            default:
                break;
        }
    }
    // Grown to hold a text over its run and height.
    void takeText(const DxfDumRecord& r, TextSlot slot);
};
DumExtent dumExtent(const std::vector<DxfDumRecord>& records, int hx, int hy, TextSlot slot);

// The whole file for the records, on a sheet of half extents hx, hy (1/100 mm); its header's
// extent holds every entity (dumExtent), its limits are the sheet. Records of
// kinds without an entity are left out. `dum` is the DXF.DUM bytes the records were made with:
// a slot whose print form stands there is copied from it (the DXF prints the same digits), not
// formatted again.
std::string dxfFileBytes(const std::vector<DxfDumRecord>& records, int hx, int hy,
                         const DxfWriteOptions& options = {}, std::string_view dum = {});
// The same bytes handed to `write` piece by piece as they are made, for the records' extent
// on that sheet made beforehand (dumExtent); what cannot be written in CP932 throws at the
// end, the last piece kept back.
void writeDxfFile(const std::vector<DxfDumRecord>& records, const DumExtent& extent, int hx, int hy,
                  const DxfWriteOptions& options, std::string_view dum,
                  const vb::Cp932Writer::Sink& write);

// The layer a record kind's entity goes on ("1", "90", "120"), empty for no entity.
std::string dxfLayerOf(int kind);

}  // namespace brak
