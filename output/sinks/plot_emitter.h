// The plotter operations of the plot file in its two languages, HP-GL and the single-letter
// language GP-GL: one emitter interface that every plot writer (the plot run, the plan and
// elevation renderers, the detailed-plan plot) writes through, with one implementation per
// language. Each operation appends whole lines (CR LF ended) to the plot text.
#pragma once

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace brak {

enum class LineType { Solid, Dash, Short, Dash25, Dash30, Type5 };
enum class LabelDirection { Up, Down, Normal };  // 90°, 180°, back to 0°

// An arc or circle about (cx, cy) with radius r in plot units, from `from` to `to` in tenths
// of a degree (counter-clockwise on paper).
struct PlotArc {
    double cx, cy, r;
    int from, to;
    // The plot run's form (elevations): the centre and radius go out as whole numbers and the
    // HP-GL arc starts with a pen-up move to the centre. The plan renderer's form writes the
    // single-letter centre and radius as Singles and no HP-GL centre move.
    bool integerCentre;
    // The detailed plans' form: a pen-up move to the rounded centre in both languages, the
    // HP-GL start point as an unrounded real, the single-letter centre and radius as Singles.
    bool detailForm = false;
};

// The character size of labels for a size divisor of 1, in each language: the standard
// drawings' and the detailed plans'.
struct LetterSize {
    double hpgl = 0.16, gpgl = 23;
};
constexpr LetterSize kDetailLetters{0.2, 27};

class PlotEmitter {
  public:
    explicit PlotEmitter(std::string& text) : text_(text) {}
    virtual ~PlotEmitter() = default;

    virtual bool isHpgl() const = 0;
    // The lines before the drawing part: HP-GL defaults, input window and scaling for the
    // paper (1 A1, 2 A2, 3 A3, 4 A4; other values A1) and origin (2 lower left, other values
    // centre), absolute coordinates; the single-letter language has none.
    virtual void header(int paperCode, int originCode) = 0;
    // The pen line that ends the header of a run ("SP1;", or "J1" and ETX).
    virtual void runPen() = 0;
    // Pen 1 as the renderers select it ("SP1;" or "J1,").
    virtual void PlPen1() = 0;
    virtual void PenMove(int x, int y) = 0;
    virtual void PenDraw(int x1, int y1, int x2, int y2) = 0;
    // PenMove to (x1, y1) and PenDraw from there to (x2, y2); the languages write the same
    // lines in one piece.
    virtual void stroke(int x1, int y1, int x2, int y2) {
        PenMove(x1, y1);
        PenDraw(x1, y1, x2, y2);
    }
    virtual void arc(const PlotArc& a) = 0;
    // A filled quadrilateral with corners (q[0], q[1]) … (q[6], q[7]) in plot units and the
    // hatch angle in tenths of a degree (used by the single-letter language only). HP-GL edges
    // the fill with its outline unless `edged` is false; the single-letter language's fill is
    // never edged.
    virtual void fill(const std::array<float, 8>& q, int hatchAngle, bool edged = true) = 0;
    // Character size for a size divisor (1, or 1.5 at the smallest scale).
    virtual void TextSize(double textScale, LetterSize size = {}) = 0;
    virtual void LabelOut(const std::string& text) = 0;
    virtual void lineType(LineType t) = 0;
    virtual void direction(LabelDirection d) = 0;
    virtual void PlEnd() = 0;

  protected:
    void line(std::string_view l) {
        text_ += l;
        text_ += "\r\n";
    }
    // Whole numbers in the plot form, comma-separated, appended to the text.
    void numbers(std::initializer_list<long long> values);
    // `head`, the numbers as numbers() writes them and `tail`, appended to the text at once.
    void command(std::string_view head, std::initializer_list<long long> values,
                 std::string_view tail);
    // `move` x1, y1 `tail`, then `draw` x1, y1, x2, y2 `tail`, the first point written once
    // and copied (each part at most 8 characters).
    void moveAndDraw(std::string_view move, std::string_view draw, std::string_view tail,
                     long long x1, long long y1, long long x2, long long y2);
    std::string& text_;
};

// HP-GL when `language` is 2, else the single-letter language with coordinates multiplied by
// `stepFactor` (1 or 4).
std::unique_ptr<PlotEmitter> makePlotEmitter(int language, int stepFactor, std::string& text);

constexpr char kEtx = '\x03';

// The plotted window of a paper (1 A1, 2 A2, 3 A3, 4 A4; other values A1) in plot units
// (0.1 mm), from (0, 0) to (width, height): the scaling the HP-GL header sets. What lies
// outside it is not drawn.
struct PlotWindow {
    int width = 0, height = 0;
};
PlotWindow plotWindow(int paperCode);

}  // namespace brak
