// The detailed plan's reference: the walls, openings, columns and rooms of a floor as solids
// and regions in stored units, what must be drawn of them, and the judge of the drawn lines.
#include "tools/detailref/detail_reference.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "project/drawing_files.h"
#include "project/drawing_load.h"

namespace detailref {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct V {
    double x = 0, y = 0;
};
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y};
}
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y};
}
V operator*(double k, V a) {
    return {k * a.x, k * a.y};
}
double dot(V a, V b) {
    return a.x * b.x + a.y * b.y;
}
double cross(V a, V b) {
    return a.x * b.y - a.y * b.x;
}
double norm(V a) {
    return std::hypot(a.x, a.y);
}
V unit(V a) {
    const double n = norm(a);
    return n > 0 ? V{a.x / n, a.y / n} : V{1, 0};
}
// A quarter turn: the left of a direction (x right, y down: toward −y of a level direction).
V left(V d) {
    return {d.y, -d.x};
}

// Whether the line from la to lb (half a unit long at least) runs along the direction u: by its
// own direction, or, for a line so short that the rounding of its ends to whole units turns it a
// few degrees, by its ends lying no farther apart across u than `eps`, the tolerance a place is
// judged by.
bool runsAlong(V la, V lb, V u, double eps) {
    if (norm(lb - la) < 0.5) return false;
    return std::abs(dot(unit(lb - la), u)) >= 0.999 || std::abs(dot(lb - la, left(u))) <= eps;
}
double distToSegment(V p, V a, V b) {
    const V d = b - a;
    const double l2 = dot(d, d);
    const double t = l2 > 0 ? std::clamp(dot(p - a, d) / l2, 0.0, 1.0) : 0;
    return norm(p - (a + t * d));
}

// A convex polygon, its corners in turn (either way round).
struct Poly {
    std::vector<V> p;
    std::vector<double> side;  // the length of the side from each corner to the next
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // How far q lies inside (negative: outside).
    double depth(V q) const {
        double d = 1e300;
        const size_t n = p.size();
        for (size_t k = 0; k < n; ++k) {
            const V a = p[k], b = p[(k + 1) % n];
            const double l = side[k];
            if (l <= 0) continue;
            d = std::min(d, cross(b - a, q - a) / l);
        }
        return d;
    }
};
Poly makePoly(std::vector<V> pts) {
    double area = 0;
    for (size_t k = 0; k < pts.size(); ++k) area += cross(pts[k], pts[(k + 1) % pts.size()]);
    if (area < 0) std::reverse(pts.begin(), pts.end());
    Poly q;
    q.p = std::move(pts);
    for (size_t k = 0; k < q.p.size(); ++k)
        q.side.push_back(norm(q.p[(k + 1) % q.p.size()] - q.p[k]));
    q.x0 = q.y0 = 1e300, q.x1 = q.y1 = -1e300;
    for (const V& v : q.p) {
        q.x0 = std::min(q.x0, v.x), q.x1 = std::max(q.x1, v.x);
        q.y0 = std::min(q.y0, v.y), q.y1 = std::max(q.y1, v.y);
    }
    return q;
}
// The rectangle along a → a + len·u from `from` to `to`, `half` either side of its axis.
Poly bandRect(V a, V u, double from, double to, double half) {
    const V n = left(u);
    return makePoly({a + from * u + half * n, a + to * u + half * n, a + to * u - half * n,
                     a + from * u - half * n});
}

// Items by the cells of a grid over their boxes.
class Cells {
  public:
    explicit Cells(double size) : size_(size) {}
    void add(int item, double x0, double y0, double x1, double y1) {
        for (long cy = cell(y0); cy <= cell(y1); ++cy)
            for (long cx = cell(x0); cx <= cell(x1); ++cx) cells_[key(cx, cy)].push_back(item);
    }
    const std::vector<int>& at(V p) const {
        static const std::vector<int> none;
        const auto it = cells_.find(key(cell(p.x), cell(p.y)));
        return it == cells_.end() ? none : it->second;
    }
    // The items of every cell the box meets (an item may come more than once).
    template <class Visit>
    void near(double x0, double y0, double x1, double y1, Visit&& visit) const {
        for (long cy = cell(y0); cy <= cell(y1); ++cy)
            for (long cx = cell(x0); cx <= cell(x1); ++cx) {
                const auto it = cells_.find(key(cx, cy));
                if (it != cells_.end())
                    for (int i : it->second) visit(i);
            }
    }

  private:
    long cell(double v) const { return long(std::floor(v / size_)); }
    static long long key(long cx, long cy) { return (long long)cx * 2000003LL + cy; }
    double size_;
    std::unordered_map<long long, std::vector<int>> cells_;
};

enum class BandKind { Wall, Waist, Opening };

// An element drawn as a band of the wall thickness.
struct Band {
    int entry = 0, code = 0;
    BandKind kind = BandKind::Wall;
    V a, b, u;
    double len = 0;
    bool joined[2] = {false, false};  // an opening's end where a wall or column meets it
    bool freeEnd[2] = {false, false};
    double coreFrom = 0, coreTo = 0;  // an opening's core along it
    double jamb[2] = {0, 0};          // the length of its jamb piece at each end
    double along(V p) const { return dot(p - a, u); }
    double across(V p) const { return dot(p - a, left(u)); }
    bool wallKind() const { return kind != BandKind::Opening; }
};

struct Column {
    V c;
    V ax{1, 0};  // the direction of its square's sides
    double hx = 0, hy = 0;
    bool plain = false;  // the 柱 drawn as its square and diagonals
    int kind = 0;
    Poly poly;
};

struct Room {
    int kind = 0;
    std::vector<V> corners;  // a rectangle's four or a triangle's three
    bool rect = true;
    double area = 0;
    int home = -1;  // the region it lies in for the most part
    bool contains(V q) const {
        if (rect) {
            const double x0 = std::min(corners[0].x, corners[2].x),
                         x1 = std::max(corners[0].x, corners[2].x);
            const double y0 = std::min(corners[0].y, corners[2].y),
                         y1 = std::max(corners[0].y, corners[2].y);
            return q.x >= x0 && q.x <= x1 && q.y >= y0 && q.y <= y1;
        }
        const double s1 = cross(corners[1] - corners[0], q - corners[0]),
                     s2 = cross(corners[2] - corners[1], q - corners[1]),
                     s3 = cross(corners[0] - corners[2], q - corners[2]);
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    }
};

// The class of a room kind on its side of a wall: 3 a closet or board floor, 2 a Japanese
// room, 1 another room; the porch and the balcony are no rooms (0, as the outside).
int roomClassOf(int kind) {
    switch (kind) {
        case 1:
        case 16:
            return 3;
        case 2:
        case 7:
        case 11:
        case 14:
            return 2;
        case 6:
        case 18:
            return 0;
        default:
            return kind >= 1 && kind <= 22 ? 1 : 0;
    }
}

// What lies beyond a stretch of the solid's outline.
enum class Beyond { Region, Opening, Bay };

// A straight stretch of the solid's outline, with the normal pointing out of the solid.
struct Stretch {
    V a, b, n;
    Beyond beyond = Beyond::Region;
    int cls = 0;          // the class of the region beyond
    bool waist = false;   // a waist wall's face
    bool column = false;  // a column's side: no finish lines along it
    bool round = false;   // a round column's: drawn as its circle, not judged
    double len() const { return norm(b - a); }
    V u() const { return unit(b - a); }
};

// A bay window: its outline from one end of the main wall's piece out and back to the other,
// the kind of each side (1 a wall, else the opening's kind).
struct Bay {
    std::vector<V> pts;
    std::vector<int> kinds;
    V mainA, mainB;
};

// A Japanese room's mats: the inner rectangle, the mats of the plan's stored layout (boxes), or
// the half-module cells of the room where none is stored.
struct MatRoom {
    int room = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool stored = false;
    std::vector<std::array<double, 4>> mats;
    int nx = 0, ny = 0;
};

class Floor {
  public:
    Floor(const brak::AppState& s, int floor, const Options& o);
    FloorReport judge(const std::vector<DrawnLine>& drawn, const std::vector<DrawnArc>& arcs);

  private:
    void readElements();
    void joinEnds();
    void buildSolid();
    void buildRegions();
    void traceOutline();
    void readMats();
    // Whether a drawn line lies along u over p (within the tolerance).
    bool coveredAt(V p, V u) const;
    // The offsets across u from p of the drawn lines along u over p, within `reach`.
    std::vector<double> offsetsAt(V p, V u, double reach) const;
    // Whether p lies on a line of a stored mat of room m, along u.
    bool onMat(const MatRoom& m, V p, V u) const;
    bool matApplies(const MatRoom& m, V p) const;
    void judgeBays(FloorReport& rep) const;
    void judgeMats(FloorReport& rep) const;
    // The runs of a → b where `ok` fails (and `applies` holds), as missing pieces.
    template <class Applies, class Ok>
    void requireWhere(FloorReport& rep, const std::string& what, V a, V b, Applies&& applies,
                      Ok&& ok) const;
    bool inSolid(V p, double margin = 0) const;
    int coreAt(V p, double margin = 0) const;
    // Whether p lies inside the core of an opening whose axis runs the way u does.
    bool alongCore(V p, V u) const;
    bool inBay(V p) const;
    // Whether a line along u through p in a bay's box is of the bay's figure: square to or along
    // one of its sides or its main wall (the board, stops, frames, sashes, boxes), at a corner
    // (the mitres and returns), round a bay column, or at a slant in an opening's span (a single
    // sliding door's arrows in its frame, a door's leaf or a fold mark).
    bool bayPiece(V p, V u) const;
    int columnAt(V p, double margin = 0) const;
    int regionAt(V p) const;
    int classAt(V p) const;
    // Why a point of a drawn line is drawn; empty when it is.
    std::string unexplained(V p, const DrawnLine& l) const;
    double mm(double su) const { return su * module_ / 960.0; }
    double su(double mm) const { return mm * 960.0 / module_; }
    // How far from a bay's outline its board may lie: the wall's half thickness and the board's
    // width and as much again (where the board stands in from the outline or out of it).
    double bayReach() const { return h_ + su(150); }
    double paper(double suLen) const { return mm(suLen) / options_.scale; }

