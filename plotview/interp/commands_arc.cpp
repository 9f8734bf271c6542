// Arc, circle, rectangle, wedge and Bezier commands: AA AR AT RT CI CT EA ER RA RR EW WG BZ BR,
// and the tessellation of the arcs.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {
constexpr double kDeg = 0.017453292519943334;
constexpr long kMaxCurveSegments = 20000;  // one curve never yields more chords than this
double clampSweep(double s) {
    return std::clamp(s, -360.0, 360.0);
}
}  // namespace

long Interpreter::radiusToDevice(long L) const {
    long long v;
    if (opt_.dispW != -1 && opt_.dispH != -1)
        v = (long long)L * opt_.dispW / (devDx_ + 1LL);
    else if (opt_.resX != 0)
        v = roundHalfAway(double(L) * devSx_);
    else
        v = (long long)L * opt_.deviceW / (devDx_ + 1LL);
    return long(std::clamp<long long>(v, -2000000000LL, 2000000000LL));
}

void Interpreter::minimumStep(double r, double& step) const {
    double a = std::fabs(r), b = a;
    UserToPlotter(a, b);
    long L = radiusToDevice(roundHalfAway(a));
    if (L == 0) L = 1;
    double minStep = 180.0 / (M_PI * std::fabs(double(L)));
    if (std::fabs(step) < minStep) step = step < 0 ? -minStep : minStep;
}

void Interpreter::cosSin(double radians, double& c, double& s) {
    uint64_t bits;
    std::memcpy(&bits, &radians, sizeof bits);
    if (turns_.empty()) turns_.resize(kFewTurns);
    // (The table's sizes are powers of two: the mask takes what the remainder would.)
    Turn& t = turns_[(bits ^ (bits >> 29) ^ (bits >> 47)) & (turns_.size() - 1)];
    if (t.bits != bits || !t.filled) {
        t = {bits, true, std::cos(radians), std::sin(radians)};
        c = t.c, s = t.s;
        // (The angles kept stay where they are: each is found there or made again.)
        if (++turnsMade_ == long(4 * kFewTurns)) turns_.resize(kTurns);
        return;
    }
    c = t.c, s = t.s;
}

std::span<const std::array<double, 2>> Interpreter::arcSteps(double a0, double a1, double step,
                                                             long most) {
    const auto within = [&](double a) {
        return step > 0 ? (a > a0 && a < a1) : (a < a0 && a > a1);
    };
    const uint64_t start = std::bit_cast<uint64_t>(a0), by = std::bit_cast<uint64_t>(step);
    if (stepTables_.empty()) stepTables_.resize(kStepTables);
    // (Which table keeps the steps depends only on about how many the sweep holds.)
    ArcSteps& t = std::fabs(a1 - a0) / std::fabs(step) > double(kKeptSteps)
                      ? longArcSteps_
                      : stepTables_[(start ^ (start >> 29) ^ (by * 0x9E3779B97F4A7C15ULL >> 40)) &
                                    (kStepTables - 1)];
    if (!t.filled || t.start != start || t.step != by) {
        t.start = start, t.step = by, t.filled = true;
        t.angles.clear(), t.turns.clear();
    }
    // The steps kept that lie within the sweep, then as many more as it holds: the same angles
    // as the arc's loop steps through, each step added to the last.
    size_t n = 0;
    while (n < t.angles.size() && long(n) < most && within(t.angles[n])) ++n;
    if (n == t.angles.size())
        for (double a = n == 0 ? a0 + step : t.angles.back() + step; within(a) && long(n) < most;
             a += step, ++n) {
            t.angles.push_back(a);
            t.turns.push_back({std::cos(a * kDeg), std::sin(a * kDeg)});
        }
    return {t.turns.data(), n};
}

