// The floor previews of a detailed-plan creation run: the layout of the five boxes of the
// window "平面詳細図" and the primitives that draw one element into a floor's box.
#pragma once

#include <array>

#include "core/app_state.h"
#include "core/canvas.h"

namespace brak::hs {

// One preview box, in twips; floor f is box f − 1 (1 to 3 in the upper row, 4 and 5 below).
struct PreviewBox {
    float left, top, width, height;
};
std::array<PreviewBox, kFloors> previewLayout(float mainLeft, float mainTop, float mainWidth,
                                              float mainHeight);
// Each box shows the same area of the floor, in canvas units.
constexpr UserScale kPreviewScale{-568, -369, 2208, 1439};

// The primitives, arguments in stored units; a null canvas draws nothing.
void HsLine(Canvas* c, int x1, int y1, int x2, int y2);
void HsLineDot(Canvas* c, int x1, int y1, int x2, int y2);
void HsLineChain(Canvas* c, int x1, int y1, int x2, int y2);
void HsBox(Canvas* c, int x1, int y1, int x2, int y2);
// Arc about (x, y) of radius r from s / 1000 to ((e \ 10) − 100) / 100 radians.
void HsArc(Canvas* c, int x, int y, int r, int s, int e);
// The end angle HsArc draws to for the kind e.
inline double previewArcEnd(int e) {
    return ((e / 10) - 100) / 100.0;
}

// Draws one element of kind 1, 2, 3, 6 or an arc kind with the primitives (other kinds are
// not previewed).
void previewElement(Canvas* c, int x1, int y1, int x2, int y2, int kind);

}  // namespace brak::hs
