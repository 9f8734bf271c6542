// Roofs that overlap: the stretches of each roof line that are drawn. An eave, verge, ridge or
// hip lying inside another roof face of its own plane is no edge there (the face goes on over
// it), nor one buried in the other roof's body under that face, above the level of its eave;
// and eaves that run along each other in one line under faces of one plane are one eave, drawn
// once over their union. A roof line inside the house's rooms is no edge either.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "elevation/new_pass.h"

namespace brak::elev {

namespace {

constexpr double kPlaneTol = 6;   // a point this near a face's plane (in z) lies in it
constexpr double kInsideTol = 4;  // … and this far inside its outline lies inside it
constexpr double kPieceMin = 10;  // shorter stretches are not drawn
// How far into its face a line on a room's outline looks.
constexpr double kIntoFace = 30;
constexpr double kGround = 6150;  // the height of the ground
// A roof seen edge-on stands in front of a point in its plane where it reaches this much nearer
// (more than a ridge's tiles are shortened at its end).
constexpr double kNearer = 60;

struct Point3 {
    double x = 0, y = 0, z = 0;
};

// Whether a plan point lies inside outline `v` and farther than `clear` from every edge of it.
bool insideClear(const std::vector<Point3>& v, double x, double y, double clear) {
    bool in = false;
    const size_t n = v.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point3 &a = v[i], &b = v[j];
        const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
        const double t =
            len2 == 0 ? 0 : std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0, 1.0);
        if (std::hypot(x - a.x - t * ex, y - a.y - t * ey) <= clear) return false;
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x)) in = !in;
    }
    return in;
}

// A roof face: its outline in plan and its plane, z = z0 − (gx (x − x0) + gy (y − y0)).
struct Face {
    std::vector<Point3> v;
    double x0 = 0, y0 = 0, z0 = 0, gx = 0, gy = 0;
    double eaveZ = 0;  // the level of its lowest corner
    bool sloped = false;
    double zAt(double x, double y) const { return z0 - (gx * (x - x0) + gy * (y - y0)); }
    bool holds(const Point3& p) const {
        return sloped && std::abs(zAt(p.x, p.y) - p.z) < kPlaneTol;
    }
    // Whether a point lies in the roof's body under the face: not above its plane, not below
    // the level of its eave (z grows downward).
    bool buries(const Point3& p) const {
        return sloped && p.z > zAt(p.x, p.y) - kPlaneTol && p.z < eaveZ + kPlaneTol;
    }
    // Whether a stretch of a line through `p` that lies in the body is hidden in it: in the
    // face's plane, or above the level of its eave. One at that level under the face lies under
    // its overhang, where the roof is only its boards: a lower roof's eave tucked under a wing's
    // overhang at the wing's eave level is seen there.
    bool hides(const Point3& p) const { return holds(p) || p.z < eaveZ - kPlaneTol; }
    // Whether a plan point lies inside the outline and not within kInsideTol of it.
    bool inside(double x, double y) const { return insideClear(v, x, y, kInsideTol); }
};

Face faceOf(const AppState& s, int g) {
    Face f;
    if (!s.KigoElemNext.inBounds(2, g)) return f;
    const int n = std::min<int>(s.KigoElemNext(2, g), kPolygonVertices);
    for (int k = 1; k <= n; ++k)
        f.v.push_back({double(s.KigoElem(1, g, k)), double(s.KigoElem(2, g, k)),
                       double(s.KigoElem(3, g, k))});
    if (f.v.size() < 3) return f;
    // Newell's normal and the centroid.
    double nx = 0, ny = 0, nz = 0;
    for (size_t i = 0; i < f.v.size(); ++i) {
        const Point3 &a = f.v[i], &b = f.v[(i + 1) % f.v.size()];
        nx += (a.y - b.y) * (a.z + b.z);
        ny += (a.z - b.z) * (a.x + b.x);
        nz += (a.x - b.x) * (a.y + b.y);
        f.x0 += a.x / double(f.v.size());
        f.y0 += a.y / double(f.v.size());
        f.z0 += a.z / double(f.v.size());
        f.eaveZ = std::max(f.eaveZ, a.z);
    }
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len == 0 || std::abs(nz) < 0.2 * len) return f;
    f.gx = nx / nz;
    f.gy = ny / nz;
    f.sloped = true;
    return f;
}

