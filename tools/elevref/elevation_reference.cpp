// The depth-buffer reference of the elevation and its comparison with a generated face.
#include "tools/elevref/elevation_reference.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <type_traits>

namespace elevref {

OnFace onFace(int face, double x, double y) {
    switch (face) {
        case 1:
            return {x, 11000 - y};
        case 2:
            return {y, x + 4500};
        case 3:
            return {11200 - x, y + 4000};
        case 4:
            return {7500 - y, 16000 - x};
        default:
            return {x, y};
    }
}

void splitWallsAtOpenings(brak::AppState& s) {
    // What takes a wall's stretch where it lies on the wall's line: the openings (sliding doors,
    // doors, single sliding doors, fixes, shutters, folding doors), hanging walls and waist walls.
    auto takes = [](int code) {
        return code == 2 || (code >= 4 && code <= 8) || code == 11 || code == 18;
    };
    for (int f = 1; f <= brak::kFloors; ++f) {
        // The floor as stored: the walls are cut against it, not against pieces cut before.
        const int count = s.PlanElemNext(1, f) - 1;
        std::vector<std::array<brak::Integer, 9>> stored(size_t(std::max(count, 0)));
        for (int e = 1; e <= count; ++e)
            for (int i = 1; i <= 9; ++i) stored[size_t(e - 1)][size_t(i - 1)] = s.PlanElem(i, f, e);
        for (int e = 1; e <= count; ++e) {
            const std::array<brak::Integer, 9>& fields = stored[size_t(e - 1)];
            const int full = fields[4];
            if (full % 100 != 1 || full / 100 % 10 == 3) continue;
            const double ax = fields[0], ay = fields[1], bx = fields[2], by = fields[3];
            const double len = std::hypot(bx - ax, by - ay);
            if (len < 1) continue;
            const double ux = (bx - ax) / len, uy = (by - ay) / len;
            // The stretches along the wall (0 … len) that other elements lying on its line take.
            std::vector<std::pair<double, double>> taken;
            for (int k = 1; k <= count; ++k) {
                const std::array<brak::Integer, 9>& o = stored[size_t(k - 1)];
                const int other = o[4];
                if (k == e || other <= 0 || other / 100 % 10 == 3) continue;
                // A wall stored before it on the same line is the same wall there.
                if (!takes(other % 100) && !(other % 100 == 1 && k < e)) continue;
                const double px = o[0], py = o[1], qx = o[2], qy = o[3];
                auto off = [&](double x, double y) {
                    return std::abs((x - ax) * uy - (y - ay) * ux);
                };
                if (off(px, py) > 2 || off(qx, qy) > 2) continue;
                double t0 = (px - ax) * ux + (py - ay) * uy, t1 = (qx - ax) * ux + (qy - ay) * uy;
                if (t0 > t1) std::swap(t0, t1);
                t0 = std::max(t0, 0.0), t1 = std::min(t1, len);
                if (t1 - t0 >= 1) taken.push_back({t0, t1});
            }
            if (taken.empty()) continue;
            std::sort(taken.begin(), taken.end());
            std::vector<std::pair<double, double>> pieces;
            double from = 0;
            for (const auto& [t0, t1] : taken) {
                if (t0 - from >= 1) pieces.push_back({from, t0});
                from = std::max(from, t1);
            }
            if (len - from >= 1) pieces.push_back({from, len});
            // The first piece stays in the wall's entry; the others are new walls of the floor.
            auto put = [&](int at, const std::pair<double, double>& p) {
                for (int i = 1; i <= 9; ++i) s.PlanElem(i, f, at) = fields[size_t(i - 1)];
                s.PlanElem(1, f, at) = brak::Integer(std::lround(ax + ux * p.first));
                s.PlanElem(2, f, at) = brak::Integer(std::lround(ay + uy * p.first));
                s.PlanElem(3, f, at) = brak::Integer(std::lround(ax + ux * p.second));
                s.PlanElem(4, f, at) = brak::Integer(std::lround(ay + uy * p.second));
            };
            if (pieces.empty()) {
                s.PlanElem(5, f, e) = 0;
                continue;
            }
            put(e, pieces[0]);
            for (size_t k = 1; k < pieces.size(); ++k) {
                const int at = s.PlanElemNext(1, f);
                if (!s.PlanElem.inBounds(9, f, at)) break;
                put(at, pieces[k]);
                s.PlanElemNext(1, f) = brak::Integer(at + 1);
            }
        }
    }
}

namespace {

constexpr double kGround = 6150;  // the height code of the ground
constexpr float kFar = std::numeric_limits<float>::infinity();
// How far above its ridge or hip the top of a stack of ridge tiles lies, in height units.
constexpr double kStackRise = 140;
// An eave's overhang is closed underneath: its fascia reaches this far below the eave, in
// height units, and the soffit runs from the fascia's foot back to the wall. A verge's barge
// board, of two layers, reaches this far under it, square to the verge.
constexpr double kFasciaFoot = 40, kBargeDepth = 60;
// A drawn line this near a roof's edge, in face units, lies on it; a board's lines run on this
// far past the ends of its edge (its end posts and cuts).
constexpr double kOnAnEdge = 6, kBoardEnds = 30;
// A waist wall (a balcony's front) rises this far above its floor and, above the ground floor,
// reaches this far under it, over the floor's edge, in height units.
constexpr double kWaistRise = 528, kWaistBelow = 200;
// The room kinds of a porch and a veranda (ベランダ).
constexpr int kPorchRoom = 6, kVerandaRoom = 18;
// A roof farther than this from a floor's eave, in height units, is no top of its columns.
constexpr double kColumnReach = 1200;
// A point is hidden by a surface more than this much nearer.
constexpr double kNearer = 25;

// The outline bits of a line running (dx, dz) on the face: 1 for a lying line (within 60° of
// level), 2 for a standing one (more than 30°).
char directionBits(double dx, double dz) {
    const double angle = std::atan2(std::abs(dz), std::abs(dx));
    return char((angle < 1.05 ? 1 : 0) | (angle > 0.52 ? 2 : 0));
}

struct Plan3 {
    double x, y, z;  // plan point in stored units, height code
};

// Whether the plan point lies inside the polygon (x, y of its vertices), borders included.
bool insidePlan(const std::vector<Plan3>& poly, double x, double y) {
    bool in = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Plan3 &a = poly[i], &b = poly[j];
        // On the border.
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > 0 && std::abs(cross) / len < 2 && std::min(a.x, b.x) - 2 <= x &&
            x <= std::max(a.x, b.x) + 2 && std::min(a.y, b.y) - 2 <= y &&
            y <= std::max(a.y, b.y) + 2)
            return true;
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// The plane through a polygon: its unit normal and offset, by Newell's method.
struct Plane {
    double nx = 0, ny = 0, nz = 0, off = 0;
    bool ok = false;
};
Plane planeOf(const std::vector<Plan3>& v) {
    Plane p;
    double cx = 0, cy = 0, cz = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const Plan3 &a = v[i], &b = v[(i + 1) % v.size()];
        p.nx += (a.y - b.y) * (a.z + b.z);
        p.ny += (a.z - b.z) * (a.x + b.x);
        p.nz += (a.x - b.x) * (a.y + b.y);
        cx += a.x, cy += a.y, cz += a.z;
    }
    const double len = std::sqrt(p.nx * p.nx + p.ny * p.ny + p.nz * p.nz);
    if (len < 1e-9 || v.empty()) return p;
    p.nx /= len, p.ny /= len, p.nz /= len;
    cx /= v.size(), cy /= v.size(), cz /= v.size();
    p.off = p.nx * cx + p.ny * cy + p.nz * cz;
    p.ok = true;
    return p;
}
// The height code of the plane over a plan point (nothing for a vertical plane).
bool heightAt(const Plane& p, double x, double y, double& z) {
    if (std::abs(p.nz) < 1e-6) return false;
    z = (p.off - p.nx * x - p.ny * y) / p.nz;
    return true;
}

// Numbers the planes: surfaces in one plane share a number.
struct PlaneBook {
    std::map<std::tuple<long, long, long, long>, int> ids;
    int id(const Plane& p) {
        // One sign for the normal, so that a plane seen from either side is one.
        double s = (p.nx < -1e-9 || (std::abs(p.nx) <= 1e-9 &&
                                     (p.ny < -1e-9 || (std::abs(p.ny) <= 1e-9 && p.nz < 0))))
                       ? -1
                       : 1;
        auto key = std::make_tuple(std::lround(s * p.nx * 200), std::lround(s * p.ny * 200),
                                   std::lround(s * p.nz * 200), std::lround(s * p.off / 8));
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        const int n = int(ids.size());
        ids[key] = n;
        return n;
    }
};

struct Builder {
    const brak::AppState& s;
    int face;
    Scene scene;
    PlaneBook planes;
    std::vector<std::vector<Plan3>> roofs;
    std::vector<Plane> roofPlanes;
    int module() const { return s.PlanSetting(10) > 0 ? int(s.PlanSetting(10)) : int(s.ModuleMm); }
    double zOf(double mm) const { return kGround - mm / module() * 960; }

    P3 project(const Plan3& p) const {
        const OnFace at = onFace(face, p.x, p.y);
        return {at.x, p.z, at.d};
    }
    void add(const std::vector<Plan3>& poly, bool roof, bool edges = true, bool soffit = false) {
        Plane pl = planeOf(poly);
        if (!pl.ok) return;
        Surface sf;
        sf.roof = roof;
        sf.soffit = soffit;
        sf.plane = planes.id(pl);
        for (const Plan3& p : poly) sf.v.push_back(project(p));
        if (edges)
            for (size_t i = 0; i < sf.v.size(); ++i)
                scene.edges.push_back({sf.v[i], sf.v[(i + 1) % sf.v.size()], roof, false,
                                       int(scene.surfaces.size())});
        scene.surfaces.push_back(std::move(sf));
    }

    // The roof faces: the lines of each roof group chained into a closed outline.
    void roofFaces() {
        std::map<int, std::vector<std::pair<Plan3, Plan3>>> groups;
        for (int i = 1; i <= s.YaneCount(1, 1, 1) - 1; ++i) {
            const int k = s.YaneLine(1, 7, i);
            if (k == 0) continue;
            groups[k / 100].push_back({{double(s.YaneLine(1, 1, i)), double(s.YaneLine(1, 2, i)),
                                        double(s.YaneLine(1, 3, i))},
                                       {double(s.YaneLine(1, 4, i)), double(s.YaneLine(1, 5, i)),
                                        double(s.YaneLine(1, 6, i))}});
        }
        auto same = [](const Plan3& a, const Plan3& b) {
            return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2;
        };
        for (auto& [group, lines] : groups) {
            std::vector<Plan3> loop{lines[0].first, lines[0].second};
            std::vector<bool> used(lines.size(), false);
            used[0] = true;
            for (bool grew = true; grew && !same(loop.back(), loop.front());) {
                grew = false;
                for (size_t k = 0; k < lines.size(); ++k) {
                    if (used[k]) continue;
                    if (same(lines[k].first, loop.back())) {
                        loop.push_back(lines[k].second);
                    } else if (same(lines[k].second, loop.back())) {
                        loop.push_back(lines[k].first);
                    } else {
                        continue;
                    }
                    used[k] = grew = true;
                    break;
                }
            }
            if (loop.size() < 4 || !same(loop.back(), loop.front())) continue;
            loop.pop_back();
            roofs.push_back(loop);
            roofPlanes.push_back(planeOf(loop));
            const size_t surface = scene.surfaces.size();
            add(loop, true);
            if (surface < scene.surfaces.size()) tiles(group, scene.surfaces[surface]);
            soffits(loop);
        }
    }

    // The closure under each eave of a roof face (a level edge at its lowest height): the
    // fascia's face, hanging from the eave down to its foot, and the soffit from there back
    // under the roof face, parallel to it and kFasciaFoot under it, to the wall the eave
    // overhangs: the first wall or opening running along the eave within a module in from it,
    // on a floor whose walls rise to the eave. Where no such wall stands behind the eave (past
    // a gable's wall, under a verge's overhang: the gable wall runs across the eave and closes
    // nothing) the overhang is open underneath. A line in the overhang above the soffit, or
    // behind the closure as seen, is hidden; one under it is in the open.
    void soffits(const std::vector<Plan3>& loop) {
        constexpr double kStep = 20, kReach = 960;
        const size_t n = loop.size();
        const Plane& plane = roofPlanes.back();
        double lowest = loop[0].z;
        for (const Plan3& p : loop) lowest = std::max(lowest, p.z);
        for (size_t i = 0; i < n; ++i) {
            const Plan3 &a = loop[i], &b = loop[(i + 1) % n];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            if (len < 1 || std::abs(a.z - b.z) > 2 || std::abs(a.z - lowest) > 2) continue;
            add({a, b, {b.x, b.y, b.z + kFasciaFoot}, {a.x, a.y, a.z + kFasciaFoot}}, false, false,
                true);
            // The plan direction across the eave into the face, where the roof rises.
            double nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len, z;
            if (!heightAt(plane, (a.x + b.x) / 2 + nx * 10, (a.y + b.y) / 2 + ny * 10, z)) continue;
            if (z > a.z) nx = -nx, ny = -ny;
            // The walls and openings along the eave of the floors whose walls rise to it (their
            // eave lies within a module of it).
            std::vector<EntryLine> alongEave;
            const double foundation = s.PlanSetting(1);
            for (int f = 1; f <= std::clamp<int>(s.PlanSetting(9), 1, brak::kFloors); ++f)
                if (std::abs(zOf(foundation + s.PlanSetting(f + 1)) - a.z) <= kReach)
                    for (const EntryLine& l : linesAcross(f, nx, ny)) alongEave.push_back(l);
            // How far in from each point along the eave the wall under it stands (0: none).
            auto wallBehind = [&](double u) {
                const double px = a.x + (b.x - a.x) * u, py = a.y + (b.y - a.y) * u;
                for (double t = kStep; t <= kReach; t += kStep / 2) {
                    const double qx = px + nx * t, qy = py + ny * t;
                    if (!insidePlan(loop, qx, qy)) return 0.0;
                    for (const EntryLine& l : alongEave)
                        if (l.distance(qx, qy, l.along(qx, qy)) < 6) return t;
                }
                return 0.0;
            };
            auto under = [&](double u, double t) {
                const double x = a.x + (b.x - a.x) * u + nx * t, y = a.y + (b.y - a.y) * u + ny * t;
                double h = a.z;
                heightAt(plane, x, y, h);
                return Plan3{x, y, h + kFasciaFoot};
            };
            // The soffit in runs along the eave over which the wall stands equally far in.
            const int steps = std::max(1, int(len / kStep));
            double from = 0, reach = wallBehind(0);
            for (int k = 1; k <= steps; ++k) {
                const double u = double(k) / steps, t = k < steps ? wallBehind(u) : -1;
                if (std::abs(t - reach) <= kStep / 2) continue;
                const double to = k < steps ? u - 0.5 / steps : 1;
                if (reach > 0 && to > from)
                    add({under(from, 0), under(to, 0), under(to, reach), under(from, reach)}, false,
                        false, true);
                from = to, reach = t;
            }
        }
    }
    // The plan segment of entry `e` of floor `f`: its start, its run to its end and the run's
    // square length.
    struct EntryLine {
        double ax, ay, dx, dy, l2;
        // Where the plan point's foot lies along it, 0 at the start and 1 at the end (not
        // clamped).
        double along(double x, double y) const { return ((x - ax) * dx + (y - ay) * dy) / l2; }
        // The distance from the plan point to the segment's point nearest its foot `along`.
        double distance(double x, double y, double along) const {
            const double u = std::clamp(along, 0.0, 1.0);
            return std::hypot(x - ax - u * dx, y - ay - u * dy);
        }
    };
    EntryLine entryLine(int f, int e) const {
        const double ax = s.PlanElem(1, f, e), ay = s.PlanElem(2, f, e);
        const double dx = s.PlanElem(3, f, e) - ax, dy = s.PlanElem(4, f, e) - ay;
        return {ax, ay, dx, dy, dx * dx + dy * dy};
    }
    // The walls and openings of floor `f` that run across the plan direction (nx, ny).
    std::vector<EntryLine> linesAcross(int f, double nx, double ny) const {
        std::vector<EntryLine> out;
        for (int e = 1; e <= s.PlanElemNext(1, f) - 1; ++e) {
            if (s.PlanElem(5, f, e) % 100 == 0) continue;
            const EntryLine l = entryLine(f, e);
            if (l.l2 <= 0 || std::abs(l.dx * nx + l.dy * ny) > 0.1 * std::sqrt(l.l2)) continue;
            out.push_back(l);
        }
        return out;
    }