    const brak::AppState& s_;
    int f_;
    Options options_;
    int module_ = 1820;
    double h_ = 0, eps_ = 2.5;
    std::vector<Band> bands_;
    std::vector<Column> columns_;
    std::vector<Room> rooms_;
    std::vector<Poly> bayBoxes_;
    std::vector<Bay> bays_;
    std::vector<V> bayColumns_;
    std::vector<MatRoom> matRooms_;
    // The waist walls a bay window stands on, along the main wall's line (ends).
    std::vector<std::pair<V, V>> bayWaists_;
    std::vector<Poly> solid_;
    // The band a piece belongs to, −1 for a corner, −2 − k for column k.
    std::vector<int> solidBand_;
    std::vector<Poly> cores_;
    std::vector<int> coreBand_;
    Cells solidCells_{400}, coreCells_{400}, columnCells_{400};
    std::vector<Stretch> outline_;
    Cells outlineCells_{200};
    const std::vector<DrawnLine>* drawn_ = nullptr;
    Cells lineCells_{200};
    // The raster of regions.
    double rx0_ = 0, ry0_ = 0, rcell_ = 10;
    int rw_ = 0, rh_ = 0;
    std::vector<int> region_;  // −1 a barrier, 0 the outside, 1 … the others
    std::vector<int> regionClass_;
};

Floor::Floor(const brak::AppState& s, int floor, const Options& o) : s_(s), f_(floor), options_(o) {
    module_ = std::max<int>(1, s.ModuleMm);
    h_ = 10.0 * 48.0 * double(s.PlanSetting(8)) / module_;
    eps_ = 2.5;
    readElements();
    joinEnds();
    buildSolid();
    buildRegions();
    traceOutline();
    readMats();
}

void Floor::readElements() {
    const int next = s_.PlanElemNext(1, f_);
    struct Raw {
        int entry, code;
        V a, b;
        bool waist = false;  // the main wall under a bay window
    };
    std::vector<Raw> raws;
    std::vector<Raw> bayPieces;
    for (int i = 1; i < next && i <= s_.PlanElem.UBound(3); ++i) {
        auto fld = [&](int k) { return int(s_.PlanElem(k, f_, i)); };
        const int code = fld(5);
        if (code == 0) continue;
        const int kind = code % 100;
        const bool bay = code / 100 == 3;
        const V a{double(fld(1)), double(fld(2))}, b{double(fld(3)), double(fld(4))};
        if (kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17)) {
            if (bay) {
                bayColumns_.push_back(a);
                bayBoxes_.push_back(
                    makePoly({a + V{-h_, -h_}, a + V{h_, -h_}, a + V{h_, h_}, a + V{-h_, h_}}));
                continue;
            }
            Column c;
            c.c = a;
            c.kind = kind;
            if (kind == 3) {
                c.plain = true;
                c.hx = c.hy = h_;
                if (fld(3) != 0 || fld(4) != 0) c.ax = unit({double(fld(4)), -double(fld(3))});
            } else if (kind == 9) {
                c.hx = 10, c.hy = h_;
            } else if (kind == 10) {
                c.hx = h_, c.hy = 10;
            } else {
                c.hx = 10.0 * fld(6) * 48.0 / module_;
                c.hy = kind == 15 || kind == 17 ? c.hx : 10.0 * fld(7) * 48.0 / module_;
            }
            const V ux = c.ax, uy = left(c.ax);
            c.poly = makePoly({c.c + c.hx * ux + c.hy * uy, c.c - c.hx * ux + c.hy * uy,
                               c.c - c.hx * ux - c.hy * uy, c.c + c.hx * ux - c.hy * uy});
            columns_.push_back(c);
            continue;
        }
        if (norm(b - a) < 1) continue;
        const bool wall = kind == 1, waist = kind == 18;
        const bool opening = kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 7 ||
                             kind == 8 || kind == 11;
        if (bay) {
            if (wall || waist || opening) bayPieces.push_back({i, code, a, b});
            continue;
        }
        if (wall || waist || opening) raws.push_back({i, code, a, b});
    }
    // The bay windows. The piece on the main wall's line (a waist wall, a corrected wall, or the
    // opening itself where the bay was entered as one opening with a bay room outside it) is the
    // waist wall the bay stands on: the main wall's band runs on along it.
    auto inLineWithWall = [&](const Raw& r) {
        for (const Raw& w : raws) {
            if (w.code % 100 != 1 && w.code % 100 != 18) continue;
            const V u = unit(w.b - w.a), n = left(u);
            if (std::abs(dot(r.a - w.a, n)) > 1 || std::abs(dot(r.b - w.a, n)) > 1) continue;
            const double t0 = dot(r.a - w.a, u), t1 = dot(r.b - w.a, u), len = norm(w.b - w.a);
            if (std::max(t0, t1) > -1 && std::min(t0, t1) < len + 1) return true;
        }
        return false;
    };
    std::vector<bool> mainWall(bayPieces.size(), false);
    for (size_t k = 0; k < bayPieces.size(); ++k) {
        const int kind = bayPieces[k].code % 100;
        mainWall[k] = kind == 18 || kind == 8 || (kind != 1 && inLineWithWall(bayPieces[k]));
    }
    for (size_t k = 0; k < bayPieces.size(); ++k) {
        if (!mainWall[k]) continue;
        Raw r = bayPieces[k];
        r.waist = true;
        raws.push_back(r);
        bayWaists_.push_back({r.a, r.b});
        Bay bay;
        bay.mainA = r.a, bay.mainB = r.b;
        // The outline: the bay's walls and openings walked from one end of the main wall's piece
        // to the other.
        std::vector<bool> used(bayPieces.size(), false);
        std::vector<V> pts{r.a};
        std::vector<int> kinds;
        V at = r.a;
        for (bool more = true; more && norm(at - r.b) >= 1;) {
            more = false;
            for (size_t j = 0; j < bayPieces.size() && !more; ++j) {
                if (used[j] || mainWall[j]) continue;
                const Raw& q = bayPieces[j];
                const bool fromA = norm(q.a - at) < 1, fromB = norm(q.b - at) < 1;
                if (!fromA && !fromB) continue;
                used[j] = more = true;
                at = fromA ? q.b : q.a;
                pts.push_back(at);
                kinds.push_back(q.code % 100);
            }
        }
        if (norm(at - r.b) < 1 && pts.size() >= 3) {
            bay.pts = pts;
            bay.kinds = kinds;
        } else {
            // Entered as one opening on the main wall: the bay room outside it gives the
            // outline, its front holding the opening.
            const V u = unit(r.b - r.a), n = left(u);
            for (int i = 1; i < s_.RoomElemNext(f_) && i <= s_.RoomElem.UBound(3); ++i) {
                auto fld = [&](int k) { return double(s_.RoomElem(k, f_, i)); };
                if (int(fld(5)) != 19 || fld(8) >= 10000) continue;
                const V c0{fld(1), fld(2)}, c1{fld(3), fld(4)};
                const std::vector<V> corners{c0, {c1.x, c0.y}, c1, {c0.x, c1.y}};
                double lo = 1e300, hi = -1e300, depth = 0;
                int onLine = 0;
                for (const V& c : corners) {
                    const double v = dot(c - r.a, n);
                    if (std::abs(v) < 1) {
                        ++onLine;
                        lo = std::min(lo, dot(c - r.a, u)), hi = std::max(hi, dot(c - r.a, u));
                    } else {
                        depth = v;
                    }
                }
                const double len = norm(r.b - r.a);
                if (onLine != 2 || lo > len - 1 || hi < 1) continue;
                const V a = r.a + lo * u, b = r.a + hi * u;
                bay.pts = {a, a + depth * n, b + depth * n, b};
                bay.kinds = {1, r.code % 100, 1};
                bay.mainA = a, bay.mainB = b;
                break;
            }
        }
        if (bay.pts.empty()) continue;
        for (size_t i = 0; i + 1 < bay.pts.size(); ++i) {
            const V a = bay.pts[i], b = bay.pts[i + 1];
            bayBoxes_.push_back(
                bandRect(a, unit(b - a), -h_, norm(b - a) + bayReach(), bayReach()));
        }
        bays_.push_back(bay);
    }
    // Round each piece: the main wall's to the finish of the room beside it.
    for (size_t k = 0; k < bayPieces.size(); ++k) {
        const Raw& r = bayPieces[k];
        const V u = unit(r.b - r.a);
        bayBoxes_.push_back(
            bandRect(r.a, u, -h_, norm(r.b - r.a) + h_, h_ + su(mainWall[k] ? 50 : 30)));
    }
    // A band stored twice, or lying wholly on another of the same code, is that one.
    std::vector<bool> gone(raws.size(), false);
    for (size_t i = 0; i < raws.size(); ++i)
        for (size_t j = 0; j < raws.size() && !gone[i]; ++j) {
            if (i == j || gone[j] || raws[i].code != raws[j].code) continue;
            const V u = unit(raws[j].b - raws[j].a), n = left(u);
            const double len = norm(raws[j].b - raws[j].a);
            auto on = [&](V p) {
                return std::abs(dot(p - raws[j].a, n)) < 1 && dot(p - raws[j].a, u) > -1 &&
                       dot(p - raws[j].a, u) < len + 1;
            };
            if (!on(raws[i].a) || !on(raws[i].b)) continue;
            const bool same = norm(raws[i].b - raws[i].a) > len - 1;
            const bool isOpening =
                raws[i].code % 100 != 1 && raws[i].code % 100 != 18 && raws[i].code % 100 != 8;
            if (same ? j < i : !isOpening) gone[i] = true;
        }
    for (size_t i = 0; i < raws.size(); ++i) {
        if (gone[i]) continue;
        Band b;
        b.entry = raws[i].entry;
        b.code = raws[i].code;
        const int kind = b.code % 100;
        b.kind = kind == 1                     ? BandKind::Wall
                 : kind == 18 || raws[i].waist ? BandKind::Waist
                                               : BandKind::Opening;
        b.a = raws[i].a, b.b = raws[i].b;
        b.len = norm(b.b - b.a);
        b.u = unit(b.b - b.a);
        bands_.push_back(b);
    }
    const int rooms = s_.RoomElemNext(f_);
    for (int i = 1; i < rooms && i <= s_.RoomElem.UBound(3); ++i) {
        auto fld = [&](int k) { return int(s_.RoomElem(k, f_, i)); };
        const int kind = fld(5);
        if (kind <= 0 || kind > 100) continue;
        Room r;
        r.kind = kind % 100;
        if (fld(8) >= 10000) {
            r.rect = false;
            r.corners = {{double(fld(1)), double(fld(2))},
                         {double(fld(3)), double(fld(4))},
                         {double(fld(6)), double(fld(7))}};
            r.area = std::abs(cross(r.corners[1] - r.corners[0], r.corners[2] - r.corners[0])) / 2;
        } else {
            const double x0 = fld(1), y0 = fld(2), x1 = fld(3), y1 = fld(4);
            r.corners = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            r.area = std::abs((x1 - x0) * (y1 - y0));
        }
        rooms_.push_back(r);
    }
}

