// What the renderers hand on once their shape rules have run: segments, closed and filled
// quadrilaterals, arcs, characters and dimension figures, in canvas units relative to the
// drawing's smallest corner (y downwards), and the line-type, layer and pen changes. The plot
// file is one sink (PaperPlotter), the DXF.DUM records another (DxfDumSink), the sheet
// preview's extent a third; each tells the renderers the few rules in which its drawing differs
// (FigureRules).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "output/sinks/plot_emitter.h"
#include "output/sinks/plot_placement.h"
#include "output/sinks/seen_set.h"

namespace brak {

// Where the drawing a sink makes differs from the plot's, as the renderers ask it. The plot
// file's rules are the defaults; the DXF.DUM records of the export set their own.
struct FigureRules {
    // The plot keeps a figure's coordinates in Single between the steps of a rule, as its
    // plotter numbers are; the export keeps them in Double.
    bool single = true;
    // The plot lays a plan element out about its end points rounded to whole stored tenths
    // (and probes for a 和室 at whole tenths); the export about its end points as stored.
    bool wholeAnchors = true;
    // The plot fills the plain columns in the filled wall style; the export draws each column
    // as its outline and cross in every style.
    bool fillsColumns = true;
    // The plot draws a wall's studs at 1/50 and 1/100 only; the export at every scale.
    bool studsAtEveryScale = false;
    // The plot draws the inner panel of a single sliding door as a narrow strip; the export
    // draws it to the wall's axis.
    bool innerSlidingPanelToAxis = false;
    // The plot draws the heavy drafting lines after the rest of the floor with pen 1; the
    // export writes them in their order among the other drafting elements.
    bool heavyLinesLast = true;
    // The plot fills a wall with its hatch; the export draws it as lines along the wall, each
    // between where the wall's ends let it run.
    bool fillsWalls = true;
    // The export lays an elevation face's tile pattern out from its rectangle's smaller corner;
    // the plot from the corner stored first.
    bool ordersTileCorners = false;
    // The plot file leaves out every stroke it wrote before in the placed drawing, compared in
    // whole plot units; any other sink is handed each segment once through a OnceSink.
    bool leavesOutRepeats = false;
};

class DrawingFigureSink {
  public:
    virtual ~DrawingFigureSink() = default;
    // A placed drawing begins: where it lies on the sheet, its turn and scale.
    virtual void place(const Placement& p) = 0;
    // One segment; `chained` continues the previous one without a pen-up move.
    virtual void segment(double x1, double y1, double x2, double y2, bool chained) = 0;
    // A filled quadrilateral (x1, y1 … x4, y4) whose hatch follows the direction (dx, dy) of
    // the plan's axes.
    virtual void filledQuad(const std::array<double, 8>& q, double dx, double dy) = 0;
    // An arc about (cx, cy) of radius r from `from` to `to` tenths of a degree, counter-
    // clockwise on paper. `angleSteps`: an end before its start wraps by 3600 and a turned
    // drawing turns both angles by 900 (false for the drafting circles, drawn 0 to 3600).
    virtual void arc(double cx, double cy, double r, int from, int to, bool angleSteps) = 0;
    // A circle stored as one (the detailed plans' export writes it otherwise than an arc that
    // happens to run all round).
    virtual void fullCircle(double cx, double cy, double r) { arc(cx, cy, r, 0, 3600, true); }
    // One character of the drawing text with its cell's lower-left corner at (x, y).
    virtual void character(double x, double y, uint16_t code) = 0;
    // A dimension figure centred on (x, y) along x, or along y when `vertical`.
    virtual void figure(int x, int y, int value, bool vertical) = 0;
    virtual void lineType(LineType t) = 0;
    virtual void PlPen1() = 0;
    // The figures that follow are drafting elements (on or off): the export writes their solid
    // lines and their circles on a layer of their own; the plot draws them alike.
    virtual void drafting(bool) {}
    // One line of a filled shape that the sink does not fill (FigureRules::fillsWalls false),
    // drawn as the renderer lays its hatch out.
    virtual void hatchSegment(double x1, double y1, double x2, double y2) {
        segment(x1, y1, x2, y2, false);
    }
    // The rules in which this sink's drawing differs from the plot's.
    virtual FigureRules rules() const { return {}; }
};

// Hands on what it is given to another sink, each segment of a placed drawing once (the sink
// the renderers draw into when the target does not leave out repeats itself): a segment
// that repeats one handed on before (either way round, in the same line type, with no pen
// chosen between them) is left out, and
// the next segment chained to one left out starts with a pen-up move of its own. Two roof faces
// that store their shared edge each, or two shapes that draw a common side, so write one line.
class OnceSink : public DrawingFigureSink {
  public:
    explicit OnceSink(DrawingFigureSink& to) : to_(to) {}
    void place(const Placement& p) override;
    void segment(double x1, double y1, double x2, double y2, bool chained) override;
    void filledQuad(const std::array<double, 8>& q, double dx, double dy) override {
        to_.filledQuad(q, dx, dy);
    }
    void arc(double cx, double cy, double r, int from, int to, bool angleSteps) override {
        to_.arc(cx, cy, r, from, to, angleSteps);
    }
    void fullCircle(double cx, double cy, double r) override { to_.fullCircle(cx, cy, r); }
    void character(double x, double y, uint16_t code) override { to_.character(x, y, code); }
    void figure(int x, int y, int value, bool vertical) override {
        to_.figure(x, y, value, vertical);
    }
    void lineType(LineType t) override {
        type_ = t;
        to_.lineType(t);
    }
    void PlPen1() override {
        seen_.clear();
        to_.PlPen1();
    }
    void drafting(bool on) override { to_.drafting(on); }
    void hatchSegment(double x1, double y1, double x2, double y2) override {
        to_.hatchSegment(x1, y1, x2, y2);
    }
    FigureRules rules() const override { return to_.rules(); }

  private:
    struct Key {
        float x1, y1, x2, y2;
        LineType type;
        bool operator==(const Key&) const = default;
    };
    // Segments compare as the Single values the plot draws them at, a zero of either sign alike.
    struct KeyHash {
        uint64_t operator()(const Key& k) const;
    };
    DrawingFigureSink& to_;
    LineType type_ = LineType::Solid;
    bool skipped_ = false;        // the last segment was left out
    SeenSet<Key, KeyHash> seen_;  // the segments handed on since the last clear
};

// Closed outline 1-2-3-4-1 through a sink: one pen-up move, four chained segments.
inline void PlotQuad(DrawingFigureSink& s, const std::array<double, 8>& q) {
    for (int i = 0; i < 4; ++i) {
        const size_t a = static_cast<size_t>(2 * i), b = static_cast<size_t>((2 * i + 2) % 8);
        s.segment(q[a], q[a + 1], q[b], q[b + 1], i > 0);
    }
}

}  // namespace brak