void Interpreter::tessellateArc(double r, double step, double a0, double a1, double& ex, double& ey,
                                int mode) {
    double cx = penUX_, cy = penUY_, c, s;
    cosSin(a1 * kDeg, c, s);
    ex = cx + r * c;
    ey = cy + r * s;
    if (!std::isfinite(r) || !std::isfinite(a0) || !std::isfinite(a1)) return;
    if ((mode == 0 || mode == 1) && !penDown_) return;
    cosSin(a0 * kDeg, c, s);
    const double sx = cx + r * c, sy = cy + r * s;
    auto hand = [&](double x, double y) {
        if (mode == 1)
            setVertexUp(x, y, 0, 3);
        else
            addUserVertex(x, y);
    };
    if (!std::isfinite(step) || step == 0) step = 5;
    step = a0 <= a1 ? std::fabs(step) : -std::fabs(step);
    minimumStep(r, step);
    // The step is never finer than the segment cap allows over the sweep.
    double sweep = std::fabs(a1 - a0);
    if (sweep / std::fabs(step) > kMaxCurveSegments)
        step = (step < 0 ? -sweep : sweep) / kMaxCurveSegments;
    // The curve's steps are paid for at once: one the budget cannot pay for is left out.
    if (!spend(kCurveStepWork * (1 + (long long)(sweep / std::fabs(step))))) return;
    const auto turns = arcSteps(a0, a1, step, kMaxCurveSegments);
    if (mode != 0) {
        hand(sx, sy);
        for (const auto& [tc, ts] : turns) hand(cx + r * tc, cy + r * ts);
        hand(ex, ey);
        return;
    }
    // Every point converted first, then the lines between them.
    arcPoints_.clear();
    arcPoints_.push_back(pathPoint(sx, sy));
    for (const auto& [tc, ts] : turns) arcPoints_.push_back(pathPoint(cx + r * tc, cy + r * ts));
    arcPoints_.push_back(pathPoint(ex, ey));
    pathLines(arcPoints_);
}

int Interpreter::arcCommand(bool relative) {
    if (paramCount_ < 3) {
        ReportParamCountError(", missing X,Y, or arc angle.");
        return 1;
    }
    double cx = realParams_[0], cy = realParams_[1];
    if (relative) cx += penUX_, cy += penUY_;
    double sweep = clampSweep(realParams_[2]);
    if (sweep == 0) sweep = 0.5;
    double r = std::hypot(penUX_ - cx, penUY_ - cy);
    double start = std::atan2(penUY_ - cy, penUX_ - cx) * 57.29577951308232;
    double step = 5;
    if (paramCount_ >= 4) {
        double c = std::fabs(realParams_[3]);
        step = ChordAngle(c == 0 ? 5 : c, r);
    }
    MovePen(cx, cy);
    double ex, ey;
    if (polygonMode_) {
        tessellateArc(r, step, start, start + sweep, ex, ey, 2);
    } else {
        tessellateArc(r, step, start, start + sweep, ex, ey, 0);
        if (symbolMode_) {
            MovePen(cx, cy);
            DrawSymbolAtPen(symbolChar_);
        }
        MarkDrawn();
    }
    MovePen(ex, ey);
    return 0;
}

int Interpreter::hAA() {
    return arcCommand(false);
}
int Interpreter::hAR() {
    return arcCommand(true);
}

int Interpreter::ThreePointArc(bool relative) {
    if (paramCount_ < 4) {
        ReportParamCountError(", missing parameters.");
        return 1;
    }
    double px = penUX_, py = penUY_;
    double xi = realParams_[0], yi = realParams_[1], xe = realParams_[2], ye = realParams_[3];
    if (relative) xi += px, yi += py, xe += px, ye += py;
    const double tol = 0.0001;
    bool collinear = false, bothSloped = false;
    double cx = 0, cy = 0;
    if (std::fabs(ye - py) >= tol && std::fabs(yi - ye) >= tol) {
        bothSloped = true;
        double m1 = -(xe - px) / (ye - py), m2 = -(xi - xe) / (yi - ye);
        double b1 = (py + ye) / 2 - m1 * (px + xe) / 2, b2 = (ye + yi) / 2 - m2 * (xe + xi) / 2;
        if (std::fabs(m1 - m2) < tol)
            collinear = true;
        else
            cx = (b2 - b1) / (m1 - m2), cy = cx * m2 + b2;
    } else if (std::fabs(yi - ye) < tol) {
        cx = (xe + xi) / 2;
        if (std::fabs(xi - xe) < tol || std::fabs(ye - py) < tol)
            collinear = true;
        else {
            double m1 = -(xe - px) / (ye - py), b1 = (py + ye) / 2 - m1 * (px + xe) / 2;
            cy = m1 * cx + b1;
        }
    } else {
        cx = (px + xe) / 2;
        if (std::fabs(yi - ye) < tol || std::fabs(xe - px) < tol)
            collinear = true;
        else {
            double m2 = -(xi - xe) / (yi - ye), b2 = (ye + yi) / 2 - m2 * (xe + xi) / 2;
            cy = m2 * cx + b2;
        }
    }
    if (collinear || !std::isfinite(cx) || !std::isfinite(cy)) {
        if (symbolMode_ && !polygonMode_) {
            MovePen(px, py);
            DrawSymbolAtPen(symbolChar_);
        }
        plotUserLine(px, py, xi, yi);
        MovePen(xi, yi);
        plotUserLine(xi, yi, xe, ye);
        MovePen(xe, ye);
        if (!bothSloped) MarkDrawn();
        return 0;
    }
    double r = std::hypot(px - cx, py - cy);
    double step = 5;
    if (paramCount_ >= 5) {
        double c = std::fabs(realParams_[4]);
        step = ChordAngle(c == 0 ? 5 : c, r);
    }
    double tc = std::atan2(ye - py, xe - px) * 57.29577951308232;
    double ti = std::atan2(yi - py, xi - px) * 57.29577951308232;
    bool clockwise;
    if ((tc >= 0 && ti >= 0) || (tc <= 0 && ti <= 0))
        clockwise = tc < ti;
    else if (tc > 0)
        clockwise = tc - ti >= 180;
    else
        clockwise = ti - tc <= 180;
    double s = std::atan2(py - cy, px - cx) * 57.29577951308232;
    double e = std::atan2(ye - cy, xe - cx) * 57.29577951308232;
    if (clockwise && e > s) e -= 360;
    if (!clockwise && e < s) e += 360;
    MovePen(cx, cy);
    double ex, ey;
    tessellateArc(r, step, s, e, ex, ey, 0);
    MarkDrawn();
    MovePen(ex, ey);
    return 0;
}