    // The tile lines of roof group `group`, on its face `roof` as seen, when its upper side
    // faces the viewer: seen from below, a roof shows its soffit.
    void tiles(int group, const Surface& roof) {
        double nz = 0, nd = 0;
        for (size_t i = 0; i < roof.v.size(); ++i) {
            const P3 &p = roof.v[i], &q = roof.v[(i + 1) % roof.v.size()];
            nz += (p.d - q.d) * (p.x + q.x);
            nd += (p.x - q.x) * (p.z + q.z);
        }
        // The normal's height (z grows downward) and depth (towards the viewer is smaller)
        // parts: the upper side faces the viewer where both point the same way.
        if (nz * nd <= 0 || std::abs(nd) < 1e-3 * std::abs(nz)) return;
        for (int r = 1; r <= s.YaneCount(1, 1, 2) - 1 && s.YaneFace.inBounds(1, 7, r); ++r) {
            if (s.YaneFace(1, 7, r) != group) continue;
            auto at = [&](int field) { return double(s.YaneFace(1, field, r)); };
            scene.tileLines.push_back(
                {project({at(1), at(2), at(3)}), project({at(4), at(5), at(6)}), roof.plane});
        }
    }

    // Ridges and hips: the roof edges that two roof faces share.
    void ridges() {
        auto same = [](const P3& p, const P3& q) {
            return std::abs(p.x - q.x) <= 3 && std::abs(p.z - q.z) <= 3 && std::abs(p.d - q.d) <= 3;
        };
        std::vector<Edge>& e = scene.edges;
        for (size_t i = 0; i < e.size(); ++i)
            for (size_t j = i + 1; j < e.size(); ++j)
                if (e[i].roof && e[j].roof &&
                    ((same(e[i].a, e[j].a) && same(e[i].b, e[j].b)) ||
                     (same(e[i].a, e[j].b) && same(e[i].b, e[j].a))))
                    e[i].ridge = e[j].ridge = true;
    }

    // The boards under the roof's edges that no two roof faces share: under each eave (a level
    // edge at its roof face's lowest height) the fascia, under each verge (a sloping edge) the
    // barge board, deeper plumb the steeper the verge. A level edge higher up (a lean-to's top
    // against a wall) carries none.
    void boards() {
        for (const Edge& e : scene.edges) {
            if (!e.roof || e.ridge || e.surface < 0) continue;
            const double dz = e.b.z - e.a.z, plan = std::hypot(e.b.x - e.a.x, e.b.d - e.a.d);
            if (plan < 1) continue;
            const std::vector<P3>& v = scene.surfaces[size_t(e.surface)].v;
            const bool lowest =
                std::none_of(v.begin(), v.end(), [&](const P3& p) { return p.z > e.a.z + 2; });
            if (std::abs(dz) <= 2) {
                if (lowest) scene.boards.push_back({e.a, e.b, kFasciaFoot});
            } else {
                scene.boards.push_back({e.a, e.b, kBargeDepth * std::hypot(plan, dz) / plan});
            }
        }
    }

    // How a wall's top is found: at the eave (a column, a waist wall, a bay's box, a porch's
    // slab), or from the roofs over it (a wall of a floor).
    enum class Rise { Eave, Roof };

    // The top of a wall of floor `f` at a plan point: 30 units under the roof over the point
    // within a module (960 units) of the floor's eave, the eave where there is none. Of the
    // roofs over the point the highest is the wall's: a lower one reaching over it near the eave
    // (a wing's roof face sloping along a main block's gable wall) would leave a hole under the
    // gable. Not every roof over the point is the wall's:
    // - where the floor above has a wall on the point, the wall goes on up into it, and its top
    //   is the eave: a lower roof reaching over its line (a stem's roof running into a main
    //   block of two floors) opens no gap between the floors;
    // - a roof falling away from the wall into the house (`inside`: the side the house lies on,
    //   ±1 across the wall's run (ux, uy), 0 for both or none) runs into the wall from there (a
    //   lean-to reaching over a stem's wall) and is no top of it.
    double wallTop(int f, double x, double y, double ux, double uy, double inside,
                   double eaveZ) const {
        constexpr double kRoofReach = 960, kUnderRoof = 30;
        if (f < brak::kFloors && onAWall(f + 1, x, y, false, 1)) return eaveZ;
        double highest = 0;
        bool found = false;
        for (size_t r = 0; r < roofs.size(); ++r) {
            double z;
            if (!insidePlan(roofs[r], x, y) || !heightAt(roofPlanes[r], x, y, z) ||
                std::abs(z - eaveZ) > kRoofReach)
                continue;
            // How much lower the roof lies a step into the house.
            const Plane& pl = roofPlanes[r];
            const double fall = (pl.nx * uy - pl.ny * ux) * inside / pl.nz;
            if (fall > 0.05) continue;
            if (!found || z < highest) highest = z;
            found = true;
        }
        return found ? highest + kUnderRoof : eaveZ;
    }

    // A wall between two plan points, its top found by `rise`; only an outer one gives the
    // edges a drawn line is matched with.
    void wall(int f, double x1, double y1, double x2, double y2, double bottom, double topZ,
              Rise rise, bool edges) {
        const double len = std::hypot(x2 - x1, y2 - y1);
        if (len < 1) return;
        const double ux = (x2 - x1) / len, uy = (y2 - y1) / len;
        // The side the house lies on, seen from the wall's middle.
        double inside = 0;
        for (double side : {1.0, -1.0})
            if (rise == Rise::Roof &&
                insideHouse(f, (x1 + x2) / 2 - uy * 50 * side, (y1 + y2) / 2 + ux * 50 * side) &&
                !insideHouse(f, (x1 + x2) / 2 + uy * 50 * side, (y1 + y2) / 2 - ux * 50 * side))
                inside = side;
        std::vector<Plan3> poly{{x1, y1, bottom}, {x2, y2, bottom}};
        const std::vector<double> ts =
            rise == Rise::Roof ? topSamples(f, x1, y1, x2, y2, len) : std::vector<double>{0, 1};
        for (auto t = ts.rbegin(); t != ts.rend(); ++t) {
            const double x = x1 + (x2 - x1) * *t, y = y1 + (y2 - y1) * *t;
            // The ends are looked at a little in from them: a wall of the floor above ending
            // where this one ends stands on the wall beside it, not on this one.
            const double in = std::clamp(*t, std::min(0.5, 20 / len), std::max(0.5, 1 - 20 / len));
            const double lx = x1 + (x2 - x1) * in, ly = y1 + (y2 - y1) * in;
            poly.push_back(
                {x, y, rise == Rise::Roof ? wallTop(f, lx, ly, ux, uy, inside, topZ) : topZ});
        }
        // Top points in a straight run between their neighbours are one edge of the wall.
        for (size_t k = 3; k + 1 < poly.size();) {
            const Plan3 &a = poly[k - 1], &b = poly[k], &c = poly[k + 1];
            const double ab = std::hypot(b.x - a.x, b.y - a.y),
                         bc = std::hypot(c.x - b.x, c.y - b.y);
            const double slope1 = ab > 0 ? (b.z - a.z) / ab : 0,
                         slope2 = bc > 0 ? (c.z - b.z) / bc : 0;
            if (std::abs(slope1 - slope2) * std::max(ab, bc) < 0.5)
                poly.erase(poly.begin() + long(k));
            else
                ++k;
        }
        add(poly, false, edges);
    }

    // Where along a wall of floor `f` (0 … 1) its top is found: every 60 units, and 3 units
    // either side of each place where the outline of a roof crosses it or a wall of the floor
    // above standing on it ends, so that the top steps there instead of sloping across the step.
    std::vector<double> topSamples(int f, double x1, double y1, double x2, double y2,
                                   double len) const {
        const int n = std::max(1, int(std::ceil(len / 60)));
        std::vector<double> ts;
        for (int k = 0; k <= n; ++k) ts.push_back(double(k) / n);
        const double dx = x2 - x1, dy = y2 - y1, eps = 3 / len;
        auto around = [&](double t) {
            if (t > eps) ts.push_back(t - eps);
            if (t < 1 - eps) ts.push_back(t + eps);
        };
        for (int e = 1; f < brak::kFloors && e <= s.PlanElemNext(1, f + 1) - 1; ++e)
            for (int i : {1, 3}) {
                const double px = s.PlanElem(i, f + 1, e), py = s.PlanElem(i + 1, f + 1, e);
                const double t = ((px - x1) * dx + (py - y1) * dy) / (len * len);
                if (t > 0 && t < 1 && std::abs((px - x1) * dy - (py - y1) * dx) / len < 5 &&
                    onAWall(f + 1, px, py))
                    around(t);
            }
        for (const std::vector<Plan3>& roof : roofs)
            for (size_t i = 0; i < roof.size(); ++i) {
                const Plan3 &a = roof[i], &b = roof[(i + 1) % roof.size()];
                const double ex = b.x - a.x, ey = b.y - a.y, den = dx * ey - dy * ex;
                if (std::abs(den) < 1e-9) continue;
                const double t = ((a.x - x1) * ey - (a.y - y1) * ex) / den;
                const double u = ((a.x - x1) * dy - (a.y - y1) * dx) / den;
                if (u < 0 || u > 1 || t < 0 || t > 1) continue;
                around(t);
            }
        std::sort(ts.begin(), ts.end());
        return ts;
    }

    // Whether a plan point lies in a room of the floor, a rectangle or a triangle (porches,
    // balconies and bay windows are outside; the treads a stair keeps in the room table are no
    // rooms).
    bool inRoom(int f, double x, double y) const {
        for (int r = 1; r <= s.RoomElemNext(f) - 1; ++r) {
            const int kind = s.RoomElem(5, f, r);
            if (kind <= 0 || kind > 100 || kind == 6 || kind == 18 || kind == 19) continue;
            auto at = [&](int field) { return double(s.RoomElem(field, f, r)); };
            if (s.RoomElem(8, f, r) >= 10000) {
                const std::vector<Plan3> t{{at(1), at(2), 0}, {at(3), at(4), 0}, {at(6), at(7), 0}};
                if (insidePlan(t, x, y)) return true;
                continue;
            }
            if (std::min(at(1), at(3)) < x && x < std::max(at(1), at(3)) &&
                std::min(at(2), at(4)) < y && y < std::max(at(2), at(4)))
                return true;
        }
        return false;
    }

