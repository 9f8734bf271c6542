// Rooms: areas filled in the colour of their kind, triangles, four-cornered outlines, and the
// room names and opening numbers of the room-number setting.
#pragma once

#include "core/app.h"

namespace brak {

// Draws RoomElem(·, CurFloor, PickPhase); nothing for index 0 or kind 0.
void RoomDraw(App& app);
// Writes the opening numbers and the room names with their labels of CurFloor; one beep after
// the rooms, none on a floor without rooms.
void RoomNameView(App& app);

// The label of a room's label code (field 8): "" for none, else letter and digit ("B3", "/3").
std::string roomLabel(int labelCode);

// The closed outline of a four-cornered outline entry (kind of magnitude above 100) in colour
// 0; f1 to f8 are the entry's fields. Shared by the room drawer and the roof view.
void drawOutlineEntry(App& app, const int (&f)[9]);

// Writes the running number of an opening at the midpoint of its rounded ends, 9 pt, in the
// given palette colour; the font size and fore colour are put back.
void writeOpeningNumber(App& app, int number, double x1, double y1, double x2, double y2,
                        int colour);

}  // namespace brak