// BZ and BR: cubic Bezier curves from the pen, each given by its three further control points
// (absolute, or relative to the curve's start), drawn as chords no farther than half a device
// pixel from the curve, with the pen up or down as it stands; in polygon mode their chords join
// the polygon. A curve whose points the list leaves incomplete is passed over.
int Interpreter::bezierCommand(bool relative) {
    for (;;) {
        const int r = GlReadRealsUpTo(6, false);
        if (paramCount_ < 0) {
            ReportParamCountError(".");
            return GlSkipParameters();
        }
        if (paramCount_ < 6) return r;
        std::array<double, 8> p{penUX_, penUY_};
        for (int i = 0; i < 6; ++i)
            p[size_t(i) + 2] = realParams_[size_t(i)] + (relative ? p[i % 2] : 0);
        const double endX = p[6], endY = p[7];
        for (size_t i = 0; i < 8; i += 2) UserToPlotter(p[i], p[i + 1]);
        flattenBezier(p);
        MovePen(endX, endY);
        if (lastEnd_ < 0) return -1;
    }
}

void Interpreter::flattenBezier(const std::array<double, 8>& p) {
    if (!std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); })) return;
    if (!penDown_ && !polygonMode_) return;
    // A uniform step of 1/n strays from the curve by at most 3/4 of its largest second
    // difference over n squared.
    double bend = 0;
    for (size_t i = 0; i < 4; i += 2)
        bend = std::max(
            bend, std::hypot(p[i] - 2 * p[i + 2] + p[i + 4], p[i + 1] - 2 * p[i + 3] + p[i + 5]));
    const double pixels = double(radiusToDevice(roundHalfAway(std::min(bend, 4e9))));
    const long n =
        std::clamp<long>(long(std::ceil(std::sqrt(1.5 * std::fabs(pixels)))), 1, kMaxCurveSegments);
    // The curve's steps are paid for at once: one the budget cannot pay for is left out.
    if (!spend(kCurveStepWork * n)) return;
    PathPoint prev = plotterPoint(p[0], p[1]);
    if (polygonMode_) addVertex(p[0], p[1]);
    for (long k = 1; k <= n; ++k) {
        const double t = double(k) / double(n), u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        const double x = k == n ? p[6] : a * p[0] + b * p[2] + c * p[4] + d * p[6];
        const double y = k == n ? p[7] : a * p[1] + b * p[3] + c * p[5] + d * p[7];
        if (polygonMode_) {
            addVertex(x, y);
            continue;
        }
        const PathPoint next = plotterPoint(x, y);
        pathLine(prev, next);
        prev = next;
    }
    MarkDrawn();
}

int Interpreter::hBZ() {
    return bezierCommand(false);
}
int Interpreter::hBR() {
    return bezierCommand(true);
}

int Interpreter::hAT() {
    return ThreePointArc(false);
}
int Interpreter::hRT() {
    return ThreePointArc(true);
}