    // Where the walls of a floor close the house in: its plan on a grid of kCell units, each
    // cell outside (reached from the grid's border without crossing a wall or an opening),
    // inside, or under a wall. Bay windows and balconies stand outside the walls that close it.
    static constexpr double kCell = 20;
    struct Enclosure {
        double x0 = 0, y0 = 0;
        int w = 0, h = 0;
        std::vector<char> cell;  // 0 inside, 1 wall, 2 outside
        int at(double x, double y) const {
            const int i = int(std::floor((x - x0) / kCell)), j = int(std::floor((y - y0) / kCell));
            return i < 0 || j < 0 || i >= w || j >= h ? 2 : cell[size_t(j * w + i)];
        }
    };
    mutable std::map<int, Enclosure> enclosures;
    const Enclosure& enclosure(int f) const {
        auto found = enclosures.find(f);
        if (found != enclosures.end()) return found->second;
        std::vector<std::array<double, 4>> closing;
        for (int e = 1; e <= s.PlanElemNext(1, f) - 1; ++e) {
            const int full = s.PlanElem(5, f, e), code = full % 100;
            // A bay window's wall on the house's line (its waist wall, a corrected outer wall)
            // closes the house; the bay's sides and front stand outside it.
            const bool bay = full / 100 % 10 == 3;
            const bool closes =
                bay ? code == 8 || code == 18
                    : code == 1 || code == 2 || (code >= 4 && code <= 7) || code == 11;
            if (closes)
                closing.push_back({double(s.PlanElem(1, f, e)), double(s.PlanElem(2, f, e)),
                                   double(s.PlanElem(3, f, e)), double(s.PlanElem(4, f, e))});
        }
        Enclosure en;
        if (!closing.empty()) {
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (const auto& [ax, ay, bx, by] : closing) {
                x0 = std::min({x0, ax, bx}), x1 = std::max({x1, ax, bx});
                y0 = std::min({y0, ay, by}), y1 = std::max({y1, ay, by});
            }
            en.x0 = x0 - 3 * kCell, en.y0 = y0 - 3 * kCell;
            en.w = int((x1 - x0) / kCell) + 7, en.h = int((y1 - y0) / kCell) + 7;
            en.cell.assign(size_t(en.w) * en.h, 0);
            // A wall covers the cells its line passes within a cell of.
            for (const auto& [ax, ay, bx, by] : closing) {
                const double len = std::hypot(bx - ax, by - ay);
                for (double t = 0; t <= len; t += kCell / 4) {
                    const double x = ax + (bx - ax) * (len > 0 ? t / len : 0);
                    const double y = ay + (by - ay) * (len > 0 ? t / len : 0);
                    const int ci = int(std::floor((x - en.x0) / kCell));
                    const int cj = int(std::floor((y - en.y0) / kCell));
                    for (int j = cj - 1; j <= cj + 1; ++j)
                        for (int i = ci - 1; i <= ci + 1; ++i)
                            if (i >= 0 && j >= 0 && i < en.w && j < en.h)
                                en.cell[size_t(j * en.w + i)] = 1;
                }
            }
            std::vector<int> todo{0};
            en.cell[0] = 2;
            while (!todo.empty()) {
                const int k = todo.back();
                todo.pop_back();
                const int i = k % en.w, j = k / en.w;
                for (const auto& [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int qi = i + di, qj = j + dj;
                    if (qi < 0 || qj < 0 || qi >= en.w || qj >= en.h) continue;
                    char& c = en.cell[size_t(qj * en.w + qi)];
                    if (c == 0) c = 2, todo.push_back(qj * en.w + qi);
                }
            }
        }
        return enclosures.emplace(f, std::move(en)).first->second;
    }
    // Whether a plan point lies inside the house on the floor: in a room, within the walls that
    // close the floor in (not in a room's corner past the walls, nor in a court).
    bool insideHouse(int f, double x, double y) const {
        if (f < 1 || f > brak::kFloors) return false;
        return enclosure(f).at(x, y) != 2 && inRoom(f, x, y);
    }
    // Whether a plan point lies on a wall of the floor (on a waist wall of it, `waistOnly`): a
    // column there is inside the wall.
    // With `inFromEnds`, the point lies that far in from the wall's ends along it or more.
    bool onAWall(int f, double x, double y, bool waistOnly = false, double inFromEnds = 0) const {
        for (int e = 1; e <= s.PlanElemNext(1, f) - 1; ++e) {
            const int full = s.PlanElem(5, f, e), code = full % 100;
            if (code == 0 || code == 3 || code == 9 || code == 10 || (code >= 12 && code <= 17))
                continue;
            if (waistOnly && (code != 18 || full / 100 % 10 == 3)) continue;
            const EntryLine l = entryLine(f, e);
            if (l.l2 <= 0) continue;
            const double along = l.along(x, y);
            const double in = inFromEnds / std::sqrt(l.l2);
            if (inFromEnds > 0 && (along < in || along > 1 - in)) continue;
            if (l.distance(x, y, along) < 5) return true;
        }
        return false;
    }
    // An outer wall has the house on one side only; only outer walls rise into a gable. It is
    // looked at a quarter, a half and three quarters along, so that a partition meeting it
    // at one of those points does not hide its rooms.
    bool outer(int f, double x1, double y1, double x2, double y2) const {
        const double len = std::hypot(x2 - x1, y2 - y1);
        if (len < 1) return false;
        const double nx = -(y2 - y1) / len * 50, ny = (x2 - x1) / len * 50;
        for (double t : {0.5, 0.25, 0.75}) {
            const double mx = x1 + (x2 - x1) * t, my = y1 + (y2 - y1) * t;
            if (insideHouse(f, mx + nx, my + ny) != insideHouse(f, mx - nx, my - ny)) return true;
        }
        return false;
    }

    // The head and opening height (mm) of a bay element: its own, else those of a bay element
    // it touches, else those of any bay element of the floor, else a window of 900 under 1800.
    std::pair<int, int> bayHeights(int f, int e) const {
        auto has = [&](int k) { return s.PlanElem(7, f, k) > 0 && s.PlanElem(8, f, k) > 0; };
        auto bay = [&](int k) { return s.PlanElem(5, f, k) / 100 % 10 == 3; };
        auto heights = [&](int k) {
            return std::pair<int, int>{s.PlanElem(8, f, k), s.PlanElem(7, f, k)};
        };
        if (has(e)) return heights(e);
        auto touch = [&](int a, int b) {
            for (int i : {1, 3})
                for (int j : {1, 3})
                    if (std::abs(s.PlanElem(i, f, a) - s.PlanElem(j, f, b)) < 40 &&
                        std::abs(s.PlanElem(i + 1, f, a) - s.PlanElem(j + 1, f, b)) < 40)
                        return true;
            return false;
        };
        int any = 0;
        for (int k = 1; k <= s.PlanElemNext(1, f) - 1; ++k) {
            if (k == e || !bay(k) || !has(k)) continue;
            if (touch(e, k)) return heights(k);
            if (any == 0) any = k;
        }
        return any ? heights(any) : std::pair<int, int>{1800, 900};
    }

    // The lowest roof over any part of a column's section within reach of the eave, or the
    // eave where none lies over it. The section is sampled across, 5 units in from its sides.
    double roofOverSection(double cx, double cy, double hx, double hy, double eave) const {
        constexpr int kSamples = 13;
        double under = -kFar;
        for (size_t r = 0; r < roofs.size(); ++r)
            for (int i = 0; i < kSamples; ++i)
                for (int j = 0; j < kSamples; ++j) {
                    const double px = cx - hx + 5 + (2 * hx - 10) * i / (kSamples - 1);
                    const double py = cy - hy + 5 + (2 * hy - 10) * j / (kSamples - 1);
                    double z;
                    if (insidePlan(roofs[r], px, py) && heightAt(roofPlanes[r], px, py, z) &&
                        std::abs(z - eave) <= kColumnReach)
                        under = std::max(under, z);
                }
        return under > -kFar ? under : eave;
    }

    // Where a column's section reaches across the face (plan coordinate `c` across it, `depth`
    // along the view, half width `half`). Walls stand on their centre lines, and a column in line
    // with a wall of its floor that runs across the face (a plain column also with a waist wall of
    // the floor above, a balcony's front over a porch) is the end of that wall where the wall runs
    // on to one side of it only: nothing of it reaches past the wall's line to the other side. So
    // does a plain column at the end of the floor's walls across the face, in line with a wall
    // seen end-on there (a recess's corner whose walls stop short of it). A column between walls
    // in line on both sides, or free of every wall's line, keeps its width.
    std::pair<double, double> sidesAcross(int f, int code, double c, double depth, double half,
                                          bool acrossX, int floors) const {
        constexpr double kInLine = 5;
        bool low = false, high = false, endOn = false;
        double lowest = kFar, highest = -kFar;
        for (int fl : {f, f + 1}) {
            if (fl > floors || (fl > f && code != 3)) break;
            for (int e = 1; e <= s.PlanElemNext(1, fl) - 1; ++e) {
                const int full = s.PlanElem(5, fl, e), kind = full % 100;
                if (full <= 0 || full / 100 % 10 == 3) continue;
                const bool wall = fl == f ? kind == 1 || kind == 2 || (kind >= 4 && kind <= 7) ||
                                                kind == 11 || kind == 18
                                          : kind == 18;
                if (!wall) continue;
                const double a1 = s.PlanElem(acrossX ? 1 : 2, fl, e);
                const double d1 = s.PlanElem(acrossX ? 2 : 1, fl, e);
                const double a2 = s.PlanElem(acrossX ? 3 : 4, fl, e);
                const double d2 = s.PlanElem(acrossX ? 4 : 3, fl, e);
                if (fl == f)
                    lowest = std::min({lowest, a1, a2}), highest = std::max({highest, a1, a2});
                if (std::abs(a1 - a2) < 1 && std::abs(a1 - c) <= kInLine) endOn = true;
                if (std::abs(a1 - a2) < 1 || std::abs(d1 - d2) >= 1 ||
                    std::abs(d1 - depth) > kInLine)
                    continue;
                // Only a wall that reaches the column: one farther along its line leaves a gap.
                const double from = std::min(a1, a2), to = std::max(a1, a2);
                if (c < from - half - kInLine || c > to + half + kInLine) continue;
                low = low || from < c - kInLine;
                high = high || to > c + kInLine;
            }
        }
        if (code == 3 && !low && !high && endOn) {
            low = highest <= c + kInLine && lowest < c - kInLine;
            high = lowest >= c - kInLine && highest > c + kInLine;
        }
        if (low && !high) return {c - half, c};
        if (high && !low) return {c, c + half};
        return {c - half, c + half};
    }

    // A column: a square of 120 mm, or of the sizes along x and y a sized column keeps (a round
    // one as the square around it). Inside
    // a wall it is that wall; under a waist wall of the floor above (a balcony's front) it ends
    // at the waist wall's foot. One standing in a waist wall rises out of it only where a roof
    // lies over the whole of its section, up to the floor's eave (a balcony set into the house)
    // or to a roof lower than that; a roof reaching over part of it (a lean-to's top edge running
    // past a balcony's corner column) bears on nothing, and the column ends at the waist wall's
    // top.
    void column(int f, int e, int code, double cx, double cy, double bottom, double floorZ,
                double eave, int floors) {
        const bool sized = code >= 12 && code <= 17;
        const double hx = (sized ? int(s.PlanElem(6, f, e)) : 120) / 2.0 / module() * 960;
        // A round column (15, 17) keeps only its diameter.
        const int depthField = code == 15 || code == 17 ? 6 : 7;
        const double hy = (sized ? int(s.PlanElem(depthField, f, e)) : 120) / 2.0 / module() * 960;
        // The section's sides, across the face cut back to a wall in line with the column.
        const bool acrossX = face == 1 || face == 3;
        const auto [lo, hi] = sidesAcross(f, code, acrossX ? cx : cy, acrossX ? cy : cx,
                                          acrossX ? hx : hy, acrossX, floors);
        const double x0 = acrossX ? lo : cx - hx, x1 = acrossX ? hi : cx + hx;
        const double y0 = acrossX ? cy - hy : lo, y1 = acrossX ? cy + hy : hi;
        double from = bottom, top = eave;
        if (onAWall(f, cx, cy, true)) {
            from = floorZ - kWaistRise;
            // It rises to the lowest roof over it, up to where that roof's slope first comes
            // down to a corner of its section: a face nearer the eave than the column's middle
            // stays under the roof instead of standing out above it.
            double lowest = 0;
            bool roofed = false;
            for (size_t r = 0; r < roofs.size(); ++r) {
                double z;
                if (!insidePlan(roofs[r], cx, cy) || !heightAt(roofPlanes[r], cx, cy, z)) continue;
                constexpr int kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                bool whole = true;
                for (const auto& [sx, sy] : kCorners) {
                    const double px = cx + sx * hx, py = cy + sy * hy;
                    double zc;
                    if (insidePlan(roofs[r], px, py) && heightAt(roofPlanes[r], px, py, zc))
                        z = std::max(z, zc);
                    else
                        whole = false;
                }
                if (whole && z < from - 5 && (!roofed || z > lowest)) lowest = z, roofed = true;
            }
            if (!roofed) return;
            top = std::max(lowest, eave);
        } else if (onAWall(f, cx, cy)) {
            return;
        } else if (f < floors && onAWall(f + 1, cx, cy, true)) {
            top = eave + kWaistBelow;
        } else {
            // A free column's edges rise to the roof over them, the one nearest the floor's eave
            // where several lie over an edge (an upper floor's roof farther than a storey or so
            // from it is none of its own), or to the eave with no roof over them; its face
            // reaches up to the lower of the two. A plain column's edges stand on its middle
            // line, a sized column's on its near face.
            const double toViewer = face == 1 || face == 4 ? 1 : -1;
            const double nearX = cx + (sized && !acrossX ? toViewer * hx : 0);
            const double nearY = cy + (sized && acrossX ? toViewer * hy : 0);
            top = -kFar;
            for (double side : {lo, hi}) {
                const double px = acrossX ? side : nearX;
                const double py = acrossX ? nearY : side;
                double edgeTop = eave, best = kFar;
                for (size_t r = 0; r < roofs.size(); ++r) {
                    double z;
                    if (!insidePlan(roofs[r], px, py) || !heightAt(roofPlanes[r], px, py, z))
                        continue;
                    if (std::abs(z - eave) < best) best = std::abs(z - eave), edgeTop = z;
                }
                // An edge standing out past the roof's edge, its column reaching in under the
                // roof, ends where the roof's edge crosses the column: the column carries the
                // roof there and rises no higher in front of its fascia.
                if (best == kFar) edgeTop = roofOverSection(cx, cy, hx, hy, eave);
                if (std::abs(edgeTop - eave) > kColumnReach) edgeTop = eave;
                top = std::max(top, edgeTop);
            }
        }
        wall(f, x0, y0, x1, y0, from, top, Rise::Eave, true);
        wall(f, x1, y0, x1, y1, from, top, Rise::Eave, true);
        wall(f, x1, y1, x0, y1, from, top, Rise::Eave, true);
        wall(f, x0, y1, x0, y0, from, top, Rise::Eave, true);
    }

    // The places of an opening's lines, from the fitting stored with it (field 6: the leaves or
    // the panels and the accessory set; field 7: the height in mm, negative for a registered
    // shape; field 8: the head above the floor's base less 120 mm), for a bay's fitting the
    // heights its bay takes. Nothing is drawn of an opening less than 30 units wide or high,
    // nor of an entrance side panel (set 44) with a height of its own: the registered shape
    // of the fitting beside it spans it.
    void opening(int f, int e, double x1, double y1, double x2, double y2, double baseMm,
                 std::pair<int, int> heights) {
        const int attr = s.PlanElem(6, f, e), code = s.PlanElem(5, f, e) % 100;
        const int accessory = attr % 100;
        const auto [headField, height] = heights;
        const double unitsPerMm = 960.0 / module();
        const double headZ = zOf(baseMm) - (std::abs(headField) + 120) * unitsPerMm;
        const double sillZ = headZ + std::abs(height) * unitsPerMm;
        P3 a = project({x1, y1, 0}), b = project({x2, y2, 0});
        if (a.x > b.x) std::swap(a, b);
        if (b.x - a.x < 30 || sillZ - headZ < 30) return;
        if (height > 0 && accessory == 44) return;
        auto put = [&](const P3& from, const P3& to, double x0, double x1, double top,
                       double bottom) {
            if (x1 - x0 >= 1) scene.openings.push_back({from, to, x0, x1, top, bottom});
        };
        // The frame stands 20 units in from each end, and on the end itself where another
        // opening laid end to end with it shares that end: 0.4 mm on paper at most, under the
        // length of a fault, so the frame's place runs from end to end.
        const double left = a.x, right = b.x;
        if (height < 0) return put(a, b, left, right, headZ, sillZ);
        if (accessory >= 80) {
            // A registered shape spans the entrance side panels in line with it, end to end.
            const auto [from, to] = spanOverSidePanels(f, e);
            P3 p = project({from.first, from.second, 0}), q = project({to.first, to.second, 0});
            if (p.x > q.x) std::swap(p, q);
            return put(p, q, p.x, q.x, headZ, sillZ);
        }
        if (code == 5) {
            // A single sliding door's leaf covers one half of the frame: the right one seen
            // from its front with the leaf's digit 0, the left one seen from its back.
            const int leaf = attr / 10000, seen = face == 1 || face == 2 ? leaf : 1 - leaf;
            const bool rightHalf = seen == 0;
            const double mid = (left + right) / 2;
            return put(a, b, rightHalf ? mid : left, rightHalf ? right : mid, headZ, sillZ);
        }
        put(a, b, left, right, headZ, sillZ);
        if (code != 2) return;
        // A sliding window's shutter box over its head, 20 wider than the frame each side.
        if (accessory == 10 || accessory == 22 || accessory == 28 || accessory == 34)
            put(a, b, a.x, b.x, headZ - 160, headZ);
        // Grille bars run 20 past the frame's head and sill.
        if (accessory == 4 || accessory == 16 || accessory == 36)
            put(a, b, left, right, headZ - 20, sillZ + 20);
        // A rain door's pocket, 460 wide beside the frame, at the end the accessory's side and
        // the walls beside the opening give (which the plan's drawings of the accessory judge):
        // at either end here.
        const int rain = accessory >= 29   ? accessory - 24
                         : accessory >= 23 ? accessory - 18
                         : accessory >= 17 ? accessory - 12
                                           : accessory;
        if (rain >= 5 && rain <= 8) {
            put(a, b, left + 20 - 460, left + 20, headZ, sillZ);
            put(a, b, right - 20, right - 20 + 460, headZ, sillZ);
        }
    }

    // The plan ends of an opening's registered shape: its own, grown over the entrance side
    // panels (accessory set 44) of the floor that run on in its direction from either end.
    std::pair<std::pair<double, double>, std::pair<double, double>> spanOverSidePanels(
        int f, int e) const {
        auto end = [&](int k, int i) {
            return std::pair<double, double>{double(s.PlanElem(i, f, k)),
                                             double(s.PlanElem(i + 1, f, k))};
        };
        std::pair<double, double> from = end(e, 1), to = end(e, 3);
        auto touch = [](const std::pair<double, double>& p, const std::pair<double, double>& q) {
            return std::abs(p.first - q.first) < 40 && std::abs(p.second - q.second) < 40;
        };
        const double dx = to.first - from.first, dy = to.second - from.second;
        const double len = std::hypot(dx, dy);
        if (len < 1) return {from, to};
        std::vector<bool> used(size_t(s.PlanElemNext(1, f)), false);
        for (bool grew = true; grew;) {
            grew = false;
            for (int k = 1; k <= s.PlanElemNext(1, f) - 1; ++k) {
                if (k == e || used[size_t(k)] || s.PlanElem(6, f, k) % 100 != 44 ||
                    s.PlanElem(5, f, k) <= 0)
                    continue;
                const auto p = end(k, 1), q = end(k, 3);
                const double kx = q.first - p.first, ky = q.second - p.second;
                const double kl = std::hypot(kx, ky);
                // In line with the fitting, running its way.
                if (kl < 1 || std::abs(dx * ky - dy * kx) / (len * kl) > 0.05 ||
                    dx * kx + dy * ky <= 0)
                    continue;
                if (touch(from, q))
                    from = p;
                else if (touch(to, p))
                    to = q;
                else
                    continue;
                used[size_t(k)] = grew = true;
            }
        }
        return {from, to};
    }

    void walls() {
        const int floors = std::clamp<int>(s.PlanSetting(9), 1, brak::kFloors);
        const double foundation = s.PlanSetting(1);
        for (int f = 1; f <= floors; ++f) {
            const double baseMm = f == 1 ? foundation : foundation + s.PlanSetting(f);
            const double bottom = f == 1 ? kGround : zOf(baseMm);
            const double eave = zOf(foundation + s.PlanSetting(f + 1));
            for (int e = 1; e <= s.PlanElemNext(1, f) - 1; ++e) {
                const int full = s.PlanElem(5, f, e);
                const int code = full % 100;
                const bool bay = full >= 300 && full < 400;
                const double x1 = s.PlanElem(1, f, e), y1 = s.PlanElem(2, f, e);
                const double x2 = s.PlanElem(3, f, e), y2 = s.PlanElem(4, f, e);
                static const std::vector<int> kWallCodes{1, 2, 4, 5, 6, 7, 8, 11, 18};
                if (std::find(kWallCodes.begin(), kWallCodes.end(), code) != kWallCodes.end()) {
                    // A bay's corrected outer wall (補正外壁) is the house's wall behind the bay.
                    if (bay && code != 18 && code != 8) {
                        // The bay's box, from the sill of its window to above its head: it
                        // stands out of the wall, which goes on under it.
                        const auto [head, height] = bayHeights(f, e);
                        wall(f, x1, y1, x2, y2, zOf(baseMm + head - height),
                             zOf(baseMm + head + 150), Rise::Eave, true);
                    } else if (code == 18 && !bay) {
                        const double floorZ = zOf(baseMm);
                        wall(f, x1, y1, x2, y2, f == 1 ? bottom : floorZ + kWaistBelow,
                             floorZ - kWaistRise, Rise::Eave, true);
                    } else {
                        const bool out = outer(f, x1, y1, x2, y2);
                        wall(f, x1, y1, x2, y2, bottom, eave, Rise::Roof, out);
                        // A hanging wall stands on nothing; a bay's corrected outer wall is
                        // the house's wall, on the foundation, which runs on under the bay.
                        if (f == 1 && (code != 8 || bay))
                            scene.baseLines.push_back(
                                {project({x1, y1, zOf(baseMm)}), project({x2, y2, zOf(baseMm)})});
                    }
                    if (code == 2 || code == 4 || code == 5 || code == 6 || code == 7 || code == 11)
                        opening(
                            f, e, x1, y1, x2, y2, baseMm,
                            bay ? bayHeights(f, e)
                                : std::pair<int, int>{s.PlanElem(8, f, e), s.PlanElem(7, f, e)});
                } else if (code == 3 || code == 9 || code == 10 || (code >= 12 && code <= 17)) {
                    column(f, e, code, x1, y1, bottom, zOf(baseMm), eave, floors);
                }
            }
            outlinesOfPorchesAndVerandas(f, bottom, zOf(baseMm));
        }
    }

    // A veranda's outline stands as waist walls round it, a porch's as its slab, a band 100
    // high at the floor's foot (120 higher above the ground floor).
    void outlinesOfPorchesAndVerandas(int f, double bottom, double floorZ) {
        for (int r = 1; r <= s.RoomElemNext(f) - 1; ++r) {
            const int kind = s.RoomElem(5, f, r);
            if (kind != kPorchRoom && kind != kVerandaRoom) continue;
            auto at = [&](int field) { return double(s.RoomElem(field, f, r)); };
            const double x1 = at(1), y1 = at(2), x2 = at(3), y2 = at(4);
            std::vector<std::array<double, 4>> sides;
            if (s.RoomElem(8, f, r) < 1000)
                sides = {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y2, x2, y2}, {x1, y1, x1, y2}};
            else
                sides = {{x1, y1, x2, y2}, {x2, y2, at(6), at(7)}, {x1, y1, at(6), at(7)}};
            const double band = f == 1 ? bottom : bottom + 120;
            for (const auto& [ax, ay, bx, by] : sides) {
                if (kind == kVerandaRoom)
                    wall(f, ax, ay, bx, by, f == 1 ? bottom : floorZ + kWaistBelow,
                         floorZ - kWaistRise, Rise::Eave, true);
                else
                    wall(f, ax, ay, bx, by, band, band - 100, Rise::Eave, true);
            }
        }
    }
};

}  // namespace

