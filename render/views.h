// The redraw of the drawing window for each edit mode and the views it dispatches to: plan,
// rooms, fittings, symbols and roof; the other floor in light blue and the roof-line overlay.
#pragma once

#include <string>

#include "core/app.h"

namespace brak {

// Full redraw of CurFloor for EditMode: clears the canvas (with the grid), writes the floor and
// area label and draws the mode's view; PickPhase is 0 afterwards.
void PlanRedraw(App& app);

void PlanView(App& app);
void RoomView(App& app);
// What the room view draws over the rooms: the plan elements, then the drafting elements (with
// the room-number tool, the room names and numbers instead).
void RoomViewOverRooms(App& app);
void KigoView(App& app);
void TateguView(App& app);
void YaneView(App& app);

// The structural elements of CurFloor in light blue over the picture; PickPhase is kept.
void GhostFloorDraw(App& app);
// View menu 上階表示 / 下階表示: in edit modes 0 to 4 draws the floor above (below), when there
// is one, with GhostFloorDraw.
void ShowFloorAbove(App& app);
void ShowFloorBelow(App& app);

// One roof line, index PickPhase, in the colour and style of its kind.
void YaneLineDraw(App& app);
// Every roof line of CurFloor in light blue over the picture.
void YaneOverlay(App& app);
// View menu 屋根表示: YaneOverlay in edit modes 0 to 3, nothing otherwise.
void ShowRoofOverlay(App& app);

}  // namespace brak
