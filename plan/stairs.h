// The stair geometry of the room mode: the stair rectangle from three picks, the treads of a
// straight flight and of a winder corner, and the encoding of a tread as a stair step record
// (a room-table row whose signs carry the step number and the direction).
#pragma once

#include <array>
#include <optional>
#include <vector>

namespace brak {

constexpr double kStairPi = 3.14159;

struct StairPoint {
    int x = 0, y = 0;
    bool operator==(const StairPoint&) const = default;
};

// The rectangle on the entrance edge: N the entrance end nearer the third pick's foot, F the
// other, N' and F' moved across the depth (N, N', F', F run along its outline).
struct StairRect {
    StairPoint n, f, n2, f2;
};

// One tread: its four corners.
using Tread = std::array<StairPoint, 4>;

// PolarAngle: the angle of a vector in [0, 2π) with π = 3.14159.
double PolarAngle(int vx, int vy);

// StairRectangle from the ordered entrance ends P1, P2 and the third pick P3.
StairRect StairRectangle(StairPoint p1, StairPoint p2, StairPoint p3);

// The default tread depth of a straight flight, in element units.
constexpr int kTreadDepth = 120;
// The depth of the stair: |N' - N| rounded.
int stairRun(const StairRect& r);
// The tread count of a straight flight: the proposal run \ 120 unless the dialog's answer
// differs from it (then the answer, rounded, with a tread depth of the run over it); a remainder
// deeper than one tread adds a step.
int stairFlightCount(int run, int proposal, double answered);
// StairFlight: `count` treads across the depth, inset from the side walls by `inset`.
std::vector<Tread> StairFlight(const StairRect& r, int count, double inset);

// StairWinders: the winder treads of kinds 1 to 4 (three or two winders, 2 and 4 mirrored).
std::vector<Tread> StairWinders(const StairRect& r, int kind, double inset);

// The eight fields of the stair step record of a tread: corner 1 plain x, the rest shifted by
// 10000; the six low bits of the step number in the signs of fields 3 … 8 (a 0 bit negative),
// field 2 negative for a downward stair. Nothing when a shifted value would not fit a field
// (below 0 or above 32767): such a tread cannot be stored.
std::optional<std::array<int, 9>> stairStepRecord(const Tread& t, int stepNumber, bool downward);

}  // namespace brak
