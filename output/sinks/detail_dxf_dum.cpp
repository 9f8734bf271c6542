// The detailed plans' DXF.DUM records, drawn by the element renderer into a sink of their own, and
// their reader.
#include "output/sinks/detail_dxf_dum.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/cp932.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "core/helpers.h"
#include "detail/element_table.h"
#include "drafting/brick_pattern.h"
#include "output/renderers/elevation_plot.h"
#include "output/sinks/number_forms.h"
#include "output/sinks/plot_placement.h"

namespace brak {

namespace {

std::string num(double v) {
    return numfmt::plotNumber(v, numfmt::Precision::Double);
}

// The position of one floor on the paper: element units (y down) to 1/100 mm from the centre
// of the sheet (y up).
struct FloorPlace {
    double K;       // 1/10 mm of paper per canvas unit
    double X0, Y0;  // top-left corner of the floor's box, 1/10 mm
    double ox, oy;  // corner of the floor's extent, element units
    int hx, hy;
    int scaleCode;

    // A point in canvas units from the extent's corner.
    double X(double px) const { return X0 + K * px; }
    double Y(double py) const { return Y0 - K * py; }
    double outX(double X) const { return 10 * X - hx; }
    double outY(double Y) const { return 10 * Y - hy; }
};

class DumOut {
  public:
    explicit DumOut(std::string& bytes) : b_(bytes) {}
    // Kinds 1 to 3 start with the kind as a number, 4 to 7 with the literal "k,".
    void line(int kind, double x1, double y1, double x2, double y2) {
        b_ += num(kind) + "," + num(x1) + "," + num(y1) + "," + num(x2) + "," + num(y2) + "\r\n";
    }
    void fields(char kind, std::initializer_list<double> values, const std::string* text) {
        b_ += kind;
        b_ += ",";
        bool first = true;
        for (double v : values) {
            if (!first) b_ += ",";
            b_ += num(v);
            first = false;
        }
        if (text) b_ += "," + *text;
        b_ += "\r\n";
    }

  private:
    std::string& b_;
};

// The text of a Shift_JIS code, as its bytes.
std::string sjisBytes(int code) {
    vb::Integer c = vb::Integer::fromBits(uint16_t(int16_t(code)));
    JisToSjis(c);
    const unsigned u = c.bits();
    std::string b;
    if (u == 0) return b;
    if (u > 255) b.push_back(char(u >> 8));
    b.push_back(char(u & 0xFF));
    return b;
}

// The records of one floor as a figure sink: the floor's own place on the paper, lines of
// kinds 1 to 3, circles, arcs, characters and figures with their direction codes.
class HsDumSink : public DrawingFigureSink {
  public:
    HsDumSink(DumOut& o, const FloorPlace& f) : o_(o), f_(f) {}
    void place(const Placement&) override {}
    void segment(double x1, double y1, double x2, double y2, bool) override {
        o_.line(kind(), f_.outX(f_.X(x1)), f_.outY(f_.Y(y1)), f_.outX(f_.X(x2)), f_.outY(f_.Y(y2)));
    }
    void filledQuad(const std::array<double, 8>& q, double, double) override { PlotQuad(*this, q); }
    void arc(double cx, double cy, double r, int from, int to, bool) override {
        if (to < from) to += 3600;
        o_.fields('5',
                  {f_.outX(f_.X(cx)), f_.outY(f_.Y(cy)), 10 * f_.K * r, from / 10.0, to / 10.0},
                  nullptr);
    }
    void fullCircle(double cx, double cy, double r) override {
        o_.fields('4', {f_.outX(f_.X(cx)), f_.outY(f_.Y(cy)), 10 * f_.K * r}, nullptr);
    }
    void character(double x, double y, uint16_t code) override {
        const std::string ch = sjisBytes(code);
        o_.fields('7', {f_.outX(f_.X(x)), f_.outY(f_.Y(y)), 275 / g()}, &ch);
    }
    void figure(int x, int y, int value, bool vertical) override {
        double X = f_.X(x), Y = f_.Y(y);
        const std::string text = hsFigureText(value);
        const double w = vb::roundHalfEven(14 / g() * double(text.size() - 1) / 2);
        int c;
        if (vertical) {
            Y -= w;
            X -= 5;
            c = kHsTextVertical;
        } else {
            Y += 5;
            X += w;
            c = kHsTextHorizontal;
        }
        o_.fields('6', {f_.outX(X), f_.outY(Y), double(c), 275 / g()}, &text);
    }
    void lineType(LineType t) override { type_ = t; }
    void PlPen1() override {}
    FigureRules rules() const override {
        FigureRules r;
        r.single = false;
        return r;
    }

