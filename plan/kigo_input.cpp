// The symbol mode's click processor and its add step.
#include "plan/kigo_input.h"

#include <cmath>
#include <cstdlib>

#include "common/vb_format.h"
#include "core/input_dialog_logic.h"
#include "drafting/annotation.h"
#include "drafting/arcs.h"
#include "drafting/hatching.h"
#include "plan/area_cut_out.h"
#include "plan/cg_panel_input.h"
#include "plan/draft_delete.h"
#include "plan/draft_symbol_place.h"
#include "render/element_draw.h"

namespace brak {

using namespace drafting;

namespace {

using vb::CInt;

// Turns a finished pick sequence of the symbol mode into stored and drawn elements, or into a
// deletion or cut-out. KigoInput converts the picks to stored units, rejects picks that lie too
// close together, orders the corners where a tool needs it and lets KigoClick branch on InputItem.
// The drawing tools store through one KigoStorer, which appends a row to the current floor and
// draws it at once. A tool that needs several elements stops at the first refusal, and the rows
// stored before it remain.
constexpr int kCircleCode = kKigoDimension.circle;
constexpr int kDimensionLineCode = kKigoDimension.line;
constexpr int kGlyphCode = 9;
constexpr int kFiguresCode = kKigoDimension.figures;
constexpr int kDotRadius = kKigoDimension.markRadius;

// Stored coordinates are integers at ten times the canvas scale, so 12.3 becomes 123.
int stored(float canvasUnits) {
    return CInt(canvasUnits * 10.0);
}

// Lives for one KigoInput call and only borrows the application state, the tool windows' values
// and the storer. Its corners must be filled in before run() is called.
struct KigoClick {
    App& app;
    SymbolModeTools& tools;
    AppState& s;
    KigoStorer& add;
    Segment c;  // the working corners in stored units

    Point cursor() const { return {stored(s.CursorX), stored(s.CursorY)}; }

    bool rectangle() {
        const Rect r = orderedRect(c.x1, c.y1, c.x2, c.y2);
        // A rectangle is four separate line elements, horizontals first; && skips the remaining
        // edges once one is refused.
        return add.KigoStoreOrdered({r.x0, r.y0, r.x1, r.y0}, 1) &&
               add.KigoStoreOrdered({r.x0, r.y1, r.x1, r.y1}, 1) &&
               add.KigoStoreOrdered({r.x0, r.y0, r.x0, r.y1}, 1) &&
               add.KigoStoreOrdered({r.x1, r.y0, r.x1, r.y1}, 1);
    }

    bool circle() {
        // The radius comes from PickX(2), not from the second corner. It is zeroed only after the
        // store, so that the next circle does not begin with the old radius.
        bool ok = add.KigoStore(c.x1, c.y1, stored(s.PickX(2)), 0, kCircleCode);
        s.PickX(2) = 0;
        return ok;
    }

    void arc() {
        const Segment ends = orderedEnds(c);
        auto a = ThreePointArc({ends.x1, ends.y1}, {ends.x2, ends.y2}, cursor());
        // No arc was found for the three points, so it beeps and stores nothing.
        if (!a) return app.beep();
        add.KigoStore(a->cx, a->cy, a->r, a->start, a->code);
    }

    void hatching(int item) {
        const auto pattern = static_cast<HatchPattern>(item - kKigoHatchFirst);
        int pitch = hatchPitch(vb::Val(tools.kigo.hatchSpacing), s.ModuleMm);
        // Spacing is measured across the strokes. For lines at 45 degrees the step along an axis
        // must be longer by the square root of 2, so a pitch of 100 becomes 141.
        if (pattern == HatchPattern::Falling || pattern == HatchPattern::Rising)
            pitch = CInt(pitch * std::sqrt(2.0));
        for (const Segment& stroke : hatchStrokes(pattern, {c.x1, c.y1, c.x2, c.y2}, pitch))
            if (!add.KigoStoreOrdered(stroke, 1)) return;
    }

    void text() {
        // Cleared before the dialog opens, so an answer left by an earlier dialog cannot be taken
        // for this one.
        s.DlgText.clear();
        if (tools.kigo.mojinShow) tools.kigo.mojinShow(app);
        if (s.DlgText.empty()) return;
        const EncodedText t = encodeText(s.DlgText);
        int x = c.x1;
        for (const TextChar& ch : t.chars) {
            if (ch.blank) continue;
            if (!add.KigoStore(x, c.y1, 0, ch.code, kGlyphCode)) return;
            // 300 / 2 after a code below 256, which every double-byte code is (negative).
            x += CInt(300.0 / (ch.code < 256 ? 2 : 1));
        }
        // Reached only when no character was refused; the characters that could be encoded are
        // already stored by then.
        if (!t.unencodable.empty()) reportUnencodableText(app, t.unencodable);
    }

