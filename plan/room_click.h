// One click of the room-allocation mode as its routines share it: the picks in element units,
// the room kind, the drafting-line buffer and the stores of rooms and drafting elements. The
// tools (tatami, lettering, room numbers, range deletion, stairs) are functions of it.
#pragma once

#include "common/steps.h"
#include "core/app.h"
#include "plan/room_allocation.h"

namespace brak {

// DraftLineBuf: one drafting element in element units (single precision) and its code.
struct DraftLineBuf {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int code = 0;
};

class RoomClick {
  public:
    RoomClick(App& app, HeyaPalette& palette);

    App& app;
    AppState& s;
    HeyaPalette& palette;
    vb::Steps steps;

    // The picks in element units: P1, P2 (ordered for a rectangle) and P3.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    int kind = 0;    // the room kind of the click
    int field8 = 0;  // 0 for a rectangle room, 10000 for a triangle
    double inset;    // half the wall thickness in element units
    DraftLineBuf buf;

    // Each store returns false when the click ends there: its table was full (the capacity
    // box has been shown) or the user left the click after a run-time error.
    bool RoomRegionStore();  // the overlap test, then RoomStore; false also after a triangle
    bool roomStore();
    bool roomStore(const int (&fields)[9]);  // fields 1 … 8 of one row as they are stored
    bool draftLineStore();                   // orders the ends, then DraftElemStore
    bool draftElemStore();
    // Puts a line into the buffer and stores it through DraftLineStore.
    bool line(double ax, double ay, double bx, double by, int code);

    // Ends the click at once (a table full, or left after an error).
    bool ended() const { return ended_ || steps.left(); }

  private:
    void showFull();
    bool ended_ = false;
};

// The tools of the click.
void TatamiDivide(RoomClick& c);
void RoomNameLetter(RoomClick& c);
void RoomLabelSet(RoomClick& c);
void RoomRangeDelete(RoomClick& c);
void StairInput(RoomClick& c);

// The capacity box of the room mode.
void showRoomFullMessage(App& app);

}  // namespace brak
