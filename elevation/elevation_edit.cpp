// The elevation click handler: its entry, the storing of elements with the face's capacity,
// and the commands that add lines, shapes, hatching, tiles, rafters, text and dimensions or
// move windows.
#include "elevation/elevation_edit.h"

#include <cmath>
#include <cstdlib>

#include "common/vb_format.h"
#include "core/input_dialog_logic.h"
#include "drafting/annotation.h"
#include "drafting/arcs.h"
#include "drafting/hatching.h"
#include "elevation/elevation_view.h"
#include "render/primitives.h"

namespace brak {

using namespace drafting;

namespace {

using vb::CInt;

// Taken from kRituDimension because DelOne searches with the same codes: end dots stored with
// another radius would no longer match the dimension they belong to.
constexpr int kDotRadius = kRituDimension.markRadius;
constexpr int kWindowMoveTop = -3450;     // a moved frame's upper edge stays below this
constexpr int kWindowMoveBottom = 10470;  // ... and its lower edge above this
constexpr int kWindowMarkColour = 13;

// Picks and the cursor are in canvas units, element fields in tenths of them: 12.34 is stored as
// 123.
int stored(float canvasUnits) {
    return CInt(canvasUnits * 10.0);
}

// The working values of one click. RituEdit fills X1 to Y2 in element units before run(); a pick
// style that gives one point leaves X2 and Y2 at 0.
struct RituClick {
    App& app;
    RituPalette& palette;
    AppState& s;
    RituStorer& add;
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

    Point cursor() const { return {stored(s.CursorX), stored(s.CursorY)}; }
    Rect frame() const { return orderedRect(X1, Y1, X2, Y2); }

    // Four solid lines: upper, right, lower and left edge.
    bool outline(const Rect& r) {
        // The chain stops at the first edge refused, so a full face gives one message; edges
        // already stored stay.
        return add.AddElem({r.x0, r.y0, r.x1, r.y0}, kRituSolid) &&
               add.AddElem({r.x1, r.y0, r.x1, r.y1}, kRituSolid) &&
               add.AddElem({r.x0, r.y1, r.x1, r.y1}, kRituSolid) &&
               add.AddElem({r.x0, r.y0, r.x0, r.y1}, kRituSolid);
    }

    void circle() {
        // Field 3 holds the radius, not a coordinate, so this goes through PutElem: AddElem would
        // order the fields as if they were two points.
        add.PutElem(X1, Y1, stored(s.PickX(2)), 0, kRituCircle);
        s.PickX(2) = 0;
    }

    void arc() {
        const Segment ends = orderedEnds({X1, Y1, X2, Y2});
        // The two picks are the ends of the chord and the cursor is the third point the arc passes
        // through. Without a result the command only beeps.
        auto a =
            ThreePointArc({ends.x1, ends.y1}, {ends.x2, ends.y2}, cursor(), kElevationArcRules);
        if (!a) return app.beep();
        // An arc has no field of its own for the end angle: field 4 carries the start and the kind
        // carries the end, read back with arcStartOf and arcEndOf.
        add.PutElem(a->cx, a->cy, a->r, a->start, a->code);
    }

    void hatching(int item) {
        // The elevation's patterns 8 and 9 rise and fall to the right at the plain pitch,
        // measured along the edge they start from.
        static constexpr HatchPattern kPatterns[4] = {HatchPattern::Horizontal,
                                                      HatchPattern::Vertical, HatchPattern::Falling,
                                                      HatchPattern::Rising};
        // The spacing is typed in millimetres and converted with ModuleMm, which takeModule has
        // set earlier in the same click.
        const int pitch = hatchPitch(vb::Val(palette.hatchSpacing), s.ModuleMm);
        for (const Segment& l : hatchStrokes(kPatterns[item - kRituHatchFirst], frame(), pitch))
            if (!add.AddElem(l, kRituSolid)) return;
    }

    void tiles() {
        const Rect r = frame();
        // The tile area is a fifth element over the four edges. A click never hits this kind, so
        // it is removed by the range deletion or the cut-out.
        if (outline(r)) add.AddElem({r.x0, r.y0, r.x1, r.y1}, kRituTiles);
    }

    void rafters() {
        if (X2 < X1) std::swap(X1, X2);
        // The 20 taken off is the width of one box, so the last box ends on X2 instead of starting
        // there. From 0 to 1000, w is 980, n is 6 and the step 163.3: seven boxes, the last from
        // 980 to 1000.
        const int w = std::abs(X2 - X1) - 20;
        const int n = w < 5 ? 0 : CInt(w / 160.0);
        // A narrow span gives n = 0, which must not be divided by; the loop then stores a single
        // box at X1.
        const double step = n == 0 ? 0 : double(w) / n;
        for (int i = 1; i <= n + 1; ++i) {
            const int x = n == 0 ? X1 : CInt(X1 + (i - 1) * step);
            if (!add.AddElem({x, Y1 + 10, x + 20, Y1 + 50}, kRituBox)) return;
        }
    }

