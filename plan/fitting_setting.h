// The fittings mode's click handler TateguSet: the opening under the click gets its fitting
// (an external fitting with its accessory set, an entrance side panel, or a registered
// internal fitting or entrance door) in fields 6 to 8 of its plan-element row; and the three
// drawers that show the opening highlighted, erased and in its fitting state's colour.
#pragma once

#include <optional>
#include <string>

#include "core/app.h"
#include "plan/tategu_palette.h"

namespace brak {

// The accessory set number of a five-digit accessory code ("00030" → 7), nothing for a
// combination without a set (a grille with a handrail or a storm shutter).
std::optional<int> fittingSetNumber(const std::string& accessoryCode);
// The five-digit accessory code of set number 1 to 44; empty for a number without a code
// (14, 40 to 42, or outside the table).
std::string fittingSetCode(int set);

// The accessory code the palette's boxes give before the storm-shutter digit is adjusted.
std::string accessoryCode(const TateguPalette& p);

// OpeningHit: the first opening of CurFloor under the point (element units); 0 for none.
int OpeningHit(const AppState& s, int px, int py);
// RoomSideTest: 1 when the test point beside opening i lies in a room of CurFloor.
int RoomSideTest(const AppState& s, int i);

// TateguSet: one click of the fittings mode.
void TateguSet(App& app, TateguPalette& palette);

// The opening PlanElem(·, CurFloor, PickPhase) in the highlight colour 13, erased in white,
// and drawn in the colour of its fitting state (12 external, 9 internal, 0 unset).
void TateguHilite(App& app);
void TateguErase(App& app);
void TateguDraw(App& app);

}  // namespace brak
