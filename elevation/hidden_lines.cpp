// Hidden-line geometry: polygon planes, the segment test against one polygon and the
// point-in-outline tests.
#include "elevation/hidden_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brak::hidden {

namespace {

constexpr double kUnfilled = 999999;
constexpr int kSortSlots = 10;
constexpr int kCrossSlots = 25;
constexpr double kRoofTol = 3;
// A stretch beside a corner counts as inside the outline only when it lies inside by more than
// this; one running along an edge, within the outline tolerance of it, counts as outside.
constexpr double kSideTol = 1;

// Whether c lies between p and q along one axis, more than kTol from both, with p and q more
// than kTol apart.
bool strictlyBetween(double p, double q, double c) {
    const double d1 = p - c, d2 = p - q, d3 = q - c, d4 = q - p;
    if (std::abs(d1) <= kTol || std::abs(d2) <= kTol || std::abs(d3) <= kTol ||
        std::abs(d4) <= kTol)
        return false;
    return !(d1 * d2 < 0 || d3 * d4 < 0);
}

// A difference within the tolerance counts as none.
double zeroNear(double v, double tol) {
    return std::abs(v) <= tol ? 0 : v;
}

// The work of one segment test: the segment line on the face, the crossings with the outline
// and the pieces.
class SegmentTest {
  public:
    SegmentTest(Segment& seg, const Polygon& p) : s_(seg), p_(p) {}
    HideOutcome run();

  private:
    double x1() const { return s_.x1; }
    double y1() const { return s_.y1; }
    double z1() const { return s_.z1; }
    double x2() const { return s_.x2; }
    double y2() const { return s_.y2; }
    double z2() const { return s_.z2; }

    HideOutcome outline();
    void findCrossings();
    void RituEdgeSplit(double ex1, double ez1, double ex2, double ez2);
    void addCrossing(double x, double z);
    void cornerCrossings(const std::vector<std::array<double, 2>>& corners);
    void orderCrossings(int inside2);
    double depthAt(double px, double pz, bool start) const;