    void windowFrame() {
        const Rect r = frame();
        // First click pair of a window move: the frame is kept in the pick fields in element
        // units, not canvas units, for windowMove to read on the next click.
        s.PickX(1) = r.x0;
        s.PickY(1) = r.y0;
        s.PickX(2) = r.x1;
        s.PickY(2) = r.y1;
        if (app.canvas) BoxDraw(*app.canvas, r.x0, r.y0, r.x1, r.y1, kWindowMarkColour);
        // This style makes run() send the next click to windowMove.
        s.PickStyle = kPickNone;
    }

    void windowMove() {
        // No conversion by stored() here: windowFrame has already left element units in these
        // fields.
        const int x1 = int(s.PickX(1)), y1 = int(s.PickY(1));
        const int x2 = int(s.PickX(2)), y2 = int(s.PickY(2));
        const int dy = stored(s.CursorY) - y1;
        // Set before the checks, so that a refused or empty move also starts over with a new
        // frame.
        s.PickStyle = kPickRect;
        // The whole move is refused, not shortened, when it reaches a limit: a frame from 1000 to
        // 2000 dragged to 9500 has dy 8500, and its lower edge at 10500 is past 10470.
        if (y2 + dy >= kWindowMoveBottom || y1 + dy <= kWindowMoveTop) return app.beep();
        if (dy == 0) return;
        const int f = s.CurFloor;
        for (int i = 1; i <= s.DrawElemNext(f) - 1; ++i) {
            if (s.DrawElem(f, 5, i) != kRituWindowLine) continue;
            // Only window lines with both ends inside the frame move; one that sticks out stays
            // where it is.
            if (s.DrawElem(f, 1, i) >= x1 && s.DrawElem(f, 3, i) <= x2 &&
                s.DrawElem(f, 2, i) >= y1 && s.DrawElem(f, 4, i) <= y2) {
                s.DrawElem(f, 2, i) = s.DrawElem(f, 2, i) + dy;
                s.DrawElem(f, 4, i) = s.DrawElem(f, 4, i) + dy;
            }
        }
        RituDsp(app);
    }

    void text() {
        // Cleared first, so that a dialog that is missing or gives no answer leaves it empty and
        // nothing is stored.
        s.DlgText.clear();
        if (palette.mojinShow) palette.mojinShow(app);
        if (s.DlgText.empty()) return;
        const EncodedText t = encodeText(s.DlgText);
        int x = X1;
        for (const TextChar& ch : t.chars) {
            if (ch.blank) continue;
            // Codes 1 to 255 advance by half a cell, 75 units, the others by the full 150.
            const int w = ch.code >= 1 && ch.code <= 255 ? 2 : 1;
            if (!add.PutElem(x, Y1, 0, ch.code, kRituChar)) return;
            x = CInt(x + 150.0 / w);
        }
        if (!t.unencodable.empty()) reportUnencodableText(app, t.unencodable);
    }

    // DimFigureAdd: the value asked for with `proposal` in the box; none for 0 or a cancel.
    void figure(Point at, int direction, const std::string& proposal) {
        // The box always starts with exactly five characters: "910" becomes "910" and two spaces,
        // an empty proposal five spaces. With no dialog attached the proposal itself is taken as
        // the answer.
        s.DlgText = (proposal + "     ").substr(0, 5);
        if (palette.sojinShow) palette.sojinShow(app);
        // Fractions are dropped before the test, so 0.5 counts as 0 and stores nothing.
        const double v = std::floor(vb::Val(s.DlgText));
        if (v <= 0) return;
        const DimensionFields d = dimensionFields(static_cast<long long>(v), direction);
        add.PutElem(at.x, at.y, d.field3, d.field4, kRituNumber);
    }

    void dimensionLine() {
        const DimensionLayout d = dimensionLayout({X1, Y1}, {X2, Y2}, cursor());
        if (d.length < 1) return app.beep();
        const Segment& l = d.line;
        // DelOne removes a dimension as one run of slots, so its parts are stored one directly
        // after another: dots, line, extension lines, figures.
        if (!add.PutElem(l.x1, l.y1, kDotRadius, 0, kRituCircle)) return;
        if (!add.PutElem(l.x2, l.y2, kDotRadius, 0, kRituCircle)) return;
        if (!add.AddElem(l, kRituSolid)) return;
        if (!add.AddElem(d.extension1, kRituSolid)) return;
        if (!add.AddElem(d.extension2, kRituSolid)) return;
        // The measured length is only proposed; the user may overwrite it, and an answer of 0
        // leaves the line without figures.
        const long long mm = dimensionMillimetres(d.length, s.ModuleMm);
        figure(d.anchor, d.direction, std::to_string(mm));
    }

