// Polygon fill and hatching: the polygon table, solid scan fill in device pixels, hatch lines
// in plotter units, polygon edges and solid rectangles.
#include <algorithm>
#include <cmath>
#include <functional>

#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {

constexpr size_t kMaxVertices = 1000;
// Hatch lines of one family: enough for a spacing of 0.1 mm across the largest paper, so only
// a spacing finer than a pen can draw is ever cut short.
constexpr int kMaxHatchLines = 16384;
constexpr double kDeg = 0.017453292519943334;

struct Pt {
    double x, y;
};

// A segment as crossings take it: its ends, its slope (none when it is nearly upright) and its
// box, taken once for all the segments it is crossed with (a polygon's edges for every scan or
// hatch line, a hatch line for every edge).
struct Span {
    double x1, y1, x2, y2;
    bool steep;
    double m;
    double xmin, xmax, ymin, ymax;
    Span(double ax, double ay, double bx, double by)
        : x1(ax),
          y1(ay),
          x2(bx),
          y2(by),
          steep(std::fabs(bx - ax) < 0.0001),
          m(steep ? 0 : (by - ay) / (bx - ax)),
          xmin(std::min(ax, bx)),
          xmax(std::max(ax, bx)),
          ymin(std::min(ay, by)),
          ymax(std::max(ay, by)) {}
};