int Interpreter::hCI() {
    if (paramCount_ <= 0) {
        ReportParamCountError(", expect radius.");
        return 1;
    }
    double r = realParams_[0];
    double step = 5;
    if (paramCount_ >= 2) {
        double c = std::fabs(realParams_[1]);
        step = ChordAngle(c == 0 ? 5 : c, r);
    }
    int saved = penDown_;
    penDown_ = 1;
    double cx = penUX_, cy = penUY_, ex, ey;
    if (polygonMode_) {
        // The circle joins the polygon as a closed sub-polygon of its chords, so that FP fills
        // and EP edges it; the centre then begins the next sub-polygon, pen up.
        pmClose();
        subStart_ = 1;
        tessellateArc(r, step, 0, 360, ex, ey, 2);
        pmClose();
        subStart_ = 1;
        penDown_ = saved;
        addUserVertex(cx, cy);
        return 0;
    }
    tessellateArc(r, step, 0, 360, ex, ey, 0);
    if (symbolMode_ && !polygonMode_) {
        MovePen(cx, cy);
        DrawSymbolAtPen(symbolChar_);
    }
    penDown_ = saved;
    MarkDrawn();
    return 0;
}

int Interpreter::hCT() {
    int v = paramCount_ > 0 ? intParams_[0] : 0;
    if (paramCount_ < 0 || (v != 0 && v != 1))
        ReportRangeError(".");
    else
        chordMode_ = v;
    return 0;
}

int Interpreter::drawRectangle(bool relative, bool fill) {
    if (paramCount_ != 2) {
        ReportParamCountError(".");
        return 1;
    }
    int saved = penDown_;
    penDown_ = 1;
    double x0 = penUX_, y0 = penUY_;
    double x1 = realParams_[0], y1 = realParams_[1];
    if (relative) x1 += x0, y1 += y0;
    plotUserLine(x0, y0, x1, y0);
    plotUserLine(x1, y0, x1, y1);
    plotUserLine(x1, y1, x0, y1);
    plotUserLine(x0, y1, x0, y0);
    MarkDrawn();
    if (fill && (fillShade() > 0 || fillType_ == 2 || fillType_ == 3)) {
        double ax = x0, ay = y0, bx = x1, by = y1;
        UserToPlotter(ax, ay);
        UserToPlotter(bx, by);
        if (fillShade() > 0) {
            shadedFill([&] { fillRect(ax, ay, bx, by); });
        } else {
            double s = hatch2pu(fillType_);
            hatchRectangle(ax, ay, bx, by, s, hatchAngle_[fillType_]);
            if (fillType_ == 3) hatchRectangle(ax, ay, bx, by, s, hatchAngle_[fillType_] + 90);
        }
    }
    penDown_ = saved;
    MovePen(x0, y0);
    return 0;
}

int Interpreter::hEA() {
    return drawRectangle(false, false);
}
int Interpreter::hER() {
    return drawRectangle(true, false);
}
int Interpreter::hRA() {
    return drawRectangle(false, true);
}
int Interpreter::hRR() {
    return drawRectangle(true, true);
}

int Interpreter::drawWedge(bool fill) {
    if (paramCount_ < 3) {
        ReportParamCountError(", missing radius, start angle or sweep angle.");
        return 1;
    }
    double r = realParams_[0], start = std::clamp(realParams_[1], -1e6, 1e6);
    double sweep = clampSweep(realParams_[2]);
    double cx = penUX_, cy = penUY_;
    int saved = penDown_;
    penDown_ = 1;
    double step = 5;
    if (paramCount_ >= 4) {
        double c = std::fabs(realParams_[3]);
        step = ChordAngle(c == 0 ? 5 : c, r);
    }
    double sx = cx + r * std::cos(start * kDeg), sy = cy + r * std::sin(start * kDeg);
    double ex, ey;
    if (!fill) {
        DrawTo(sx, sy);
        MovePen(cx, cy);
        tessellateArc(r, step, start, start + sweep, ex, ey, 0);
        MovePen(ex, ey);
        DrawTo(cx, cy);
    } else {
        setVertexUp(0, 0, 0, 1);
        setVertexUp(cx, cy, 1, 3);
        MovePen(cx, cy);
        tessellateArc(r, step, start, start + sweep, ex, ey, 1);
        setVertexUp(cx, cy, 0, 3);
        setVertexUp(0, 0, 0, 2);
        setVertexUp(0, 0, 0, 5);
    }
    if (symbolMode_ && !polygonMode_) DrawSymbolAtPen(symbolChar_);
    MarkDrawn();
    MovePen(cx, cy);
    penDown_ = saved;
    return 0;
}

int Interpreter::hEW() {
    return drawWedge(false);
}
int Interpreter::hWG() {
    return drawWedge(true);
}

}  // namespace garvine