    void run() {
        const int item = s.InputItem;
        if (item >= kRituSolidLineItem && item <= kRituDashDotLineItem) {
            // Items 0 to 2 are stored as kinds 1 to 3.
            add.AddElem({X1, Y1, X2, Y2}, item + 1);
        } else if (item == kRituRectangleItem) {
            outline(frame());
        } else if (item == kRituCircleItem) {
            circle();
        } else if (item == kRituArcItem) {
            arc();
        } else if (item >= kRituHatchFirst && item <= kRituHatchLast) {
            hatching(item);
        } else if (item == kRituTilesItem) {
            tiles();
        } else if (item == kRituRaftersItem) {
            rafters();
        } else if (item == kRituWindowMoveItem) {
            // The command takes two rounds, told apart by PickStyle: a rectangle pick marks the
            // frame, the click after it moves the windows.
            if (s.PickStyle == kPickRect)
                windowFrame();
            else
                windowMove();
        } else if (item == kRituTextItem) {
            text();
        } else if (item == kRituDimensionLineItem) {
            dimensionLine();
        } else if (item == kRituDimensionFigureItem) {
            figure({X1, Y1}, figureDirection({X1, Y1}, {X2, Y2}), "");
        } else if (item == kRituDeleteOneItem) {
            DelOne(app, X1, Y1);
        } else if (item == kRituDeleteRangeItem) {
            DelRange(app, frame());
        } else if (item == kRituCutOutItem) {
            FaceCut(app, add, frame());
        } else if (item == kRituSymbolPlaceItem || item == kRituSymbolLoadItem) {
            // Both items share one function, which reads InputItem again to tell loading the
            // symbol from placing it.
            KigoPlace(app, palette, add);
        }
    }
};

// The drawing parameters of the elevation made sound, its module taken and shown.
void takeModule(App& app) {
    AppState& s = app.s;
    if (s.DwgParam(1, 1) < 1) s.DwgParam(1, 1) = 10;
    // A module below 1600, such as 0 in an unset header, becomes 1820; 1600 itself is kept.
    if (s.DwgParam(1, 2) < 1600) s.DwgParam(1, 2) = 1820;
    s.ModuleMm = s.DwgParam(1, 2);
    if (app.onMainStateChanged) app.onMainStateChanged();
}

}  // namespace

void showRituFullMessage(App& app) {
    app.ask({"データの最大容量に達しました。", "立面図修正", vb::Buttons::Ok, vb::Icon::None, 1});
}

// DrawElemNext is the next free slot, so slot 1499 is the last one filled. FaceCut asks this
// before it shortens a line that needs a second piece.
bool RituStorer::hasRoom() const {
    const AppState& s = app_.s;
    const int n = s.DrawElemNext(s.CurFloor);
    return n <= kRituElemLimit && n <= s.DrawElem.UBound(3);
}

bool RituStorer::PutElem(int x1, int y1, int x2, int y2, int kind) {
    AppState& s = app_.s;
    const int f = s.CurFloor;
    if (!hasRoom()) {
        showRituFullMessage(app_);
        return false;
    }
    const int n = s.DrawElemNext(f);
    bool done = steps_([&] {
        s.DrawElem(f, 1, n) = x1;
        s.DrawElem(f, 3, n) = x2;
        s.DrawElem(f, 5, n) = kind;
        s.DrawElem(f, 2, n) = y1;
        s.DrawElem(f, 4, n) = y2;
        // Raised last, so a slot whose writes were interrupted by an error is not counted as an
        // element.
        s.DrawElemNext(f) = n + 1;
    });
    // A failed step that was not left counts as success for the caller: this element is skipped
    // undrawn and the command goes on with its next one.
    if (!done) return !steps_.left();
    if (app_.canvas) RituDspOne(s, *app_.canvas, f, n);
    return true;
}

bool RituStorer::AddElem(Segment seg, int kind) {
    // Only for kinds whose fields are two end points; circles, arcs, characters and figures must
    // use PutElem.
    const Segment o = orderedEnds(seg);
    return PutElem(o.x1, o.y1, o.x2, o.y2, kind);
}

void RituEdit(App& app, RituPalette& palette) {
    AppState& s = app.s;
    vb::Steps steps(app.reporter());
    RituStorer add(app, steps);
    RituClick click{app, palette, s, add};
    if (!steps([&] { takeModule(app); })) return;
    const bool points = steps([&] {
        // The pick style decides where the points come from: two earlier picks with the cursor as
        // a third point, the cursor alone, or the first pick and the cursor.
        switch (static_cast<int>(s.PickStyle)) {
            case kPickThreePoint:
                click.X1 = stored(s.PickX(1));
                click.Y1 = stored(s.PickY(1));
                click.X2 = stored(s.PickX(2));
                click.Y2 = stored(s.PickY(2));
                break;
            case kPickNone:
            case kPickPlacementBox:
                click.X1 = stored(s.CursorX);
                click.Y1 = stored(s.CursorY);
                break;
            default:
                click.X1 = stored(s.PickX(1));
                click.Y1 = stored(s.PickY(1));
                click.X2 = stored(s.CursorX);
                click.Y2 = stored(s.CursorY);
                break;
        }
    });
    // After an error that was not left, the command still runs with the coordinates read so far.
    if (!points && steps.left()) return;
    steps([&] { click.run(); });
}

}  // namespace brak