// Whether a point lies in the plane of a surface and inside its outline, at least `margin`
// from it, in the face's three coordinates (a surface seen edge-on too).
bool withinSurface(const Surface& s, const P3& p, double margin) {
    double nx = 0, nz = 0, nd = 0;
    const size_t n = s.v.size();
    for (size_t i = 0; i < n; ++i) {
        const P3 &a = s.v[i], &b = s.v[(i + 1) % n];
        nx += (a.z - b.z) * (a.d + b.d);
        nz += (a.d - b.d) * (a.x + b.x);
        nd += (a.x - b.x) * (a.z + b.z);
    }
    const double len = std::sqrt(nx * nx + nz * nz + nd * nd);
    if (len < 1e-9) return false;
    if (std::abs((p.x - s.v[0].x) * nx + (p.z - s.v[0].z) * nz + (p.d - s.v[0].d) * nd) / len > 6)
        return false;
    // Drop the coordinate the plane faces most.
    auto uv = [&](const P3& q) {
        if (std::abs(nd) >= std::abs(nx) && std::abs(nd) >= std::abs(nz))
            return std::pair<double, double>{q.x, q.z};
        if (std::abs(nz) >= std::abs(nx)) return std::pair<double, double>{q.x, q.d};
        return std::pair<double, double>{q.z, q.d};
    };
    const auto [px, py] = uv(p);
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const auto [ax, ay] = uv(s.v[i]);
        const auto [bx, by] = uv(s.v[j]);
        const double ex = bx - ax, ey = by - ay, l2 = ex * ex + ey * ey;
        const double u = l2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / l2, 0.0, 1.0) : 0;
        if (std::hypot(px - ax - u * ex, py - ay - u * ey) < margin) return false;
        if ((ay > py) != (by > py) && px < ax + (py - ay) / (by - ay) * ex) in = !in;
    }
    return in;
}

Scene buildScene(const brak::AppState& set, int face) {
    // The house's solids stand on the walls as built: a wall stops at the openings on it.
    brak::AppState drawn = set;
    splitWallsAtOpenings(drawn);
    Builder b{drawn, face, {}, {}, {}, {}, {}};
    b.scene.face = face;
    b.scene.moduleMm = b.module();
    b.roofFaces();
    b.ridges();
    b.boards();
    // A ridge's or hip's end inside another roof face of its plane is where it dies into that
    // roof: no end of it.
    // Seen end-on, a ridge shows the mark of its nearer end only. The other roof edges meeting a
    // ridge's end have no end of their own for a mark there.
    std::vector<P3> noEnd;
    for (Edge& e : b.scene.edges) {
        if (!e.ridge) continue;
        for (const Surface& r : b.scene.surfaces) {
            if (!r.roof) continue;
            if (withinSurface(r, e.a, 20)) e.endA = false;
            if (withinSurface(r, e.b, 20)) e.endB = false;
        }
        if (std::hypot(e.b.x - e.a.x, e.b.z - e.a.z) < 30)
            (e.a.d <= e.b.d ? e.endB : e.endA) = false;
        if (!e.endA) noEnd.push_back(e.a);
        if (!e.endB) noEnd.push_back(e.b);
    }
    auto at = [&](const P3& p) {
        return std::any_of(noEnd.begin(), noEnd.end(), [&](const P3& q) {
            return std::abs(p.x - q.x) < 30 && std::abs(p.z - q.z) < 30 && std::abs(p.d - q.d) < 30;
        });
    };
    for (Edge& e : b.scene.edges)
        if (e.roof) e.endA = e.endA && !at(e.a), e.endB = e.endB && !at(e.b);
    // The roofs seen edge-on: their outline has no area on the face. Where a point lies to
    // such a roof's plane (in it, or the height of how far under it), and whether that roof
    // reaches across the point and nearer the viewer.
    struct EdgeOn {
        const Surface* r;
        double nx = 0, nz = 0, nd = 0, lo = 1e9, xMin = 1e9, xMax = -1e9;
        double under(const P3& p) const {  // > 0 under the plane, < 0 over it
            const double len = std::sqrt(nx * nx + nz * nz + nd * nd);
            const double off =
                (p.x - r->v[0].x) * nx + (p.z - r->v[0].z) * nz + (p.d - r->v[0].d) * nd;
            // Height codes grow downward: under the plane lies towards greater z.
            return len > 0 ? off / len * (nz < 0 ? -1 : 1) : 1e9;
        }
        bool inFront(const P3& p) const {
            return p.x >= xMin - 5 && p.x <= xMax + 5 && lo <= p.d - 60;
        }
        // Whether the roof reaches nearer than the point on the line of sight through it, the
        // point's face x: a roof's corner is not in front of itself.
        bool inFrontThere(const P3& p) const {
            double nearest = 1e9;
            for (size_t i = 0; i < r->v.size(); ++i) {
                const P3 &a = r->v[i], &c = r->v[(i + 1) % r->v.size()];
                if ((a.x < p.x) == (c.x < p.x) && a.x != p.x) continue;
                const double t = c.x != a.x ? (p.x - a.x) / (c.x - a.x) : 0;
                if (t < 0 || t > 1) continue;
                nearest = std::min({nearest, a.d + (c.d - a.d) * t, c.x == a.x ? c.d : 1e9});
            }
            return nearest <= p.d - 60;
        }
        // Whether the edge lies on this roof's outline: a roof does not hide its own edges.
        bool owns(const Edge& e) const {
            for (size_t i = 0; i < r->v.size(); ++i) {
                const P3 &p = r->v[i], &q = r->v[(i + 1) % r->v.size()];
                auto near = [&](const P3& a, const P3& c) {
                    return std::abs(a.x - c.x) < 5 && std::abs(a.z - c.z) < 5 &&
                           std::abs(a.d - c.d) < 5;
                };
                if ((near(p, e.a) && near(q, e.b)) || (near(p, e.b) && near(q, e.a))) return true;
            }
            return false;
        }
    };
    std::vector<EdgeOn> edgeOn;
    for (const Surface& r : b.scene.surfaces) {
        if (!r.roof || r.v.size() < 3) continue;
        EdgeOn o{&r};
        double area = 0;
        for (size_t i = 0; i < r.v.size(); ++i) {
            const P3 &p = r.v[i], &q = r.v[(i + 1) % r.v.size()];
            area += p.x * q.z - q.x * p.z;
            o.lo = std::min(o.lo, p.d), o.xMin = std::min(o.xMin, p.x);
            o.xMax = std::max(o.xMax, p.x);
            o.nx += (p.z - q.z) * (p.d + q.d);
            o.nz += (p.d - q.d) * (p.x + q.x);
            o.nd += (p.x - q.x) * (p.z + q.z);
        }
        if (std::abs(area) <= 2000) edgeOn.push_back(o);
    }
    // A ridge or hip lying in the plane of a roof seen edge-on that reaches nearer stands
    // behind that roof's verge; so does one that meets such a plane at an end and lies in or
    // under such planes elsewhere (a wing's ridge ending where its hips run on in the main
    // roof's slope): its tiles and marks are hidden with it.
    for (Edge& e : b.scene.edges) {
        if (!e.ridge) continue;
        for (const EdgeOn& o : edgeOn)
            if (std::abs(o.under(e.a)) < 6 && std::abs(o.under(e.b)) < 6 && o.inFront(e.a) &&
                o.inFront(e.b) && !o.owns(e))
                e.behindVerge = true;
        if (e.behindVerge) continue;
        auto lies = [&](const P3& p, bool orUnder) {
            return std::any_of(edgeOn.begin(), edgeOn.end(), [&](const EdgeOn& o) {
                const double u = o.under(p);
                return (orUnder ? u > -6 : std::abs(u) < 6) && o.inFrontThere(p) && !o.owns(e);
            });
        };
        const P3 mid{(e.a.x + e.b.x) / 2, (e.a.z + e.b.z) / 2, (e.a.d + e.b.d) / 2};
        e.behindVerge = (lies(e.a, false) || lies(e.b, false)) && lies(e.a, true) &&
                        lies(mid, true) && lies(e.b, true);
    }
    b.walls();
    Scene& sc = b.scene;
    bool first = true;
    for (const Surface& s : sc.surfaces)
        for (const P3& p : s.v) {
            if (first) sc.minX = sc.maxX = p.x, sc.minZ = sc.maxZ = p.z, first = false;
            sc.minX = std::min(sc.minX, p.x), sc.maxX = std::max(sc.maxX, p.x);
            sc.minZ = std::min(sc.minZ, p.z), sc.maxZ = std::max(sc.maxZ, p.z);
        }
    return std::move(b.scene);
}