  private:
    // The size divisor of texts: 1.5 at the smallest scale.
    double g() const { return f_.scaleCode > 4 ? 1.5 : 1.0; }
    int kind() const { return type_ == LineType::Short ? 2 : type_ == LineType::Dash ? 3 : 1; }
    DumOut& o_;
    const FloorPlace& f_;
    LineType type_ = LineType::Solid;
};

void convertFloor(DumOut& o, const AppState& s, int floor, const FloorPlace& f) {
    HsDumSink sink(o, f);
    Placement p;
    p.extMinX = int(f.ox);
    p.extMinY = int(f.oy);
    p.scale = f.scaleCode;
    DrawElemPlot(s, floor, p, sink, {false, true, false});
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// A field that is a whole number; one that no double holds (1E+400, "nan", "inf") is refused
// as a value out of range.
bool number(std::string_view t, double& v) {
    t = trimmed(t);
    if (t.empty()) return false;
    std::string s(t);  // ".5" and "-.5" as written
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    if (!std::isfinite(v)) vb::throwError(vb::kErrOverflow);
    return true;
}

}  // namespace

int hsScaleDenominator(int code) {
    static const int d[] = {30, 50, 75, 100, 150};
    return code >= 1 && code <= 5 ? d[code - 1] : 0;
}

std::string hsDumBytes(const AppState& drawing, const VbArray<Integer>& sheet,
                       const HsDumParams& p) {
    std::string bytes;
    DumOut o(bytes);
    const double mx = p.paperCode == 3 ? 10 : 6, my = p.paperCode == 3 ? 5 : 6;
    if (drawing.DrawElem.rank() != 3 || drawing.DrawElemNext.empty()) return bytes;
    for (int f = 1; f <= 5 && f <= drawing.DrawElem.UBound(1); ++f) {
        if (sheet(f, 6) != 1) continue;
        const int S = hsScaleDenominator(sheet(f, 7));
        if (S == 0) continue;
        FloorPlace place;
        place.K = p.moduleMm / 2000.0 * 4.16667 * (100.0 / S) / 2;
        place.X0 = vb::roundHalfEven((sheet(f, 1) - (130 + mx)) / p.pf * 10);
        place.Y0 = vb::roundHalfEven((355 - my - sheet(f, 2)) / p.pf * 10);
        place.ox = sheet(f, 9);
        place.oy = sheet(f, 11);
        place.hx = p.hx;
        place.hy = p.hy;
        place.scaleCode = sheet(f, 7);
        convertFloor(o, drawing, f, place);
    }
    return bytes;
}

std::vector<HsDumRecord> readDetailDxfDum(std::string_view bytes) {
    std::vector<HsDumRecord> out;
    HsDumRecord r;
    while (!bytes.empty()) {
        size_t eol = bytes.find('\n');
        std::string_view line = bytes.substr(0, eol);
        bytes = eol == std::string_view::npos ? std::string_view{} : bytes.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (trimmed(line).empty()) continue;
        // Splits off the next comma-separated field.
        auto next = [&](std::string_view& field) {
            if (line.data() == nullptr) return false;
            size_t c = line.find(',');
            field = line.substr(0, c);
            line = c == std::string_view::npos ? std::string_view{} : line.substr(c + 1);
            return true;
        };
        std::string_view field;
        double kindValue;
        if (!next(field) || !number(field, kindValue)) return out;
        // A kind past every int is no kind this file knows, as 0 is: the line is passed over.
        const int kind = std::abs(kindValue) < 1e9 ? int(kindValue) : 0;
        int count;
        bool hasText = false;
        switch (kind) {
            case 1:
            case 2:
            case 3:
            case 8:
                count = 4;
                break;
            case 4:
                count = 3;
                break;
            case 5:
                count = 5;
                break;
            case 6:
                count = 4;
                hasText = true;
                break;
            case 7:
                count = 3;
                hasText = true;
                break;
            default:
                continue;
        }
        r.kind = kind;
        for (int i = 0; i < count; ++i) {
            const bool lastField = i == count - 1 && !hasText;
            if (line.data() == nullptr) return out;
            if (lastField) {
                field = line;
                line = {};
            } else if (!next(field)) {
                return out;
            }
            if (line.data() == nullptr && !lastField) return out;
            if (!number(field, r.v[size_t(i)])) return out;
        }
        r.text.clear();
        if (hasText) r.text = vb::fromCp932(trimmed(line));
        out.push_back(r);
    }
    return out;
}

bool hsDumRepeats(const HsDumRecord& prev, const HsDumRecord& r) {
    return dumRepeats(prev, r);
}

}  // namespace brak