    Segment& s_;
    const Polygon& p_;
    double lnA_ = 0, lnB_ = 0, lnC_ = 0;
    bool frontPending_ = false;
    Piece front_;
    int crossCount_ = 0;
    std::array<double, kCrossSlots + 1> crossX_{}, crossZ_{};
    std::array<double, kSortSlots + 1> sortX_{}, sortZ_{};
};

HideOutcome SegmentTest::run() {
    HideOutcome out;
    if (std::abs(p_.B) <= kTol) {
        out.result = HideResult::EdgeOn;
        return out;
    }
    // At the polygon's nearest depth, wholly in front of it or beside it on the face.
    if (leavesAlone(s_, p_)) return out;

    // The ends against the plane: positive in front, negative behind.
    const double d1 = (p_.D - p_.A * x1() - p_.C * z1()) / p_.B - y1();
    const double d2 = (p_.D - p_.A * x2() - p_.C * z2()) / p_.B - y2();
    auto side = [](double d) { return d > kTol ? 1 : d < -kTol ? -1 : 0; };
    const int e1 = side(d1), e2 = side(d2);
    int clipSide = 0;
    if (e1 == 0) {
        if (e2 != -1) return out;
    } else if (e1 == 1) {
        if (e2 != -1) return out;
        clipSide = 2;
    } else if (e2 == 1) {
        clipSide = 1;
    }
    if (clipSide != 0) {
        // The part in front of the plane is set aside; the segment keeps the part behind it.
        const double dx = x2() - x1(), dy = y2() - y1(), dz = z2() - z1();
        const double num = p_.D - p_.A * x1() - p_.B * y1() - p_.C * z1();
        const double den = p_.A * dx + p_.B * dy + p_.C * dz;
        const double t = num / den;
        const double cx = t * dx + x1(), cy = t * dy + y1(), cz = t * dz + z1();
        frontPending_ = true;
        if (clipSide == 1) {
            front_ = {cx, cy, cz, x2(), y2(), z2()};
            s_.x2 = cx;
            s_.y2 = cy;
            s_.z2 = cz;
        } else {
            front_ = {x1(), y1(), z1(), cx, cy, cz};
            s_.x1 = cx;
            s_.y1 = cy;
            s_.z1 = cz;
        }
    }
    lnA_ = z2() - z1();
    lnB_ = x1() - x2();
    lnC_ = lnA_ * x1() + lnB_ * z1();
    return outline();
}

void SegmentTest::addCrossing(double x, double z) {
    ++crossCount_;
    if (crossCount_ <= kCrossSlots) {
        crossX_[static_cast<size_t>(crossCount_)] = x;
        crossZ_[static_cast<size_t>(crossCount_)] = z;
    }
}

// The ends of an outline edge that lies on the segment's line, where they fall strictly
// inside the segment.
void SegmentTest::RituEdgeSplit(double ex1, double ez1, double ex2, double ez2) {
    const bool alongZ = s_.x1 == s_.x2;
    const double a = alongZ ? z1() : x1(), b = alongZ ? z2() : x2();
    const double e1 = alongZ ? ez1 : ex1, e2 = alongZ ? ez2 : ex2;
    auto within = [&](double e) {
        return zeroNear(a - e, kTol) * zeroNear(a - b, kTol) > 0 &&
               zeroNear(b - e, kTol) * zeroNear(b - a, kTol) > 0;
    };
    // The split point is a 16-bit point: the edge ends are whole numbers.
    if (within(e1)) addCrossing(ex1, ez1);
    if (within(e2)) addCrossing(ex2, ez2);
}

void SegmentTest::findCrossings() {
    if (std::abs(x1() - x2()) <= kTol && std::abs(z1() - z2()) <= kTol) return;
    std::vector<std::array<double, 2>> nearCorner;
    const int n = p_.edges();
    auto vertex = [&](int k) -> const Vertex& {
        return p_.v[static_cast<size_t>((k - 1 + n) % n + 1)];
    };
    // Whether edge k (from vertex k to k + 1) lies on the segment's line.
    auto onTheLine = [&](int k) {
        const Vertex &a = vertex(k), &b = vertex(k + 1);
        const double eA = double(b.z) - a.z, eB = double(a.x) - b.x, eC = eA * a.x + eB * a.z;
        return std::abs(lnA_ * eB - lnB_ * eA) <= kTol && std::abs(lnC_ * eB - lnB_ * eC) <= kTol &&
               std::abs(lnA_ * eC - lnC_ * eA) <= kTol;
    };
    for (int k = 1; k <= n; ++k) {
        const Vertex& a = p_.v[static_cast<size_t>(k)];
        const Vertex& b = p_.v[static_cast<size_t>(k + 1)];
        const double ex1 = a.x, ez1 = a.z, ex2 = b.x, ez2 = b.z;
        const double eA = ez2 - ez1, eB = ex1 - ex2, eC = eA * ex1 + eB * ez1;
        const double det = lnA_ * eB - lnB_ * eA;
        const double numX = lnC_ * eB - lnB_ * eC;
        const double numZ = lnA_ * eC - lnC_ * eA;
        if (std::abs(det) <= kTol) {
            // Edges in a row on the line are one edge: a corner between two of them, where the
            // outline goes on along the line, splits nothing.
            if (std::abs(numX) <= kTol && std::abs(numZ) <= kTol && !onTheLine(k - 1)) {
                int last = k;
                while (last - k + 1 < n && onTheLine(last + 1)) ++last;
                const Vertex& e = vertex(last + 1);
                RituEdgeSplit(ex1, ez1, e.x, e.z);
            }
            continue;
        }
        const double cx = numX / det, cz = numZ / det;
        const bool segAlongX = std::abs(x1() - x2()) > kTol;
        if (!(segAlongX ? strictlyBetween(x1(), x2(), cx) : strictlyBetween(z1(), z2(), cz)))
            continue;
        const bool edgeAlongX = std::abs(ex1 - ex2) > kTol;
        const double e1 = edgeAlongX ? ex1 : ez1, e2 = edgeAlongX ? ex2 : ez2;
        const double c = edgeAlongX ? cx : cz;
        if (strictlyBetween(e1, e2, c))
            addCrossing(cx, cz);
        else if (std::abs(e1 - e2) > kTol && (std::abs(e1 - c) <= kTol || std::abs(e2 - c) <= kTol))
            nearCorner.push_back({cx, cz});
    }
    cornerCrossings(nearCorner);
}

// Where the segment meets the outline at a corner, the two edges there give no crossing. The
// segment still passes into or out of the outline there when the stretches on either side of
// the corner (up to the next crossing, corner or end) lie one inside and one outside: such a
// corner is counted as one crossing. A segment that only touches a corner gets none.
void SegmentTest::cornerCrossings(const std::vector<std::array<double, 2>>& corners) {
    if (corners.empty()) return;
    const bool alongX = std::abs(x1() - x2()) > kTol;
    const double from = alongX ? x1() : z1(), span = (alongX ? x2() : z2()) - from;
    auto at = [&](double x, double z) { return ((alongX ? x : z) - from) / span; };
    std::vector<double> stops = {0, 1};
    const int regular = std::min(crossCount_, kCrossSlots);
    for (int i = 1; i <= regular; ++i) stops.push_back(at(crossX_[size_t(i)], crossZ_[size_t(i)]));
    std::vector<std::array<double, 2>> kept;
    const double near = kTol / std::abs(span);
    for (const auto& c : corners) {
        const double t = at(c[0], c[1]);
        if (std::none_of(stops.begin(), stops.end(),
                         [&](double u) { return std::abs(u - t) <= near; })) {
            stops.push_back(t);
            kept.push_back(c);
        }
    }
    std::sort(stops.begin(), stops.end());
    auto insideAt = [&](double t) {
        const int px = static_cast<int>(std::lround(x1() + (x2() - x1()) * t));
        const int pz = static_cast<int>(std::lround(z1() + (z2() - z1()) * t));
        return RituInsidePoly(p_, px, pz, kSideTol);
    };
    for (const auto& c : kept) {
        const double t = at(c[0], c[1]);
        const auto here = std::lower_bound(stops.begin(), stops.end(), t);
        const double before = *(here - 1), after = *(here + 1);
        if (insideAt((before + t) / 2) != insideAt((t + after) / 2)) addCrossing(c[0], c[1]);
    }
}

// Orders the crossings by distance from end 1 into the sort slots; near-equal crossings are
// a touching point and dropped, except at either end of the list when end 2 lies outside.
void SegmentTest::orderCrossings(int inside2) {
    const int n = crossCount_ > kCrossSlots ? kCrossSlots : crossCount_;
    const bool alongX = std::abs(x1() - x2()) > kTol;
    auto dist = [&](int i) {
        return alongX ? std::abs(crossX_[static_cast<size_t>(i)] - x1())
                      : std::abs(crossZ_[static_cast<size_t>(i)] - z1());
    };
    for (int k = 1; k <= n && k <= kSortSlots; ++k) {
        sortX_[static_cast<size_t>(k)] = kUnfilled;
        sortZ_[static_cast<size_t>(k)] = kUnfilled;
    }
    for (int i = 1; i <= n; ++i) {
        int order = 1, dup = 0;
        const double di = dist(i);
        for (int j = 1; j <= n; ++j) {
            if (j == i) continue;
            const double dj = dist(j);
            if (dj < di) ++order;
            if (std::abs(dj - di) <= kTol) ++dup;
        }
        bool place = dup == 0 || ((order == 1 || order == n - dup) && inside2 != 1);
        // The ordered list holds ten crossings; further ones are left out.
        if (place && order <= kSortSlots) {
            sortX_[static_cast<size_t>(order)] = crossX_[static_cast<size_t>(i)];
            sortZ_[static_cast<size_t>(order)] = crossZ_[static_cast<size_t>(i)];
        }
    }
    // The unfilled slots are taken out.
    int left = 0;
    for (int k = 1; k <= n && k <= kSortSlots; ++k) {
        if (sortX_[static_cast<size_t>(k)] == kUnfilled ||
            sortZ_[static_cast<size_t>(k)] == kUnfilled)
            continue;
        ++left;
        sortX_[static_cast<size_t>(left)] = sortX_[static_cast<size_t>(k)];
        sortZ_[static_cast<size_t>(left)] = sortZ_[static_cast<size_t>(k)];
    }
    crossCount_ = left;
}

// Depth of the segment at a point of it, by linear interpolation along x, else along z.
double SegmentTest::depthAt(double px, double pz, bool start) const {
    if (s_.x1 != s_.x2) return y1() + (y2() - y1()) / (x2() - x1()) * (px - x1());
    if (s_.z1 != s_.z2) return y1() + (y2() - y1()) / (z2() - z1()) * (pz - z1());
    return start ? y1() : y2();
}

HideOutcome SegmentTest::outline() {
    HideOutcome out;
    out.result = HideResult::Tested;
    findCrossings();
    int inside1 = RituInsidePoly(p_, s_.x1, s_.z1) ? 1 : 0;
    int inside2 = RituInsidePoly(p_, s_.x2, s_.z2) ? 1 : 0;
    // An end within the tolerance of the outline counts as inside it. When that disagrees with
    // the crossings (an odd number between two ends on one side, an even number between ends on
    // either side), the end lies just outside the outline: the ends are told apart strictly.
    if ((crossCount_ % 2 == 1) == (inside1 == inside2)) {
        inside1 = RituInsidePoly(p_, s_.x1, s_.z1, kSideTol) ? 1 : 0;
        inside2 = RituInsidePoly(p_, s_.x2, s_.z2, kSideTol) ? 1 : 0;
    }
    auto& pc = out.piece;
    int loopJ = 0;
    if (crossCount_ == 0) {
        if (!(inside1 && inside2)) {
            pc[1] = {x1(), y1(), z1(), x2(), y2(), z2()};
            loopJ = 1;
        }
    } else {
        orderCrossings(inside2);
        const int n = crossCount_;
        auto sorted = [&](int i) {
            return i <= n && i <= kSortSlots && sortX_[size_t(i)] != kUnfilled;
        };
        if (inside1 == 1 && sorted(1)) {
            pc[1].x1 = sortX_[1];
            pc[1].z1 = sortZ_[1];
        } else {
            pc[1].x1 = x1();
            pc[1].z1 = z1();
        }
        pc[1].y1 = depthAt(pc[1].x1, pc[1].z1, true);
        for (int i = inside1; i <= n; i += 2) {
            if (loopJ + 1 > kMaxPieces - 1) break;
            ++loopJ;
            Piece& q = pc[static_cast<size_t>(loopJ)];
            if (i != inside1) {
                q.x1 = sortX_[static_cast<size_t>(i)];
                q.z1 = sortZ_[static_cast<size_t>(i)];
                q.y1 = depthAt(q.x1, q.z1, true);
            }
            if (!sorted(i + 1)) {
                q.x2 = x2();
                q.z2 = z2();
            } else {
                q.x2 = sortX_[static_cast<size_t>(i + 1)];
                q.z2 = sortZ_[static_cast<size_t>(i + 1)];
            }
            q.y2 = depthAt(q.x2, q.z2, false);
        }
    }
    // The front part cut off at the plane joins a piece it touches, or stands alone.
    if (frontPending_) {
        auto near = [](double a, double b, double c, double d, double e, double f) {
            return std::abs(a - d) <= kTol && std::abs(b - e) <= kTol && std::abs(c - f) <= kTol;
        };
        for (int k = 1; k <= loopJ && frontPending_; ++k) {
            Piece& q = pc[static_cast<size_t>(k)];
            if (near(front_.x2, front_.y2, front_.z2, q.x1, q.y1, q.z1)) {
                q.x1 = front_.x1;
                q.y1 = front_.y1;
                q.z1 = front_.z1;
                frontPending_ = false;
            } else if (near(front_.x1, front_.y1, front_.z1, q.x2, q.y2, q.z2)) {
                q.x2 = front_.x2;
                q.y2 = front_.y2;
                q.z2 = front_.z2;
                frontPending_ = false;
            }
        }
        if (frontPending_) pc[static_cast<size_t>(++loopJ)] = front_;
    }
    out.count = loopJ;
    if (loopJ == 0) {
        if (!(inside1 && inside2)) out.count = 1;  // left as it is
        return out;
    }
    const Piece& last = pc[static_cast<size_t>(loopJ)];
    s_.x1 = last.x1;
    s_.y1 = last.y1;
    s_.z1 = last.z1;
    s_.x2 = last.x2;
    s_.y2 = last.y2;
    s_.z2 = last.z2;
    return out;
}

}  // namespace

