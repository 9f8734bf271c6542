// Preparing a registered symbol for drawing or placing, and turning it: the rows are taken
// relative to the frame's first corner, and a quarter turn maps a point (x, y) of a W × H frame
// to (y, W − x), keeping element ends in order.
#pragma once

#include "symbols/symbol_library.h"

namespace brak {

// Frame size in drawing units (a tenth of a plan coordinate), rounded half to even.
struct FrameSize {
    int dx = 0;
    int dy = 0;
};

// True for the plan codes whose fields 3-4 are not a point (column, half columns).
bool isColumnWithoutSecondPoint(int code);

// Swaps the hinge digit (0 ↔ 1; 2, a double door, stays) and the side digit of a door,
// single sliding door or folding door attribute.
int DoorSideFlip(int attr);

// Plan symbol: moves every row to the frame's first corner and gives the frame size.
FrameSize preparePlanSymbol(SymbolRows& rows);
// Turns a prepared plan symbol by `degrees` (a quarter turn unless told) in one turn; the plan
// mode's symbol placement turns by the chosen angle with it (KigoRotate, KigoRowTurn there).
void KigoTurnPlan(SymbolRows& rows, FrameSize& size, int degrees = 90);

// The scale of drafting symbols: (2000 / module) × (48 / 50).
double draftSymbolScale(int moduleMm);
// Drafting symbol: scales it about the frame centre, moves it to the frame's first corner and
// gives the frame size.
FrameSize prepareDraftSymbol(SymbolRows& rows, int moduleMm);
// Turns a prepared drafting symbol by `degrees` (a quarter turn unless told) in one turn; arcs
// advance by the whole turn's angle in thousandths of a radian, rounded once (1571 for 90, 4712
// for 270), and a full circle (end code ending in 4) keeps its angles. The symbol mode's
// placement turns by the chosen angle with it (SymbolRotate, SymbolRowTurn there).
void KigoTurnDraft(SymbolRows& rows, FrameSize& size, int degrees = 90);

// End angle of a drafting arc row in radians, from its end code.
double arcEndAngle(int endCode);

}  // namespace brak
