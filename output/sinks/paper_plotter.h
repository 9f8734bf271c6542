// The plot file as a figure sink: the sheet transform of the placed drawing, the plotter
// operations of the run's language, characters traced from the glyph raster and figures as
// plotter labels. Both the plan and the elevation renderer write through it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "output/sinks/drawing_figures.h"
#include "output/sinks/glyph_raster.h"
#include "output/sinks/plot_emitter.h"
#include "output/sinks/plot_placement.h"
#include "output/sinks/seen_set.h"

namespace brak {

class PaperPlotter : public DrawingFigureSink {
  public:
    PaperPlotter(PlotEmitter& emitter, GlyphCache& glyphs) : e_(emitter), glyphs_(glyphs) {}

    // A placed drawing begins: its lines are compared with its own only.
    void place(const Placement& p) override {
        p_ = p;
        strokes_.clear();
        offRange_.clear();
        skipped_ = false;
    }
    const Placement& placement() const { return p_; }
    PlotEmitter& emitter() { return e_; }
    // The elevation form of arcs: whole-number centre and radius, HP-GL centre move first.
    void setIntegerArcs(bool on) { integerArcs_ = on; }
    // Called once per traced character (the run lets pending window events through).
    std::function<void()> onCharacter;

    // The plot takes every coordinate in Single, as its plotter numbers are.
    void segment(double x1, double y1, double x2, double y2, bool chained) override;
    void filledQuad(const std::array<double, 8>& q, double dx, double dy) override;
    void arc(double cx, double cy, double r, int from, int to, bool angleSteps) override;
    void character(double x, double y, uint16_t code) override;
    void figure(int x, int y, int value, bool vertical) override;
    void lineType(LineType t) override {
        type_ = t;
        e_.lineType(t);
    }
    void PlPen1() override {
        offRange_.clear();
        e_.PlPen1();
    }

    FigureRules rules() const override {
        FigureRules r;
        r.leavesOutRepeats = true;
        return r;
    }

    // Size divisor of labels (the placement's).
    double textScale() const;

  private:
    // Whether the stroke between the two points (plotter units, either way round) was written
    // before in the current line type in this placed drawing; it has been afterwards. Lines that
    // repeat an earlier one once rounded to plotter units are left out of the plot file.
    bool drawnBefore(int x1, int y1, int x2, int y2);
    // The segment on paper, written unless it repeats a stroke; throws where an end is past
    // the plotter's numbers.
    void strokeOf(float x1, float y1, float x2, float y2, bool chained);
    void glyphStrokes(const std::vector<GlyphRun>& runs, double ax, double ay, double cell);

    PlotEmitter& e_;
    GlyphCache& glyphs_;
    Placement p_;
    bool integerArcs_ = false;
    LineType type_ = LineType::Solid;
    bool skipped_ = false;  // the last segment was left out: the next one moves to its start
    // A stroke written: its ends packed in 16 bits each, and its line type.
    struct Stroke {
        uint64_t ends = 0;
        LineType type = LineType::Solid;
        bool operator==(const Stroke&) const = default;
    };
    struct StrokeHash {
        uint64_t operator()(const Stroke& k) const {
            return (k.ends ^ uint64_t(k.type) * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
        }
    };
    SeenSet<Stroke, StrokeHash> strokes_;
    // The segments past the plotter's numbers since the drawing was placed or a pen chosen, as
    // they were given (either way round, a zero of either sign alike), and their line type.
    struct OffRange {
        float x1, y1, x2, y2;
        LineType type;
        bool operator==(const OffRange&) const = default;
    };
    std::vector<OffRange> offRange_;
};

// The direction angle 0 … 2π of a vector in the plan's axes.
double VecAngle(double dx, double dy);
// The hatch angle on paper, tenths of a degree, of a direction in the plan's axes.
int FillAngle(double dx, double dy, int rot);

}  // namespace brak