// Intersection of segment A (scan or hatch line) with segment B (an edge).
bool intersectSegments(const Span& a, const Span& b, int mode, double& x, double& y) {
    const double ax1 = a.x1, ay1 = a.y1, ax2 = a.x2, ay2 = a.y2;
    const double bx1 = b.x1, by1 = b.y1, bx2 = b.x2, by2 = b.y2;
    if (ax1 == ax2 && bx1 == bx2 && ay1 != ay2) return false;
    if (ay1 == ay2 && by1 == by2 && ax1 != ax2) return false;
    const bool aSteep = a.steep, bSteep = b.steep;
    if (aSteep && bSteep) return false;
    const double ma = a.m, mb = b.m;
    if (!aSteep && !bSteep && std::fabs(ma - mb) < 0.0001) return false;
    const double bxmin = b.xmin, bxmax = b.xmax, bymin = b.ymin, bymax = b.ymax;
    if (ay1 == ay2 && (ay1 < bymin || ay1 > bymax)) return false;
    if (ax1 == ax2 && (ax1 < bxmin || ax1 > bxmax)) return false;
    if (aSteep) {
        x = ax1;
        y = by1 + (x - bx1) * mb;
    } else if (bSteep) {
        x = bx1;
        y = ay1 + (x - ax1) * ma;
    } else {
        x = (by1 - ay1 + ma * ax1 - mb * bx1) / (ma - mb);
        y = ay1 + (x - ax1) * ma;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    if (mode == 1) {
        x = Interpreter::roundHalfAway(x);
        y = Interpreter::roundHalfAway(y);
        double tx0 = std::trunc(bxmin), tx1 = std::trunc(bxmax);
        double ty0 = std::trunc(bymin), ty1 = std::trunc(bymax);
        if (!(tx0 <= x && x <= tx1 && ty0 <= y && y <= ty1)) return false;
        if (ty0 != ty1 && !(y < ty1)) return false;
        return true;
    }
    bool inBox = x >= bxmin && x <= bxmax && y >= bymin && y <= bymax;
    bool onFlat = by1 == by2 && x >= bxmin && x <= bxmax && std::fabs(y - bymax) < 0.0001;
    if (!inBox && !onFlat) return false;
    x = Interpreter::roundHalfAway(x);
    y = Interpreter::roundHalfAway(y);
    return true;
}

void sortPoints(std::vector<Pt>& p) {
    std::sort(p.begin(), p.end(),
              [](const Pt& a, const Pt& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
}

// The records of a table up to and including its first closing record.
size_t usedLength(const std::vector<Vertex>& t) {
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].flag == 2.0 || t[i].flag == 3.0) return i + 1;
    return t.size();
}

// Enumerates parallel lines at angle `a` (degrees, 0 <= a < 180), `s` apart, one through the
// anchor, across the box, each cut to the box and handed to `line` (x1, y1, x2, y2).
template <class Line>
void hatchFamily(double x0, double y0, double x1, double y1, double ax, double ay, double s,
                 double a, const Line& line) {
    double t = std::tan(a * kDeg);
    if (a < 45 || a > 135) {
        bool rising = a < 45;
        double d = s / std::fabs(std::cos(a * kDeg));
        double edge = rising ? x0 : x1;
        double ya = ay + (edge - ax) * t;
        double y = y1 - std::fmod(y1 - ya, d);
        if (y > y1) y -= d;
        if (y < y0) y += d;
        double span = rising ? (x1 - x0) : (x0 - x1);
        for (int n = 0; n < kMaxHatchLines; ++n, y -= d) {
            double ys = y, yf = y + span * t;
            if (!(std::max(ys, yf) > y0)) break;
            double xs = edge, xf = rising ? x1 : x0;
            auto cut = [&](double& xe, double& ye) {
                if (t == 0) return;
                if (ye > y1)
                    xe = edge + (y1 - y) / t, ye = y1;
                else if (ye < y0)
                    xe = edge + (y0 - y) / t, ye = y0;
            };
            cut(xs, ys);
            cut(xf, yf);
            line(xs, ys, xf, yf);
        }
    } else {
        bool rising = a < 90;
        double d = s / std::fabs(std::sin(a * kDeg));
        double cot = std::fabs(t) > 1e12 ? 0 : 1.0 / t;
        double edge = rising ? y0 : y1;
        double xa = ax + (edge - ay) * cot;
        double x = x1 - std::fmod(x1 - xa, d);
        if (x > x1) x -= d;
        if (x < x0) x += d;
        double span = rising ? (y1 - y0) : (y0 - y1);
        for (int n = 0; n < kMaxHatchLines; ++n, x -= d) {
            double xs = x, xf = x + span * cot;
            if (!(std::max(xs, xf) > x0)) break;
            double ys = edge, yf = rising ? y1 : y0;
            auto cut = [&](double& xe, double& ye) {
                if (cot == 0) return;
                if (xe > x1)
                    ye = edge + (x1 - x) / cot, xe = x1;
                else if (xe < x0)
                    ye = edge + (x0 - x) / cot, xe = x0;
            };
            cut(xs, ys);
            cut(xf, yf);
            line(xs, ys, xf, yf);
        }
    }
}

// The sides of a polygon table (the records that draw to their point).
std::vector<Span> polygonSides(const std::vector<Vertex>& t) {
    std::vector<Span> sides;
    for (size_t i = 1; i < t.size(); ++i)
        if (t[i].flag == 0.0 || t[i].flag == 2.0)
            sides.emplace_back(t[i - 1].x, t[i - 1].y, t[i].x, t[i].y);
    return sides;
}

// The points where a hatch line crosses the sides of the polygon table `t`, in pairs from
// the start of each stretch inside to its end, into `pts`.
void hatchCrossings(const Span& line, const std::vector<Span>& sides, const std::vector<Vertex>& t,
                    std::vector<Pt>& pts) {
    pts.clear();
    for (const Span& side : sides) {
        double x, y;
        if (intersectSegments(line, side, 2, x, y)) pts.push_back({x, y});
    }
    sortPoints(pts);
    // A hatch line through a vertex crosses the boundary once when the vertex's neighbours lie
    // on both sides of it, and not at all when they lie on one side.
    for (size_t k = 0; k + 1 < pts.size();) {
        if (pts[k].x != pts[k + 1].x || pts[k].y != pts[k + 1].y) {
            ++k;
            continue;
        }
        size_t v = t.size();
        for (size_t i = 0; i < t.size(); ++i)
            if (Interpreter::roundHalfAway(t[i].x) == pts[k].x &&
                Interpreter::roundHalfAway(t[i].y) == pts[k].y) {
                v = i;
                break;
            }
        if (v == t.size()) {
            ++k;
            continue;
        }
        size_t s = v, e = v;
        while (s > 0 && t[s].flag != 1.0) --s;
        while (e + 1 < t.size() && t[e + 1].flag != 1.0) ++e;
        size_t prev = v > s ? v - 1 : (e >= s + 1 ? e - 1 : s);
        size_t next = v < e ? v + 1 : std::min(s + 1, e);
        double x, y;
        const bool cross =
            intersectSegments(line, Span(t[prev].x, t[prev].y, t[next].x, t[next].y), 2, x, y);
        if (cross)
            pts.erase(pts.begin() + long(k));
        else
            pts.erase(pts.begin() + long(k), pts.begin() + long(k) + 2);
    }
    if (pts.size() % 2) pts.pop_back();
}

double reduceAngle(double angle) {
    double a = std::fmod(angle, 180.0);
    if (a < 0) a += 180;
    return a;
}

}  // namespace

