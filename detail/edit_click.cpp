// The detailed-plan editor's click handler, its add step and its drawing tools.
#include "detail/edit_click.h"

#include <cmath>

#include "common/vb_format.h"
#include "core/menu_states.h"
#include "detail/detail_view.h"
#include "detail/edit_tools.h"
#include "drafting/annotation.h"
#include "drafting/arcs.h"
#include "drafting/hatching.h"
#include "render/primitives.h"

namespace brak {

using namespace drafting;

namespace {

// HsDelPoint looks for a placed dimension with the same kHsDimension, so the end marks take their
// radius from there.
constexpr int kEndMarkRadius = kHsDimension.markRadius;
constexpr int kGuideColour = 6;

// One click of the editor.
struct HsClick {
    App& app;
    HsPalette& palette;
    AppState& s;
    HsStorer& add;
    Segment c;  // X1, Y1, X2, Y2

    Point cursor() const { return {hsStored(s.CursorX), hsStored(s.CursorY)}; }

    // Guides go to the canvas only and are not stored, so the next full HSDsp wipes them.
    void guide(int tool) {
        if (!app.canvas) return;
        Canvas& cv = *app.canvas;
        if (tool == kHsGuideBox) {
            cv.setDrawStyle(DrawStyle::Dot);
            BoxDraw(cv, c.x1, c.y1, c.x2, c.y2, kGuideColour);
        } else if (tool == kHsGuideLine) {
            LineDot(cv, c.x1, c.y1, c.x2, c.y2, kGuideColour);
        } else {
            const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
            cv.setDrawStyle(DrawStyle::Dot);
            CircleDraw(cv, c.x1, c.y1, rnd(std::sqrt(dx * dx + dy * dy)), kGuideColour);
        }
        cv.setDrawStyle(DrawStyle::Solid);
    }

    void rectangle() {
        const Rect r = orderedRect(c.x1, c.y1, c.x2, c.y2);
        // The sides are four separate lines, so deletion and cut-out treat each one alone. The
        // chain stops at the first side that is refused; sides stored before it stay.
        add.HsElemAdd({r.x0, r.y0, r.x1, r.y0}, kHsSolid) &&
            add.HsElemAdd({r.x1, r.y0, r.x1, r.y1}, kHsSolid) &&
            add.HsElemAdd({r.x0, r.y1, r.x1, r.y1}, kHsSolid) &&
            add.HsElemAdd({r.x0, r.y0, r.x0, r.y1}, kHsSolid);
    }

    void circle() {
        // The radius comes from PickX(2), not from the distance between two points, and is cleared
        // after use.
        add.HsElemStore({c.x1, c.y1, hsStored(s.PickX(2)), 0, kHsFullCircle});
        s.PickX(2) = 0;
    }

    void arc() {
        // The ends are put in order before the arc is fitted with the cursor as third point; when
        // no arc results, the click beeps and stores nothing.
        const Segment ends = orderedEnds(c);
        auto a = ThreePointArc({ends.x1, ends.y1}, {ends.x2, ends.y2}, cursor(), kDetailArcRules);
        if (!a) return app.beep();
        add.HsElemStore({a->cx, a->cy, a->r, a->start, a->code});
    }

    void hatching(int tool) {
        // Tools 9 to 12 map by offset to pattern values 0 to 3, so HatchPattern has to keep the
        // order of the tool codes.
        const auto pattern = static_cast<HatchPattern>(tool - kHsHatchFirst);
        // A spacing that reads as no pitch at all would store one line for ever: nothing.
        const int pitch = hatchPitch(vb::Val(palette.spacing), s.ModuleMm);
        for (const Segment& stroke :
             hatchStrokes(pattern, orderedRect(c.x1, c.y1, c.x2, c.y2), pitch))
            if (!add.HsElemAdd(stroke, kHsSolid)) return;
    }