void Floor::joinEnds() {
    auto columnAtPoint = [&](V p) {
        for (const Column& c : columns_)
            if (norm(c.c - p) < 1) return true;
        return false;
    };
    // How far along direction d from p the axis runs inside a 柱's square standing at p: half
    // the thickness square on, more at a slant.
    auto squareReach = [&](V p, V d) {
        for (const Column& c : columns_)
            if (c.plain && norm(c.c - p) < 1)
                return h_ / std::max(std::abs(dot(d, c.ax)), std::abs(dot(d, left(c.ax))));
        return h_;
    };
    // Whether a band other than `self` of the kinds asked has an end at p or runs on through it.
    auto meets = [&](size_t self, V p, bool wallsOnly) {
        for (size_t k = 0; k < bands_.size(); ++k) {
            if (k == self) continue;
            const Band& o = bands_[k];
            if (wallsOnly && !o.wallKind()) continue;
            if (norm(o.a - p) < 1 || norm(o.b - p) < 1) return true;
            const double t = o.along(p);
            if (std::abs(o.across(p)) < 1 && t > 1 && t < o.len - 1) return true;
        }
        return false;
    };
    // Whether another opening in line with opening `self` has an end at p: the two are laid
    // end to end there.
    auto openingInLine = [&](size_t self, V p) {
        const Band& b = bands_[self];
        for (size_t k = 0; k < bands_.size(); ++k) {
            const Band& o = bands_[k];
            if (k == self || o.kind != BandKind::Opening) continue;
            if (std::abs(std::abs(dot(o.u, b.u)) - 1) > 1e-6) continue;
            if (norm(o.a - p) < 1 || norm(o.b - p) < 1) return true;
        }
        return false;
    };
    // Whether a wall other than the one running on under two openings laid end to end meets p.
    auto wallEndsAt = [&](size_t self, V p) {
        for (size_t k = 0; k < bands_.size(); ++k) {
            const Band& o = bands_[k];
            if (k == self || !o.wallKind()) continue;
            if (norm(o.a - p) < 1 || norm(o.b - p) < 1) return true;
            const double t = o.along(p);
            if (std::abs(o.across(p)) < 1 && t > 1 && t < o.len - 1 &&
                std::abs(std::abs(dot(o.u, bands_[self].u)) - 1) > 1e-6)
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < bands_.size(); ++i) {
        Band& b = bands_[i];
        for (int end = 0; end < 2; ++end) {
            const V p = end == 0 ? b.a : b.b;
            const bool column = columnAtPoint(p);
            b.joined[end] = column || meets(i, p, true);
            b.freeEnd[end] = !column && !meets(i, p, false);
            // Openings laid end to end with nothing else at their joint take the wall's place
            // up to it, their frames meeting there: no piece of wall face crosses the joint.
            if (b.kind == BandKind::Opening && !column && openingInLine(i, p) && !wallEndsAt(i, p))
                b.joined[end] = false;
        }
        if (b.kind == BandKind::Opening) {
            b.jamb[0] = squareReach(b.a, b.u), b.jamb[1] = squareReach(b.b, -1.0 * b.u);
            b.coreFrom = b.joined[0] ? b.jamb[0] : 0;
            b.coreTo = b.joined[1] ? b.len - b.jamb[1] : b.len;
        }
    }
}

void Floor::buildSolid() {
    // The openings' cores and the jambs beside them.
    for (size_t i = 0; i < bands_.size(); ++i) {
        const Band& b = bands_[i];
        if (b.kind != BandKind::Opening) continue;
        if (b.coreTo - b.coreFrom > 1) {
            cores_.push_back(bandRect(b.a, b.u, b.coreFrom, b.coreTo, h_));
            coreBand_.push_back(int(i));
        }
        if (b.joined[0]) {
            solid_.push_back(bandRect(b.a, b.u, 0, std::min(b.jamb[0], b.len), h_));
            solidBand_.push_back(int(i));
        }
        if (b.joined[1]) {
            solid_.push_back(bandRect(b.a, b.u, std::max(0.0, b.len - b.jamb[1]), b.len, h_));
            solidBand_.push_back(int(i));
        }
    }
    // The walls outside the cores that lie on them, a free end reaching half a thickness on.
    for (size_t i = 0; i < bands_.size(); ++i) {
        const Band& w = bands_[i];
        if (!w.wallKind()) continue;
        std::vector<std::pair<double, double>> taken;
        for (const Band& o : bands_) {
            if (o.kind != BandKind::Opening || o.coreTo - o.coreFrom <= 1) continue;
            if (std::abs(w.across(o.a)) > 1 || std::abs(w.across(o.b)) > 1) continue;
            double t0 = w.along(o.a + o.coreFrom * o.u), t1 = w.along(o.a + o.coreTo * o.u);
            if (t1 < t0) std::swap(t0, t1);
            taken.push_back({t0, t1});
        }
        std::sort(taken.begin(), taken.end());
        double from = w.freeEnd[0] ? -h_ : 0;
        const double to = w.freeEnd[1] ? w.len + h_ : w.len;
        auto piece = [&](double t0, double t1) {
            if (t1 - t0 < 0.5) return;
            solid_.push_back(bandRect(w.a, w.u, t0, t1, h_));
            solidBand_.push_back(int(i));
        };
        for (const auto& [t0, t1] : taken) {
            if (t1 <= from) continue;
            if (t0 >= to) break;
            piece(from, std::min(t0, to));
            from = std::max(from, t1);
        }
        piece(from, to);
    }
    // The corners: at every point where bands end or run through, the outer side of each turn
    // of more than a half turn between two solid bands is mitred.
    struct Ray {
        double angle;
        V d;
        bool solid;
    };
    std::map<std::pair<long, long>, std::vector<Ray>> rays;
    auto key = [](V p) { return std::pair{std::lround(p.x), std::lround(p.y)}; };
    for (const Band& b : bands_)
        for (int end = 0; end < 2; ++end) {
            const V p = end == 0 ? b.a : b.b, d = end == 0 ? b.u : -1.0 * b.u;
            const bool solid = b.wallKind() || b.joined[end];
            rays[key(p)].push_back({std::atan2(d.y, d.x), d, solid});
        }
    for (auto& [k, list] : rays) {
        const V p{double(k.first), double(k.second)};
        for (const Band& b : bands_) {
            const double t = b.along(p);
            if (std::abs(b.across(p)) > 1 || t <= 1 || t >= b.len - 1) continue;
            const bool solid = b.wallKind() || t < b.coreFrom + 1 || t > b.coreTo - 1;
            list.push_back({std::atan2(b.u.y, b.u.x), b.u, solid});
            list.push_back({std::atan2(-b.u.y, -b.u.x), -1.0 * b.u, solid});
        }
    }
    for (auto& [k, list] : rays) {
        if (list.size() < 2) continue;
        const V p{double(k.first), double(k.second)};
        std::sort(list.begin(), list.end(),
                  [](const Ray& a, const Ray& b) { return a.angle < b.angle; });
        for (size_t r = 0; r < list.size(); ++r) {
            const Ray& r1 = list[r];
            const Ray& r2 = list[(r + 1) % list.size()];
            double gap = r2.angle - r1.angle;
            if (r + 1 == list.size()) gap += 2 * kPi;
            if (gap <= kPi + 1e-6 || gap >= 2 * kPi - 1e-6 || !r1.solid || !r2.solid) continue;
            // The faces toward the turn: r1's on its right (toward r2 going round), r2's on its
            // left.
            const V n1 = -1.0 * left(r1.d), n2 = left(r2.d);
            const V a1 = p + h_ * n1, a2 = p + h_ * n2;
            const double det = cross(r1.d, r2.d);
            if (std::abs(det) < 1e-9) continue;
            const double t = cross(a2 - a1, r2.d) / det;
            const V m = a1 + t * r1.d;
            if (norm(m - p) > 6 * h_) continue;
            solid_.push_back(makePoly({p, a1, m, a2}));
            solidBand_.push_back(-1);
        }
    }
    for (size_t k = 0; k < columns_.size(); ++k) {
        solid_.push_back(columns_[k].poly);
        solidBand_.push_back(-2 - int(k));
    }
    for (size_t k = 0; k < solid_.size(); ++k)
        solidCells_.add(int(k), solid_[k].x0, solid_[k].y0, solid_[k].x1, solid_[k].y1);
    for (size_t k = 0; k < cores_.size(); ++k)
        coreCells_.add(int(k), cores_[k].x0, cores_[k].y0, cores_[k].x1, cores_[k].y1);
    for (size_t k = 0; k < columns_.size(); ++k)
        columnCells_.add(int(k), columns_[k].poly.x0, columns_[k].poly.y0, columns_[k].poly.x1,
                         columns_[k].poly.y1);
}

bool Floor::inSolid(V p, double margin) const {
    for (int k : solidCells_.at(p))
        if (solid_[size_t(k)].depth(p) > margin) return true;
    return false;
}

bool Floor::alongCore(V p, V u) const {
    const int k = coreAt(p);
    return k >= 0 && std::abs(cross(u, bands_[size_t(coreBand_[size_t(k)])].u)) < 1e-3;
}

int Floor::coreAt(V p, double margin) const {
    for (int k : coreCells_.at(p))
        if (cores_[size_t(k)].depth(p) > margin) return k;
    return -1;
}

bool Floor::bayPiece(V p, V u) const {
    for (const V& c : bayColumns_)
        if (norm(p - c) < 2 * h_) return true;
    for (const Bay& bay : bays_) {
        const size_t n = bay.pts.size();
        for (size_t i = 0; i < n; ++i) {
            // Side i runs from point i to the next; side n − 1 is the main wall back to the start.
            const V a = bay.pts[i], b = i + 1 < n ? bay.pts[i + 1] : bay.pts[0];
            if (norm(p - a) < h_ + su(100)) return true;
            const V d = unit(b - a);
            const double t = dot(p - a, d), v = std::abs(dot(p - a, left(d)));
            if (t < -bayReach() || t > norm(b - a) + bayReach() || v > bayReach() + su(400))
                continue;
            const double along = std::abs(dot(u, d));
            if (along > 0.9995 || along < 0.02) return true;
            // In an opening's span its figure's marks (a single sliding door's arrows) lie at
            // a slant in its frame; a door's leaf and a fold mark reach out of it.
            const int kind = i + 1 < n ? bay.kinds[i] : 18;
            if (kind != 1 && kind != 18 && t > 0 && t < norm(b - a) &&
                (v < bayReach() || kind == 4 || kind == 11))
                return true;
        }
    }
    return false;
}

bool Floor::inBay(V p) const {
    for (const Poly& b : bayBoxes_)
        if (b.depth(p) > 0) return true;
    return false;
}

int Floor::columnAt(V p, double margin) const {
    for (int k : columnCells_.at(p))
        if (columns_[size_t(k)].poly.depth(p) > margin) return k;
    return -1;
}

void Floor::buildRegions() {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto take = [&](const Poly& q) {
        x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0);
        x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
    };
    for (const Poly& q : solid_) take(q);
    for (const Poly& q : cores_) take(q);
    for (const Poly& q : bayBoxes_) take(q);
    if (x0 > x1) return;
    rcell_ = su(10);
    const double margin = su(500);
    rx0_ = x0 - margin, ry0_ = y0 - margin;
    rw_ = int((x1 - x0 + 2 * margin) / rcell_) + 1;
    rh_ = int((y1 - y0 + 2 * margin) / rcell_) + 1;
    region_.assign(size_t(rw_) * size_t(rh_), -2);
    auto centre = [&](int i, int j) {
        return V{rx0_ + (i + 0.5) * rcell_, ry0_ + (j + 0.5) * rcell_};
    };
    for (int j = 0; j < rh_; ++j)
        for (int i = 0; i < rw_; ++i) {
            const V c = centre(i, j);
            // Pieces that meet side by side (a jamb and its core) leave no slit between them.
            if (inSolid(c, -1) || coreAt(c, -1) >= 0 || inBay(c))
                region_[size_t(j) * size_t(rw_) + size_t(i)] = -1;
        }
    int next = 0;
    std::vector<int> stack;
    for (int j0 = 0; j0 < rh_; ++j0)
        for (int i0 = 0; i0 < rw_; ++i0) {
            if (region_[size_t(j0) * size_t(rw_) + size_t(i0)] != -2) continue;
            const int id = next++;
            stack.assign(1, j0 * rw_ + i0);
            region_[size_t(j0) * size_t(rw_) + size_t(i0)] = id;
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                const int i = c % rw_, j = c / rw_;
                const int nb[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
                for (const auto& q : nb) {
                    if (q[0] < 0 || q[1] < 0 || q[0] >= rw_ || q[1] >= rh_) continue;
                    int& r = region_[size_t(q[1]) * size_t(rw_) + size_t(q[0])];
                    if (r != -2) continue;
                    r = id;
                    stack.push_back(q[1] * rw_ + q[0]);
                }
            }
        }
    std::vector<long> regionCells(size_t(next), 0);
    for (int id : region_)
        if (id >= 0) ++regionCells[size_t(id)];
    // The regions by the rooms that lie in them for the most part.
    regionClass_.assign(size_t(next), 0);
    std::vector<std::map<int, double>> classArea(static_cast<size_t>(next));
    for (Room& r : rooms_) {
        std::map<int, double> cells;
        double rxa = 1e300, rya = 1e300, rxb = -1e300, ryb = -1e300;
        for (const V& c : r.corners)
            rxa = std::min(rxa, c.x), rya = std::min(rya, c.y), rxb = std::max(rxb, c.x),
            ryb = std::max(ryb, c.y);
        const int ia = std::max(0, int((rxa - rx0_) / rcell_)),
                  ib = std::min(rw_ - 1, int((rxb - rx0_) / rcell_));
        const int ja = std::max(0, int((rya - ry0_) / rcell_)),
                  jb = std::min(rh_ - 1, int((ryb - ry0_) / rcell_));
        for (int j = ja; j <= jb; ++j)
            for (int i = ia; i <= ib; ++i) {
                const int id = region_[size_t(j) * size_t(rw_) + size_t(i)];
                if (id > 0 && r.contains(centre(i, j))) cells[id] += 1;
            }
        double best = 0;
        for (const auto& [id, n] : cells)
            if (n > best) best = n, r.home = id;
        // A rectangle halved by a wall lies in the region it closes in: of the regions that
        // hold as much of it, the one that lies most within it.
        double share = 0;
        for (const auto& [id, n] : cells)
            if (id > 0 && n >= 0.9 * best && n / double(regionCells[size_t(id)]) > share)
                share = n / double(regionCells[size_t(id)]), r.home = id;
        if (r.home > 0) classArea[size_t(r.home)][roomClassOf(r.kind)] += r.area;
    }
    // The outside is the region at the raster's corner; a region that holds no room is as the
    // outside; another is of the class most of its rooms' area is.
    for (int id = 1; id < next; ++id) {
        double best = -1;
        for (const auto& [cls, area] : classArea[size_t(id)])
            if (area > best) best = area, regionClass_[size_t(id)] = cls;
    }
}

