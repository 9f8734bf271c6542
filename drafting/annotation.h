// Text and dimensions of the drafting editors: the character codes a text is stored as, the
// layout of a dimension line with its end marks and extension lines, the millimetres it
// measures and the packing of a dimension value into two element fields.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drafting/segment.h"

namespace brak::drafting {

// One character of a typed text as the editors store it: its code page 932 code as a signed
// 16-bit value (a double-byte character is lead × 256 + trail, negative), and whether it is a
// half- or full-width blank (the editors store no element for it).
struct TextChar {
    int code = 0;
    bool blank = false;
    bool operator==(const TextChar&) const = default;
};

struct EncodedText {
    std::vector<TextChar> chars;
    std::string unencodable;  // characters without a code page 932 code, left out
};

EncodedText encodeText(const std::string& utf8);

// A dimension between two picks with the cursor giving where the extension lines reach:
// the ends ordered as lines are; direction 2 (figures along x) unless the ends share their x,
// then 1 (figures along y). The extension lines run from the ends across the dimension to the
// cursor's x (direction 1) or y (direction 2), both from the first end's height for a slanted
// pair; the figures stand at the line's middle.
struct DimensionLayout {
    Segment line;
    int direction = 2;
    int length = 0;  // along x for direction 2 (also for a slanted pair), along y for 1
    Segment extension1, extension2;
    Point anchor{};
    bool slanted() const { return line.x1 != line.x2 && line.y1 != line.y2; }
};

DimensionLayout dimensionLayout(Point p1, Point p2, Point cursor);

// The millimetres of a length in stored units: (length / 48) × (module / 2) / 10, evaluated
// in that order, rounded down.
long long dimensionMillimetres(int length, int moduleMm);

// Fields 3 and 4 of a dimension-figures element: 10 × direction + the ones digit, and the
// digits before it, taken from the last five digits of the value.
struct DimensionFields {
    int field3 = 0, field4 = 0;
    bool operator==(const DimensionFields&) const = default;
};
DimensionFields dimensionFields(long long value, int direction);

// One stored element as a dimension is recognised from it: fields 1 to 4 and its code, read
// as they lie in the table (a deleted element keeps its fields, its code is 0).
struct StoredElement {
    int f1 = 0, f2 = 0, f3 = 0, f4 = 0, code = 0;
};
// The codes an editor stores a dimension line with: its end marks (full circles of `markRadius`),
// its line and extension lines, its figures.
struct DimensionCodes {
    int circle = 0, markRadius = 0, line = 0, figures = 0;
};
// The elements stored in one placing of a dimension line: the two end marks, the line, the two
// extension lines and, unless the value was cancelled, the figures, one after the other.
struct PlacedDimension {
    int first = 0, last = 0;  // table indices
};
// The dimension line placed with element `hit` (its line, an extension line or its figures),
// found from the fields of the elements stored round it, deleted ones too; none when `hit` is no
// part of one. `at(i)` reads element i for i in [lowest, highest].
std::optional<PlacedDimension> dimensionPlacedWith(int hit, int lowest, int highest,
                                                   const std::function<StoredElement(int)>& at,
                                                   const DimensionCodes& codes);

// The direction of typed figures from their position to the direction point: 2 when the point
// lies further off in x than in y, else 1.
int figureDirection(Point position, Point towards);

}  // namespace brak::drafting