void RituPolyPlane(Polygon& p) {
    const int n = p.edges();
    p.v[static_cast<size_t>(n + 1)] = p.v[1];
    const double x1 = p.v[1].x, y1 = p.v[1].y, z1 = p.v[1].z;
    const double x2 = p.v[2].x, y2 = p.v[2].y, z2 = p.v[2].z;
    const double x3 = p.v[3].x, y3 = p.v[3].y, z3 = p.v[3].z;
    p.D = x1 * y2 * z3 + x3 * y1 * z2 + x2 * y3 * z1 - x3 * y2 * z1 - x1 * y3 * z2 - x2 * y1 * z3;
    p.A = y2 * z3 - y3 * z2 - y1 * z3 + y3 * z1 + y1 * z2 - y2 * z1;
    p.B = x3 * z2 - x2 * z3 + x1 * z3 - x3 * z1 - x1 * z2 + x2 * z1;
    p.C = x2 * y3 - x3 * y2 - x1 * y3 + x3 * y1 + x1 * y2 - x2 * y1;
    if (std::abs(p.D) <= 1) p.count = 0;
    p.xMin = p.xMax = p.v[1].x;
    p.yMin = p.yMax = p.v[1].y;
    p.zMin = p.zMax = p.v[1].z;
    auto widen = [](int& lo, int& hi, int c) {
        if (std::abs(hi - c) > kTol && hi < c) hi = c;
        if (std::abs(c - lo) > kTol && c < lo) lo = c;
    };
    for (int k = 2; k <= n; ++k) {
        const Vertex& v = p.v[static_cast<size_t>(k)];
        widen(p.xMin, p.xMax, v.x);
        widen(p.yMin, p.yMax, v.y);
        widen(p.zMin, p.zMax, v.z);
    }
}

