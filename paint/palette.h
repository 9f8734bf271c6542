// The tool palette's rules without its window: switching tools (winding the old one down and
// starting the new one), the width and eraser pictures, the colour boxes and ResetTools. The
// canvas operations a switch calls come in as hooks; each is optional.
#pragma once

#include <QRgb>
#include <functional>
#include <optional>

#include "paint/paint_state.h"

namespace pennwyl {

struct PaletteHooks {
    std::function<bool()> hasCanvas;    // a canvas window is open
    std::function<bool()> hasRegion;    // the overlay holds a selection (HasRgn)
    std::function<void()> dropPolygon;  // PolygonSize := 0 when above 0
    std::function<void()> CancelRegion;
    std::function<void()> DspRst;
    std::function<void()> HachInt;  // opens a hatch area
    std::function<void()> BuhinFl;  // the part image floats
    std::function<void()> TextIn;   // the text dialog
    std::function<void()> PatDsp;   // redraws the colouring swatch
};

// Option1 Click: the tool button `index` (0 to 7) was clicked.
void toolButtonClicked(PaintState& s, int index, const PaletteHooks& h);
// Combo1 Click: the selection shape `index` (0 四角 … 4 自動) was chosen in the list. The
// selection tool becomes current; a new shape cancels a selection (not one 保護領域 keeps).
// Without a canvas the shape the tool uses stays as it was.
void selectionShapeChosen(PaintState& s, int index, const PaletteHooks& h);
// Image1 Click / Image2 Click: a line-width or eraser-size picture was clicked.
void lineWidthClicked(PaintState& s, int index, const PaletteHooks& h);
void eraserSizeClicked(PaintState& s, int index, const PaletteHooks& h);
// Picture3 Click: whether the colour box `index` takes the picked colour without a dialog.
bool takesPickedColour(const PaintState& s, int index);
// Sets a colour box (after its dialog or from the picked colour) and redraws the swatch.
void setBoxColour(PaintState& s, int index, QRgb colour, const PaletteHooks& h);
// ResetTools: no tool chosen.
void ResetTools(PaintState& s);

}  // namespace pennwyl