DepthImage render(const Scene& scene, double step) {
    DepthImage im;
    im.step = step;
    const double margin = 400;
    im.x0 = scene.minX - margin;
    im.z0 = scene.minZ - margin;
    im.w = int((scene.maxX - scene.minX + 2 * margin) / step) + 1;
    im.h = int((scene.maxZ - scene.minZ + 2 * margin) / step) + 1;
    im.depth.assign(size_t(im.w) * im.h, kFar);
    im.plane.assign(size_t(im.w) * im.h, -1);
    // A wall rises to the roof over it, so the two meet along the wall's top: there the roof
    // stays in front unless the wall is clearly nearer, or the wall's top would show through
    // the roof in a row of pixels where rounding puts it ahead.
    std::vector<char> roofAt(im.depth.size(), 0);
    constexpr double kTie = 2;
    // In the top row of a wall's pixels, where the wall's top meets the roof, the two are one
    // height rounded two ways (the wall's in mm, the roof's in its height codes): the wall shows
    // there only ahead of the roof by more than half a row's change in depth.
    constexpr double kTopRowTie = 12;
    std::vector<const Surface*> edgeOn;
    for (const Surface& s : scene.surfaces) {
        // The depth over the face plane: d = d0 + a (x − x0) + b (z − z0).
        double nx = 0, nz = 0, nd = 0;
        for (size_t i = 0; i < s.v.size(); ++i) {
            const P3 &p = s.v[i], &q = s.v[(i + 1) % s.v.size()];
            nx += (p.z - q.z) * (p.d + q.d);
            nz += (p.d - q.d) * (p.x + q.x);
            nd += (p.x - q.x) * (p.z + q.z);
        }
        if (std::abs(nd) < 1e-3 * (std::abs(nx) + std::abs(nz) + std::abs(nd))) {
            edgeOn.push_back(&s);
            continue;
        }
        const P3& o = s.v[0];
        std::vector<int> lastRow(size_t(im.w), -2);
        for (int j = 0; j < im.h; ++j) {
            const double z = im.z0 + (j + 0.5) * step;
            std::vector<double> xs;
            for (size_t i = 0; i < s.v.size(); ++i) {
                const P3 &p = s.v[i], &q = s.v[(i + 1) % s.v.size()];
                if ((p.z > z) != (q.z > z))
                    xs.push_back(p.x + (z - p.z) * (q.x - p.x) / (q.z - p.z));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                const int i0 = std::max(0, int(std::ceil((xs[k] - im.x0) / step - 0.5)));
                const int i1 =
                    std::min(im.w - 1, int(std::floor((xs[k + 1] - im.x0) / step - 0.5)));
                for (int i = i0; i <= i1; ++i) {
                    const double x = im.x0 + (i + 0.5) * step;
                    const double d = o.d - (nx * (x - o.x) + nz * (z - o.z)) / nd;
                    const int idx = im.index(i, j);
                    const bool topRow = lastRow[size_t(i)] != j - 1;
                    lastRow[size_t(i)] = j;
                    const double tie =
                        roofAt[size_t(idx)] && !s.roof ? (topRow ? kTopRowTie : kTie) : 0;
                    if (d < im.depth[size_t(idx)] - tie) {
                        im.depth[size_t(idx)] = float(d);
                        im.plane[size_t(idx)] = s.plane;
                        roofAt[size_t(idx)] = s.roof;
                    }
                }
            }
        }
    }
    // A surface seen edge-on is a line of the face where it stands out in front of what lies
    // behind it; where it only meets the surface behind (a wall turning a corner behind another
    // one in its plane) it is no edge.
    im.edgeOn.assign(im.depth.size(), 0);
    for (const Surface* s : edgeOn)
        for (size_t k = 0; k < s->v.size(); ++k) {
            const P3 &p = s->v[k], &q = s->v[(k + 1) % s->v.size()];
            const double len = std::hypot(q.x - p.x, q.z - p.z);
            if (len < 1) continue;
            const char bits = directionBits(q.x - p.x, q.z - p.z);
            for (double t = 0; t <= len; t += step / 2) {
                const double u = t / len;
                const int i = int((p.x + (q.x - p.x) * u - im.x0) / step);
                const int j = int((p.z + (q.z - p.z) * u - im.z0) / step);
                if (!im.inside(i, j)) continue;
                const size_t idx = size_t(im.index(i, j));
                if (p.d + (q.d - p.d) * u + kNearer < im.depth[idx]) im.edgeOn[idx] |= bits;
            }
        }
    return im;
}

std::vector<Drawn> faceSegments(const brak::AppState& w, int face) {
    // The element kinds of a face: lines (solid, dotted, dash-dot, coloured) and boxes; the
    // tile pattern, texts, numbers, circles and arcs are no segments.
    constexpr int kBox = 6;
    auto isLine = [](int kind) { return (kind >= 1 && kind <= 5) || (kind >= 8 && kind <= 10); };
    std::vector<Drawn> out;
    for (int e = 1; e <= w.DrawElemNext(face) - 1; ++e) {
        const int kind = w.DrawElem(face, 5, e);
        const double x1 = w.DrawElem(face, 1, e), z1 = w.DrawElem(face, 2, e);
        const double x2 = w.DrawElem(face, 3, e), z2 = w.DrawElem(face, 4, e);
        if (kind == kBox) {
            out.push_back({x1, z1, x2, z1});
            out.push_back({x2, z1, x2, z2});
            out.push_back({x2, z2, x1, z2});
            out.push_back({x1, z2, x1, z1});
        } else if (isLine(kind)) {
            out.push_back({x1, z1, x2, z2});
        }
    }
    return out;
}

namespace {

// The deepest depth in the pixels around a point: a surface hides the point only where it
// covers the whole neighbourhood.
float farthestAround(const DepthImage& im, double x, double z, int r) {
    const int ci = int((x - im.x0) / im.step), cj = int((z - im.z0) / im.step);
    float far = -kFar;
    for (int j = cj - r; j <= cj + r; ++j)
        for (int i = ci - r; i <= ci + r; ++i)
            far = std::max(far, im.inside(i, j) ? im.depth[size_t(im.index(i, j))] : kFar);
    return far;
}

// The nearest depth in the pixels around a point.
float nearestAround(const DepthImage& im, double x, double z, int r) {
    const int ci = int((x - im.x0) / im.step), cj = int((z - im.z0) / im.step);
    float near = kFar;
    for (int j = cj - r; j <= cj + r; ++j)
        for (int i = ci - r; i <= ci + r; ++i)
            if (im.inside(i, j)) near = std::min(near, im.depth[size_t(im.index(i, j))]);
    return near;
}

bool insideFace(const Surface& s, double x, double z, double& d) {
    bool in = false;
    const size_t n = s.v.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const P3 &a = s.v[i], &b = s.v[j];
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) in = !in;
    }
    if (!in) return false;
    double nx = 0, nz = 0, nd = 0;
    for (size_t i = 0; i < n; ++i) {
        const P3 &p = s.v[i], &q = s.v[(i + 1) % n];
        nx += (p.z - q.z) * (p.d + q.d);
        nz += (p.d - q.d) * (p.x + q.x);
        nd += (p.x - q.x) * (p.z + q.z);
    }
    if (std::abs(nd) < 1e-9) return false;
    d = s.v[0].d - (nx * (x - s.v[0].x) + nz * (z - s.v[0].z)) / nd;
    return true;
}

// Whether a point lies inside the face as seen and at least `margin` inside its outline.
bool insideFaceBy(const Surface& s, double x, double z, double margin) {
    double d;
    if (!insideFace(s, x, z, d)) return false;
    const size_t n = s.v.size();
    for (size_t i = 0; i < n; ++i) {
        const P3 &a = s.v[i], &b = s.v[(i + 1) % n];
        const double dx = b.x - a.x, dz = b.z - a.z, l2 = dx * dx + dz * dz;
        const double u = l2 > 0 ? std::clamp(((x - a.x) * dx + (z - a.z) * dz) / l2, 0.0, 1.0) : 0;
        if (std::hypot(x - a.x - u * dx, z - a.z - u * dz) < margin) return false;
    }
    return true;
}

// Whether a point of the face lies on a board's face: from `along` units past the ends of its
// edge across the face, and from `across` height units over the edge down to as far under its
// lower edge (negative margins: that far inside); `depth` then holds the board's depth there.
// A board seen end-on shows no face: its lines lie on its edge.
bool onBoard(const Scene::Board& b, double px, double pz, double along, double across,
             double& depth) {
    const double ex = b.b.x - b.a.x;
    if (std::abs(ex) < 1) return false;
    const double u = (px - b.a.x) / ex, past = along / std::abs(ex);
    if (u < -past || u > 1 + past) return false;
    const double t = std::clamp(u, 0.0, 1.0);
    const double below = pz - (b.a.z + (b.b.z - b.a.z) * t);
    depth = b.a.d + (b.b.d - b.a.d) * t;
    return below >= -across && below <= b.drop + across;
}

// The depth of the nearest board whose face covers a point, a few units inside its outline;
// +inf where none does. The fascia's face is a surface of the depth image too; the barge
// boards' are not.
float nearestBoard(const Scene& scene, double px, double pz) {
    float nearest = kFar;
    for (const Scene::Board& b : scene.boards) {
        double d;
        if (onBoard(b, px, pz, -3, -3, d)) nearest = std::min(nearest, float(d));
    }
    return nearest;
}

// Lines of the ground: the longest level lines; the first of them lies on the ground.
bool groundLine(const std::vector<Drawn>& drawn, double& x1, double& x2, double& z) {
    double best = 0;
    for (const Drawn& d : drawn)
        if (d.z1 == d.z2) best = std::max(best, std::abs(d.x2 - d.x1));
    bool found = false;
    for (const Drawn& d : drawn)
        if (d.z1 == d.z2 && std::abs(d.x2 - d.x1) >= best - 1 && (!found || d.z1 < z)) {
            z = d.z1, x1 = std::min(d.x1, d.x2), x2 = std::max(d.x1, d.x2), found = true;
        }
    return found && best > 0;
}

// Outline pixels: where the visible plane changes between neighbours; 1 where it changes
// upwards or downwards (a lying outline), 2 sideways (a standing one), 3 both.
std::vector<char> outlinePixels(const DepthImage& im) {
    std::vector<char> out(im.plane.size(), 0);
    for (int j = 0; j + 1 < im.h; ++j)
        for (int i = 0; i + 1 < im.w; ++i) {
            const size_t k = size_t(im.index(i, j));
            auto changes = [&](int p, int q) {
                return im.plane[k] != im.plane[size_t(im.index(p, q))];
            };
            out[k] = char((changes(i, j + 1) ? 1 : 0) | (changes(i + 1, j) ? 2 : 0));
        }
    return out;
}

// The outline bits a drawn line can cover or lie on.
char lineBits(const Drawn& d) {
    return directionBits(d.x2 - d.x1, d.z2 - d.z1);
}

// How near, in pixels, a drawn line must come to an outline to show it: 0.8 mm of paper.
int reachPixels(const DepthImage& im, double unitsPerMm) {
    return std::max(2, int(std::ceil(0.8 * unitsPerMm / im.step)));
}

