// The DXF.DUM records of the export as a figure sink.
#include "output/sinks/dxf_dum_sink.h"

#include <string>

#include "common/vb_format.h"
#include "common/vb_types.h"

namespace brak {

// Turns figures in canvas units into DXF.DUM lines on the writer it is given. Points pass through
// the current placement to tenths of a millimetre, are multiplied by ten, and lose the sheet's
// half extents last, which moves the origin to the centre. Line type and drafting flag set the
// record kind of the segments that follow, until either changes.
DxfDumSink::DxfDumSink(DxfDumWriter& out, int paperCode) : out_(out) {
    const ExportSheet e = exportSheet(paperCode);
    hx_ = e.hx;
    hy_ = e.hy;
}

FigureRules DxfDumSink::exportRules() {
    FigureRules r;
    r.single = false;
    r.wholeAnchors = false;
    r.fillsColumns = false;
    r.studsAtEveryScale = true;
    r.innerSlidingPanelToAxis = true;
    r.heavyLinesLast = false;
    r.fillsWalls = false;
    r.ordersTileCorners = true;
    return r;
}

// Drafting matters for solid lines only: a dashed drafting line stays dash-dot.
int DxfDumSink::kind() const {
    switch (type_) {
        case LineType::Solid:
            return drafting_ ? kDumLine2 : kDumLine;
        case LineType::Type5:
        case LineType::Dash:
            return kDumDashDot;
        default:
            return kDumDotted;
    }
}

void DxfDumSink::segment(double x1, double y1, double x2, double y2, bool) {
    const double a = 10 * sheetX(x1), b = 10 * sheetY(y1), c = 10 * sheetX(x2), d = 10 * sheetY(y2);
    // Exact comparison on the sheet, so only ends that coincide after the transform count as a
    // point.
    if (dropsPointLines_ && a == c && b == d) return;
    out_.line(kind_, a - hx_, b - hy_, c - hx_, d - hy_);
}

// Takes 1/100 mm not yet centred, and writes a solid line whatever the line type.
void DxfDumSink::fileLine(double x1, double y1, double x2, double y2) {
    out_.literalLine(x1 - hx_, y1 - hy_, x2 - hx_, y2 - hy_);
}

void DxfDumSink::hatchSegment(double x1, double y1, double x2, double y2) {
    fileLine(10 * sheetX(x1), 10 * sheetY(y1), 10 * sheetX(x2), 10 * sheetY(y2));
}

void DxfDumSink::filledQuad(const std::array<double, 8>& q, double, double) {
    struct P {
        double x, y;
    };
    auto at = [&](size_t i) { return P{sheetX(q[2 * i]), sheetY(q[2 * i + 1])}; };
    const P a1 = at(0), a2 = at(1), c2 = at(2), c1 = at(3);
    auto put = [&](P p, P r) { fileLine(p.x, p.y, r.x, r.y); };
    auto file = [](P p) { return P{10 * p.x, 10 * p.y}; };
    put(file(a1), file(a2));
    put(file(a2), file(c2));
    put(file(c2), file(c1));
    put(file(c1), file(a1));
    const P m2{10 * (a2.x + c2.x) / 2, 10 * (a2.y + c2.y) / 2};
    const P m1{10 * (a1.x + c1.x) / 2, 10 * (a1.y + c1.y) / 2};
    // A tenth of side 2-3: k = 5 reaches corner 2 or 3. The same step serves side 1-4, which keeps
    // the hatch lines parallel.
    const P step{(10 * a2.x - m2.x) / 5, (10 * a2.y - m2.y) / 5};
    put(m2, m1);
    for (int k = 1; k <= 5; ++k) {
        put({m2.x + k * step.x, m2.y + k * step.y}, {m1.x + k * step.x, m1.y + k * step.y});
        put({m2.x - k * step.x, m2.y - k * step.y}, {m1.x - k * step.x, m1.y - k * step.y});
    }
}

void DxfDumSink::arc(double cx, double cy, double r, int from, int to, bool) {
    // Angles are tenths of a degree: 2700 to 900 becomes 2700 to 4500, written as 270 to 450.
    if (from > to) to += 3600;
    const double px = sheetX(cx), py = sheetY(cy), pr = p_.plotK * r;
    if (from == 0 && to == 3600)
        out_.circle(drafting_, 10 * px - hx_, 10 * py - hy_, 10 * pr);
    else
        out_.arc(10 * px - hx_, 10 * py - hy_, 10 * pr, from / 10.0, to / 10.0);
}

void DxfDumSink::character(double x, double y, uint16_t code) {
    out_.levelText(10 * sheetX(x) - hx_, 10 * sheetY(y) - hy_, textHeight(), sjisCharacter(code));
}

void DxfDumSink::figure(int x, int y, int value, bool vertical) {
    const std::string text = vb::Str(value);
    const double ax = sheetX(x), ay = sheetY(y);
    // Half the text's width, one character not counted: five characters at text scale 1 give 28
    // tenths.
    const int w = vb::CInt((textLength(text) - 1) / 2.0 * 14 / p_.textScale);
    const double tx = vertical ? ax - 5 : ax - w, ty = vertical ? ay - w : ay + 5;
    // The slot holds degrees, so these records need reading with TextSlot::Angle; as a direction
    // code, 0 would mean vertical.
    out_.textWithAngle(10 * tx - hx_, 10 * ty - hy_, vertical ? 90.0 : 0.0, textHeight(), text);
}

}  // namespace brak