int Interpreter::setVertex(double x, double y, int upDown, int code, int penDown) {
    switch (code) {
        case 1:
            poly_.clear();
            polyPen_.clear();
            polyOverflowWarned_ = false;
            return 0;
        case 2:
            if (!poly_.empty()) poly_.back().flag = poly_.back().flag == 0.0 ? 2.0 : 3.0;
            return int(poly_.size());
        case 3: {
            if (upDown != 0 && upDown != 1) SystemError("setVertex: upDown error!");
            if (!poly_.empty()) {
                const Vertex& l = poly_.back();
                if (l.x == x && l.y == y && l.flag == upDown && polyPen_.back() == penDown)
                    return int(poly_.size());
            }
            if (poly_.size() >= kMaxVertices) {
                double& f = poly_.back().flag;
                f = (f == 0.0 || f == 2.0) ? 2.0 : 3.0;
                if (!polyOverflowWarned_) {
                    polyOverflowWarned_ = true;  // once per polygon, however many follow
                    ReportWarning(", overflow polygon table.");
                }
                return -1;
            }
            poly_.push_back({x, y, double(upDown)});
            polyPen_.push_back(penDown);
            return int(poly_.size());
        }
        case 4:
        case 5:
        case 6:
        case 7:
            if (poly_.empty()) return 0;
            if (code == 7)
                drawPolygonEdges();
            else
                fillTable(code != 6);
            MarkDrawn();
            return int(poly_.size());
        default:
            SystemError("setVertex: mode error!");
    }
}

int Interpreter::addUserVertex(double x, double y) {
    UserToPlotter(x, y);
    return addVertex(x, y);
}

int Interpreter::addVertex(double x, double y) {
    int r = setVertex(x, y, subStart_, 3, penDown_);
    if (subStart_) {
        subFirstX_ = x, subFirstY_ = y;
        subStart_ = 0;
    }
    lastVX_ = x, lastVY_ = y;
    return r;
}

void Interpreter::fillTable(bool convert) {
    if (convert)
        for (Vertex& v : poly_) UserToPlotter(v.x, v.y);
    std::vector<Vertex> table(poly_.begin(), poly_.begin() + long(usedLength(poly_)));
    if (fillShade() > 0) {
        shadedFill([&] { FillPolygon(table); });
    } else if (fillType_ == 2 || fillType_ == 3) {
        hatchPolygon(table, hatchAngle_[fillType_]);
        if (fillType_ == 3) hatchPolygon(table, hatchAngle_[fillType_] + 90);
    }
}

int Interpreter::fillShade() const {
    if (fillType_ == 0 || fillType_ == 1) return 100;
    if (fillType_ == 4) return std::clamp(shadingLevel_, 0, 100);
    return -1;
}

void Interpreter::shadedFill(const std::function<void()>& fill) {
    shading_ = fillShade();
    fill();
    shading_ = 100;
}