    void text() {
        // Cleared first so that text left from an earlier dialog is not placed when this one hands
        // nothing back.
        s.DlgText.clear();
        if (palette.mojinShow) palette.mojinShow(app);
        if (s.DlgText.empty()) return;
        const EncodedText t = encodeText(s.DlgText);
        int x = c.x1;
        for (const TextChar& ch : t.chars) {
            if (ch.blank) continue;
            if (!add.HsElemStore({x, c.y1, 0, ch.code, kHsChar})) return;
            const int w = ch.code >= 1 && ch.code <= 255 ? 2 : 1;
            x += vb::CInt(150.0 / w);
        }
        if (!t.unencodable.empty())
            app.ask({"入力できない文字「" + t.unencodable + "」は除きました。", "詳細図作成",
                     vb::Buttons::Ok, vb::Icon::Exclamation});
    }

    // The value asked for (proposed `text`), stored as figures at `at`.
    void HsDimFigure(const std::string& text, Point at, int direction) {
        // The dialog gets a field of five characters: "910" is padded with two blanks, which are
        // taken out again below. With no dialog set, the proposed value itself is used.
        s.DlgText = (text + "     ").substr(0, 5);
        if (palette.sojinShow) palette.sojinShow(app);
        std::string answer;
        for (char ch : s.DlgText)
            if (ch != ' ') answer += ch;
        // Fractions are dropped, so 910.7 becomes 910, and an answer under 1 or an empty one
        // stores nothing.
        const double value = std::floor(vb::Val(answer));
        // The dialog takes five digits; the figures show the whole value.
        if (value <= 0 || value > 99999) return;
        const DimensionFields d = dimensionFields(static_cast<long long>(value), direction);
        add.HsElemStore({at.x, at.y, d.field3, d.field4, kHsFigures});
    }

    void HsDimLine() {
        const DimensionLayout d = dimensionLayout({c.x1, c.y1}, {c.x2, c.y2}, cursor());
        if (d.slanted() || d.length < 1) return;
        const Segment& l = d.line;
        // HsDelPoint removes a dimension as one unbroken run of slots, so marks, line, extensions
        // and figures have to follow one another in the table. If HsDimFigure refuses the value,
        // the lines stay without figures.
        if (!add.HsElemStore({l.x1, l.y1, kEndMarkRadius, 0, kHsFullCircle}) ||
            !add.HsElemStore({l.x2, l.y2, kEndMarkRadius, 0, kHsFullCircle}) ||
            !add.HsElemAdd(l, kHsSolid) || !add.HsElemAdd(d.extension1, kHsSolid) ||
            !add.HsElemAdd(d.extension2, kHsSolid))
            return;
        HsDimFigure(std::to_string(dimensionMillimetres(d.length, s.ModuleMm)), d.anchor,
                    d.direction);
    }

    void HsDimText() { HsDimFigure("", {c.x1, c.y1}, figureDirection({c.x1, c.y1}, {c.x2, c.y2})); }

