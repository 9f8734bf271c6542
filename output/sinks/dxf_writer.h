// The DXF file writer of the exports: an ASCII DXF drawing (HEADER with the sheet's limits,
// TABLES with four line types, sixteen layers and two text styles, an empty BLOCKS section and
// one LINE, CIRCLE, ARC or TEXT entity per record) in 1/100 mm of paper, text in CP932.
#pragma once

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
    // Grown to hold what `r` draws.
    void take(const DxfDumRecord& r, TextSlot slot);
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
