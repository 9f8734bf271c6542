// A change of plan elements of the current floor redrawn in the part of the picture it may
// change, pixel for pixel as the redraw of the whole floor draws that part.
#pragma once

#include <QRect>

#include <optional>
#include <vector>

#include "core/app.h"

namespace brak {

class QImageCanvas;
struct PlanPicture;

// A box of the plan in stored units, corners in any order.
struct PlanBox {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The box of entry `i` of the floor's plan table: its two ends, or its point for a column.
PlanBox planElemBox(const AppState& s, int floor, int i);

// Made before the change with the boxes of the plan elements that change (stored, deleted or
// given other attributes), it measures where the plan elements whose drawing may follow from
// them are drawn: the elements near them, as far as an opening's accessories look along the
// walls. redraw() after the change measures them again and redraws the floor in the part of the
// picture the two measures give. The whole floor is redrawn instead where the picture may show
// anything else than the plan's redraw of the tables as they were (anything drawn on it since,
// another view, a table changed without a redraw), on a canvas that is not a picture, and where
// the part cannot be drawn alone (a fill reaching out of it).
class PlanElemChange {
  public:
    PlanElemChange(App& app, std::vector<PlanBox> changing);
    void redraw();

  private:
    // The union of what the elements near the change draw, and what each of them draws.
    QRect measure(std::vector<QRect>* each) const;

    App& app_;
    QImageCanvas* picture_ = nullptr;  // none: the whole floor is redrawn
    bool boxes_ = false;               // whether what every element drew is known
    int lastBefore_ = 0;               // the floor's last entry before the change
    std::vector<int> near_;            // the entries measured
    QRect before_;
};

// Called by the plan's redraw after it drew the whole floor: the picture shows the tables as
// they are now.
void keepPlanPicture(App& app);

// Draws the plan in `part` of the picture, pixel for pixel as the redraw of the whole floor
// draws it there; a fill that reaches out of the part grows it, up to three times. Gives the
// part drawn, or nothing where it could not be drawn alone (the caller draws the whole).
// `boxesKnown`: what each element draws is known, and those drawing nothing in it are left out.
std::optional<QRect> drawPlanPart(App& app, QImageCanvas& c, QRect part, bool boxesKnown);

// The redraw of the whole floor in the drawing window's picture: drawn only where the window
// shows it, and the rest when it is wanted (shown by scrolling, a resize or another view, or
// reached by a figure or read). False where the whole picture is to be drawn now: another
// canvas, a window that shows it whole, a part being drawn.
bool redrawWhereSeen(App& app);

// What each plan element of the plan view draws on the picture: summed up while the whole
// floor is drawn, so that a part drawn after a change leaves out the elements that draw
// nothing in it. Made by the plan view's walk over its elements.
class PlanElemBoxes {
  public:
    explicit PlanElemBoxes(App& app);
    ~PlanElemBoxes();
    PlanElemBoxes(const PlanElemBoxes&) = delete;
    PlanElemBoxes& operator=(const PlanElemBoxes&) = delete;
    // Whether element i draws nothing in the part of the picture being drawn.
    bool leavesOut(int i) const;
    // After element i was drawn.
    void drawn(int i);

  private:
    QImageCanvas* picture_ = nullptr;  // none: nothing is summed up or left out
    PlanPicture* kept_ = nullptr;
    QRect part_;
    bool summing_ = false;
    std::vector<QRect> boxes_;
};

}  // namespace brak