Point3 along(const Point3& a, const Point3& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Where the plan segment a b crosses the outline's edges, as parameters along it.
std::vector<double> crossings(const Face& f, const Point3& a, const Point3& b) {
    std::vector<double> ts;
    const size_t n = f.v.size();
    for (size_t i = 0; i < n; ++i) {
        const Point3 &p = f.v[i], &q = f.v[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y, ex = q.x - p.x, ey = q.y - p.y;
        const double den = dx * ey - dy * ex;
        if (std::abs(den) < 1e-9) continue;
        const double t = ((p.x - a.x) * ey - (p.y - a.y) * ex) / den;
        const double u = ((p.x - a.x) * dy - (p.y - a.y) * dx) / den;
        if (t > 0 && t < 1 && u >= 0 && u <= 1) ts.push_back(t);
    }
    return ts;
}

// The house's rooms as solids: each indoor room of a floor stands from the floor's base up to
// the highest roof of its floor over it, or where none is, to the floor's eave, on which the
// floor above stands. A roof line inside them lies inside the house, such as a stem's roof
// running on into the main block by its overhang.
struct Rooms {
    struct Room {
        std::vector<Point3> v;  // plan corners
        int floor = 0;
    };
    std::vector<Room> rooms;
    std::array<double, kFloors + 1> eave{}, base{};
    std::array<std::vector<const Face*>, kFloors + 1> roofs;  // the roof faces of each floor

    // Inside a room's outline and a unit or more from its edges.
    static bool within(const std::vector<Point3>& v, double x, double y) {
        return insideClear(v, x, y, std::nextafter(1.0, 0.0));
    }
    // Whether the point lies inside the rooms' solids, clear of their tops and bottoms. The roof
    // face `own` of the line looked at is no top: it may run on into the house.
    bool hold(double x, double y, double z, const Face* own) const {
        // The solid over the plan point, floor by floor: top and bottom height codes.
        std::array<bool, kFloors + 1> room{};
        for (const Room& r : rooms)
            if (!room[size_t(r.floor)] && within(r.v, x, y)) room[size_t(r.floor)] = true;
        double hi = 0, lo = 0;
        bool open = false;
        for (int f = 1; f <= kFloors; ++f) {
            if (!room[size_t(f)]) continue;
            double top = eave[size_t(f)];
            bool roofed = false, underOwn = false;
            for (const Face* r : roofs[size_t(f)]) {
                if (!r->inside(x, y)) continue;
                if (r == own) {
                    underOwn = true;
                    continue;
                }
                const double rz = r->zAt(x, y);
                top = roofed ? std::min(top, rz) : rz;
                roofed = true;
            }
            // Where the line's own face is the only roof over the room and no floor stands on
            // it there, the face is the room's top: a roof dragged over the walls, its eave on
            // them, lies lower than the eave line over its rooms.
            if (!roofed && underOwn && (f == kFloors || !room[size_t(f + 1)])) top = own->zAt(x, y);
            if (open && std::abs(base[size_t(f)] - hi) <= kPlaneTol) {
                hi = top;  // the floor stands on the one below
            } else {
                if (open && z < lo - kPlaneTol && z > hi + kPlaneTol) return true;
                hi = top, lo = base[size_t(f)], open = true;
            }
        }
        return open && z < lo - kPlaneTol && z > hi + kPlaneTol;
    }
};

// The rooms of the floors, and the roof faces with the floor their lines give.
Rooms roomsOf(const AppState& s, int floorCount, const std::vector<Face>& faces,
              const std::array<vb::Integer, kRoofLineFaces + 1>& lineFace) {
    Rooms out;
    const double module = s.ModuleMm > 0 ? double(s.ModuleMm) : 1820;
    auto zOf = [&](double mm) { return kGround - mm / module * 960; };
    const double foundation = s.PlanSetting(1);
    for (int f = 1; f <= floorCount; ++f) {
        out.eave[size_t(f)] = zOf(foundation + s.PlanSetting(f + 1));
        out.base[size_t(f)] = f == 1 ? kGround : zOf(foundation + s.PlanSetting(f));
        for (int r = 1; r <= s.RoomElemNext(f) - 1 && s.RoomElem.inBounds(8, f, r); ++r) {
            const int kind = s.RoomElem(5, f, r);
            // A stair keeps its treads in the room table, with codes out of the rooms' range.
            if (kind <= 0 || kind > 100 || kind == kPorch || kind == kVeranda ||
                kind == kBayWindowRoom || s.RoomElem(8, f, r) < 0)
                continue;
            auto at = [&](int field) { return double(s.RoomElem(field, f, r)); };
            Rooms::Room room;
            room.floor = f;
            if (s.RoomElem(8, f, r) < 1000)
                room.v = {{at(1), at(2)}, {at(3), at(2)}, {at(3), at(4)}, {at(1), at(4)}};
            else
                room.v = {{at(1), at(2)}, {at(3), at(4)}, {at(6), at(7)}};
            out.rooms.push_back(room);
        }
    }
    std::vector<int> floorOf(faces.size(), 0);
    const int lines = std::min(s.YaneCount(1, 1, 1) - 1, kRoofLineFaces);
    for (int i = 1; i <= lines; ++i) {
        const int g = lineFace[size_t(i)];
        if (g >= 1 && g < int(faces.size()) && s.YaneLine.inBounds(1, 8, i))
            floorOf[size_t(g)] = s.YaneLine(1, 8, i) % 10;
    }
    for (size_t g = 1; g < faces.size(); ++g)
        if (faces[g].sloped && floorOf[g] >= 1 && floorOf[g] <= kFloors)
            out.roofs[size_t(floorOf[g])].push_back(&faces[g]);
    return out;
}

// Where the plan segment a b crosses the rooms' outlines, as parameters along it.
std::vector<double> roomCrossings(const Rooms& rooms, const Point3& a, const Point3& b) {
    std::vector<double> ts;
    for (const Rooms::Room& r : rooms.rooms) {
        Face f;
        f.v = r.v;
        const std::vector<double> c = crossings(f, a, b);
        ts.insert(ts.end(), c.begin(), c.end());
    }
    return ts;
}

}  // namespace

void NewPass::RituCoplanarSpans() {
    const int lines = std::min(s.YaneCount(1, 1, 1) - 1, kRoofLineFaces);
    LineSpans.assign(size_t(std::max(lines, 0) + 1), {});
    std::vector<Face> faces(1);
    for (int g = 1; g <= s.YaneCount(1, 1, 3) - 1 && g <= kPolygons; ++g)
        faces.push_back(faceOf(s, g));
    const Rooms rooms = roomsOf(s, FloorCount, faces, LineFace);
    auto face = [&](int j) -> const Face& {
        const int g = LineFace[size_t(j)];
        return g >= 1 && g < int(faces.size()) ? faces[size_t(g)] : faces[0];
    };
    auto end = [&](int j, int first) {
        return Point3{double(s.YaneLine(1, first, j)), double(s.YaneLine(1, first + 1, j)),
                      double(s.YaneLine(1, first + 2, j))};
    };
    auto kind = [&](int j) { return s.YaneLine(1, 7, j) % 100; };
    auto drawn = [&](int j) { return s.YaneLine(1, 7, j) != 0 && LineFace[size_t(j)] >= 1; };

    // Eaves along each other under faces of one plane: the first of them takes their union.
    std::vector<int> leader(size_t(lines) + 1, 0);
    std::vector<Point3> from(size_t(lines) + 1), to(size_t(lines) + 1);
    for (int j = 1; j <= lines; ++j) from[size_t(j)] = end(j, 1), to[size_t(j)] = end(j, 4);
    for (int j = 1; j <= lines; ++j) {
        if (!drawn(j) || kind(j) != 1 || leader[size_t(j)] != 0) continue;
        leader[size_t(j)] = j;
        const Point3 a = end(j, 1), b = end(j, 4);
        const double len2 =
            (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z);
        if (len2 < 1) continue;
        double lo = 0, hi = 1;
        auto param = [&](const Point3& p) {
            return ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y) +
                    (p.z - a.z) * (b.z - a.z)) /
                   len2;
        };
        auto offLine = [&](const Point3& p) {
            const Point3 q = along(a, b, param(p));
            return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) +
                             (p.z - q.z) * (p.z - q.z));
        };
        for (bool grew = true; grew;) {
            grew = false;
            for (int m = j + 1; m <= lines; ++m) {
                if (!drawn(m) || kind(m) != 1 || leader[size_t(m)] != 0) continue;
                const Point3 c = end(m, 1), d = end(m, 4);
                if (offLine(c) >= kPlaneTol || offLine(d) >= kPlaneTol) continue;
                const Face &fj = face(j), &fm = face(m);
                if (!fj.sloped || !fm.sloped ||
                    !std::all_of(fm.v.begin(), fm.v.end(),
                                 [&](const Point3& p) { return fj.holds(p); }))
                    continue;
                const double u1 = std::min(param(c), param(d)), u2 = std::max(param(c), param(d));
                if (u2 <= lo || u1 >= hi) continue;
                const Point3& low = param(c) < param(d) ? c : d;
                const Point3& high = param(c) < param(d) ? d : c;
                if (u1 < lo) lo = u1, from[size_t(j)] = low;
                if (u2 > hi) hi = u2, to[size_t(j)] = high;
                leader[size_t(m)] = j;
                grew = true;
            }
        }
    }

    for (int j = 1; j <= lines; ++j) {
        std::vector<LineSpan>& spans = LineSpans[size_t(j)];
        if (!drawn(j) || (kind(j) == 1 && leader[size_t(j)] != j)) continue;
        const Point3 a = from[size_t(j)], b = to[size_t(j)];
        // The stretches inside another roof's body (in a face's plane or under it), as
        // parameters along the line.
        std::vector<std::pair<double, double>> buried, inHouse;
        if (kind(j) >= 1 && kind(j) <= 4) {
            for (size_t g = 1; g < faces.size(); ++g) {
                const Face& f = faces[g];
                if (!f.buries(a) || !f.buries(b)) continue;
                std::vector<double> ts = crossings(f, a, b);
                ts.push_back(0);
                ts.push_back(1);
                std::sort(ts.begin(), ts.end());
                for (size_t k = 0; k + 1 < ts.size(); ++k) {
                    const Point3 mid = along(a, b, (ts[k] + ts[k + 1]) / 2);
                    if (ts[k + 1] > ts[k] && f.inside(mid.x, mid.y) && f.hides(mid))
                        buried.emplace_back(ts[k], ts[k + 1]);
                }
            }
        }
        // The stretches inside the house's rooms: in them, or on their outline where the
        // line's own face runs on into them (a stem's eave along the main block's end wall).
        if (kind(j) >= 1 && kind(j) <= 7) {
            const Face& own = face(j);
            // Split where the line leaves a room and where it passes out from under a roof,
            // so that each piece lies under the same roofs and its middle tells for all of it
            // (a wing's hip running out of the main roof's slope past its verge).
            std::vector<double> ts = roomCrossings(rooms, a, b);
            for (size_t g = 1; g < faces.size(); ++g)
                for (double c : crossings(faces[g], a, b)) ts.push_back(c);
            ts.push_back(0);
            ts.push_back(1);
            std::sort(ts.begin(), ts.end());
            for (size_t k = 0; k + 1 < ts.size(); ++k) {
                if (ts[k + 1] <= ts[k]) continue;
                const Point3 mid = along(a, b, (ts[k] + ts[k + 1]) / 2);
                bool in = rooms.hold(mid.x, mid.y, mid.z, &own);
                if (!in && own.sloped) {
                    // A step into the face, square to the line, towards the face's middle.
                    double nx = a.y - b.y, ny = b.x - a.x;
                    const double nl = std::hypot(nx, ny);
                    if (nl > 0) {
                        nx /= nl, ny /= nl;
                        if (nx * (own.x0 - mid.x) + ny * (own.y0 - mid.y) < 0) nx = -nx, ny = -ny;
                        const double x = mid.x + kIntoFace * nx, y = mid.y + kIntoFace * ny;
                        in = rooms.hold(x, y, own.zAt(x, y), &own);
                    }
                }
                if (in)
                    buried.emplace_back(ts[k], ts[k + 1]), inHouse.emplace_back(ts[k], ts[k + 1]);
            }
        }
        std::sort(buried.begin(), buried.end());
        const double length = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
        // Stretches that touch are one; one shorter than a drawn piece cuts nothing (two
        // outlines meeting at a point of the line give one).
        std::vector<std::pair<double, double>> merged;
        for (const auto& [t1, t2] : buried) {
            if (!merged.empty() && t1 <= merged.back().second + 1e-9)
                merged.back().second = std::max(merged.back().second, t2);
            else
                merged.emplace_back(t1, t2);
        }
        buried.clear();
        for (const auto& m : merged)
            if ((m.second - m.first) * length >= kPieceMin) buried.push_back(m);
        double t = 0;
        auto keep = [&](double t1, double t2) {
            if ((t2 - t1) * length < kPieceMin) return;
            const Point3 p = t1 == 0 ? a : along(a, b, t1), q = t2 == 1 ? b : along(a, b, t2);
            auto house = [&](double at) {
                return std::any_of(inHouse.begin(), inHouse.end(), [&](const auto& r) {
                    return std::abs(r.first - at) < 1e-9 || std::abs(r.second - at) < 1e-9;
                });
            };
            spans.push_back({p.x, p.y, p.z, q.x, q.y, q.z, t1 > 0, t2<1, t1> 0 && house(t1),
                             t2 < 1 && house(t2)});
        };
        for (const auto& [t1, t2] : buried) {
            if (t1 > t) keep(t, t1);
            t = std::max(t, t2);
        }
        if (t < 1) keep(t, 1);
    }

    // An eave that ends against the middle of another one, such as a wing's eave under the
    // main roof's overhang meeting the main eave, has no end there: the other fascia closes it.
    auto onTheMiddleOf = [&](const Point3& p, int m) {
        const Point3 a = from[size_t(m)], b = to[size_t(m)];
        const double len = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
        if (len < 1) return false;
        const double u =
            ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y) + (p.z - a.z) * (b.z - a.z)) /
            (len * len);
        const Point3 q = along(a, b, u);
        return u * len > kPieceMin && (1 - u) * len > kPieceMin &&
               std::hypot(p.x - q.x, p.y - q.y, p.z - q.z) < kInsideTol;
    };
    for (int j = 1; j <= lines; ++j) {
        if (!drawn(j) || kind(j) != 1) continue;
        for (LineSpan& span : LineSpans[size_t(j)])
            for (int m = 1; m <= lines; ++m) {
                if (m == j || !drawn(m) || kind(m) != 1 || leader[size_t(m)] != m ||
                    LineSpans[size_t(m)].empty())
                    continue;
                span.cut1 = span.cut1 || onTheMiddleOf({span.x1, span.y1, span.z1}, m);
                span.cut2 = span.cut2 || onTheMiddleOf({span.x2, span.y2, span.z2}, m);
            }
    }
}