void Interpreter::FillPolygon(std::vector<Vertex> table) {
    if (table.empty()) return;
    auto toDevice = [&](double& x1, double& y1, double& x2, double& y2) {
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        int ax = int(std::clamp(std::trunc(x1), -2e9, 2e9)),
            ay = int(std::clamp(std::trunc(y1), -2e9, 2e9));
        int bx = int(std::clamp(std::trunc(x2), -2e9, 2e9)),
            by = int(std::clamp(std::trunc(y2), -2e9, 2e9));
        PlotterToDevice(ax, ay);
        PlotterToDevice(bx, by);
        x1 = std::min(ax, bx), x2 = std::max(ax, bx), y1 = std::min(ay, by), y2 = std::max(ay, by);
    };
    double hx1 = hcXMin_, hy1 = hcYMin_, hx2 = hcXMax_, hy2 = hcYMax_;
    toDevice(hx1, hy1, hx2, hy2);
    double wx1 = hx1, wy1 = hy1, wx2 = hx2, wy2 = hy2;
    if (iwOn_) {
        inputWindowPlotter(wx1, wy1, wx2, wy2);
        rotatePoint(wx1, wy1);
        rotatePoint(wx2, wy2);
        toDevice(wx1, wy1, wx2, wy2);
    }
    double bx0 = 1e18, by0 = 1e18, bx1 = -1e18, by1 = -1e18;
    for (Vertex& v : table) {
        rotatePoint(v.x, v.y);
        int ix = roundHalfAway(v.x), iy = roundHalfAway(v.y);
        PlotterToDevice(ix, iy);
        v.x = ix, v.y = iy;
        bx0 = std::min(bx0, v.x), bx1 = std::max(bx1, v.x);
        by0 = std::min(by0, v.y), by1 = std::max(by1, v.y);
    }
    sheetCut(bx0 < hx1 || by0 < hy1 || bx1 > hx2 || by1 > hy2);
    long rowLo = long(std::max({hy1, wy1, std::trunc(by0)}));
    long rowHi = long(std::min({hy2, wy2, std::trunc(by1)}));
    long colLo = long(std::max({hx1, wx1, std::trunc(bx0)}));
    long colHi = long(std::min({hx2, wx2, std::trunc(bx1)}));
    if (rowLo > rowHi || colLo > colHi) return;
    // Only the edges whose row range holds the scan line can cross it: they are taken into
    // an active list as the rows rise and dropped when passed.
    struct Edge {
        double lo, hi;
        Span side;
    };
    std::vector<Edge> edges;
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i].flag == 0.0 || table[i].flag == 2.0)
            edges.push_back({std::trunc(std::min(table[i - 1].y, table[i].y)),
                             std::trunc(std::max(table[i - 1].y, table[i].y)),
                             Span(table[i - 1].x, table[i - 1].y, table[i].x, table[i].y)});
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.lo < b.lo; });
    std::vector<const Edge*> active;
    size_t nextEdge = 0;
    std::vector<Pt> pts;  // grows as needed: any number of crossings per row
    std::vector<FillRun> runs;
    for (long j = rowLo; j <= rowHi; ++j) {
        pts.clear();
        while (nextEdge < edges.size() && edges[nextEdge].lo <= double(j))
            active.push_back(&edges[nextEdge++]);
        std::erase_if(active, [j](const Edge* e) { return e->hi < double(j); });
        // The rows the budget pays for are filled; a large fill lets pending events run (and
        // a cancel stop it) as it goes.
        if (!spend(kCrossingWork * long(active.size() + 1))) break;
        const Span row(bx0, double(j), bx1, double(j));
        for (const Edge* e : active) {
            double x, y;
            if (intersectSegments(row, e->side, 1, x, y)) pts.push_back({x, y});
        }
        sortPoints(pts);
        if (pts.size() % 2) pts.pop_back();
        for (size_t k = 0; k + 1 < pts.size(); k += 2) {
            double sx = std::trunc(pts[k].x) + (pts[k].x != std::trunc(pts[k].x) ? 1 : 0);
            double ex = std::trunc(pts[k + 1].x);
            double x1 = sx, y1 = double(j), x2 = ex, y2 = double(j);
            if (!clipLine(x1, y1, x2, y2, hx1, hy1, hx2, hy2)) continue;
            if (iwOn_ && !clipLine(x1, y1, x2, y2, wx1, wy1, wx2, wy2)) continue;
            runs.push_back({int(x1), int(y1), int(x2), int(y2)});
        }
    }
    outFill(runs, curPen_);
}

