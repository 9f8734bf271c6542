// Where the accessories of an opening stand (the rain-shutter pocket, the grille, the sash of an
// exterior sliding door): which side of the wall is outdoors and at which end of the opening
// the pocket stands. One rule for the plan views, the detailed plan, the plot, the export and
// the elevation; the stored attribute digits (core/element_attributes.h) are only read.
#pragma once

#include "core/app_state.h"

namespace brak {

// How far a rain-shutter pocket reaches along the wall beyond its opening, in stored units (44
// canvas units, the pocket box of the plan).
constexpr int kPocketReach = 440;

struct AccessoryPlace {
    // The outdoor side of the wall: a unit normal of the opening's line in stored axes (y
    // downwards), from the opening towards the outside. (0, 0) for an opening without length.
    double outX = 0, outY = 0;
    // A rain-shutter pocket (box kinds 1 to 4): whether there is one, whether it stands at the
    // second stored end point (else at the first), and whether the wall beside that end holds
    // it (false: it fits beside neither end and stands where its 左/右 digit puts it).
    bool pocket = false;
    bool atSecond = false;
    bool fits = true;
    // Whether the outside lies on the +n side of the stored direction, n being the direction
    // (x2 − x1, y2 − y1) turned a quarter from +x towards +y: the right of the pick on screen.
    bool outsideRight(double x1, double y1, double x2, double y2) const {
        return (x2 - x1) * outY - (y2 - y1) * outX > 0;
    }
};

// Whether room j of the floor holds (x, y) in stored units: a rectangle's bounds, a triangle
// seen from its third corner (bounds included), whatever its kind.
bool roomHolds(const AppState& s, int floor, int j, double x, double y);

// Whether (x, y) in stored units lies in a room of the floor that counts as indoors: every kind
// but ポーチ (6) and ベランダ (18), stair step records aside; the first room of the table that
// holds the point (a rectangle's bounds, a triangle seen from its third corner) decides.
bool indoorsAt(const AppState& s, int floor, double x, double y);

// Has `to` start from the grids of indoor rooms that `from` keeps (a run's copy of the open set
// from the set, or the set from its copy after the run), so that the floors whose rooms are
// unchanged are not worked out again; each is checked against the rooms of `to` at its first
// use. Both states must be used by the calling thread alone.
void shareIndoorRooms(const AppState& from, const AppState& to);

// The place of the accessories of opening `element` of `floor`. The outside is the side of the
// wall on which no room of the floor lies (probed 10 canvas units off the opening's middle, 34
// for a bay window's); where both sides or neither lie in a room, the side the stored room side
// of its fitting gives (the rain-shutter digit's pair, else the hundreds digit). A 左雨戸 pocket
// stands at the end on the left of one who looks at the wall from outside, a 右雨戸 one at the
// right; where the walls in line beyond that end do not reach kPocketReach and those beyond the
// other end do, it stands at the other end.
AccessoryPlace accessoryPlace(const AppState& s, int floor, int element);

}  // namespace brak
