// Pen lines: input-window and hard-clip clipping, rotation, the device transform, line types
// stepped pixel by pixel, and the hand-over of device segments to the sink.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/segment_clip.h"
#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {

const LineTypeEntry kDefaultLt[17] = {
    {9, {25, 10, 0, 10, 10, 10, 0, 10, 25}},  // -8
    {7, {35, 10, 0, 10, 0, 10, 35}},          // -7
    {7, {25, 10, 10, 10, 10, 10, 25}},        // -6
    {5, {35, 10, 10, 10, 35}},                // -5
    {5, {40, 10, 0, 10, 40}},                 // -4
    {3, {35, 30, 35}},                        // -3
    {3, {35, 30, 35}},                        // -2
    {3, {0, 100, 0}},                         // -1
    {0, {}},                                  // 0
    {2, {0, 100}},                            // 1
    {2, {50, 50}},                            // 2
    {2, {70, 30}},                            // 3
    {4, {80, 10, 0, 10}},                     // 4
    {4, {70, 10, 10, 10}},                    // 5
    {6, {50, 10, 10, 10, 10, 10}},            // 6
    {6, {50, 10, 10, 10, 10, 10}},            // 7
    {8, {50, 10, 0, 10, 10, 10, 0, 10}},      // 8
};

constexpr double kMaxPatternPixels = 1e6;

}  // namespace

int Interpreter::clipLine(double& x1, double& y1, double& x2, double& y2, double wx1, double wy1,
                          double wx2, double wy2) {
    return vb::clipSegment(x1, y1, x2, y2, std::min(wx1, wx2), std::min(wy1, wy2),
                           std::max(wx1, wx2), std::max(wy1, wy2))
               ? 1
               : 0;
}

void Interpreter::setDeviceScale() {
    auto t = [](double v) { return int(std::clamp(std::trunc(v), -2e9, 2e9)); };
    devDx_ = t(hcXMax_ - hcXMin_);
    devDy_ = t(hcYMax_ - hcYMin_);
    devX0_ = t(hcXMin_);
    devY0_ = t(hcYMin_);
    if (opt_.resX != 0) {
        devSx_ = opt_.resX * 0.0009842;
        devSy_ = opt_.resY * 0.0009842;
    }
}

void Interpreter::inputWindowPlotter(double& x1, double& y1, double& x2, double& y2) const {
    x1 = iwX1_, y1 = iwY1_, x2 = iwX2_, y2 = iwY2_;
    if (iwUnits_ == 2) {
        UserToPlotter(x1, y1);
        UserToPlotter(x2, y2);
    }
}

bool Interpreter::clipToInputWindow(double& x1, double& y1, double& x2, double& y2) const {
    if (!iwOn_) return true;
    double a, b, c, d;
    inputWindowPlotter(a, b, c, d);
    return clipLine(x1, y1, x2, y2, a, b, c, d) == 1;
}

void Interpreter::PlotLine(double x1, double y1, double x2, double y2) {
    traceLine(x1, y1, x2, y2, true);
}

void Interpreter::traceLine(double x1, double y1, double x2, double y2, bool typed) {
    if (!spend(kLineWork)) return;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (!clipToInputWindow(x1, y1, x2, y2)) return;
    rotatePoint(x1, y1);
    rotatePoint(x2, y2);
    const double whole[4] = {x1, y1, x2, y2};
    if (!clipLine(x1, y1, x2, y2, hcXMin_, hcYMin_, hcXMax_, hcYMax_)) {
        sheetCut(true);
        return;
    }
    sheetCut(x1 != whole[0] || y1 != whole[1] || x2 != whole[2] || y2 != whole[3]);
    int ax = roundHalfAway(x1), ay = roundHalfAway(y1), bx = roundHalfAway(x2),
        by = roundHalfAway(y2);
    PlotterToDevice(ax, ay);
    PlotterToDevice(bx, by);
    deviceLine(ax, ay, bx, by, typed);
}

void Interpreter::pathLines(std::span<const PathPoint> points) {
    // A path in the solid line, wholly on the sheet, goes to the sink whole when the budget pays
    // for all its segments before the next check of the work falls due (a check that would fall
    // due among them is made before them instead): the segments are then the same as one by
    // one, and the sink can draw them as one figure.
    const long lines = long(points.size()) - 1;
    const long long work = kSegmentWork * lines;
    if (lines > 0 && pat_.lineType == 9 && opt_.outputMode == 0 && curPen_ > 0 && curPen_ <= 255 &&
        std::all_of(points.begin(), points.end(), [](const PathPoint& p) { return p.inside; }) &&
        (workSpent_ + work < nextCheck_ || (checkWork() && workSpent_ + work < nextCheck_))) {
        devicePath_.clear();
        for (const PathPoint& p : points) devicePath_.push_back({p.dx, p.dy});
        workSpent_ += work;
        figuresShown_ += lines;
        sink_.path(devicePath_, curPen_, curPenWidth_, segmentColour(curPen_));
        return;
    }
    for (size_t i = 1; i < points.size(); ++i) pathLine(points[i - 1], points[i]);
}