int Floor::regionAt(V p) const {
    const int i0 = int(std::floor((p.x - rx0_) / rcell_)),
              j0 = int(std::floor((p.y - ry0_) / rcell_));
    // A cell beside a wall may hold the wall at its centre: the nearest cell round it that does
    // not.
    for (int r = 0; r <= 2; ++r)
        for (int j = j0 - r; j <= j0 + r; ++j)
            for (int i = i0 - r; i <= i0 + r; ++i) {
                if (i < 0 || j < 0 || i >= rw_ || j >= rh_) return 0;
                const int id = region_[size_t(j) * size_t(rw_) + size_t(i)];
                if (id >= 0) return id;
            }
    return -1;
}

int Floor::classAt(V p) const {
    const int id = regionAt(p);
    if (id <= 0) return 0;
    // The room that holds the point and lies in its region, the smallest of them.
    const Room* best = nullptr;
    for (const Room& r : rooms_)
        if (r.home == id && r.contains(p) && (!best || r.area < best->area)) best = &r;
    return best ? roomClassOf(best->kind) : regionClass_[size_t(id)];
}

void Floor::traceOutline() {
    // Every side of every piece of the solid, where the point just beyond it lies outside the
    // solid: there the outline runs.
    const double step = su(2), beyond = 1.5;
    for (size_t k = 0; k < solid_.size(); ++k) {
        const Poly& q = solid_[k];
        const int band = solidBand_[k];
        const bool waist = band >= 0 && bands_[size_t(band)].kind == BandKind::Waist;
        const int column = band <= -2 ? -2 - band : -1;
        const bool round = column >= 0 && (columns_[size_t(column)].kind == 15 ||
                                           columns_[size_t(column)].kind == 17);
        for (size_t e = 0; e < q.p.size(); ++e) {
            const V a = q.p[e], b = q.p[(e + 1) % q.p.size()];
            const double len = norm(b - a);
            if (len < 0.5) continue;
            const V u = unit(b - a), n = -1.0 * left(u);  // the polygon runs round its inside
            // Outward: the side away from the polygon's inside.
            const V out = q.depth(a + 0.5 * len * u + beyond * n) < 0 ? n : -1.0 * n;
            const int steps = std::max(1, int(std::ceil(len / step)));
            int runFrom = -1, runClass = 0;
            Beyond runKind = Beyond::Region;
            auto flush = [&](int to) {
                if (runFrom < 0) return;
                Stretch st;
                st.a = a + (double(runFrom) / steps) * len * u;
                st.b = a + (double(to) / steps) * len * u;
                st.n = out;
                st.beyond = runKind;
                st.waist = waist;
                st.column = column >= 0;
                st.round = round;
                st.cls = runKind == Beyond::Region
                             ? runClass
                             : classAt(0.5 * (st.a + st.b) + (beyond + rcell_) * out);
                if (st.len() > 0.5) outline_.push_back(st);
                runFrom = -1;
            };
            for (int i = 0; i <= steps; ++i) {
                const double t = std::min(len, (i + 0.5) * len / steps);
                const V p = a + t * u + beyond * out;
                // A side running along the axis of another opening, inside its core (a jamb
                // piece under a door laid across its end), lies within that opening's frame:
                // no wall's edge is drawn there.
                const bool exposed =
                    i < steps && !inSolid(p) && !alongCore(a + t * u - beyond * out, u);
                Beyond kind = Beyond::Region;
                if (exposed) {
                    if (inBay(p))
                        kind = Beyond::Bay;
                    else if (coreAt(p) >= 0)
                        kind = Beyond::Opening;
                }
                // A face is judged by the room beside each stretch of it: where the room
                // changes along the face (two rooms meeting on it), the stretch ends.
                const int cls = exposed && kind == Beyond::Region ? classAt(p + rcell_ * out) : 0;
                if (!exposed || (runFrom >= 0 && (kind != runKind || cls != runClass))) flush(i);
                if (exposed && runFrom < 0) runFrom = i, runKind = kind, runClass = cls;
            }
            flush(steps);
        }
    }
    // Pieces that overlap (a wall under an opening's jamb piece) give the same stretch twice:
    // it is required once.
    std::vector<Stretch> once;
    for (const Stretch& st : outline_) {
        const bool seen = std::any_of(once.begin(), once.end(), [&](const Stretch& o) {
            return dot(o.n, st.n) > 0.999 && ((norm(o.a - st.a) < 1 && norm(o.b - st.b) < 1) ||
                                              (norm(o.a - st.b) < 1 && norm(o.b - st.a) < 1));
        });
        if (!seen) once.push_back(st);
    }
    outline_.swap(once);
    for (size_t k = 0; k < outline_.size(); ++k) {
        const Stretch& st = outline_[k];
        outlineCells_.add(int(k), std::min(st.a.x, st.b.x) - su(60),
                          std::min(st.a.y, st.b.y) - su(60), std::max(st.a.x, st.b.x) + su(60),
                          std::max(st.a.y, st.b.y) + su(60));
    }
}

