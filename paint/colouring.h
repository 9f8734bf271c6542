// Colouring a selection: the colouring setting (solid colour, pattern tile or gradation in one
// of 18 styles, opaque or half-transparent), the fill that draws it inside a region, and the
// colouring of the canvas's selection in front of or behind the drawing.
#pragma once

#include <QImage>
#include <QRect>
#include <array>

#include "paint/canvas_model.h"
#include "paint/paint_state.h"

namespace pennwyl {

// ColourStyle codes.
enum ColourStyleCode : int {
    kSolidOpaque = 0,
    kSolidHalf = 2,
    kPatternOpaque = 3,
    kPatternHalf = 4,
    kGradationOpaque = 5,
    kGradationHalf = 6,
};
enum class FillKind { Solid, Pattern, Gradation };
FillKind fillKind(int colourStyle);  // any code outside 2 to 6 (and 0) counts as solid
bool isHalfTransparent(int colourStyle);
// The code of a kind (0 純色, 1 パターン, 2 ｸﾞﾗﾃﾞｰｼｮﾝ) with the opacity (0 不透明, else 半透明).
int colourStyleOf(int kindIndex, int opacityIndex);

// The 18 gradation styles in the picker's order (six columns, three rows).
constexpr std::array<int, 18> kGradientStyles = {1002, 1000, 1004, 1006, 1008, 1010,
                                                 1012, 1014, 2000, 2001, 2002, 2003,
                                                 3000, 4000, 5000, 5002, 5004, 5006};
// The share (0 start colour to 1 end colour) of the gradation at the position (fx, fy) of the
// shape rectangle, both from 0 at its left or top to 1 at its right or bottom.
double gradientShare(int style, double fx, double fy);

struct FillColours {
    QRgb first = 0, second = 0;
    const QImage* tile = nullptr;  // the pattern tile; none: the first colour
};

// Draws the fill of `colourStyle` over `shape`, limited to `clip` when given: the pattern tile
// repeated from the shape's top-left corner, the gradation in `gradientStyle` spread over the
// shape in 256 steps, or the first colour; the half-transparent codes mix the fill half and
// half with the pixels under it.
void drawFillShape(QImage& target, const QRect& shape, const Region* clip, int colourStyle,
                   int gradientStyle, const FillColours& colours);

// A sample of a colouring setting (the swatch, the settings preview, the gradation picker's
// cells): the fill over the whole of a white picture of `size`, at `bits` bits per pixel.
QImage colouringSample(QSize size, int colourStyle, int gradientStyle, const FillColours& colours,
                       int bits);

// 着色実行 on the canvas: false (the caller beeps) unless the selection tool is current and
// the overlay holds a selection. Colours the picture inside the selection with the palette's
// setting, in front or (with 背面着色) only where the picture is pure white; one undo step;
// the overlay, its selection and any floating content stay as they were. The layer work
// (PapDsp) is part of it.
bool ShapDsp(PaintState& s, CanvasModel& m, const QImage* patternTile);

}  // namespace pennwyl
