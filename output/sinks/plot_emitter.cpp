// The HP-GL and single-letter emitters.
#include "output/sinks/plot_emitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/vb_error.h"
#include "common/vb_types.h"
#include "output/sinks/number_forms.h"
#include "output/sinks/plot_placement.h"

namespace brak {

// Turns pen moves, arcs, fills and labels into the text of one of two plotter languages, appended
// to a string that the caller owns and must keep alive as long as the emitter. makePlotEmitter
// picks the language; each class supplies its own letters and line ends, while the base class
// formats whole numbers and joins the parts. HP-GL coordinates go out as given, since the header's
// scaling fits them to the paper. The single-letter language has no such header, so its
// coordinates are multiplied by a step factor and checked against 16 bits. Nothing already
// appended is taken back when a conversion throws.
void PlotEmitter::numbers(std::initializer_list<long long> values) {
    command({}, values, {});
}

void PlotEmitter::command(std::string_view head, std::initializer_list<long long> values,
                          std::string_view tail) {
    // Pen moves and draws are most of a plot: each is laid out in a buffer of its own and
    // appended in one piece.
    constexpr size_t kMost = 8;
    char buffer[16 + kMost * (numfmt::kPlotNumberRoom + 1) + 16];
    // This test is what keeps the buffer within bounds. Longer parts or more than eight numbers
    // are appended piece by piece instead, with the same resulting text.
    if (head.size() > 16 || tail.size() > 16 || values.size() > kMost) {
        text_ += head;
        bool first = true;
        for (long long v : values) {
            if (!first) text_ += ',';
            first = false;
            numfmt::appendPlotNumber(text_, v);
        }
        text_ += tail;
        return;
    }
    char* at = buffer;
    at = std::copy(head.begin(), head.end(), at);  // an empty part may hold no pointer at all
    bool first = true;
    for (long long v : values) {
        *at = ',';
        // The comma is always stored, but the position moves past it only from the second number
        // on. The first number overwrites it, so two values give "a,b" and an empty list leaves no
        // comma.
        at += first ? 0 : 1;
        first = false;
        at = numfmt::putPlotNumber(at, v);
    }
    at = std::copy(tail.begin(), tail.end(), at);
    text_.append(buffer, size_t(at - buffer));
}

void PlotEmitter::moveAndDraw(std::string_view move, std::string_view draw, std::string_view tail,
                              long long x1, long long y1, long long x2, long long y2) {
    char buffer[4 * 8 + 4 * (numfmt::kPlotNumberRoom + 1)];
    char* at = std::copy(move.begin(), move.end(), buffer);
    char* const point = at;
    at = numfmt::putPlotNumber(at, x1);
    *at++ = ',';
    at = numfmt::putPlotNumber(at, y1);
    // A view into the buffer itself. It stays valid because later writes only go behind it, and it
    // lets the start point be copied into the draw without formatting it again.
    const std::string_view first(point, size_t(at - point));
    at = std::copy(tail.begin(), tail.end(), at);
    at = std::copy(draw.begin(), draw.end(), at);
    at = std::copy(first.begin(), first.end(), at);
    *at++ = ',';
    at = numfmt::putPlotNumber(at, x2);
    *at++ = ',';
    at = numfmt::putPlotNumber(at, y2);
    at = std::copy(tail.begin(), tail.end(), at);
    text_.append(buffer, size_t(at - buffer));
}

namespace {

using numfmt::plotNumber;
using numfmt::Precision;

std::string nd(double v) {
    return plotNumber(v, Precision::Double);
}
// The value is widened only to fit the parameter; Single precision is still asked for, so digits
// that come from the widening are not meant to show.
std::string ns(float v) {
    return plotNumber(static_cast<double>(v), Precision::Single);
}

class HpglEmitter : public PlotEmitter {
  public:
    using PlotEmitter::PlotEmitter;
    bool isHpgl() const override { return true; }