int NewPass::RituEdgeOnHides(double x, double y, double z, double ax, double ay, double bx,
                             double by, bool orUnder) const {
    // Whether a plan point lies on the face's outline: a face does not hide its own edges.
    auto onOutline = [](const Face& f, double px, double py) {
        const size_t n = f.v.size();
        for (size_t i = 0; i < n; ++i) {
            const Point3 &a = f.v[i], &b = f.v[(i + 1) % n];
            const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
            const double t =
                len2 == 0 ? 0 : std::clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.0, 1.0);
            if (std::hypot(px - a.x - t * ex, py - a.y - t * ey) <= kInsideTol) return true;
        }
        return false;
    };
    int mask = 0;
    for (int g = 1; g <= s.YaneCount(1, 1, 3) - 1 && g <= kPolygons; ++g) {
        const Face f = faceOf(s, g);
        // Height codes grow downward: a point under the plane has the greater one.
        const double above = f.zAt(x, y) - z;
        if (!f.sloped || (orUnder ? above >= kPlaneTol : std::abs(above) >= kPlaneTol)) continue;
        if (onOutline(f, x, y) && onOutline(f, ax, ay) && onOutline(f, bx, by)) continue;
        // Seen along y (faces 1 and 3) a face sloping only across x is edge-on, and seen along
        // x (faces 2 and 4) one sloping only across y. Where it reaches along the line of sight
        // through the point:
        for (bool alongY : {true, false}) {
            if (std::abs(alongY ? f.gy : f.gx) > 1e-6) continue;
            const Point3 a = alongY ? Point3{x, -30000, 0} : Point3{-30000, y, 0};
            const Point3 b = alongY ? Point3{x, 30000, 0} : Point3{30000, y, 0};
            const std::vector<double> ts = crossings(f, a, b);
            if (ts.empty()) continue;
            const auto [lo, hi] = std::minmax_element(ts.begin(), ts.end());
            const double from = -30000 + 60000 * *lo, to = -30000 + 60000 * *hi;
            const double at = alongY ? y : x;
            // Face 1 is seen from larger y, 3 from smaller y, 2 from smaller x, 4 from larger x.
            if (alongY ? to > at + kNearer : from < at - kNearer) mask |= 1 << (alongY ? 1 : 2);
            if (alongY ? from < at - kNearer : to > at + kNearer) mask |= 1 << (alongY ? 3 : 4);
        }
    }
    return mask;
}

}  // namespace brak::elev