// The points of the drawn lines, half a pixel apart along each, with the outline bits of its
// line: taken once, and laid over the image at every shift the registration tries.
struct DrawnPoint {
    double x, z;
    char bits;
};
std::vector<DrawnPoint> drawnPoints(const DepthImage& im, const std::vector<Drawn>& drawn) {
    std::vector<DrawnPoint> points;
    for (const Drawn& d : drawn) {
        const char bits = lineBits(d);
        const double len = std::hypot(d.x2 - d.x1, d.z2 - d.z1);
        const int n = std::max(1, int(len / (im.step / 2)));
        for (int k = 0; k <= n; ++k) {
            const double t = double(k) / n;
            points.push_back({d.x1 + (d.x2 - d.x1) * t, d.z1 + (d.z2 - d.z1) * t, bits});
        }
    }
    return points;
}

// The pixels within `radius` of the drawn lines' points moved by (-sx, -sz), with their bits, so
// that lines that only cross an outline do not cover it.
std::vector<char> drawnMask(const DepthImage& im, const std::vector<DrawnPoint>& points, double sx,
                            double sz, int radius) {
    std::vector<char> m(im.plane.size(), 0);
    int lastI = INT_MIN, lastJ = INT_MIN;
    char lastBits = 0;
    for (const DrawnPoint& p : points) {
        const int ci = int((p.x - sx - im.x0) / im.step);
        const int cj = int((p.z - sz - im.z0) / im.step);
        // The next point of a line often falls in the same pixel.
        if (ci == lastI && cj == lastJ && p.bits == lastBits) continue;
        lastI = ci, lastJ = cj, lastBits = p.bits;
        for (int j = cj - radius; j <= cj + radius; ++j)
            for (int i = ci - radius; i <= ci + radius; ++i)
                if (im.inside(i, j)) m[size_t(im.index(i, j))] |= p.bits;
    }
    return m;
}

// The outline pixels and the lines of surfaces seen edge-on spread over `radius`: each pixel
// holds the bits of those within that reach.
std::vector<char> outlineReach(const DepthImage& im, const std::vector<char>& outline, int radius) {
    std::vector<char> reach(outline.size(), 0);
    for (int j = 0; j < im.h; ++j)
        for (int i = 0; i < im.w; ++i) {
            const size_t k = size_t(im.index(i, j));
            const char bits = char(outline[k] | im.edgeOn[k]);
            if (!bits) continue;
            for (int q = std::max(0, j - radius); q <= std::min(im.h - 1, j + radius); ++q)
                for (int p = std::max(0, i - radius); p <= std::min(im.w - 1, i + radius); ++p)
                    reach[size_t(im.index(p, q))] |= bits;
        }
    return reach;
}

// The stretches longer than `longerMm` of paper of the drawn lines that show an edge of the model
// and nothing else (`edgeOnly`, by drawn line) that no outline of the reference runs along: such
// a line shows an edge the house does not have there (inside a surface of one plane, or through
// one that hides it).
// `reach` holds the outline's bits spread over the reach of a drawn line (outlineReach).
std::vector<Difference> offEdges(const DepthImage& im, const std::vector<char>& reach,
                                 const std::vector<Drawn>& drawn, const std::vector<char>& edgeOnly,
                                 double sx, double sz, double unitsPerMm, double longerMm) {
    std::vector<Difference> out;
    for (size_t n = 0; n < drawn.size(); ++n) {
        const Drawn& dr = drawn[n];
        if (!edgeOnly[n]) continue;
        const double ax = dr.x1 - sx, az = dr.z1 - sz, bx = dr.x2 - sx, bz = dr.z2 - sz;
        const double len = std::hypot(bx - ax, bz - az);
        if (len < 1) continue;
        const double ux = (bx - ax) / len, uz = (bz - az) / len;
        const char bits = lineBits(dr);
        double runStart = -1, runEnd = -1;
        auto closeRun = [&] {
            if (runStart >= 0 && runEnd - runStart >= longerMm * unitsPerMm)
                out.push_back({ax + ux * runStart, az + uz * runStart, ax + ux * runEnd,
                               az + uz * runEnd, (runEnd - runStart) / unitsPerMm});
            runStart = -1;
        };
        for (double t = 0; t <= len; t += im.step / 2) {
            const int i = int((ax + ux * t - im.x0) / im.step);
            const int j = int((az + uz * t - im.z0) / im.step);
            const bool on = im.inside(i, j) && (reach[size_t(im.index(i, j))] & bits) != 0;
            if (on) {
                closeRun();
            } else {
                if (runStart < 0) runStart = t;
                runEnd = t;
            }
        }
        closeRun();
    }
    return out;
}

// The stretches longer than `longerMm` of paper of the roof's level edges (its eaves, and the
// lines where it meets a wall along its foot) that are seen and have no drawn line on them.
// Boards hang under an eave, so lines near it do not show it: only one lying on it does. The
// face is registered exactly in height and to a step across, so only level edges are held to
// a line on them. An edge inside another roof face of its plane is no edge there.
std::vector<Difference> roofEdgesLeftOut(const Scene& scene, const DepthImage& im,
                                         const std::vector<Drawn>& drawn,
                                         const std::vector<Judged>& judged, double sx, double sz,
                                         double unitsPerMm, double longerMm) {
    constexpr double kOnIt = 6;  // a drawn line this near the edge lies on it
    constexpr double kIn = 3;    // a point this far inside a surface's outline lies in it
    std::vector<Difference> out;
    for (const Edge& e : scene.edges) {
        if (!e.roof || e.ridge) continue;
        const double len = std::hypot(e.b.x - e.a.x, e.b.z - e.a.z);
        if (len < 30 || std::abs(e.b.z - e.a.z) > 2) continue;
        const double ux = (e.b.x - e.a.x) / len, uz = (e.b.z - e.a.z) / len;
        const int ownPlane = e.surface >= 0 ? scene.surfaces[size_t(e.surface)].plane : -1;
        // The drawn lines that run along the edge.
        std::vector<const Drawn*> along;
        for (size_t n = 0; n < drawn.size(); ++n) {
            const Drawn& d = drawn[n];
            if (judged[n] == Judged::RoofFace || judged[n] == Judged::OpeningBox ||
                judged[n] == Judged::Ground)
                continue;
            const double dl = std::hypot(d.x2 - d.x1, d.z2 - d.z1);
            if (dl < 1 || std::abs(((d.x2 - d.x1) * uz - (d.z2 - d.z1) * ux) / dl) > 0.05) continue;
            along.push_back(&d);
        }
        auto shown = [&](double px, double pz) {
            for (const Drawn* d : along) {
                const double ax = d->x1 - sx, az = d->z1 - sz, bx = d->x2 - sx, bz = d->z2 - sz;
                const double dx = bx - ax, dz = bz - az, l2 = dx * dx + dz * dz;
                const double u = ((px - ax) * dx + (pz - az) * dz) / l2;
                const double slack = 30 / std::sqrt(l2);
                if (u < -slack || u > 1 + slack) continue;
                const double cu = std::clamp(u, 0.0, 1.0);
                if (std::hypot(px - ax - cu * dx, pz - az - cu * dz) <= kOnIt) return true;
            }
            return false;
        };
        double runStart = -1, runEnd = -1;
        auto closeRun = [&] {
            if (runStart >= 0 && runEnd - runStart >= longerMm * unitsPerMm)
                out.push_back({e.a.x + ux * runStart, e.a.z + uz * runStart, e.a.x + ux * runEnd,
                               e.a.z + uz * runEnd, (runEnd - runStart) / unitsPerMm});
            runStart = -1;
        };
        for (double t = 0; t <= len; t += im.step) {
            const double px = e.a.x + ux * t, pz = e.a.z + uz * t;
            const double d = e.a.d + (e.b.d - e.a.d) * t / len;
            // Seen: no surface covers the point's neighbourhood in front of it, and it lies in
            // no other roof face of its plane.
            bool seen = d <= farthestAround(im, px, pz, 2) + kNearer;
            for (size_t k = 0; k < scene.surfaces.size() && seen; ++k) {
                const Surface& r = scene.surfaces[k];
                if (int(k) != e.surface && r.roof && r.plane == ownPlane &&
                    insideFaceBy(r, px, pz, 2 * im.step))
                    seen = false;
            }
            // One lying in a wall is where the roof runs into the house, no edge of it.
            for (size_t k = 0; k < scene.surfaces.size() && seen; ++k) {
                const Surface& w = scene.surfaces[k];
                double wd;
                if (!w.roof && !w.soffit && insideFace(w, px, pz, wd) && std::abs(wd - d) < kNearer)
                    seen = false;
            }
            // A board hanging over it there (the barge board under a verge reaching down over
            // the eave's end) hides it.
            seen = seen && nearestBoard(scene, px, pz) > d + kNearer;
            // The neighbourhood lets an edge on a nearer surface's border be seen; one lying
            // inside a nearer surface's outline, though near its border (an eave a few units
            // above the foot of a balcony's waist wall in front of it), is hidden.
            const bool left = seen && !shown(px, pz);
            bool covered = false;
            for (size_t k = 0; k < scene.surfaces.size() && left && !covered; ++k) {
                double sd;
                covered = int(k) != e.surface && insideFace(scene.surfaces[k], px, pz, sd) &&
                          sd < d - kNearer && insideFaceBy(scene.surfaces[k], px, pz, kIn);
            }
            if (left && !covered) {
                if (runStart < 0) runStart = t;
                runEnd = t;
            } else {
                closeRun();
            }
        }
        closeRun();
    }
    return out;
}

// The ridge tiles stacked over the ridges and hips and the end marks at their ends stand in
// front of what lies behind them: a depth image of the stacks and marks as drawn, each placed
// on the roof edge it rides (half the stack's width nearer than that edge), so that a wall's
// line drawn behind one counts as seen through it. A stack covers the face from its drawn lines
// down to its edge, a mark the hull of its strokes; both 3 units in from their outlines.
struct Ornaments {
    const DepthImage& im;
    std::vector<float> depth;
    explicit Ornaments(const DepthImage& image) : im(image), depth(image.depth.size(), kFar) {}
    void put(double x, double z, double d) {
        const int i = int((x - im.x0) / im.step), j = int((z - im.z0) / im.step);
        if (!im.inside(i, j)) return;
        float& at = depth[size_t(im.index(i, j))];
        at = std::min(at, float(d));
    }
    // The nearest ornament over the whole neighbourhood of a point, +inf where none covers it.
    float around(double x, double z) const {
        const int ci = int((x - im.x0) / im.step), cj = int((z - im.z0) / im.step);
        float far = -kFar;
        for (int j = cj - 1; j <= cj + 1; ++j)
            for (int i = ci - 1; i <= ci + 1; ++i)
                far = std::max(far, im.inside(i, j) ? depth[size_t(im.index(i, j))] : kFar);
        return far;
    }
};

// `stack` and `mark` tell the drawn lines that lie in a ridge's or hip's band of tiles and the
// strokes round an end of one.
Ornaments ornaments(const Scene& scene, const DepthImage& im, const std::vector<Drawn>& drawn,
                    const std::vector<char>& stack, const std::vector<char>& mark, double sx,
                    double sz) {
    Ornaments o(im);
    constexpr double kIn = 3;
    // The tiles' face stands half the stack's width, 100 mm, nearer than the edge they ride.
    const double half = 100.0 / scene.moduleMm * 960;
    // Stacks: a tile line running along a ridge or hip seen across, within its stack's band.
    for (size_t n = 0; n < drawn.size(); ++n) {
        const Drawn& dr = drawn[n];
        if (!stack[n]) continue;
        const double ax = dr.x1 - sx, az = dr.z1 - sz, bx = dr.x2 - sx, bz = dr.z2 - sz;
        if (std::abs(bx - ax) < 20) continue;  // a stack's end face
        // The nearest of the ridges and hips it rides: the ends of a hipped roof project onto
        // each other, and the stack drawn is the front one's.
        const Edge* best = nullptr;
        double bestD = 0;
        auto zOn = [](const Edge& e, double x) {
            return e.a.z + (x - e.a.x) * (e.b.z - e.a.z) / (e.b.x - e.a.x);
        };
        auto dOn = [](const Edge& e, double x) {
            return e.a.d + (x - e.a.x) * (e.b.d - e.a.d) / (e.b.x - e.a.x);
        };
        for (const Edge& e : scene.edges) {
            if (!e.ridge || std::abs(e.b.x - e.a.x) < 60) continue;
            auto over = [&](double x, double z) {
                const double rise = zOn(e, x) - z;
                return x >= std::min(e.a.x, e.b.x) - 5 && x <= std::max(e.a.x, e.b.x) + 5 &&
                       rise >= 5 && rise <= kStackRise + 15;
            };
            if (!over(ax, az) || !over(bx, bz)) continue;
            const double d = dOn(e, (ax + bx) / 2);
            if (!best || d < bestD) best = &e, bestD = d;
        }
        if (!best) continue;
        const Edge& e = *best;
        const double from = std::max(std::min(ax, bx), std::min(e.a.x, e.b.x)) + kIn;
        const double to = std::min(std::max(ax, bx), std::max(e.a.x, e.b.x)) - kIn;
        for (double x = from; x <= to; x += im.step / 2) {
            const double z = az + (x - ax) * (bz - az) / (bx - ax);
            for (double zz = z + kIn; zz <= zOn(e, x) - kIn; zz += im.step / 2)
                o.put(x, zz, dOn(e, x) - half);
        }
    }
    // Marks: the strokes round one end of a roof edge, the hull of their ends.
    std::map<std::pair<long, long>, std::pair<std::vector<std::pair<double, double>>, double>>
        marks;
    for (size_t n = 0; n < drawn.size(); ++n) {
        const Drawn& dr = drawn[n];
        if (!mark[n]) continue;
        const double mx = (dr.x1 + dr.x2) / 2 - sx, mz = (dr.z1 + dr.z2) / 2 - sz;
        const P3* end = nullptr;
        double best = 220;
        for (const Edge& e : scene.edges) {
            if (!e.roof) continue;
            for (const P3* p : {&e.a, &e.b}) {
                const double dist = std::hypot(p->x - mx, p->z - mz);
                if (dist < best || (end && dist <= best + 1 && p->d < end->d)) best = dist, end = p;
            }
        }
        if (!end) continue;
        auto& [points, d] = marks[{std::lround(end->x / 4), std::lround(end->z / 4)}];
        if (points.empty() || end->d < d) d = end->d;
        points.push_back({dr.x1 - sx, dr.z1 - sz});
        points.push_back({dr.x2 - sx, dr.z2 - sz});
    }
    for (auto& [key, mark] : marks) {
        auto& [pts, d] = mark;
        std::sort(pts.begin(), pts.end());
        pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
        if (pts.size() < 3) continue;
        // The hull, counter-clockwise (monotone chain).
        auto cross = [](const std::pair<double, double>& o, const std::pair<double, double>& a,
                        const std::pair<double, double>& b) {
            return (a.first - o.first) * (b.second - o.second) -
                   (a.second - o.second) * (b.first - o.first);
        };
        std::vector<std::pair<double, double>> hull(2 * pts.size());
        size_t k = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
            hull[k++] = pts[i];
        }
        for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
            while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
            hull[k++] = pts[i - 1];
        }
        hull.resize(k - 1);
        if (hull.size() < 3) continue;
        double x0 = kFar, x1 = -kFar, z0 = kFar, z1 = -kFar;
        for (const auto& [x, z] : hull)
            x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
        for (double z = z0; z <= z1; z += im.step / 2)
            for (double x = x0; x <= x1; x += im.step / 2) {
                bool in = true;
                for (size_t i = 0; i < hull.size() && in; ++i) {
                    const auto& a = hull[i];
                    const auto& b = hull[(i + 1) % hull.size()];
                    const double len = std::hypot(b.first - a.first, b.second - a.second);
                    in = len < 1e-9 || cross(a, b, {x, z}) / len >= kIn;
                }
                if (in) o.put(x, z, d - half);
            }
    }
    return o;
}