    void header(int paper, int origin) override {
        struct Size {
            const char *corner, *centre;
        };
        // The A4 lines carry no ";": the line end separates them from the next command.
        static const Size a4{"IP0,0,10720,7500", "IP-5360,-3750,5360,3750"};
        static const Size a3{"IP0,0,15840,10720;", "IP-7920,-5360,7920,5360;"};
        static const Size a2{"IP0,0,22640,15840;", "IP-11320,-7920,11320,7920;"};
        static const Size a1{"IP0,0,32480,22640;", "IP-16240,-11320,16240,11320;"};
        const Size& s = paper == 4 ? a4 : paper == 3 ? a3 : paper == 2 ? a2 : a1;
        const PlotWindow w = plotWindow(paper);
        line("DF;");
        line(origin == 2 ? s.corner : s.centre);
        // SC lays the plot units of plotWindow over the IP rectangle. For A3, 15840 by 10720 over
        // 3960 by 2680 makes four plotter steps a unit. The corner and centre forms span the same
        // size, so (0, 0) is the lower left of the window in both.
        line("SC0," + std::to_string(w.width) + ",0," + std::to_string(w.height) +
             (paper == 4 ? "" : ";"));
        line("PA;");
    }
    void runPen() override { line("SP1;"); }
    void PlPen1() override { line("SP1;"); }
    void PenMove(int x, int y) override { command("PU", {x, y}, ";\r\n"); }
    void PenDraw(int x1, int y1, int x2, int y2) override {
        command("PD", {x1, y1, x2, y2}, ";\r\n");
    }
    void stroke(int x1, int y1, int x2, int y2) override {
        moveAndDraw("PU", "PD", ";\r\n", x1, y1, x2, y2);
    }
    void arc(const PlotArc& a) override {
        const int cx = vb::CInt(a.cx), cy = vb::CInt(a.cy), r = vb::CInt(a.r);
        if (a.integerCentre || a.detailForm) PenMove(cx, cy);
        const double start = a.from / 10.0 * kPlotPi / 180;
        // AA takes a signed sweep in whole degrees rather than an end angle: from 900 to 1800
        // tenths gives 90.
        const int sweep = vb::CInt((a.to - a.from) / 10.0);
        // AA begins at the current pen position, so the start point must be reached pen-up first.
        // It is worked out from the rounded centre and radius. Without detailForm it is cut down
        // by Int, not rounded: centre (100, 50), radius 20 and 90° give a y just under 70 with
        // kPlotPi, written as 69. Another value of pi or another rounding would change the output.
        const double sx = cx + r * std::cos(start), sy = cy + r * std::sin(start);
        text_ += "PU";
        numfmt::appendPlotNumber(text_, a.detailForm ? sx : vb::Int(sx), Precision::Double);
        text_ += ',';
        numfmt::appendPlotNumber(text_, a.detailForm ? sy : vb::Int(sy), Precision::Double);
        text_ += ";\r\nPD;AA";
        numbers({cx, cy, sweep});
        text_ += ";\r\n";
    }
    void fill(const std::array<float, 8>& q, int, bool edged) override {
        PenMove(vb::CInt(q[0]), vb::CInt(q[1]));
        line("PM0;");
        std::string pd = "PD";
        // Ten numbers from eight: i % 8 returns to q[0] and q[1], so the outline ends on its first
        // corner. Corners are cut down by Int, while the opening move above rounds.
        for (int i = 0; i < 10; ++i) {
            if (i) pd += ",";
            pd += ns(static_cast<float>(vb::Int(q[static_cast<size_t>(i % 8)])));
        }
        line(pd + ";");
        line("PU;PM2;");
        // The hatch is fixed at 45°, so the angle argument has no effect here. EP, which draws the
        // outline, must follow while the polygon is still in the plotter's buffer.
        std::string end = edged ? "FT3,1,45;FP;EP;" : "FT3,1,45;FP;";
        end += kEtx;
        line(end);
    }
    void TextSize(double textScale, LetterSize size) override {
        // SI takes centimetres, the same for width and height. A size of 0.16 with divisor 1.5
        // gives about 0.107.
        const double w = size.hpgl / textScale;
        line("SI" + nd(w) + "," + nd(w) + ";");
        line("ES0;");
    }
    // LB prints everything up to ETX, so the text itself must not contain that character.
    void LabelOut(const std::string& text) override { line("LB" + text + kEtx); }
    void lineType(LineType t) override {
        switch (t) {
            case LineType::Solid:
                return line("LT;");
            case LineType::Dash:
                return line("LT4,0.8;");
            case LineType::Short:
                return line("LT2,0.2;");
            case LineType::Dash25:
                return line("LT2,0.25;");
            case LineType::Dash30:
                return line("LT3,0.3;");
            case LineType::Type5:
                return line("LT5;");
        }
    }
    void direction(LabelDirection d) override {
        line(d == LabelDirection::Up ? "DI0,1;" : d == LabelDirection::Down ? "DI-1,0;" : "DI;");
    }
    void PlEnd() override { line("PU0,0;SP0;PG;"); }
};

class GpglEmitter : public PlotEmitter {
  public:
    GpglEmitter(std::string& text, int step) : PlotEmitter(text), s_(step) {}
    bool isHpgl() const override { return false; }