// The offsets of the finish lines beside a face of class `cls`, in millimetres from the face
// (positive out of the solid, negative into it).
std::vector<double> finishOffsets(int cls, bool waist) {
    switch (cls) {
        case 1:
            return {22, 45};
        case 2:
            return waist ? std::vector<double>{} : std::vector<double>{-22, -30};
        case 3:
            return waist ? std::vector<double>{} : std::vector<double>{-19};
        default:
            return waist ? std::vector<double>{} : std::vector<double>{37, 45};
    }
}

std::string Floor::unexplained(V p, const DrawnLine& l) const {
    const V la{l.x1, l.y1}, lb{l.x2, l.y2};
    const V lu = unit(lb - la);
    auto parallel = [&](V u) { return std::abs(dot(lu, u)) > 0.9995; };
    // The finish lines of an ordinary room beside a bay window's waist wall: the waist wall
    // stands below the bay's sill and its room face is finished like any waist wall's, the
    // lines running on to the finish of the walls it meets.
    for (const auto& [wa, wb] : bayWaists_) {
        const V u = unit(wb - wa), n = left(u);
        const double len = norm(wb - wa), reach = h_ + su(45) + eps_;
        if (!parallel(u)) continue;
        const double va = dot(la - wa, n), vb = dot(lb - wa, n);
        if (std::abs(va - vb) > eps_) continue;
        const bool atFinish = std::abs(std::abs(va) - (h_ + su(22))) < eps_ ||
                              std::abs(std::abs(va) - (h_ + su(45))) < eps_;
        const double t = dot(p - wa, u);
        const V side = wa + 0.5 * len * u + (va > 0 ? 1.0 : -1.0) * (h_ + su(45) + rcell_ + 3) * n;
        if (atFinish && t >= -reach && t <= len + reach && classAt(side) == 1) return {};
    }
    // A column's square: its edges and diagonals, or anything within another column's box.
    const int col = columnAt(p, eps_);
    if (col >= 0) {
        const Column& c = columns_[size_t(col)];
        if (!c.plain) return {};
        const std::vector<V>& q = c.poly.p;
        for (size_t k = 0; k < 4; ++k) {
            if (distToSegment(la, q[k], q[(k + 1) % 4]) < eps_ &&
                distToSegment(lb, q[k], q[(k + 1) % 4]) < eps_ + norm(lb - la))
                if (distToSegment(p, q[k], q[(k + 1) % 4]) < eps_) return {};
            if (distToSegment(p, q[k], q[(k + 2) % 4]) < eps_ &&
                parallel(unit(q[(k + 2) % 4] - q[k])))
                return {};
        }
        return "a line in a column's square";
    }
    // A 柱's square is drawn whole, also where its side lies inside the solid (a slanting
    // element's jamb piece running past it).
    for (int k : columnCells_.at(p)) {
        const Column& c = columns_[size_t(k)];
        if (!c.plain) continue;
        const std::vector<V>& q = c.poly.p;
        for (size_t e = 0; e < 4; ++e)
            if (distToSegment(p, q[e], q[(e + 1) % 4]) < eps_ &&
                parallel(unit(q[(e + 1) % 4] - q[e])))
                return {};
    }
    // An opening's core holds its figure.
    if (coreAt(p, eps_) >= 0) return {};
    if (inBay(p)) return bayPiece(p, lu) ? std::string() : "a line in a bay of no piece of it";
    // A bay window's openings: their cross marks square to them, 300 mm either side; inside
    // the bay, away from its board and the waist wall, nothing else.
    for (const Bay& bay : bays_) {
        for (size_t i = 0; i + 1 < bay.pts.size(); ++i) {
            const V a = bay.pts[i], b = bay.pts[i + 1], u = unit(b - a);
            const double t = dot(p - a, u), v = std::abs(dot(p - a, left(u)));
            // A folding door's fold mark reaches a quarter of its width out.
            const double len = norm(b - a), out = std::max(su(320), len / 4 + su(20));
            const bool square = std::abs(dot(lu, u)) < 0.02;
            if (bay.kinds[i] != 1 && t > 0 && t < len && v < bayReach() + out &&
                (square || bay.kinds[i] == 11 || makePoly(bay.pts).depth(p) <= 0))
                return {};
        }
        if (makePoly(bay.pts).depth(p) > 0) return "a line inside a bay";
    }
    // Within the solid: a member across a wall, or an inner finish line along it.
    if (inSolid(p, eps_)) {
        bool onOutline = false;
        outlineCells_.near(p.x, p.y, p.x, p.y, [&](int k) {
            const Stretch& st = outline_[size_t(k)];
            if (distToSegment(p, st.a, st.b) < eps_ && parallel(st.u())) onOutline = true;
        });
        if (onOutline) return {};
        bool innerElsewhere = false;
        for (const Band& b : bands_) {
            const double t = b.along(p), v = b.across(p);
            if (std::abs(v) > h_ + eps_ || t < -h_ - eps_ || t > b.len + h_ + eps_) continue;
            if (parallel(b.u)) {
                // An inner finish line of a Japanese room's or a closet's side (19 and 22 mm
                // lie closer together than the tolerance at some modules: either may be it).
                bool inner = false;
                for (double d : {19.0, 22.0, 30.0})
                    if (std::abs(std::abs(v) - (h_ - su(d))) < eps_) {
                        inner = true;
                        // The room beside the wall, probed off its face away from its ends
                        // (near an end the probe would fall into the wall it meets).
                        const double at =
                            b.len > 6 * h_ ? std::clamp(t, 3 * h_, b.len - 3 * h_) : b.len / 2;
                        const int cls = classAt(
                            b.a + at * b.u + (v > 0 ? 1.0 : -1.0) * (h_ + rcell_ + 3) * left(b.u));
                        if ((d == 19 && cls == 3) || (d != 19 && cls == 2)) return {};
                    }
                if (inner) innerElsewhere = true;
                continue;
            }
            // A member: both ends on the wall's inner lines, one each side.
            const double va = b.across(la), vb = b.across(lb);
            auto inner = [&](double w) {
                for (double d : {0.0, 19.0, 22.0, 30.0})
                    if (std::abs(std::abs(w) - (h_ - su(d))) < eps_) return true;
                return false;
            };
            if (inner(va) && inner(vb) && va * vb < 0) return {};
            // A line from a side's inner finish line to its face, where the room beside that
            // side changes: the finish of the one room closed across.
            const bool faceA = std::abs(std::abs(va) - h_) < eps_,
                       faceB = std::abs(std::abs(vb) - h_) < eps_;
            if (inner(va) && inner(vb) && va * vb > 0 && faceA != faceB) {
                const double at = b.along(p), off = (va > 0 ? 1.0 : -1.0) * (h_ + rcell_ + 3);
                if (classAt(b.a + (at - su(30)) * b.u + off * left(b.u)) !=
                    classAt(b.a + (at + su(30)) * b.u + off * left(b.u)))
                    return {};
            }
        }
        return innerElsewhere ? "a finish line inside the wall toward another room"
                              : "a line inside a wall";
    }
    // On the outline: a face or a jamb.
    std::string why = "a line in a room or outside";
    bool explained = false;
    outlineCells_.near(p.x, p.y, p.x, p.y, [&](int k) {
        if (explained) return;
        const Stretch& st = outline_[size_t(k)];
        const V u = st.u();
        const double t = dot(p - st.a, u), v = dot(p - st.a, st.n);
        const double len = st.len();
        if (std::abs(v) < eps_ && t > -eps_ && t < len + eps_ && parallel(u)) {
            explained = true;
            return;
        }
        if (st.beyond != Beyond::Region || v < -eps_) return;
        const std::vector<double> offsets = finishOffsets(st.cls, st.waist);
        for (double d : {22.0, 37.0, 45.0}) {
            if (std::abs(v - su(d)) >= eps_ || !parallel(u)) continue;
            if (t < -su(d) - su(45) - eps_ || t > len + su(d) + su(45) + eps_) continue;
            if (std::find(offsets.begin(), offsets.end(), d) != offsets.end()) {
                explained = true;
                return;
            }
            why = "a finish line of another room";
        }
        // A cap across the finish lines, or one closing them to the face.
        if (std::abs(dot(lu, u)) < 0.0005 && v <= su(45) + eps_ && t > -su(90) - eps_ &&
            t < len + su(90) + eps_)
            explained = true;
    });
    if (explained) return {};
    // The finish along a column's free sides.
    for (const Column& c : columns_) {
        if (!c.plain) continue;
        const V d = p - c.c;
        const double x = std::abs(dot(d, c.ax)), y = std::abs(dot(d, left(c.ax)));
        if (x <= c.hx + su(45) + eps_ && y <= c.hy + su(45) + eps_) return {};
    }
    // An opening's figure beside it: frames, sashes, leaves, pockets, marks.
    for (const Band& b : bands_) {
        if (b.kind != BandKind::Opening) continue;
        const double t = b.along(p), v = std::abs(b.across(p));
        const int kind = b.code % 100;
        const double reach = kind == 4 || kind == 5 || kind == 11 ? b.len + su(150) : h_ + su(400);
        const double past =
            kind == 2 || kind == 5 ? double(module_) / 2 * 960.0 / module_ + su(100) : su(100);
        if (v <= reach && t >= -past && t <= b.len + past) return {};
    }
    // A room's marks: the tatami of a Japanese room, the cross of a closet or a void, a
    // stair's outline and treads.
    // A Japanese room with the plan's layout stored: only its mats' lines, in the room.
    for (const MatRoom& m : matRooms_) {
        if (!m.stored || !rooms_[size_t(m.room)].contains(p)) continue;
        if (onMat(m, p, lu) && regionAt(p) == rooms_[size_t(m.room)].home) return {};
        return "a line of no mat";
    }
    for (const Room& r : rooms_)
        if ((r.kind == 1 || r.kind == 2 || r.kind == 12 || r.kind == 15) && r.rect && r.contains(p))
            return {};
    return why;
}