    bool figures(Point at, long long value, int direction) {
        const DimensionFields d = dimensionFields(value, direction);
        return add.KigoStore(at.x, at.y, d.field3, d.field4, kFiguresCode);
    }

    void dimensionLine() {
        // The first two picks are the measured points and the cursor is the third. The result is
        // up to six elements: two end dots, the dimension line, two extension lines and the
        // figures.
        const DimensionLayout d = dimensionLayout({c.x1, c.y1}, {c.x2, c.y2}, cursor());
        const Segment& l = d.line;
        if (!add.KigoStore(l.x1, l.y1, kDotRadius, 0, kCircleCode)) return;
        if (!add.KigoStore(l.x2, l.y2, kDotRadius, 0, kCircleCode)) return;
        if (!add.KigoStoreOrdered(l, kDimensionLineCode)) return;
        if (!add.KigoStoreOrdered(d.extension1, kDimensionLineCode)) return;
        if (!add.KigoStoreOrdered(d.extension2, kDimensionLineCode)) return;
        figures(d.anchor, dimensionMillimetres(d.length, s.ModuleMm), d.direction);
    }

    void dimensionFigures() {
        // The first pick is where the figures go; the second serves only to find their direction.
        const int direction = figureDirection({c.x1, c.y1}, {c.x2, c.y2});
        s.DlgText.clear();
        if (tools.kigo.sojinShow) tools.kigo.sojinShow(app);
        // Fractions are dropped: 910.7 is stored as 910, while 0.5 becomes 0 and stores nothing.
        const double v = std::floor(vb::Val(s.DlgText));
        if (v > 0) figures({c.x1, c.y1}, static_cast<long long>(v), direction);
    }

