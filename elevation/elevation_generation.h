// Elevation generation: the new-elevation pass (roof faces, the elevation line list with the
// roof details, the cleaned plan) and the creation pass that builds the four faces with their
// hidden lines removed. Both work on a copy of the open set; the faces go back to the caller.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/app.h"
#include "core/canvas.h"

namespace brak {

// The four face views of the new-elevation window FormRnew, in twips, and the user scale of
// each; face f is drawn into view f − 1 (0 upper left, 1 upper right, 2 lower left, 3 lower
// right).
struct RnewView {
    double left, top, width, height;
};
std::array<RnewView, 4> rnewViewLayout(double mainLeft, double mainTop, double mainWidth,
                                       double mainHeight);
constexpr UserScale kRnewViewScale{-568, -369, 2208, 1439};

// The four preview canvases (null where there is none).
using RnewPreview = std::array<Canvas*, 4>;

enum class PassEnd {
    Done,       // the pass ran to its end
    Refused,    // too few roof lines: the message was shown
    NotLoaded,  // the plan set could not be read back (the loader has said why)
    Left,       // a run-time error was reported and the pass left
};

// The mark the new-elevation pass leaves in KigoElemNext(0, n) on the side of a hip's ridge-tile
// stack, which the creation pass stands nearer for the wall edges behind it.
constexpr int kHipStackPolygon = 1;

// RituNew without its window: reloads the plan set of the open drawing into `work`, refuses a
// roof plan of fewer than four roof lines, asks the ridge-tile question and leaves the
// hand-over in `work`: the elevation line list in YaneLine, the polygon table in KigoElem and
// KigoElemNext, DwgParam(1,1 … 4) and the cleaned plan. Messages and questions go through
// app's services.
PassEnd RituNew(App& app, AppState& work);

// What an element of a generated face draws, for the developer tools that compare a face with
// an independent model of the house: an edge of a wall or column (its end, its corner, the line
// a lower roof meets it in), a roof's eave, verge, ridge or hip, the line a roof meets a wall
// in (a wall-side line); else a line of a fascia or
// barge board, of a ridge's or hip's caps and tile courses, a tile line, a stroke of a
// ridge-end or hip-end mark, an opening's frame or fitting, a base line, a line of a waist
// wall, a bay box or a porch band, the ground, or anything else (valleys).
enum class FaceLine : std::uint8_t {
    Other,
    WallEdge,
    Eave,
    Verge,
    Ridge,
    Hip,
    Board,
    RidgeTiles,
    TileLine,
    Mark,
    Opening,
    Base,
    WallLine,
    Ground,
    WallSide,
};
// Whether the element shows an edge of the house's solids (a wall's or a roof's).
constexpr bool showsAnEdge(FaceLine l) {
    return l == FaceLine::WallEdge || l == FaceLine::Eave || l == FaceLine::Verge ||
           l == FaceLine::Ridge || l == FaceLine::Hip;
}
// Element e of face f draws lines[f − 1][e − 1].
using FaceLines = std::array<std::vector<FaceLine>, 4>;

// RituMake without its window and the closing question: builds faces 1 to 4 into
// work.DrawElem / DrawElemNext, previewing each face, and sets work.DwgParam(1,1 … 10). With
// `lines`, says what each element of each face draws.
PassEnd RituMake(App& app, AppState& work, const RnewPreview& preview = {},
                 FaceLines* lines = nullptr);

}  // namespace brak