FloorReport Floor::judge(const std::vector<DrawnLine>& drawn, const std::vector<DrawnArc>& arcs) {
    FloorReport rep;
    (void)arcs;
    const double step = su(1.0);
    const double least = options_.paperMm;
    drawn_ = &drawn;
    Cells& lineCells = lineCells_;
    for (size_t k = 0; k < drawn.size(); ++k)
        lineCells.add(int(k), std::min(drawn[k].x1, drawn[k].x2) - eps_,
                      std::min(drawn[k].y1, drawn[k].y2) - eps_,
                      std::max(drawn[k].x1, drawn[k].x2) + eps_,
                      std::max(drawn[k].y1, drawn[k].y2) + eps_);
    // The extra: every drawn line sampled along its length.
    for (const DrawnLine& l : drawn) {
        const V a{l.x1, l.y1}, b{l.x2, l.y2};
        const double len = norm(b - a);
        const V u = unit(b - a);
        if (inBay(a) && inBay(b)) ++rep.bayLines;
        ++rep.lines;
        rep.drawnMm += paper(len);
        const int n = std::max(1, int(std::ceil(len / step)));
        double from = -1;
        std::string what;
        auto flush = [&](double to) {
            if (from < 0) return;
            if (paper(to - from) >= least)
                rep.extra.push_back({what, a.x + from * u.x, a.y + from * u.y, a.x + to * u.x,
                                     a.y + to * u.y, paper(to - from)});
            from = -1;
        };
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) * len / n;
            const std::string why = unexplained(a + t * u, l);
            if (why.empty() || (from >= 0 && why != what)) flush(i * len / n);
            if (!why.empty() && from < 0) from = i * len / n, what = why;
        }
        flush(len);
    }
    // The missing: what the reference requires, where no drawn line lies along it.
    auto require = [&](const std::string& what, V a, V b) {
        const V u = unit(b - a);
        requireWhere(
            rep, what, a, b, [](V) { return true; }, [&](V p) { return coveredAt(p, u); });
    };
    for (const Stretch& st : outline_) {
        if (st.beyond == Beyond::Bay || st.round) continue;
        require(st.beyond == Beyond::Opening ? "a jamb" : "a face", st.a, st.b);
        if (st.beyond != Beyond::Region || st.column) continue;
        // The finish lines, away from the stretch's ends, where its corners and jambs end them.
        const double margin = su(50);
        if (st.len() <= 2 * margin) continue;
        const V u = st.u();
        for (double d : finishOffsets(st.cls, st.waist)) {
            const V off = su(d) * st.n;
            if (d < 0) {
                require("a finish line", st.a + off + margin * u, st.b + off - margin * u);
                continue;
            }
            // Beyond the face, a finish line ends where it meets the finish of a face at a sharp
            // corner: no further than where that face lies nearer than its offset.
            const size_t self = size_t(&st - outline_.data());
            auto clear = [&](V p) {
                bool nearer = false;
                outlineCells_.near(p.x, p.y, p.x, p.y, [&](int k) {
                    const Stretch& o = outline_[size_t(k)];
                    if (size_t(k) != self && o.beyond == Beyond::Region &&
                        distToSegment(p, o.a, o.b) < su(d) - eps_)
                        nearer = true;
                });
                return !nearer;
            };
            requireWhere(rep, "a finish line", st.a + off + margin * u, st.b + off - margin * u,
                         clear, [&](V p) { return coveredAt(p, u); });
        }
    }
    // Each opening's figure along its core.
    for (size_t k = 0; k < cores_.size(); ++k) {
        const Band& b = bands_[size_t(coreBand_[k])];
        // A bay window's own elements are drawn by its pass (the main wall open to the bay).
        if (b.code / 100 == 3) continue;
        const double len = b.coreTo - b.coreFrom;
        const int n = std::max(1, int(std::ceil(len / step)));
        double from = -1;
        for (int i = 0; i <= n; ++i) {
            bool on = false;
            if (i < n) {
                const V p = b.a + (b.coreFrom + (i + 0.5) * len / n) * b.u;
                const V nrm = left(b.u);
                lineCells.near(p.x - h_ - su(120), p.y - h_ - su(120), p.x + h_ + su(120),
                               p.y + h_ + su(120), [&](int j) {
                                   if (on) return;
                                   const DrawnLine& l = drawn[size_t(j)];
                                   const V la{l.x1, l.y1}, lb{l.x2, l.y2};
                                   if (!runsAlong(la, lb, b.u, eps_)) return;
                                   const double v = dot(la - p, nrm);
                                   const double t0 = dot(la - p, b.u), t1 = dot(lb - p, b.u);
                                   on = std::abs(v) <= h_ + su(120) && std::min(t0, t1) <= eps_ &&
                                        std::max(t0, t1) >= -eps_;
                               });
            }
            if (on || i == n) {
                if (from >= 0 && paper((i - from) * len / n) >= least)
                    rep.missing.push_back(
                        {"an opening's figure", (b.a + (b.coreFrom + from * len / n) * b.u).x,
                         (b.a + (b.coreFrom + from * len / n) * b.u).y,
                         (b.a + (b.coreFrom + i * len / n) * b.u).x,
                         (b.a + (b.coreFrom + i * len / n) * b.u).y, paper((i - from) * len / n)});
                from = -1;
            } else if (from < 0) {
                from = i;
            }
        }
    }
    judgeBays(rep);
    judgeMats(rep);
    return rep;
}

