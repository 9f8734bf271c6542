// Whether the open drawing holds changes that are not in its files: a print of the tables a save
// writes, taken when the drawing is read or saved, compared with a print of them now.
#pragma once

#include <cstdint>

#include "core/app_state.h"

namespace brak {

// The print of the plan set (plan, drafting and room elements, roof, panels, floor areas and the
// set's settings) and of the elevation or detailed-plan elements.
std::uint64_t planPrint(const AppState& s);
std::uint64_t drawPrint(const AppState& s);

// The drawing as it now is counts as stored: after a load or a save of the plan set, or of the
// elevation or detailed plan.
void notePlanStored(AppState& s);
void noteDrawStored(AppState& s);
// An elevation or detailed plan made anew is in no file until it is saved.
void noteDrawNotStored(AppState& s);

// Whether the drawing open in the current edit mode (plan modes, elevation, detailed plan) has
// changed since it was read or saved. No drawing open: false.
bool drawingChanged(const AppState& s);

}  // namespace brak