    void run() {
        const int item = s.InputItem;
        if (item >= kKigoSolidLine && item <= kKigoDashDotLine) {
            // Line codes are the item number plus one: solid is 1, dotted 2 and dash-dot 3.
            // Rectangles and hatching pass 1 and so are solid.
            add.KigoStoreOrdered(c, item + 1);
        } else if (item == kKigoRectangle) {
            rectangle();
        } else if (item == kKigoCircle) {
            circle();
        } else if (item == kKigoArc) {
            arc();
        } else if (item >= kKigoHatchFirst && item <= kKigoHatchLast) {
            hatching(item);
        } else if (item == kKigoText) {
            text();
        } else if (item == kKigoDimensionLine) {
            dimensionLine();
        } else if (item == kKigoDimensionFigures) {
            dimensionFigures();
        } else if (item == kKigoPointDelete) {
            DraftPointDelete(app, c.x1, c.y1);
        } else if (item == kKigoPanelPointDelete) {
            PanelPointDelete(app, c.x1, c.y1);
        } else if (item == kKigoRangeDelete) {
            DraftRangeDelete(app, {c.x1, c.y1, c.x2, c.y2});
        } else if (item == kKigoPanelRangeDelete) {
            PanelRangeDelete(app, tools.cg, orderedRect(c.x1, c.y1, c.x2, c.y2));
        } else if (item == kKigoCutOut) {
            AreaCutOut(app, add, orderedRect(c.x1, c.y1, c.x2, c.y2));
        } else if (item == kKigoSymbolPlace || item == kKigoSymbolLoad) {
            if (item == kKigoSymbolLoad)
                for (int k = 1; k <= 2; ++k) s.PickX(k) = s.PickY(k) = 0;
            SymbolPlace(app, tools.kigo, add);
        } else if (item == kKigoCgPanel) {
            CgPanelPlace(app, tools.cg, c);
        }
    }
};

// The working corners of the pick style, in stored units.
Segment workingCorners(const AppState& s) {
    switch (static_cast<int>(s.PickStyle)) {
        case kPickLine:
        case kPickRect:
        case kPickCircle:
            return {stored(s.PickX(1)), stored(s.PickY(1)), stored(s.CursorX), stored(s.CursorY)};
        case kPickThreePoint:
            // Here the cursor is the third point, so it is left out of the corners and read
            // through cursor() instead.
            return {stored(s.PickX(1)), stored(s.PickY(1)), stored(s.PickX(2)), stored(s.PickY(2))};
        default:
            // One-click tools use only the first corner; the second is a filler of zeros.
            return {stored(s.CursorX), stored(s.CursorY), 0, 0};
    }
}

}  // namespace

void showKigoFullMessage(App& app) {
    vb::MessageRequest m;
    m.text = "データの最大容量に達しました｡保存して終って下さい｡";
    m.title = "確認";
    m.icon = vb::Icon::Exclamation;
    app.ask(m);
}

bool KigoStorer::KigoStore(int f1, int f2, int f3, int f4, int code) {
    AppState& s = app_.s;
    const int f = s.CurFloor;
    const int n = s.KigoElemNext(1, f);
    // Reset before any return, so lastIndex() never reports the row of an earlier call.
    last_ = 0;
    if (n > kKigoElemLimit) {
        showKigoFullMessage(app_);
        return false;
    }
    bool done = steps_([&] {
        s.KigoElem(1, f, n) = f1;
        s.KigoElem(2, f, n) = f2;
        s.KigoElem(3, f, n) = f3;
        s.KigoElem(4, f, n) = f4;
        s.KigoElem(5, f, n) = code;
        // The counter moves only after all five fields are written, so a write that throws leaves
        // row n free for the next element.
        s.KigoElemNext(1, f) = n + 1;
    });
    // True here means that the caller may go on, not that a row exists; last_ stays 0 to tell the
    // two apart.
    if (!done) return !steps_.left();
    last_ = n;
    // PickPhase is lent to KigoElemDraw as the row number, then set to 0 so that the next click
    // counts as a first pick.
    s.PickPhase = n;
    KigoElemDraw(app_);
    s.PickPhase = 0;
    return true;
}

bool KigoStorer::KigoStoreOrdered(Segment seg, int code) {
    const Segment o = orderedEnds(seg);
    return KigoStore(o.x1, o.y1, o.x2, o.y2, code);
}

bool KigoStorer::KigoStoreExt(Segment seg, int code, int e6, int e7) {
    Segment& g = seg;
    if (g.x1 > g.x2) {
        std::swap(g.x1, g.x2);
        std::swap(g.y1, g.y2);
        // Each attribute belongs to one end of the line, so it has to move along with its end.
        std::swap(e6, e7);
    } else if (g.x1 == g.x2 && g.y1 > g.y2) {
        std::swap(g.y1, g.y2);
        std::swap(e6, e7);
    }
    // A box is the same with its y values exchanged. For example (10,80)-(40,20) with attributes 1
    // and 2 is stored as (10,20)-(40,80) with 2 and 1.
    if (code == 14 && g.y1 > g.y2) {
        std::swap(g.y1, g.y2);
        std::swap(e6, e7);
    }
    if (!KigoStore(g.x1, g.y1, g.x2, g.y2, code)) return false;
    const int n = last_;
    // The store was passed over without ending the tool, so there is no row to take the
    // attributes.
    if (n == 0) return true;
    AppState& s = app_.s;
    const int f = s.CurFloor;
    return steps_([&] {
               s.KigoElem(6, f, n) = e6;
               s.KigoElem(7, f, n) = e7;
           }) ||
           !steps_.left();
}

void KigoInput(App& app, SymbolModeTools& tools) {
    AppState& s = app.s;
    vb::Steps steps(app.reporter());
    KigoStorer add(app, steps);
    KigoClick click{app, tools, s, add, {}};
    if (!steps([&] { click.c = workingCorners(s); })) return;
    // A reference, so the corrections below reach the corners that run() uses.
    Segment& c = click.c;
    const int item = s.InputItem;
    const bool onePoint = c.x1 == c.x2 && c.y1 == c.y2;
    if (item == kKigoCgPanel && onePoint) {
        // One click places a two-point panel as a horizontal base centred on the click.
        const double half = vb::Val(tools.cg.width) * 96 / s.ModuleMm * 5;
        // The factor 5 is half of the tenfold stored scale. With a width of 900 and ModuleMm 900,
        // half is 480, so a click at x 5000 gives a base from 4520 to 5480.
        if (!steps([&] {
                c.x1 = CInt(c.x1 - half);
                c.x2 = CInt(c.x2 + half);
            }))
            return;
    } else if (s.PickStyle >= kPickLine && s.PickStyle <= kPickThreePoint &&
               std::abs(c.x1 - c.x2) < 20 && std::abs(c.y1 - c.y2) < 20) {
        // Both distances must be below 20 stored units, or 2 canvas units: 15 by 15 is dropped, 15
        // by 40 goes on.
        return;  // picks too close: nothing, the pick phase stays
    }
    // Only these tools get ordered corners here. Others either order their own or depend on the
    // pick order, as the circle does with its centre.
    if ((item >= kKigoHatchFirst && item <= kKigoHatchLast) || item == kKigoRangeDelete) {
        const Rect r = orderedRect(c.x1, c.y1, c.x2, c.y2);
        c = {r.x0, r.y0, r.x1, r.y1};
    }
    steps([&] { click.run(); });
}

}  // namespace brak
