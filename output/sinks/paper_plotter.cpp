// Figures through the sheet transform into the plot file.
#include "output/sinks/paper_plotter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "output/sinks/number_forms.h"

namespace brak {

// Carries the figures of a placed drawing into plotter operations: points are narrowed to Single,
// turned with the sheet, scaled and shifted to its origin, then rounded to plotter units.
// Segments, glyph strokes and the outlines of HP-GL fills share one set of written strokes, so a
// repeat among them is left out. Since a chained segment continues from the pen's position,
// skipped_ records when that position can't be relied on. place() must come first, as it sets the
// transform and empties this state.
double VecAngle(double dx, double dy) {
    if (dx == 0) return dy > 0 ? kPlotPi / 2 : 3.0 / 2 * kPlotPi;
    double a = std::atan(dy / dx);
    if (dx < 0)
        a += kPlotPi;
    else if (dy < 0)
        a += 2 * kPlotPi;
    return a;
}

int FillAngle(double dx, double dy, int rot) {
    // Taken from a full turn because paper y runs against the drawing's y. The direction (1, 1) is
    // 45 degrees and gives 3150, or 2250 on a turned sheet; the result is not brought back into
    // one turn and can be negative.
    const double a = 2 * kPlotPi - VecAngle(dx, dy);
    int angle = vb::CInt(180 / kPlotPi * a * 10);
    if (rot == 2) angle -= 900;
    return angle;
}

double PaperPlotter::textScale() const {
    return p_.textScale;
}

bool PaperPlotter::drawnBefore(int x1, int y1, int x2, int y2) {
    // The ends are put in order so that both directions give one key. Each coordinate keeps only
    // its low 16 bits, so callers must pass values that fit a signed 16-bit number.
    if (std::pair{x2, y2} < std::pair{x1, y1}) std::swap(x1, x2), std::swap(y1, y2);
    auto bits = [](int v) { return uint64_t(uint16_t(int16_t(v))); };
    return !strokes_.insert({bits(x1) << 48 | bits(y1) << 32 | bits(x2) << 16 | bits(y2), type_});
}

void PaperPlotter::segment(double X1_, double Y1_, double X2_, double Y2_, bool chained) {
    float x1 = float(X1_), y1 = float(Y1_), x2 = float(X2_), y2 = float(Y2_);
    // A segment the plotter's numbers could not hold is reported once: its repeats are left out.
    OffRange k{x1 + 0.0f, y1 + 0.0f, x2 + 0.0f, y2 + 0.0f, type_};
    if (std::pair{k.x2, k.y2} < std::pair{k.x1, k.y1}) k = {k.x2, k.y2, k.x1, k.y1, type_};
    if (!offRange_.empty() && std::find(offRange_.begin(), offRange_.end(), k) != offRange_.end()) {
        // Nothing was drawn to this segment's end, so a chained successor has to move to its own
        // start.
        skipped_ = true;
        return;
    }
    try {
        strokeOf(x1, y1, x2, y2, chained);
    } catch (const vb::VbError&) {
        offRange_.push_back(k);
        throw;
    }
}

void PaperPlotter::strokeOf(float x1, float y1, float x2, float y2, bool chained) {
    p_.turn(x1, y1);
    p_.turn(x2, y2);
    const double X1 = p_.paperX(x1), Y1 = p_.paperY(y1);
    const double X2 = p_.paperX(x2), Y2 = p_.paperY(y2);
    const int a = vb::CInt(X1), b = vb::CInt(Y1);
    int c, d;
    try {
        c = vb::CInt(X2), d = vb::CInt(Y2);
    } catch (const vb::VbError&) {
        // Written before the end's overflow, as by a move of its own.
        if (!chained || skipped_) e_.PenMove(a, b);
        throw;
    }
    // Read before skipped_ is overwritten below. If the middle one of three chained segments is a
    // repeat, the third is written as a stroke of its own, not as a continuation.
    const bool follows = chained && !skipped_;
    skipped_ = drawnBefore(a, b, c, d);
    if (skipped_) return;
    if (follows)
        e_.PenDraw(a, b, c, d);
    else
        e_.stroke(a, b, c, d);
}

void PaperPlotter::filledQuad(const std::array<double, 8>& q, double dx, double dy) {
    const int angle = FillAngle(dx, dy, p_.rot);
    std::array<float, 8> paper{};
    for (size_t i = 0; i < 8; i += 2) {
        float x = float(q[i]), y = float(q[i + 1]);
        p_.turn(x, y);
        paper[i] = static_cast<float>(p_.paperX(x));
        paper[i + 1] = static_cast<float>(p_.paperY(y));
    }
    if (!e_.isHpgl()) return e_.fill(paper, angle);
    // HP-GL's fill is edged by the quadrilateral's outline between its corners in whole plot
    // units: each side drawn once, a side two fills share written by the first of them.
    e_.fill(paper, angle, false);
    for (size_t i = 0; i < 8; i += 2) {
        // The last corner, i = 6, wraps round to the first and closes the outline.
        const size_t j = (i + 2) % 8;
        const int x1 = vb::Int(paper[i]), y1 = vb::Int(paper[i + 1]);
        const int x2 = vb::Int(paper[j]), y2 = vb::Int(paper[j + 1]);
        if ((x1 != x2 || y1 != y2) && !drawnBefore(x1, y1, x2, y2)) e_.stroke(x1, y1, x2, y2);
    }
    // The outline may leave the pen at a different point, so the next chained segment starts with
    // a move.
    skipped_ = true;
}

void PaperPlotter::arc(double cx_, double cy_, double r_, int from, int to, bool angleSteps) {
    float cx = float(cx_), cy = float(cy_), r = float(r_);
    if (angleSteps) {
        // Steps are tenths of a degree. An arc from 3000 to 600 becomes 3000 to 4200, and 3900 to
        // 5100 on a turned sheet, so the end stays above the start.
        if (from > to) to += 3600;
        if (p_.rot == 2) {
            from += 900;
            to += 900;
        }
    }
    p_.turn(cx, cy);
    cx = static_cast<float>(cx * p_.plotK);
    cy = static_cast<float>(cy * p_.plotK);
    r = static_cast<float>(r * p_.plotK);
    cx = static_cast<float>(cx + p_.orgX);
    cy = static_cast<float>(p_.orgY - cy);
    e_.arc({cx, cy, r, from, to, integerArcs_, p_.detailForm});
}

void PaperPlotter::character(double x_, double y_, uint16_t code) {
    float x = float(x_), y = float(y_);
    p_.turn(x, y);
    // The scaled offset is rounded before the whole-number origin is added.
    const int px = vb::CInt(x * p_.plotK) + p_.orgX;
    const int py = p_.orgY - vb::CInt(y * p_.plotK);
    const float cell = static_cast<float>(p_.glyphCell);
    glyphStrokes(glyphs_.runs(code), px / 10.0, py / 10.0, cell);
    if (onCharacter) onCharacter();
    e_.direction(LabelDirection::Normal);
}

// GlyphStroke for every run: column 1 on the anchor's x, the bottom row on its y; a turned
// drawing turns the cell a quarter to the left about the anchor.
void PaperPlotter::glyphStrokes(const std::vector<GlyphRun>& runs, double ax, double ay,
                                double cell) {
    const int n = kGlyphCell + 1;
    const double aspect = 1;
    // With the anchor at (100, 50) and a cell of 16, column 3 of row 14 lands on (1020, 520), or
    // on (980, 520) when turned. The factor 10 undoes the division made by character().
    auto point = [&](int c, int r) {
        if (p_.rot != 2)
            return std::pair{vb::CInt(10 * (ax + cell * (c - 1) / n)),
                             vb::CInt(10 * (ay + aspect * cell * (n - r) / n))};
        return std::pair{vb::CInt(10 * (ax - aspect * cell * (n - r) / n)),
                         vb::CInt(10 * (ay + cell * (c - 1) / n))};
    };
    for (const GlyphRun& g : runs) {
        auto [x1, y1] = point(g.c1, g.r1);
        auto [x2, y2] = point(g.c2, g.r2);
        if (!drawnBefore(x1, y1, x2, y2)) e_.stroke(x1, y1, x2, y2);
    }
}

void PaperPlotter::figure(int x, int y, int value, bool vertical) {
    if (p_.rot == 2) {
        std::swap(x, y);
        // After the swap y holds the old x: with extW 1000, the point (300, 200) becomes (200,
        // 700).
        y = vb::CInt(p_.extW - y);
    }
    const double scale = textScale();
    e_.TextSize(scale, p_.detailForm ? kDetailLetters : LetterSize{});
    // Str puts a sign place before the digits, which is not counted: 450 and -450 both give 3.
    const int digits = static_cast<int>(vb::Str(value).size()) - 1;
    // The scale divides the label size. A figure width of 40 at scale 2 with three digits gives
    // 30.
    const int half = vb::CInt(p_.figureWidth / scale * digits / 2);
    const int px = vb::CInt(x * p_.plotK) + p_.orgX;
    const int py = p_.orgY - vb::CInt(y * p_.plotK);
    int lx, ly;
    std::optional<LabelDirection> dir;
    // In each case half shifts the start along one axis, to centre the label, and 5 units set it
    // off from the anchor along the other.
    if (p_.rot == 1) {
        if (vertical) {
            lx = px - 5, ly = py - half, dir = LabelDirection::Up;
        } else {
            lx = px - half, ly = py + 5;
        }
    } else if (vertical) {
        lx = px + half, ly = py - 5, dir = LabelDirection::Down;
    } else {
        lx = px - 5, ly = py - half, dir = LabelDirection::Up;
    }
    e_.PenMove(vb::CInt(lx), vb::CInt(ly));
    if (dir) e_.direction(*dir);
    e_.LabelOut(numfmt::plotNumber(value));
    // Set back so that the direction chosen here does not carry over to later labels.
    e_.direction(LabelDirection::Normal);
}

}  // namespace brak