void Floor::readMats() {
    const double tol = 2;
    for (size_t r = 0; r < rooms_.size(); ++r) {
        const Room& room = rooms_[r];
        if (room.kind != 2 || !room.rect || room.home <= 0) continue;
        MatRoom m;
        m.room = int(r);
        m.x0 = std::min(room.corners[0].x, room.corners[2].x) + h_;
        m.x1 = std::max(room.corners[0].x, room.corners[2].x) - h_;
        m.y0 = std::min(room.corners[0].y, room.corners[2].y) + h_;
        m.y1 = std::max(room.corners[0].y, room.corners[2].y) - h_;
        if (m.x1 - m.x0 < 240 || m.y1 - m.y0 < 240) continue;
        // The joints of the mats as the plan stores them: its drafting lines of the joint kind
        // inside the inner rectangle, square to it.
        struct Joint {
            bool upright;
            double at, from, to;
        };
        std::vector<Joint> joints;
        for (int i = 1; i < s_.KigoElemNext(1, f_) && i <= s_.KigoElem.UBound(3); ++i) {
            if (s_.KigoElem(5, f_, i) != 6) continue;
            const double ax = s_.KigoElem(1, f_, i), ay = s_.KigoElem(2, f_, i);
            const double bx = s_.KigoElem(3, f_, i), by = s_.KigoElem(4, f_, i);
            auto inside = [&](double x, double y) {
                return x > m.x0 - tol && x < m.x1 + tol && y > m.y0 - tol && y < m.y1 + tol;
            };
            if (!inside(ax, ay) || !inside(bx, by)) continue;
            if (std::abs(ax - bx) < 0.5 && std::abs(ay - by) > tol)
                joints.push_back({true, ax, std::min(ay, by), std::max(ay, by)});
            else if (std::abs(ay - by) < 0.5 && std::abs(ax - bx) > tol)
                joints.push_back({false, ay, std::min(ax, bx), std::max(ax, bx)});
        }
        m.nx = std::max(1, int(std::lround((m.x1 - m.x0) / 480)));
        m.ny = std::max(1, int(std::lround((m.y1 - m.y0) / 480)));
        if (joints.empty()) {
            matRooms_.push_back(m);
            continue;
        }
        // The joints on the room's own half-module grid (a set saved at another module than it
        // reads back at keeps its joints where that module's walls put them).
        const double gw = (m.x1 - m.x0) / m.nx, gh = (m.y1 - m.y0) / m.ny;
        auto snapX = [&](double x) { return m.x0 + double(std::lround((x - m.x0) / gw)) * gw; };
        auto snapY = [&](double y) { return m.y0 + double(std::lround((y - m.y0) / gh)) * gh; };
        for (Joint& j : joints) {
            j.at = j.upright ? snapX(j.at) : snapY(j.at);
            j.from = j.upright ? snapY(j.from) : snapX(j.from);
            j.to = j.upright ? snapY(j.to) : snapX(j.to);
        }
        // The cells between the joints' lines, joined where no joint parts them: each piece is
        // a mat.
        std::vector<double> xs{m.x0, m.x1}, ys{m.y0, m.y1};
        auto addAt = [&](std::vector<double>& v, double at) {
            if (std::none_of(v.begin(), v.end(), [&](double o) { return std::abs(o - at) < tol; }))
                v.push_back(at);
        };
        for (const Joint& j : joints) addAt(j.upright ? xs : ys, j.at);
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        const int cw = int(xs.size()) - 1, ch = int(ys.size()) - 1;
        auto parted = [&](bool upright, double at, double mid) {
            return std::any_of(joints.begin(), joints.end(), [&](const Joint& j) {
                return j.upright == upright && std::abs(j.at - at) < tol && mid > j.from &&
                       mid < j.to;
            });
        };
        std::vector<int> piece(size_t(cw * ch), -1);
        int pieces = 0;
        for (int c0 = 0; c0 < cw * ch; ++c0) {
            if (piece[size_t(c0)] >= 0) continue;
            std::vector<int> stack{c0};
            piece[size_t(c0)] = pieces;
            while (!stack.empty()) {
                const int c = stack.back();
                stack.pop_back();
                const int i = c % cw, j = c / cw;
                const double mx = (xs[size_t(i)] + xs[size_t(i) + 1]) / 2,
                             my = (ys[size_t(j)] + ys[size_t(j) + 1]) / 2;
                const std::array<std::array<int, 2>, 4> nb{
                    {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}}};
                for (const auto& [ni, nj] : nb) {
                    if (ni < 0 || nj < 0 || ni >= cw || nj >= ch ||
                        piece[size_t(nj * cw + ni)] >= 0)
                        continue;
                    const bool cut = ni != i ? parted(true, xs[size_t(std::max(i, ni))], my)
                                             : parted(false, ys[size_t(std::max(j, nj))], mx);
                    if (cut) continue;
                    piece[size_t(nj * cw + ni)] = pieces;
                    stack.push_back(nj * cw + ni);
                }
            }
            ++pieces;
        }
        for (int k = 0; k < pieces; ++k) {
            std::array<double, 4> box{1e300, 1e300, -1e300, -1e300};
            for (int c = 0; c < cw * ch; ++c) {
                if (piece[size_t(c)] != k) continue;
                const size_t i = size_t(c % cw), j = size_t(c / cw);
                box = {std::min(box[0], xs[i]), std::min(box[1], ys[j]),
                       std::max(box[2], xs[i + 1]), std::max(box[3], ys[j + 1])};
            }
            m.mats.push_back(box);
        }
        m.stored = true;
        matRooms_.push_back(m);
    }
}

// The lines of a mat: its four edges and the two borders along its long sides (across the top
// and bottom of a square half mat), 30 mm in from them.
std::vector<std::pair<V, V>> matLines(const std::array<double, 4>& b, double e) {
    const auto [x0, y0, x1, y1] = b;
    std::vector<std::pair<V, V>> out{
        {{x0, y0}, {x1, y0}}, {{x1, y0}, {x1, y1}}, {{x1, y1}, {x0, y1}}, {{x0, y1}, {x0, y0}}};
    if (x1 - x0 >= y1 - y0 - 1) {
        out.push_back({{x0, y0 + e}, {x1, y0 + e}});
        out.push_back({{x0, y1 - e}, {x1, y1 - e}});
    } else {
        out.push_back({{x0 + e, y0}, {x0 + e, y1}});
        out.push_back({{x1 - e, y0}, {x1 - e, y1}});
    }
    return out;
}

bool Floor::matApplies(const MatRoom& m, V p) const {
    // In the room, clear of the walls' solid round it (whose faces are judged as faces).
    return regionAt(p) == rooms_[size_t(m.room)].home && !inSolid(p, -(eps_ + rcell_));
}

bool Floor::onMat(const MatRoom& m, V p, V u) const {
    for (const auto& box : m.mats)
        for (const auto& [a, b] : matLines(box, su(30)))
            if (std::abs(dot(unit(b - a), u)) > 0.9995 && distToSegment(p, a, b) < eps_)
                return true;
    return false;
}

void Floor::judgeMats(FloorReport& rep) const {
    const double e = su(30);
    for (const MatRoom& m : matRooms_) {
        auto applies = [&](V p) { return matApplies(m, p); };
        if (m.stored) {
            for (const auto& box : m.mats)
                for (const auto& [a, b] : matLines(box, e))
                    requireWhere(rep, "a mat", a, b, applies,
                                 [&](V p) { return coveredAt(p, unit(b - a)); });
            continue;
        }
        // No layout stored: every half-module cell of the room holds a mat: lines of its edges or
        // borders run across it.
        const double cw = (m.x1 - m.x0) / m.nx, ch = (m.y1 - m.y0) / m.ny;
        for (int j = 0; j < m.ny; ++j)
            for (int i = 0; i < m.nx; ++i) {
                const double x0 = m.x0 + i * cw, y0 = m.y0 + j * ch, x1 = x0 + cw, y1 = y0 + ch;
                const V mid{(x0 + x1) / 2, (y0 + y1) / 2};
                if (!applies(mid)) continue;
                bool held = false;
                const double in = su(5);
                lineCells_.near(x0, y0, x1, y1, [&](int k) {
                    const DrawnLine& l = (*drawn_)[size_t(k)];
                    if (held) return;
                    if (std::abs(l.y1 - l.y2) < 0.5 && l.y1 > y0 + in && l.y1 < y1 - in)
                        held = std::min(std::max(l.x1, l.x2), x1) -
                                   std::max(std::min(l.x1, l.x2), x0) >
                               cw / 2;
                    else if (std::abs(l.x1 - l.x2) < 0.5 && l.x1 > x0 + in && l.x1 < x1 - in)
                        held = std::min(std::max(l.y1, l.y2), y1) -
                                   std::max(std::min(l.y1, l.y2), y0) >
                               ch / 2;
                });
                rep.requiredMm += paper(cw);
                rep.requiredByWhat["a mat"].first += paper(cw);
                if (held) {
                    rep.coveredMm += paper(cw);
                    rep.requiredByWhat["a mat"].second += paper(cw);
                    continue;
                }
                rep.missing.push_back({"a mat", x0, mid.y, x1, mid.y, paper(cw)});
            }
    }
}

bool Floor::coveredAt(V p, V u) const {
    bool on = false;
    lineCells_.near(p.x - eps_, p.y - eps_, p.x + eps_, p.y + eps_, [&](int k) {
        if (on) return;
        const DrawnLine& l = (*drawn_)[size_t(k)];
        const V la{l.x1, l.y1}, lb{l.x2, l.y2};
        if (!runsAlong(la, lb, u, eps_)) return;
        on = distToSegment(p, la, lb) < eps_;
    });
    return on;
}