void Interpreter::unrotatePoint(double& x, double& y) const {
    double rx = paper_[1], ry = paper_[3], ox = x, oy = y;
    switch ((rotation_ + int(pageTurned_)) & 3) {
        case 1:
            x = oy, y = rx - ox;
            break;
        case 2:
            x = rx - ox, y = ry - oy;
            break;
        case 3:
            x = ry - oy, y = ox;
            break;
        default:
            break;
    }
}

// A shaded fill: the pen's colour at the level, the rest white.
Rgb Interpreter::shadedColour(int pen) const {
    const Rgb c = colours_.pen[pen];
    auto level = [this](std::uint8_t v) {
        return std::uint8_t(255 - roundHalfAway((255 - v) * shading_ / 100.0));
    };
    return Rgb{level(c.r), level(c.g), level(c.b)};
}

void Interpreter::outFill(const std::vector<FillRun>& runs, int pen) {
    if (opt_.outputMode != 0 || pen <= 0 || pen > 255 || runs.empty()) return;
    sink_.fill(runs, pen, curPenWidth_, segmentColour(pen));
}

// ---- line types

void Interpreter::initLineTypes() {
    pat_.lineType = 9;
    pat_.lengthMode = 1;
    pat_.patternLength = 4.0;
    patSaved_ = pat_;
    resetLineTypes();
}

void Interpreter::resetLineTypes() {
    for (int i = 0; i < 17; ++i) curLt_[i] = kDefaultLt[i];
}

void Interpreter::toDefaultLt(int n) {
    if (n < 0 || n > 8) SystemError(" toDefaultLt: index out of range.");
    curLt_[n + 8] = kDefaultLt[n + 8];
    curLt_[-n + 8] = kDefaultLt[-n + 8];
}

double Interpreter::patternLengthPixels() const {
    if (pat_.lengthMode == 0) {
        double v = std::trunc(std::clamp(pat_.patternLength * 39.3701, -1e8, 1e8));
        // The length is a distance: convert it as an offset from the device origin.
        int X = int(v + double(devX0_ - frameX_)), Y = int(v + double(devY0_ - frameY_));
        PlotterToDevice(X, Y);
        return double(((long long)X + Y) / 2);
    }
    double D = P1P2DeviceLength();
    return roundHalfAway(D * pat_.patternLength * 0.01);
}

// Every element is at least one pixel long: a dash never shorter than a device pixel.
void Interpreter::zeroFixup() {
    int n = pat_.count;
    for (int k = 0; k < n; ++k) {
        if (pat_.length[k] <= 0) {
            pat_.length[k] = 1;
            int from = k + 1 < n ? k + 1 : k - 1;
            if (from >= 0 && from < n && pat_.length[from] >= 2) pat_.length[from] -= 1;
        }
    }
}

void Interpreter::startPattern() {
    if (pat_.lineType == 9 || pat_.lineType == 0) return;
    double L = patternLengthPixels();
    if (L == 0 || !std::isfinite(L)) L = 1.0;
    L = std::clamp(L, -kMaxPatternPixels, kMaxPatternPixels);
    long Li = roundHalfAway(L);
    pat_.patternPixels = L;
    const LineTypeEntry& e = curLt_[pat_.lineType + 8];
    pat_.count = e.count;
    pat_.finerThanPixels = Li < e.count;
    for (int k = 0; k < e.count; ++k) pat_.length[k] = long(e.pct[k]) * Li / 100;
    zeroFixup();
    pat_.element = 1;
    pat_.steps = 0;
}

