// The detailed-plan symbol picker's logic: its list and the preview of the chosen symbol in
// four quarter turns, each drawn as the editor would place it at that turn (box 0 as stored,
// box 1 turned by 90°, box 2 by 180°, box 3 by 270°, counter-clockwise on the screen).
#pragma once

#include <string>
#include <vector>

#include "core/app.h"
#include "symbols/detail_symbol_library.h"
#include "symbols/symbol_preview.h"

namespace brak {

// HsKigoListLoad: the 99 entries of the library in the program folder; none for a file of
// fewer than eleven records or none at all. Read failures go to the error reporter.
std::vector<std::string> HsKigoListLoad(App& app);

// HsKigoPreview: clears the four boxes and draws symbol n in them: its region in magenta, its
// reference point as a small light red circle, elements below kind 1000 as straight lines,
// circles (start angle 0) and arcs in black. A file too short for the symbol shows only the
// marker at the origin.
void HsKigoPreview(App& app, int n, const PreviewBoxes& boxes);
void hsDrawPreview(const std::vector<HsSymbolRow>& rows, const PreviewBoxes& boxes);

}  // namespace brak
