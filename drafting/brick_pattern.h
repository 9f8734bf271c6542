// The brick (tile) hatching of a rectangle that the detailed plan and the elevations draw:
// course lines across it and, in alternate courses, the vertical joints, offset by half their
// pitch (a running bond); no outline.
#pragma once

#include <vector>

namespace brak::drafting {

// Brick hatching inside a rectangle: course lines across it and, in alternate courses, the
// vertical joints, offset by half their pitch (a running bond); no outline. All values in one
// unit (the caller's); the pattern starts at (left, top) and grows towards (right, bottom).
// The course height is the rectangle's height over the nearest whole number of courses of
// `course` (the plot first rounds the height to whole units: `roundHeight`). Nothing when fewer
// than one course fits.
struct BrickPitch {
    double course;  // the height a course is near
    double joint;   // the distance between two joints of a course
    bool roundHeight;
};
struct BrickStroke {
    double x1, y1, x2, y2;
};
std::vector<BrickStroke> brickStrokes(double left, double top, double right, double bottom,
                                      BrickPitch pitch);

}  // namespace brak::drafting