HideOutcome RituSegHide(Segment& seg, const Polygon& p) {
    return SegmentTest(seg, p).run();
}

namespace {

// The crossings of a line through the test point with an outline, each place once (a vertex
// shared by two edges gives one crossing), and how many lie on either side of the point.
struct Crossings {
    std::array<double, kMaxOutline + 2> at{};
    int count = 0;
    int before = 0, after = 0;  // nearer the line's start (smaller value), and beyond

    void add(double c, double tol) {
        for (int m = 1; m <= count; ++m)
            if (std::abs(at[size_t(m)] - c) <= tol) return;
        at[static_cast<size_t>(++count)] = c;
    }
    // Counts the crossings on either side of `point`; true when one lies on the point.
    bool countAround(double point, double tol) {
        for (int m = 1; m <= count; ++m) {
            const double e = point - at[static_cast<size_t>(m)];
            if (std::abs(e) <= tol) return true;
            if (e < tol)
                ++after;
            else
                ++before;
        }
        return false;
    }
};

bool nearVertex(double vx, double vy, double x, double y, double tol) {
    return std::abs(vx - x) <= tol && std::abs(vy - y) <= tol;
}

}  // namespace

bool RituInsidePoly(const Polygon& p, int x, int z, double tol) {
    const int n = p.edges();
    if (n < 1) return false;
    auto vert = [&](int k) -> const Vertex& {
        return p.v[static_cast<size_t>((k % n + n) % n + 1)];
    };
    auto inBand = [&](int k) { return std::abs(vert(k).x - x) <= tol; };
    // The height at x of the edge from vertex k to k + 1, when it reaches x (ends included).
    auto crossingOf = [&](int k, double& at) {
        const Vertex &a = vert(k), &b = vert(k + 1);
        if (a.x == b.x || (a.x - x) * (b.x - x) > 0) return false;
        at = a.z + double(b.z - a.z) / (b.x - a.x) * (x - a.x);
        return true;
    };
    Crossings c;
    // Edges with neither end within tol of x cross the line through the point in the usual way.
    for (int k = 0; k < n; ++k) {
        double at = 0;
        if (!inBand(k) && !inBand(k + 1) && crossingOf(k, at)) c.add(at, tol);
    }
    // A run of vertices within tol of x, with the edges into and out of it, meets the line
    // once where the outline passes from one side of it to the other and not at all where it
    // turns back; each edge there would give a crossing of its own, at heights that lie apart
    // where an edge is steep. A point beside the run lies on the outline.
    int start = -1;
    for (int k = 0; k < n && start < 0; ++k)
        if (!inBand(k)) start = k;
    if (start < 0) {
        int lo = vert(0).z, hi = lo;
        for (int k = 1; k < n; ++k)
            lo = std::min<int>(lo, vert(k).z), hi = std::max<int>(hi, vert(k).z);
        return z >= lo - tol && z <= hi + tol;
    }
    for (int k = start + 1; k <= start + n; ++k) {
        if (!inBand(k) || inBand(k - 1)) continue;
        int last = k;
        while (inBand(last + 1)) ++last;
        double lo = vert(k).z, hi = lo;
        for (int m = k; m <= last; ++m) {
            if (nearVertex(vert(m).x, vert(m).z, x, z, tol)) return true;
            lo = std::min<double>(lo, vert(m).z);
            hi = std::max<double>(hi, vert(m).z);
        }
        if (last > k && z >= lo - tol && z <= hi + tol) return true;
        const bool passes = (vert(k - 1).x < x) != (vert(last + 1).x < x);
        for (int m = k - 1; passes && m <= last; ++m) {
            double at = 0;
            if (crossingOf(m, at)) {
                c.add(at, tol);
                break;
            }
        }
    }
    if (c.countAround(z, tol)) return true;
    // Inside with an odd number of crossings below the point and above it.
    if (c.after == 0 || c.before == 0 || c.after % 2 == 0) return false;
    return c.before % 2 == 1;
}

bool RituInsideRoof(const Polygon& p, int x, int depth) {
    Crossings c;
    const int n = p.edges();
    for (int k = 1; k <= n; ++k) {
        const Vertex& va = p.v[static_cast<size_t>(k)];
        const Vertex& vb = p.v[static_cast<size_t>(k + 1)];
        const double xa = va.x, ya = va.y, xb = vb.x, yb = vb.y;
        if (std::abs(xa - xb) <= kRoofTol) continue;
        if (x < std::min(xa, xb) || x > std::max(xa, xb)) continue;
        if (nearVertex(xa, ya, x, depth, kRoofTol) || nearVertex(xb, yb, x, depth, kRoofTol))
            return true;
        const double yc = (yb - ya) / (xb - xa) * (x - xa) + ya;
        if (yc < std::min(ya, yb) || yc > std::max(ya, yb)) continue;
        c.add(yc, kRoofTol);
    }
    if (c.countAround(depth, kRoofTol)) return true;
    // Inside with crossings on both sides: one on either side, or an odd number on one.
    if (c.after == 0 || c.before == 0) return false;
    if (c.after == 1 || c.before == 1) return true;
    return c.after % 2 == 1 || c.before % 2 == 1;
}

}  // namespace brak::hidden