std::vector<double> Floor::offsetsAt(V p, V u, double reach) const {
    std::vector<double> out;
    const V n = left(u);
    lineCells_.near(p.x - reach, p.y - reach, p.x + reach, p.y + reach, [&](int k) {
        const DrawnLine& l = (*drawn_)[size_t(k)];
        const V la{l.x1, l.y1}, lb{l.x2, l.y2};
        if (norm(lb - la) < 0.5 || std::abs(dot(unit(lb - la), u)) < 0.999) return;
        const double v = dot(la - p, n), t0 = dot(la - p, u), t1 = dot(lb - p, u);
        if (std::abs(v) > reach || std::min(t0, t1) > eps_ || std::max(t0, t1) < -eps_) return;
        if (std::none_of(out.begin(), out.end(), [&](double o) { return std::abs(o - v) < 1.5; }))
            out.push_back(v);
    });
    std::sort(out.begin(), out.end());
    return out;
}

template <class Applies, class Ok>
void Floor::requireWhere(FloorReport& rep, const std::string& what, V a, V b, Applies&& applies,
                         Ok&& ok) const {
    const double len = norm(b - a);
    if (len <= 0) return;
    const V u = unit(b - a);
    const int n = std::max(1, int(std::ceil(len / su(1.0))));
    double from = -1, need = 0, have = 0;
    auto flush = [&](double to) {
        if (from >= 0 && paper(to - from) >= options_.paperMm)
            rep.missing.push_back({what, a.x + from * u.x, a.y + from * u.y, a.x + to * u.x,
                                   a.y + to * u.y, paper(to - from)});
        from = -1;
    };
    for (int i = 0; i < n; ++i) {
        const V p = a + ((i + 0.5) * len / n) * u;
        if (!applies(p)) {
            flush(i * len / n);
            continue;
        }
        need += len / n;
        const bool on = ok(p);
        if (on) have += len / n;
        if (on) flush(i * len / n);
        if (!on && from < 0) from = i * len / n;
    }
    flush(len);
    rep.requiredMm += paper(need);
    rep.coveredMm += paper(have);
    auto& byWhat = rep.requiredByWhat[what];
    byWhat.first += paper(need);
    byWhat.second += paper(have);
}

void Floor::judgeBays(FloorReport& rep) const {
    const double reach = bayReach(), board = su(70);
    auto always = [](V) { return true; };
    // The board's two edges, 70 mm apart, near the side's axis.
    auto boardAt = [&](V p, V u, double* edge = nullptr) {
        const std::vector<double> v = offsetsAt(p, u, reach);
        for (size_t i = 0; i < v.size(); ++i)
            for (size_t j = i + 1; j < v.size(); ++j)
                if (std::abs(v[j] - v[i] - board) < eps_) {
                    if (edge) *edge = v[i];
                    return true;
                }
        return false;
    };
    for (const Bay& bay : bays_) {
        const size_t sides = bay.pts.size() - 1;
        for (size_t i = 0; i < sides; ++i) {
            const V a = bay.pts[i], b = bay.pts[i + 1], u = unit(b - a);
            const double len = norm(b - a);
            // Clear of the corners, where the board turns (and may stand in by its width).
            const double from = i == 0 ? h_ + su(160) : su(160);
            const double to = len - (i + 1 == sides ? h_ + su(160) : su(160));
            if (to <= from) continue;
            requireWhere(rep, "a bay's outline", a + from * u, a + to * u, always,
                         [&](V p) { return boardAt(p, u); });
            if (bay.kinds[i] == 1) continue;
            // The opening's figure: its sashes, leaves or frame between the board's edges.
            requireWhere(rep, "a bay's sash", a + from * u, a + to * u, always,
                         [&](V p) { return offsetsAt(p, u, reach).size() >= 3; });
            // Its jambs: a stop across the board a little in from each end.
            double edge = 0;
            // Without a board there is no stop either: both are asked for, across the axis.
            const bool board0 = boardAt(a + 0.5 * len * u, u, &edge);
            const V n = left(u);
            for (int end = 0; end < 2; ++end) {
                const double t0 = end == 0 ? su(5) : len - su(120),
                             t1 = end == 0 ? su(120) : len - su(5);
                bool closed = false;
                if (board0)
                    lineCells_.near(
                        std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach,
                        std::max(a.x, b.x) + reach, std::max(a.y, b.y) + reach, [&](int k) {
                            if (closed) return;
                            const DrawnLine& l = (*drawn_)[size_t(k)];
                            const V la{l.x1, l.y1}, lb{l.x2, l.y2};
                            if (norm(lb - la) < 0.5 || std::abs(dot(unit(lb - la), u)) > 0.02)
                                return;
                            const double t = dot(0.5 * (la + lb) - a, u);
                            const double v0 = std::min(dot(la - a, n), dot(lb - a, n));
                            const double v1 = std::max(dot(la - a, n), dot(lb - a, n));
                            closed = t >= t0 && t <= t1 && v0 <= edge + eps_ &&
                                     v1 >= edge + board - eps_;
                        });
                rep.requiredMm += paper(board);
                rep.requiredByWhat["a bay's jamb"].first += paper(board);
                if (closed) {
                    rep.coveredMm += paper(board);
                    rep.requiredByWhat["a bay's jamb"].second += paper(board);
                } else {
                    const V at = a + (end == 0 ? su(20) : len - su(20)) * u;
                    const V p = at + edge * n, q = at + (edge + board) * n;
                    rep.missing.push_back({"a bay's jamb", p.x, p.y, q.x, q.y, paper(board)});
                }
            }
        }
        // The waist wall under the bay: the main wall's faces run on along it.
        const V a = bay.mainA, b = bay.mainB, u = unit(b - a), n = left(u);
        const double len = norm(b - a), from = h_ + su(90), to = len - h_ - su(90);
        if (to <= from) continue;
        for (const double side : {-1.0, 1.0})
            requireWhere(rep, "a bay's waist wall", a + from * u + side * h_ * n,
                         a + to * u + side * h_ * n, always, [&](V p) { return coveredAt(p, u); });
    }
}

}  // namespace

std::optional<brak::AppState> storedPlan(const std::string& folder, const std::string& name) {
    brak::AppState s;
    brak::setupStartupTables(s, folder);
    s.EnvSetting(1) = folder;
    s.FileName = name;
    brak::SetFileBytes files;
    try {
        for (const char* ext : {".M1", ".M2", ".CGK"}) {
            std::ifstream in(brak::setFilePath(s, ext), std::ios::binary);
            if (in) files[ext] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        if (!brak::decodeSetFiles(s, brak::kReqPlanSet, files)) return std::nullopt;
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
    return s;
}

std::vector<Element> floorElements(const brak::AppState& d, int floor) {
    std::vector<Element> out;
    for (int e = 1; e < d.DrawElemNext(floor); ++e)
        out.push_back({d.DrawElem(floor, 1, e), d.DrawElem(floor, 2, e), d.DrawElem(floor, 3, e),
                       d.DrawElem(floor, 4, e), d.DrawElem(floor, 5, e)});
    return out;
}

std::optional<std::vector<Element>> readElementList(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<Element> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Element e{};
        std::string more;
        if (!(words >> e[0] >> e[1] >> e[2] >> e[3] >> e[4]) || (words >> more))
            return std::nullopt;
        out.push_back(e);
    }
    return out;
}

std::vector<DrawnLine> linesOf(const std::vector<Element>& elements) {
    std::vector<DrawnLine> out;
    for (const auto& [ix1, iy1, ix2, iy2, k] : elements) {
        const double x1 = ix1, y1 = iy1, x2 = ix2, y2 = iy2;
        if (k >= 1 && k <= 5) {
            out.push_back({x1, y1, x2, y2, k});
        } else if (k == 6) {
            out.push_back({x1, y1, x2, y1, 1});
            out.push_back({x2, y1, x2, y2, 1});
            out.push_back({x2, y2, x1, y2, 1});
            out.push_back({x1, y2, x1, y1, 1});
        } else if (k == 8 || k == 10) {
            out.push_back({x1, y1, x2, y2, 1});
        }
    }
    return out;
}

std::vector<DrawnArc> arcsOf(const std::vector<Element>& elements) {
    std::vector<DrawnArc> out;
    for (const Element& e : elements)
        if (e[4] >= 1001) out.push_back({double(e[0]), double(e[1]), double(e[2])});
    return out;
}

std::vector<DrawnLine> floorLines(const brak::AppState& d, int floor) {
    return linesOf(floorElements(d, floor));
}

std::vector<DrawnArc> floorArcs(const brak::AppState& d, int floor) {
    return arcsOf(floorElements(d, floor));
}

FloorReport compareFloor(const brak::AppState& plan, int floor, const std::vector<DrawnLine>& drawn,
                         const std::vector<DrawnArc>& arcs, const Options& options) {
    Floor f(plan, floor, options);
    return f.judge(drawn, arcs);
}

std::map<std::string, int> tally(const FloorReport& report) {
    std::map<std::string, int> out;
    for (const Piece& p : report.missing) ++out["missing " + p.what];
    for (const Piece& p : report.extra) ++out["extra " + p.what];
    return out;
}

std::optional<std::map<std::string, int>> readKnownDifferences(const std::string& path,
                                                               std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::map<std::string, int> known;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line.substr(0, line.find(" | ")));
        std::string house, floor, kind, what, word;
        int count = 0;
        words >> house >> floor >> kind >> count;
        while (words >> word) what += (what.empty() ? "" : " ") + word;
        if (!words.eof() || count <= 0 || (kind != "missing" && kind != "extra") || what.empty()) {
            if (error)
                *error = path + ":" + std::to_string(number) + ": not HOUSE FLOOR KIND COUNT WHAT";
            return std::nullopt;
        }
        known[house + " " + floor + " " + kind + " " + what] += count;
    }
    return known;
}

}  // namespace detailref