    void run(int tool) {
        if (tool >= kHsGuideBox && tool <= kHsGuideCircle) {
            guide(tool);
        } else if (tool >= kHsLineSolid && tool <= kHsLineDashDot) {
            // Tools 3, 4 and 5 become line kinds 1, 2 and 3.
            add.HsElemAdd(c, tool - 2);
        } else if (tool == kHsRectangle) {
            rectangle();
        } else if (tool == kHsCircle) {
            circle();
        } else if (tool == kHsArc) {
            arc();
        } else if (tool >= kHsHatchFirst && tool <= kHsHatchLast) {
            hatching(tool);
        } else if (tool == kHsText) {
            text();
        } else if (tool == kHsDimensionLine) {
            HsDimLine();
        } else if (tool == kHsDimensionFigures) {
            HsDimText();
        } else if (tool == kHsPointDelete) {
            HsDelPoint(app, c.x1, c.y1);
        } else if (tool == kHsRangeDelete) {
            HsDelRange(app, orderedRect(c.x1, c.y1, c.x2, c.y2));
        } else if (tool == kHsCutOut) {
            HsCutOut(app, add, orderedRect(c.x1, c.y1, c.x2, c.y2));
        } else if (tool == kHsSymbolLoad) {
            HsKigoLoad(app, palette);
        } else if (tool == kHsSymbolPlace) {
            HsKigoPut(app, palette, add);
        }
    }
};

Segment pickCorners(const AppState& s) {
    switch (static_cast<int>(s.PickStyle)) {
        case kPickThreePoint:
            return {hsStored(s.PickX(1)), hsStored(s.PickY(1)), hsStored(s.PickX(2)),
                    hsStored(s.PickY(2))};
        case kPickNone:
        case kPickPlacementBox:
            // These styles use the cursor alone; the zeros only fill the second corner, so a tool
            // run with them can rely on x1 and y1 but not on x2 and y2.
            return {hsStored(s.CursorX), hsStored(s.CursorY), 0, 0};
        default:
            return {hsStored(s.PickX(1)), hsStored(s.PickY(1)), hsStored(s.CursorX),
                    hsStored(s.CursorY)};
    }
}

}  // namespace

int hsStored(double canvasUnits) {
    // The narrowing to float comes first and can decide the rounding: 0.35 becomes about
    // 0.34999999 and gives 3, where double arithmetic would reach 3.5 and round to 4.
    return vb::CInt(double(float(canvasUnits)) * 10.0);
}

void showHsFullMessage(App& app) {
    app.ask({"データの最大容量に達しました。", "詳細図作成", vb::Buttons::Ok, vb::Icon::None});
}

bool HsStorer::HsElemStore(const HsElem& e) {
    AppState& s = app_.s;
    const int f = s.CurFloor;
    const int n = s.DrawElemNext(f);
    // n is the slot about to be filled, so slot kHsElemLimit itself is still used and only the
    // element after it is refused.
    if (n > kHsElemLimit) {
        showHsFullMessage(app_);
        return false;
    }
    const bool done = steps_([&] {
        s.DrawElem(f, 1, n) = e.f1;
        s.DrawElem(f, 2, n) = e.f2;
        s.DrawElem(f, 3, n) = e.f3;
        s.DrawElem(f, 4, n) = e.f4;
        s.DrawElem(f, 5, n) = e.kind;
        // The counter moves last: a write that fails midway leaves the slot free, and the next
        // element overwrites it.
        s.DrawElemNext(f) = n + 1;
    });
    // A write that failed without leaving the steps still returns true, with nothing drawn, so the
    // click goes on to its next element.
    if (!done) return !steps_.left();
    // HSDspOne reads its element number from PickPhase, so the value is borrowed for one call and
    // then put back.
    const Integer keep = s.PickPhase;
    s.PickPhase = n;
    HSDspOne(app_);
    s.PickPhase = keep;
    return true;
}

bool HsStorer::HsElemAdd(Segment seg, int kind) {
    // HsCutOut does not clip a line whose first x is the larger, so new lines are ordered here:
    // (300, 100)-(100, 200) is stored as (100, 200)-(300, 100).
    const Segment o = orderedEnds(seg);
    return HsElemStore({o.x1, o.y1, o.x2, o.y2, kind});
}

void HSEdit(App& app, HsPalette& palette) {
    AppState& s = app.s;
    vb::Steps steps(app.reporter());
    HsStorer add(app, steps);
    HsClick click{app, palette, s, add, {}};
    if (!steps([&] {
            // The settings are put in range before a tool runs: a module of 1500 becomes 1820,
            // while 1600 stays. Hatching and dimension lines then calculate with the ModuleMm set
            // here.
            if (s.DwgParam(1, 1) < 1) s.DwgParam(1, 1) = 10;
            if (s.DwgParam(1, 2) < 1600) s.DwgParam(1, 2) = 1820;
            s.ModuleMm = s.DwgParam(1, 2);
            notifyMain(app);
        }))
        return;
    // The picks are converted in a step of their own, so if that fails no tool runs on a
    // half-known segment.
    if (!steps([&] { click.c = pickCorners(s); })) return;
    const int tool = s.InputItem;
    steps([&] { click.run(tool); });
}

}  // namespace brak