void Interpreter::hatchPolygon(const std::vector<Vertex>& table, double angle) {
    double s = std::fabs(hatch2pu(fillType_));
    if (!std::isfinite(s) || s == 0 || table.empty() || !std::isfinite(angle)) return;
    double savedX = penUX_, savedY = penUY_;
    double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
    for (const Vertex& v : table) {
        minx = std::min(minx, v.x), maxx = std::max(maxx, v.x);
        miny = std::min(miny, v.y), maxy = std::max(maxy, v.y);
    }
    double ax, ay;
    GetAnchor(ax, ay);
    const Reach reach = hatchReach();
    const std::vector<Span> sides = polygonSides(table);
    std::vector<Pt> pts;
    // Dense hatching of a large polygon takes a while: its work lets events run, and cancel
    // stops it.
    hatchFamily(minx, miny, maxx, maxy, ax, ay, s, reduceAngle(angle),
                [&](double x1, double y1, double x2, double y2) {
                    if (stopped()) return;
                    // A line that cannot reach the sheet is not cut along the edges: it draws
                    // nothing, and what the sheet leaves out costs no work.
                    if (!reach.window.meets(x1, y1, x2, y2)) return;
                    if (!reach.sheet.meets(x1, y1, x2, y2)) {
                        sheetCut(true);
                        return;
                    }
                    if (!spend(kCrossingWork * long(table.size()))) return;
                    hatchCrossings(Span(x1, y1, x2, y2), sides, table, pts);
                    for (size_t k = 0; k + 1 < pts.size(); k += 2)
                        PlotLine(pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y);
                });
    MovePen(savedX, savedY);
}

Interpreter::Reach Interpreter::hatchReach() const {
    Reach r;
    double x0 = hcXMin_, y0 = hcYMin_, x1 = hcXMax_, y1 = hcYMax_;
    unrotatePoint(x0, y0);
    unrotatePoint(x1, y1);
    r.sheet = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    if (iwOn_) {
        inputWindowPlotter(x0, y0, x1, y1);
        r.window = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    }
    return r;
}

void Interpreter::drawPolygonEdges() {
    size_t n = usedLength(poly_);
    for (size_t i = 1; i < n; ++i)
        if ((poly_[i].flag == 0.0 || poly_[i].flag == 2.0) && polyPen_[i] == 1)
            PlotLine(poly_[i - 1].x, poly_[i - 1].y, poly_[i].x, poly_[i].y);
}

void Interpreter::hatchRectangle(double x0, double y0, double x1, double y1, double s,
                                 double angle) {
    s = std::fabs(s);
    if (!std::isfinite(s) || s == 0 || !std::isfinite(angle)) return;
    if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
    if (y0 > y1) std::swap(y0, y1);
    double ax, ay;
    GetAnchor(ax, ay);
    hatchFamily(x0, y0, x1, y1, ax, ay, s, reduceAngle(angle),
                [&](double a, double b, double c, double d) { PlotLine(a, b, c, d); });
}

void Interpreter::fillRect(double x1, double y1, double x2, double y2) {
    // The four edges are clipped in turn, each writing its clipped ends into the corners.
    auto clipRect = [&](double wx1, double wy1, double wx2, double wy2) {
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            // bottom, right, top, left; each writes its clipped ends back into the corners
            double* ends[4][4] = {{&x1, &y1, &x2, &y1},
                                  {&x2, &y1, &x2, &y2},
                                  {&x2, &y2, &x1, &y2},
                                  {&x1, &y2, &x1, &y1}};
            double a = *ends[k][0], b = *ends[k][1], c = *ends[k][2], d = *ends[k][3];
            if (clipLine(a, b, c, d, wx1, wy1, wx2, wy2)) {
                any = true;
                *ends[k][0] = a, *ends[k][1] = b, *ends[k][2] = c, *ends[k][3] = d;
            }
        }
        return any;
    };
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (iwOn_) {
        double a, b, c, d;
        inputWindowPlotter(a, b, c, d);
        if (!clipRect(a, b, c, d)) return;
    }
    rotatePoint(x1, y1);
    rotatePoint(x2, y2);
    const double whole[4] = {x1, y1, x2, y2};
    const bool inSheet = clipRect(hcXMin_, hcYMin_, hcXMax_, hcYMax_);
    sheetCut(!inSheet || x1 != whole[0] || y1 != whole[1] || x2 != whole[2] || y2 != whole[3]);
    if (!inSheet) return;
    int ax = roundHalfAway(x1), ay = roundHalfAway(y1), bx = roundHalfAway(x2),
        by = roundHalfAway(y2);
    PlotterToDevice(ax, ay);
    PlotterToDevice(bx, by);
    const long columns = long(std::max(ax, bx)) - std::min(ax, bx) + 1;
    if (!spend(kCrossingWork * columns)) return;
    std::vector<FillRun> runs;
    runs.reserve(size_t(columns));
    for (long X = std::min(ax, bx); X <= std::max(ax, bx); ++X)
        runs.push_back({int(X), ay, int(X), by});
    outFill(runs, curPen_);
}

}  // namespace garvine