    void header(int, int) override {}
    void runPen() override { line(std::string("J1") + kEtx); }
    void PlPen1() override { line("J1,"); }
    // Not zero-terminated, so it has to be passed together with its size.
    static constexpr char kEnd[] = {kEtx, '\r', '\n'};
    void PenMove(int x, int y) override { command("M", {step(x), step(y)}, {kEnd, sizeof kEnd}); }
    void PenDraw(int x1, int y1, int x2, int y2) override {
        command("D", {step(x1), step(y1), step(x2), step(y2)}, {kEnd, sizeof kEnd});
    }
    void stroke(int x1, int y1, int x2, int y2) override {
        // The start is converted first: if it overflows, nothing has been written, just as with a
        // separate PenMove.
        const int a = step(x1), b = step(y1);
        int c, d;
        try {
            c = step(x2), d = step(y2);
        } catch (const vb::VbError&) {
            // With factor 4 an x2 of 8192 becomes 32768 and overflows. The start has already
            // passed the same check, so this move cannot overflow.
            PenMove(x1, y1);  // written before the end's overflow, as by a move of its own
            throw;
        }
        moveAndDraw("M", "D", {kEnd, sizeof kEnd}, a, b, c, d);
    }
    void arc(const PlotArc& a) override {
        const int cx = vb::CInt(a.cx), cy = vb::CInt(a.cy);
        PenMove(cx, cy);
        if (a.integerCentre) {
            // Every number is worked out before the line is begun, so that an overflow leaves
            // no part of it.
            const int r = step(vb::CInt(a.r)), x = step(cx), y = step(cy);
            // Only lengths are multiplied by the step factor. The angles stay in tenths of a
            // degree.
            return command("W", {x, y, r, r, a.from, a.to}, {kEnd, sizeof kEnd});
        }
        // This form multiplies in Single and keeps fractions, so these products are not checked
        // against 16 bits; the centre was, by the move above.
        const float fs = static_cast<float>(s_);
        const float x = static_cast<float>(a.cx) * fs, y = static_cast<float>(a.cy) * fs;
        const float r = static_cast<float>(a.r) * fs;
        text_ += 'W';
        for (float v : {x, y, r, r}) {
            numfmt::appendPlotNumber(text_, static_cast<double>(v), Precision::Single);
            text_ += ',';
        }
        // The loop leaves a comma after the last radius, so the angles follow with no head and
        // finish the same line.
        command({}, {a.from, a.to}, {kEnd, sizeof kEnd});
    }
    void fill(const std::array<float, 8>& q, int hatchAngle, bool) override {
        PenMove(vb::CInt(q[0]), vb::CInt(q[1]));
        text_ += "%23,1,";
        numfmt::appendPlotNumber(text_, hatchAngle);
        // Four corners only, with no return to the first as in HP-GL. They are scaled as Singles
        // without a range check, while the hatch angle goes out unscaled.
        for (float v : q) {
            text_ += ',';
            numfmt::appendPlotNumber(text_, static_cast<double>(v * static_cast<float>(s_)),
                                     Precision::Single);
        }
        text_ += kEtx;
        text_ += "\r\n";
    }
    void TextSize(double textScale, LetterSize size) override {
        // With size 23 and factor 4, divisor 1 gives 92 and divisor 1.5 about 61.33. The same
        // number goes on both lines.
        const double v = size.gpgl / textScale * s_;
        // Appended rather than inserted before the number, which GCC 12 misreads as a copy of
        // no bounded size.
        const std::string n = nd(v);
        text_.append("S").append(n).append("\r\n");
        text_.append("Q").append(n).append("\r\n");
    }
    void LabelOut(const std::string& text) override { line("P" + text + kEtx); }
    // Where a type has a B line, it comes before the L line. Short and Dash25 differ only in B,
    // whereas Dash and Type5 write the same text.
    void lineType(LineType t) override {
        switch (t) {
            case LineType::Solid:
                line("B100");
                return line("L0");
            case LineType::Dash:
                return line("L6");
            case LineType::Short:
                line("B20");
                return line("L3");
            case LineType::Dash25:
                line("B25");
                return line("L3");
            case LineType::Dash30:
                line("B30");
                return line("L4");
            case LineType::Type5:
                return line("L6");
        }
    }
    void direction(LabelDirection d) override {
        line(d == LabelDirection::Up ? "R900" : d == LabelDirection::Down ? "R1800" : "A");
    }
    void PlEnd() override { line("H"); }

  private:
    // A coordinate times the step factor: a 16-bit product, overflow beyond it. The product
    // of two whole numbers is whole, so it is checked as one without rounding.
    int step(int v) const { return vb::checkedStore<int16_t>(static_cast<long long>(v) * s_); }
    // The step factor. With 4, the largest coordinate that step accepts is 8191, giving 32764.
    int s_;
};

}  // namespace

// The HP-GL scaling and the sheet preview both read these sizes, so a change moves both, and the
// IP rectangles in the HP-GL header have to keep the same proportions.
PlotWindow plotWindow(int paperCode) {
    switch (paperCode) {
        case 4:
            return {2680, 1870};
        case 3:
            return {3960, 2680};
        case 2:
            return {5660, 3960};
        default:
            return {8120, 5660};
    }
}

// Any language other than 2 gives the single-letter form. The step factor is ignored for HP-GL.
std::unique_ptr<PlotEmitter> makePlotEmitter(int language, int stepFactor, std::string& text) {
    if (language == 2) return std::make_unique<HpglEmitter>(text);
    return std::make_unique<GpglEmitter>(text, stepFactor);
}

}  // namespace brak
