// Showing the CG panels of the current floor on the drawing window: the outline of each kind
// while the CG panel tool window is active, and a model's plan picture painted into its
// rectangle (with a "DXF" mark where the picture is missing).
#pragma once

#include <string>

#include "core/app.h"

namespace brak {

// CgPanelDsp: panel PickPhase of CurFloor. Outside the CG panel tool window only models are
// shown, and only while the symbol window's "3DDXFを表示" is ticked.
void CgPanelDsp(App& app);
// CgPanelDspSy: the same panel marked in light green, three pixels wide, whatever the symbol
// window's tick; a model gets its light-green rectangle first.
void CgPanelDspSy(App& app);

// The offset across a panel line of width w millimetres, in whole canvas units.
struct BandOffset {
    int ox = 0, oy = 0;
    bool operator==(const BandOffset&) const = default;
};
BandOffset bandOffset(int xa, int ya, int xb, int yb, double widthMm, int moduleMm);

// The picture beside a model file: its name with "bmp" in place of "DXF" or "dxf"; empty for a
// file whose name ends otherwise (mixed capitals included).
std::string modelPicturePath(const std::string& modelPath);

// The "DXF" mark of a model without its picture, drawn over the rectangle in the canvas units
// of xa … yb for the rotation code r (0 to 3; another code draws nothing).
void drawModelMark(Canvas& c, int xa, int ya, int xb, int yb, int r, int colour);

}  // namespace brak