// Whether a point lies in the band `reach` wide over a ridge or hip (its ridge tiles), a little
// past its ends.
bool inBand(const Edge& e, double px, double pz, double reach) {
    const double el = std::hypot(e.b.x - e.a.x, e.b.z - e.a.z);
    const double ex = (e.b.x - e.a.x) / el, ez = (e.b.z - e.a.z) / el;
    const double u = (px - e.a.x) * ex + (pz - e.a.z) * ez;
    const double across = (px - e.a.x) * ez - (pz - e.a.z) * ex;
    // Over the edge is toward smaller z.
    const double side = (e.b.x >= e.a.x ? 1 : -1) * across;
    return u >= -60 && u <= el + 60 && std::abs(across) <= reach && side >= -45;
}

// The level upper roof edge (no ridge) a line of ridge tiles from a to b lies over, within the
// stack's height above it and along it: the top of its roof face, which falls away from it (an
// eave, a face's lowest edge, carries no tiles).
const Edge* levelEdgeUnder(const Scene& scene, double ax, double az, double bx, double bz) {
    for (const Edge& e : scene.edges) {
        if (!e.roof || e.ridge || std::abs(e.b.z - e.a.z) > 2 || std::abs(e.b.x - e.a.x) < 30)
            continue;
        if (e.surface >= 0) {
            const std::vector<P3>& v = scene.surfaces[size_t(e.surface)].v;
            if (std::any_of(v.begin(), v.end(), [&](const P3& p) { return p.z < e.a.z - 2; }))
                continue;
        }
        const double lo = std::min(e.a.x, e.b.x) - 60, hi = std::max(e.a.x, e.b.x) + 60;
        const double rise1 = e.a.z - az, rise2 = e.a.z - bz;
        if (std::min(ax, bx) >= lo && std::max(ax, bx) <= hi && rise1 >= -5 &&
            rise1 <= kStackRise + 15 && rise2 >= -5 && rise2 <= kStackRise + 15)
            return &e;
    }
    return nullptr;
}

// Whether a wall or a waist wall stands on the roof edge at face x: a wall's face goes on up
// from the edge, at its depth or just behind it.
bool againstAWall(const Scene& scene, const Edge& e, double x) {
    const double u = std::clamp((x - e.a.x) / (e.b.x - e.a.x), 0.0, 1.0);
    const double ex = e.a.x + (e.b.x - e.a.x) * u, ed = e.a.d + (e.b.d - e.a.d) * u;
    for (const Surface& w : scene.surfaces) {
        double d;
        if (!w.roof && !w.soffit && insideFace(w, ex, e.a.z - 20, d) && d >= ed - kNearer &&
            d <= ed + 60)
            return true;
    }
    return false;
}

// The stretches at least `longerMm` of paper of the tile lines that are seen, on their roof face
// in front of everything and clear of the ridge tiles and marks, with no drawn line on them.
std::vector<Difference> tileLinesLeftOut(const Scene& scene, const DepthImage& im,
                                         const Ornaments& stacks, const std::vector<Drawn>& drawn,
                                         double sx, double sz, double unitsPerMm, double longerMm) {
    constexpr double kOnIt = 6;
    std::vector<Difference> out;
    for (const Scene::TileLine& tl : scene.tileLines) {
        const double len = std::hypot(tl.b.x - tl.a.x, tl.b.z - tl.a.z);
        if (len < 30) continue;
        const double ux = (tl.b.x - tl.a.x) / len, uz = (tl.b.z - tl.a.z) / len;
        std::vector<const Drawn*> along;
        for (const Drawn& d : drawn) {
            const double dl = std::hypot(d.x2 - d.x1, d.z2 - d.z1);
            if (dl < 1 || std::abs(((d.x2 - d.x1) * uz - (d.z2 - d.z1) * ux) / dl) > 0.05) continue;
            along.push_back(&d);
        }
        auto shown = [&](double px, double pz) {
            for (const Drawn* d : along) {
                const double ax = d->x1 - sx, az = d->z1 - sz, bx = d->x2 - sx, bz = d->z2 - sz;
                const double dx = bx - ax, dz = bz - az, l2 = dx * dx + dz * dz;
                const double u = std::clamp(((px - ax) * dx + (pz - az) * dz) / l2, 0.0, 1.0);
                if (std::hypot(px - ax - u * dx, pz - az - u * dz) <= kOnIt) return true;
            }
            return false;
        };
        // Seen: the plane of the tile line's face is the one seen over the whole neighbourhood,
        // and no board hangs in front of it: the barge board under a nearer roof's verge (a
        // wing's verge across a lower roof behind it) reaches down over what lies behind.
        auto seen = [&](double px, double pz, double d) {
            const int ci = int((px - im.x0) / im.step), cj = int((pz - im.z0) / im.step);
            for (int j = cj - 1; j <= cj + 1; ++j)
                for (int i = ci - 1; i <= ci + 1; ++i)
                    if (!im.inside(i, j) || im.plane[size_t(im.index(i, j))] != tl.plane)
                        return false;
            return stacks.around(px, pz) >= d - kNearer &&
                   nearestBoard(scene, px, pz) >= d - kNearer;
        };
        double runStart = -1, runEnd = -1;
        auto closeRun = [&] {
            if (runStart >= 0 && runEnd - runStart >= longerMm * unitsPerMm)
                out.push_back({tl.a.x + ux * runStart, tl.a.z + uz * runStart, tl.a.x + ux * runEnd,
                               tl.a.z + uz * runEnd, (runEnd - runStart) / unitsPerMm});
            runStart = -1;
        };
        for (double t = 0; t <= len; t += im.step / 2) {
            const double px = tl.a.x + ux * t, pz = tl.a.z + uz * t;
            const double d = tl.a.d + (tl.b.d - tl.a.d) * t / len;
            if (seen(px, pz, d) && !shown(px, pz)) {
                if (runStart < 0) runStart = t;
                runEnd = t;
            } else {
                closeRun();
            }
        }
        closeRun();
    }
    return out;
}

}  // namespace