void Interpreter::fitAdaptivePattern(int x1, int y1, int x2, int y2) {
    double D = std::hypot(double(x2) - x1, double(y2) - y1);
    double per = pat_.patternPixels != 0 ? pat_.patternPixels : 1;
    double reps = roundHalfAway(D / per);
    if (reps == 0) reps = 1;
    double P = D / reps;
    const LineTypeEntry& e = curLt_[pat_.lineType + 8];
    pat_.count = e.count;
    long sum = 0;
    for (int k = 0; k < e.count; ++k) {
        pat_.length[k] = roundHalfAway(e.pct[k] * P * 0.01);
        sum += pat_.length[k];
    }
    if (e.count > 0 && P - sum >= 1.0) {
        long add = long(std::floor(P - sum));
        pat_.length[e.count - 1] += add;
        sum += add;
    }
    pat_.patternPixels = double(sum);
    pat_.fraction = sum != 0 ? (D - reps * sum) / reps : 0;
    zeroFixup();
    pat_.element = 1;
    pat_.steps = 0;
    pat_.accumulator = 0;
}

int Interpreter::patternStep(int pen) {
    if (pat_.lineType == 9 || pat_.finerThanPixels) return pen;
    int n = pat_.count;
    int& i = pat_.element;
    int& s = pat_.steps;
    if (n == 0) return 0;
    if (i < 1 || i > n) i = 1, s = 0;
    if (s < pat_.length[i - 1]) {
        ++s;
    } else if (i < n) {
        ++i, s = 1;
    } else {
        pat_.accumulator += pat_.fraction;
        if (pat_.accumulator >= 1.0) {
            pat_.accumulator = 0;
            int state = (n % 2 == 1) ? pen : 0;
            i = n + 1;  // the next step begins element 1
            s = 0;
            return state;
        }
        i = 1, s = 1;
    }
    if (i > n) i = 1, s = 1;
    return (i % 2 == 1) ? pen : 0;
}

void Interpreter::dashSegment(int x1, int y1, int x2, int y2, int pen) {
    if (pat_.lineType == 0) {
        outSegment(x1, y1, x1, y1, pen);
        outSegment(x2, y2, x2, y2, pen);
        return;
    }
    long long ddx = (long long)x2 - x1, ddy = (long long)y2 - y1;
    bool yMajor = std::llabs(ddy) > std::llabs(ddx);
    long long major = yMajor ? std::llabs(ddy) : std::llabs(ddx);
    long long minor = yMajor ? std::llabs(ddx) : std::llabs(ddy);
    // Segments are clipped to the hard-clip area, so their length is bounded by the raster;
    // this cap only guards against a transform that is not.
    if (major > 4000000) return;
    int sx = ddx > 0 ? 1 : -1, sy = ddy > 0 ? 1 : -1;
    long long err = -major;
    long long x = x1, y = y1;
    // m steps of the walk along the major axis at once. A step adds 2 minor to the error and
    // takes a minor step when that reaches 0, which takes 2 major off: the error stays in
    // [-2 major, 0), so after m steps the minor steps are (err + 2 minor m) / (2 major) + 1.
    auto walk = [&](long long m) {
        const long long e = err + 2 * minor * m, c = (e + 2 * major) / (2 * major);
        err = e - 2 * major * c;
        if (yMajor)
            y += sy * m, x += sx * c;
        else
            x += sx * m, y += sy * c;
    };
    int runState = -1;
    long long rx = x1, ry = y1, px = x1, py = y1;
    for (long long k = 0;;) {
        int st = patternStep(pen);
        if (st != runState) {
            if (overBudget_) return;
            if (runState != -1) outSegment(int(rx), int(ry), int(px), int(py), runState);
            runState = st;
            rx = x, ry = y;
        }
        // The pixels after it that the pattern gives the same, walked at once.
        if (const long m = patternStepsAlike(long(major - k)); m > 0) walk(m), k += m;
        px = x, py = y;
        if (k == major) break;
        walk(1), ++k;
    }
    if (runState != -1) outSegment(int(rx), int(ry), x2, y2, runState);
}

long Interpreter::patternStepsAlike(long most) {
    // No element to count in, or a pattern drawn as the solid line.
    if (pat_.lineType == 9 || pat_.count == 0 || pat_.finerThanPixels) return most;
    const int i = pat_.element;
    if (i < 1 || i > pat_.count) return 0;
    const long n = std::clamp<long>(pat_.length[size_t(i - 1)] - pat_.steps, 0, most);
    pat_.steps += int(n);
    return n;
}

void Interpreter::patternSegment(int x1, int y1, int x2, int y2) {
    if (pat_.lineType < 0) {
        PatternState saved = pat_;
        fitAdaptivePattern(x1, y1, x2, y2);
        dashSegment(x1, y1, x2, y2, curPen_);
        pat_ = saved;
    } else {
        dashSegment(x1, y1, x2, y2, curPen_);
    }
}

}  // namespace garvine