FaceComparison compareFace(const Scene& scene, const DepthImage& im,
                           const std::vector<Drawn>& drawn, double faultMm) {
    FaceComparison c;
    c.segments = int(drawn.size());
    const double mm = scene.unitsPerPaperMm();
    const std::vector<char> outline = outlinePixels(im);
    // The registration: the generated face is centred and moved to fit; its ground line tells
    // by how much, refined by the outline the drawn lines cover best.
    double gx1 = 0, gx2 = 0, gz = 0;
    if (!groundLine(drawn, gx1, gx2, gz)) return c;
    c.shiftZ = gz - kGround;
    const double sx0 = (gx1 + gx2) / 2 - (scene.minX + scene.maxX) / 2;
    const std::vector<DrawnPoint> points = drawnPoints(im, drawn);
    long bestCover = -1;
    for (double dx = -240; dx <= 240; dx += 10) {
        const std::vector<char> m = drawnMask(im, points, sx0 + dx, c.shiftZ, 1);
        long cover = 0;
        for (size_t k = 0; k < m.size(); ++k) cover += (m[k] & outline[k]) != 0;
        if (cover > bestCover) bestCover = cover, c.shiftX = sx0 + dx;
    }
    // … and to a unit by the upright lines: the most drawn upright lines lying on an upright
    // edge or tile line of the model.
    std::vector<double> uprights;
    for (const Edge& e : scene.edges)
        if (std::abs(e.b.x - e.a.x) < 0.5 && std::abs(e.b.z - e.a.z) >= 30)
            uprights.push_back(e.a.x);
    for (const Scene::TileLine& t : scene.tileLines)
        if (std::abs(t.b.x - t.a.x) < 0.5 && std::abs(t.b.z - t.a.z) >= 30)
            uprights.push_back(t.a.x);
    std::sort(uprights.begin(), uprights.end());
    auto onAnUpright = [&](double x) {
        const auto it = std::lower_bound(uprights.begin(), uprights.end(), x - 1.5);
        return it != uprights.end() && *it <= x + 1.5;
    };
    int bestOn = -1;
    const double coarse = c.shiftX;
    for (int dx = -30; dx <= 30; ++dx) {
        int on = 0;
        for (const Drawn& d : drawn)
            if (d.x1 == d.x2 && std::abs(d.z2 - d.z1) >= 30) on += onAnUpright(d.x1 - coarse - dx);
        if (on > bestOn || (on == bestOn && std::abs(dx) < std::abs(c.shiftX - coarse)))
            bestOn = on, c.shiftX = coarse + dx;
    }

    // What of the model each drawn line may draw, from its place alone: the edges it lies on,
    // the base line, an opening's box, the bands of boards under a roof's edges and of ridge
    // tiles over its ridges and hips, the ends of ridges and hips where marks stand, and the
    // tile lines of the roof plan on the faces whose upper side is seen.
    struct Fit {
        double ax, az, bx, bz, len, ux, uz;
        std::vector<const Edge*> on, base, tiles;
        std::vector<const Scene::Board*> boards;
        std::vector<const OpeningBox*> boxes;
        std::vector<const P3*> markEnds;
        std::vector<int> tilePlanes;  // the planes of the roof faces whose tile line it lies on
        bool leanToTop = false;       // ridge tiles over a lean-to's top that ends free
        bool crease = false;          // on the outline where two surfaces meet
        bool ground = false;
    };
    std::vector<Fit> fits(drawn.size());
    c.judged.assign(drawn.size(), Judged::Unplaced);
    auto alongEdge = [](const P3& a, const P3& b, double px, double pz, double& u, double& across) {
        const double el = std::hypot(b.x - a.x, b.z - a.z);
        const double ex = (b.x - a.x) / el, ez = (b.z - a.z) / el;
        u = (px - a.x) * ex + (pz - a.z) * ez;
        across = (px - a.x) * ez - (pz - a.z) * ex;
        return el;
    };
    for (size_t n = 0; n < drawn.size(); ++n) {
        const Drawn& dr = drawn[n];
        Fit& f = fits[n];
        f.ax = dr.x1 - c.shiftX, f.az = dr.z1 - c.shiftZ;
        f.bx = dr.x2 - c.shiftX, f.bz = dr.z2 - c.shiftZ;
        f.len = std::hypot(f.bx - f.ax, f.bz - f.az);
        if (f.len < 1) continue;
        f.ux = (f.bx - f.ax) / f.len, f.uz = (f.bz - f.az) / f.len;
        const double ax = f.ax, az = f.az, bx = f.bx, bz = f.bz, len = f.len;
        const double ux = f.ux, uz = f.uz;
        // The ground line and its rows under it.
        if (std::abs(bz - az) < 0.5 && std::min(az, bz) >= kGround - 5 &&
            std::max(az, bz) <= kGround + 75) {
            f.ground = true;
            continue;
        }
        // The edges it lies on: walls are drawn at their faces, half a wall off the line they
        // stand on, and the ridge tiles of a ridge or hip are stacked on it up to kStackRise
        // above it. The other roof edges take only a line on them: the lines under an eave or
        // a verge are its board's.
        auto lying = [&](const Edge& e, bool base) {
            const double el = std::hypot(e.b.x - e.a.x, e.b.z - e.a.z);
            if (el < 1) return false;
            const double ex = (e.b.x - e.a.x) / el, ez = (e.b.z - e.a.z) / el;
            if (std::abs(ux * ez - uz * ex) > 0.05) return false;
            auto dist = [&](double px, double pz) {
                return std::abs((px - e.a.x) * ez - (pz - e.a.z) * ex);
            };
            auto inTheStack = [&](double px, double pz) {
                if (!e.ridge || std::abs(ex) < 0.3) return false;
                const double rise = e.a.z + (px - e.a.x) * ez / ex - pz;
                return rise >= -45 && rise <= kStackRise;
            };
            const double off = e.roof && !e.ridge ? kOnAnEdge : 45;
            if ((dist(ax, az) > off || dist(bx, bz) > off) &&
                !(inTheStack(ax, az) && inTheStack(bx, bz)))
                return false;
            // The edge must carry the line over half its length or more, or lie on the line
            // over half its own (a piece of a wall's top between openings): a tile line that
            // passes the end of a wall is not that wall's edge. A base line runs on over the
            // walls of a side in one piece.
            const double u0 = (ax - e.a.x) * ex + (az - e.a.z) * ez;
            const double u1 = (bx - e.a.x) * ex + (bz - e.a.z) * ez;
            const double overlap = std::min(std::max(u0, u1), el) - std::max(std::min(u0, u1), 0.0);
            return overlap >= (base ? 1 : 0.5 * std::min(len, el));
        };
        for (const Edge& e : scene.edges)
            if (lying(e, false)) f.on.push_back(&e);
        for (const Edge& e : scene.baseLines)
            if (lying(e, true)) f.base.push_back(&e);
        // An opening's lines lie in its box on its wall.
        auto inBox = [](const OpeningBox& b, double px, double pz) {
            return px >= b.x0 - 5 && px <= b.x1 + 5 && pz >= b.top - 5 && pz <= b.bottom + 5;
        };
        for (const OpeningBox& b : scene.openings)
            if (inBox(b, ax, az) && inBox(b, bx, bz)) f.boxes.push_back(&b);
        // The ridge tiles over the ridges and hips that are not behind a verge seen edge-on,
        // and the boards under the eaves and verges. A line is theirs when it runs along their
        // edge (a stack's or a board's end, short, may stand across it) and each of its points
        // lies in (`in`) one of them.
        auto band = [&](const auto& pieces, auto&& in, double shortest) {
            using Piece = std::decay_t<decltype(pieces.front())>;
            std::vector<const Piece*> out;
            for (const Piece& p : pieces) {
                const double el = std::hypot(p.b.x - p.a.x, p.b.z - p.a.z);
                const bool along =
                    el >= 1 && (len < shortest || std::abs(ux * (p.b.z - p.a.z) / el -
                                                           uz * (p.b.x - p.a.x) / el) <= 0.05);
                if (along && (in(p, ax, az) || in(p, bx, bz))) out.push_back(&p);
            }
            for (double t = 0; t <= len && !out.empty(); t += im.step) {
                const double px = ax + ux * t, pz = az + uz * t;
                if (std::none_of(out.begin(), out.end(),
                                 [&](const Piece* p) { return in(*p, px, pz); }))
                    out.clear();
            }
            return out;
        };
        f.tiles = band(
            scene.edges,
            [](const Edge& e, double x, double z) {
                return e.roof && e.ridge && !e.behindVerge && inBand(e, x, z, kStackRise + 15);
            },
            40);
        f.boards = band(
            scene.boards,
            [](const Scene::Board& b, double x, double z) {
                double d;
                return onBoard(b, x, z, kBoardEnds, kOnAnEdge, d);
            },
            100);
        // A ridge-end or hip-end mark's strokes stand round an end of it.
        for (const Edge& e : scene.edges)
            if (e.roof)
                for (const auto& [end, has] : {std::pair{&e.a, e.endA}, std::pair{&e.b, e.endB}})
                    if (has && std::hypot(ax - end->x, az - end->z) <= 220 &&
                        std::hypot(bx - end->x, bz - end->z) <= 220)
                        f.markEnds.push_back(end);
        // Ridge tiles over a roof's level upper edge that is no ridge: a lean-to's top, capped
        // where it ends free, and flashed, with no tiles, where it meets a wall or a waist wall.
        // A course of that stack may run along a wall's edge as well.
        if (f.tiles.empty())
            if (const Edge* top = levelEdgeUnder(scene, ax, az, bx, bz))
                f.leanToTop = !againstAWall(scene, *top, (ax + bx) / 2);
        // A tile line of the roof plan: the drawn line runs on it, down the roof's slope.
        for (const Scene::TileLine& tl : scene.tileLines) {
            double u0, a0, u1, a1;
            const double tlen = std::hypot(tl.b.x - tl.a.x, tl.b.z - tl.a.z);
            if (tlen < 1) continue;
            alongEdge(tl.a, tl.b, ax, az, u0, a0);
            alongEdge(tl.a, tl.b, bx, bz, u1, a1);
            if (std::abs(a0) <= 6 && std::abs(a1) <= 6 && std::min(u0, u1) >= -6 &&
                std::max(u0, u1) <= tlen + 6)
                f.tilePlanes.push_back(tl.plane);
        }
        if (!f.on.empty())
            c.judged[n] = Judged::Edge;
        else if (!f.base.empty())
            c.judged[n] = Judged::BaseLine;
        else if (!f.boxes.empty())
            c.judged[n] = Judged::OpeningBox;
        else if (!f.tiles.empty() || f.leanToTop)
            c.judged[n] = Judged::RidgeTiles;
        else if (!f.boards.empty())
            c.judged[n] = Judged::Board;
        else if (!f.tilePlanes.empty())
            c.judged[n] = Judged::RoofFace;
        else if (!f.markEnds.empty())
            c.judged[n] = Judged::Mark;
    }
    // A line on nothing else that runs along the outline as seen all its length shows where two
    // surfaces meet (a roof running into a wall above it): an edge of the model as seen. So does
    // a line taken for an edge, a board, a tile line or an opening's that runs on the outline
    // itself: seen there, it is no line behind a surface, whatever lies behind on its line (a
    // lower roof's top edge meeting the wall above it, or a roof running into a wall where a
    // wall farther back has its top edge).
    const int radius = reachPixels(im, mm);
    const std::vector<char> reach = outlineReach(im, outline, radius);
    const std::vector<char> onOutline = outlineReach(im, outline, 2);
    for (size_t n = 0; n < drawn.size(); ++n) {
        Fit& f = fits[n];
        if (f.ground) c.judged[n] = Judged::Ground;
        const Judged j = c.judged[n];
        const bool unplaced = j == Judged::Unplaced;
        if (f.len < 1 || !(unplaced || j == Judged::Edge || j == Judged::Board ||
                           j == Judged::RoofFace || j == Judged::OpeningBox))
            continue;
        const std::vector<char>& near = unplaced ? reach : onOutline;
        const char bits = lineBits(drawn[n]);
        bool along = true;
        for (double t = 0; t <= f.len && along; t += im.step / 2) {
            const int i = int((f.ax + f.ux * t - im.x0) / im.step);
            const int j = int((f.az + f.uz * t - im.z0) / im.step);
            along = im.inside(i, j) && (near[size_t(im.index(i, j))] & bits) != 0;
        }
        if (along) c.judged[n] = Judged::Edge, f.crease = true;
    }

    // Where each drawn line lies behind a nearer surface, ridge tiles or an end mark: behind
    // every part of the model it may draw. The ridge tiles and marks hide the walls and what
    // lies on them; a roof's own lines meet them.
    std::vector<char> stack(drawn.size()), mark(drawn.size());
    for (size_t n = 0; n < drawn.size(); ++n) {
        stack[n] = !fits[n].tiles.empty();
        // A mark's strokes stand free of the edges, tile lines and openings round the end.
        mark[n] = !fits[n].markEnds.empty() && fits[n].on.empty() && fits[n].boxes.empty() &&
                  fits[n].tilePlanes.empty();
    }
    const Ornaments stacks = ornaments(scene, im, drawn, stack, mark, c.shiftX, c.shiftZ);
    const double eps = kNearer;
    std::vector<char> edgeOnly(drawn.size(), 0);
    for (size_t n = 0; n < drawn.size(); ++n) {
        const Fit& f = fits[n];
        if (c.judged[n] == Judged::Unplaced) {
            if (f.len >= faultMm * mm) c.extra.push_back({f.ax, f.az, f.bx, f.bz, f.len / mm});
            continue;
        }
        ++c.compared;
        if (f.ground) continue;
        edgeOnly[n] = !f.on.empty() && f.base.empty() && f.boxes.empty() && f.tiles.empty() &&
                      !f.leanToTop && f.boards.empty() && f.markEnds.empty() &&
                      f.tilePlanes.empty();
        const double ax = f.ax, az = f.az, ux = f.ux, uz = f.uz;
        double runStart = -1, runEnd = -1;
        // A stack of ridge tiles stands about 2 mm high on paper: a line seen through it for
        // more than 0.8 mm shows.
        bool runInTiles = false;
        auto closeRun = [&] {
            const double longer = runInTiles ? std::min(faultMm, 0.8) : faultMm;
            if (runStart >= 0 && (runEnd - runStart) >= longer * mm)
                c.through.push_back({ax + ux * runStart, az + uz * runStart, ax + ux * runEnd,
                                     az + uz * runEnd, (runEnd - runStart) / mm});
            runStart = -1;
            runInTiles = false;
        };
        for (double t = 0; t <= f.len; t += im.step) {
            const double px = ax + ux * t, pz = az + uz * t;
            const float solids = farthestAround(im, px, pz, 2);
            const float tiles = stacks.around(px, pz);
            const float walls = std::min(solids, tiles);
            int covering = 0, hidden = 0;
            bool hiddenByTiles = false;
            auto look = [&](double d, bool wallLike, float boards = kFar) {
                ++covering;
                const float far = std::min(wallLike ? walls : solids, boards);
                if (d > far + eps) {
                    ++hidden;
                    hiddenByTiles = hiddenByTiles || (wallLike && tiles < solids);
                }
            };
            // A line on the outline as seen lies on the nearest surface there: only ridge
            // tiles or a mark in front of it hide it.
            if (f.crease) look(nearestAround(im, px, pz, 2), true);
            for (const OpeningBox* b : f.boxes) {
                const double u = std::clamp((px - b->a.x) / (b->b.x - b->a.x), 0.0, 1.0);
                look(b->a.d + (b->b.d - b->a.d) * u, true);
            }
            auto onSpan = [&](const Edge& e, bool wallLike, bool clampIt) {
                const double el2 =
                    (e.b.x - e.a.x) * (e.b.x - e.a.x) + (e.b.z - e.a.z) * (e.b.z - e.a.z);
                double u = ((px - e.a.x) * (e.b.x - e.a.x) + (pz - e.a.z) * (e.b.z - e.a.z)) / el2;
                if (!clampIt && (u < 0 || u > 1)) return;
                u = std::clamp(u, 0.0, 1.0);
                look(e.a.d + (e.b.d - e.a.d) * u, wallLike);
            };
            for (const Edge* e : f.on) onSpan(*e, !e->roof, false);
            for (const Edge* e : f.base) onSpan(*e, true, false);
            // A band's edge counts only where the point lies in its band.
            for (const Edge* e : f.tiles)
                if (inBand(*e, px, pz, kStackRise + 15)) onSpan(*e, false, true);
            // A board is hidden by a nearer one too, whose face is no surface of the image.
            for (const Scene::Board* b : f.boards) {
                double d;
                if (onBoard(*b, px, pz, kBoardEnds, kOnAnEdge, d))
                    look(d, false, nearestBoard(scene, px, pz));
            }
            for (const P3* end : f.markEnds) look(end->d, false);
            for (const Surface& s : scene.surfaces) {
                double d;
                if (!s.roof ||
                    std::find(f.tilePlanes.begin(), f.tilePlanes.end(), s.plane) ==
                        f.tilePlanes.end() ||
                    !insideFace(s, px, pz, d))
                    continue;
                look(d, false);
            }
            if (covering > 0 && hidden == covering) {
                if (runStart < 0) runStart = t;
                runEnd = t;
                runInTiles = runInTiles || hiddenByTiles;
            } else {
                closeRun();
            }
        }
        closeRun();
    }

    // Missing outline edges: outline pixels with no drawn line near them, grouped by touch.
    const std::vector<char> near = drawnMask(im, points, c.shiftX, c.shiftZ, radius);
    std::vector<char> seen(outline.size(), 0);
    for (int j = 0; j < im.h; ++j)
        for (int i = 0; i < im.w; ++i) {
            const size_t k = size_t(im.index(i, j));
            auto uncovered = [&](size_t q) { return (outline[q] & ~near[q]) != 0; };
            if (!uncovered(k) || seen[k]) continue;
            int i0 = i, i1 = i, j0 = j, j1 = j;
            std::vector<std::pair<int, int>> stack{{i, j}};
            seen[k] = 1;
            while (!stack.empty()) {
                auto [pi, pj] = stack.back();
                stack.pop_back();
                i0 = std::min(i0, pi), i1 = std::max(i1, pi), j0 = std::min(j0, pj),
                j1 = std::max(j1, pj);
                for (int dj = -1; dj <= 1; ++dj)
                    for (int di = -1; di <= 1; ++di) {
                        const int qi = pi + di, qj = pj + dj;
                        if (!im.inside(qi, qj)) continue;
                        const size_t q = size_t(im.index(qi, qj));
                        if (uncovered(q) && !seen[q]) seen[q] = 1, stack.push_back({qi, qj});
                    }
            }
            const double w = (i1 - i0 + 1) * im.step, h = (j1 - j0 + 1) * im.step;
            if (std::max(w, h) >= faultMm * mm)
                c.missing.push_back({im.x0 + i0 * im.step, im.z0 + j0 * im.step,
                                     im.x0 + (i1 + 1) * im.step, im.z0 + (j1 + 1) * im.step,
                                     std::max(w, h) / mm});
        }
    for (const Difference& d :
         tileLinesLeftOut(scene, im, stacks, drawn, c.shiftX, c.shiftZ, mm, faultMm))
        c.missing.push_back(d);
    c.offEdge = offEdges(im, reach, drawn, edgeOnly, c.shiftX, c.shiftZ, mm, faultMm);
    for (const Difference& d :
         roofEdgesLeftOut(scene, im, drawn, c.judged, c.shiftX, c.shiftZ, mm, faultMm))
        c.missing.push_back(d);
    return c;
}

QImage markedPicture(const Scene& scene, const DepthImage& im, const std::vector<Drawn>& drawn,
                     const FaceComparison& c) {
    (void)scene;
    QImage img(im.w, im.h, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int j = 0; j < im.h; ++j)
        for (int i = 0; i < im.w; ++i) {
            const int p = im.plane[size_t(im.index(i, j))];
            if (p < 0) continue;
            const int g = 215 + (p * 37) % 35;
            img.setPixel(i, j, qRgb(g, g, 255 - (p * 53) % 40));
        }
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    auto at = [&](double x, double z) {
        return QPointF((x - im.x0) / im.step, (z - im.z0) / im.step);
    };
    painter.setPen(QPen(Qt::black, 1));
    for (const Drawn& d : drawn)
        painter.drawLine(at(d.x1 - c.shiftX, d.z1 - c.shiftZ),
                         at(d.x2 - c.shiftX, d.z2 - c.shiftZ));
    painter.setPen(QPen(QColor(230, 0, 0, 170), 7));
    for (const Difference& d : c.through) painter.drawLine(at(d.x1, d.z1), at(d.x2, d.z2));
    painter.setPen(QPen(QColor(0, 60, 230), 3));
    painter.setBrush(Qt::NoBrush);
    for (const Difference& d : c.missing)
        painter.drawRect(QRectF(at(d.x1, d.z1), at(d.x2, d.z2)).adjusted(-4, -4, 4, 4));
    painter.setPen(QPen(QColor(255, 130, 0, 190), 5));
    for (const Difference& d : c.offEdge) painter.drawLine(at(d.x1, d.z1), at(d.x2, d.z2));
    painter.setPen(QPen(QColor(200, 0, 200, 190), 5));
    for (const Difference& d : c.extra) painter.drawLine(at(d.x1, d.z1), at(d.x2, d.z2));
    return img;
}

}  // namespace elevref
