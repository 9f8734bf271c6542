// Room marks of the detailed plan: the outline of every four-point room, the cross of closets
// and voids, and the tatami mats of Japanese rooms of three or four half-modules each way.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "detail/derive_pass.h"

namespace brak::hs {

namespace {

enum TatamiShape { Horizontal, Vertical, HalfMat };

}  // namespace

void HsPass::HsTatami(int shape, float a, float b, float cx, float cy, float e, int X0, int Y0,
                      const std::vector<std::array<double, 3>>& keep) {
    auto line = [&](float ax, float ay, float bx, float by) {
        const double x1 = float(X0) + 10.0f * ax, y1 = float(Y0) + 10.0f * ay;
        const double x2 = float(X0) + 10.0f * bx, y2 = float(Y0) + 10.0f * by;
        double t0 = 0, t1 = 1;
        for (const auto& [na, nb, c] : keep) {
            const double f1 = na * x1 + nb * y1 - c, f2 = na * x2 + nb * y2 - c;
            if (f1 < 0 && f2 < 0) return;
            if (f1 < 0) t0 = std::max(t0, f1 / (f1 - f2));
            if (f2 < 0) t1 = std::min(t1, f1 / (f1 - f2));
        }
        if (t1 - t0 < 1e-6) return;
        const int X1 = ri(x1 + t0 * (x2 - x1)), Y1 = ri(y1 + t0 * (y2 - y1));
        const int X2 = ri(x1 + t1 * (x2 - x1)), Y2 = ri(y1 + t1 * (y2 - y1));
        if (X1 != X2 || Y1 != Y2) HsEmitLine(X1, Y1, X2, Y2);
    };
    if (shape == Vertical) {
        line(a, b, a, b + 2 * cy);
        line(a + e, b, a + e, b + 2 * cy);
        line(a + cx - e, b, a + cx - e, b + 2 * cy);
        line(a + cx, b, a + cx, b + 2 * cy);
        line(a, b, a + cx, b);
        line(a, b + 2 * cy, a + cx, b + 2 * cy);
        return;
    }
    const float w = shape == Horizontal ? 2 * cx : cx;
    line(a, b, a + w, b);
    line(a, b + e, a + w, b + e);
    line(a, b + cy - e, a + w, b + cy - e);
    line(a, b + cy, a + w, b + cy);
    line(a, b, a, b + cy);
    line(a + w, b, a + w, b + cy);
}

void HsPass::insetOnWalls(const int px[4], const int py[4], double qx[4], double qy[4]) const {
    double cx = 0, cy = 0;
    for (int k = 0; k < 4; ++k) cx += px[k] / 4.0, cy += py[k] / 4.0;
    // Each side's line moved in by half the wall thickness where it lies on a full wall's axis.
    double ox[4], oy[4], dx[4], dy[4];
    for (int k = 0; k < 4; ++k) {
        const double ax = px[k], ay = py[k], bx = px[(k + 1) % 4], by = py[(k + 1) % 4];
        const double len = std::hypot(bx - ax, by - ay);
        ox[k] = ax, oy[k] = ay, dx[k] = bx - ax, dy[k] = by - ay;
        if (len < 1) continue;
        const double ux = (bx - ax) / len, uy = (by - ay) / len;
        // The side lies on a wall when the walls and the openings standing in line with them
        // (a wall broken by windows is still one wall) run along more than half of it.
        auto inBand = [](int kind) {
            return kind == 1 || kind == 2 || (kind >= 4 && kind <= 8) || kind == 11 || kind == 18;
        };
        bool onWall = false;
        double along = 0;
        bool wallSeen = false;
        for (int j = 1; j <= elemCount() && !onWall; ++j) {
            if (!inBand(pe(5, j) % 100) || pe(5, j) / 100 == 3) continue;
            const double wx = pe(1, j), wy = pe(2, j), vx = pe(3, j) - wx, vy = pe(4, j) - wy;
            const double wl = std::hypot(vx, vy);
            if (wl < 1) continue;
            auto off = [&](double x, double y) { return std::abs(vx * (y - wy) - vy * (x - wx)) / wl; };
            if (off(ax, ay) > 1 || off(bx, by) > 1) continue;
            const double t0 = ((ax - wx) * vx + (ay - wy) * vy) / wl;
            const double t1 = ((bx - wx) * vx + (by - wy) * vy) / wl;
            const double over = std::min(std::max(t0, t1), wl) - std::max(std::min(t0, t1), 0.0);
            if (over <= 0) continue;
            along += over;
            wallSeen |= pe(5, j) % 100 == 1;
            onWall = wallSeen && along > len / 2;
        }
        if (!onWall) continue;
        double nx = -uy, ny = ux;
        if (nx * (cx - ax) + ny * (cy - ay) < 0) nx = -nx, ny = -ny;
        ox[k] += 10.0 * h * nx, oy[k] += 10.0 * h * ny;
    }
    // The corners where the moved lines meet.
    for (int k = 0; k < 4; ++k) {
        const int p = (k + 3) % 4;
        const double det = dx[p] * dy[k] - dy[p] * dx[k];
        if (std::abs(det) < 1e-9) {
            qx[k] = ox[k], qy[k] = oy[k];
            continue;
        }
        const double t = ((ox[k] - ox[p]) * dy[k] - (oy[k] - oy[p]) * dx[k]) / det;
        qx[k] = ox[p] + t * dx[p], qy[k] = oy[p] + t * dy[p];
    }
}

std::vector<std::array<double, 3>> HsPass::roomSideOfSlopedWalls(int room) const {
    std::vector<std::array<double, 3>> keep;
    ensureIndex();
    if (slopedChords.empty()) return keep;
    const int floor = s.CurFloor;
    const double ax = std::min(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
    const double bx = std::max(s.RoomElem(1, floor, room), s.RoomElem(3, floor, room));
    const double ay = std::min(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
    const double by = std::max(s.RoomElem(2, floor, room), s.RoomElem(4, floor, room));
    const double corners[4][2] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
    for (const std::array<double, 4>& chord : slopedChords) {
        const double dx = chord[2] - chord[0], dy = chord[3] - chord[1], len = std::hypot(dx, dy);
        if (len < 1) continue;
        // The unit normal n and the chord's line n·p = c; a point inside the rectangle on each
        // side (the mean of the corners there) tells which side the room is on.
        const double nx = -dy / len, ny = dx / len, c = nx * chord[0] + ny * chord[1];
        double sum[2][2] = {{0, 0}, {0, 0}};
        int count[2] = {0, 0};
        for (const auto& p : corners) {
            const double v = nx * p[0] + ny * p[1] - c;
            if (std::abs(v) < 1) continue;
            const int k = v > 0 ? 0 : 1;
            sum[k][0] += p[0], sum[k][1] += p[1], ++count[k];
        }
        if (count[0] == 0 || count[1] == 0) continue;
        const int plusX = ri(sum[0][0] / count[0]), plusY = ri(sum[0][1] / count[0]);
        const int minusX = ri(sum[1][0] / count[1]), minusY = ri(sum[1][1] / count[1]);
        const bool plusOff = beyondSlopedWall(room, plusX, plusY);
        const bool minusOff = beyondSlopedWall(room, minusX, minusY);
        if (plusOff == minusOff) continue;
        // Kept: the room's side, beyond the wall's face.
        const double sign = plusOff ? -1.0 : 1.0;
        keep.push_back({sign * nx, sign * ny, sign * c + 10.0 * h});
    }
    return keep;
}

void HsPass::HsRoomMarks() {
    const int floor = s.CurFloor;
    for (int i = 1; i <= s.RoomElemNext(floor) - 1 && !left(); ++i) {
        steps([&] {
            int f[9];
            for (int k = 1; k <= 8; ++k) f[k] = s.RoomElem(k, floor, i);
            if (std::abs(f[5]) > 100) {
                const int px[4] = {f[1], std::abs(f[3]) - 10000, std::abs(f[5]) - 10000,
                                   std::abs(f[7]) - 10000};
                const int py[4] = {std::abs(f[2]) - 10000, std::abs(f[4]) - 10000,
                                   std::abs(f[6]) - 10000, std::abs(f[8]) - 10000};
                // A side lying on a wall's axis (a stair's treads along the walls round it) is
                // drawn on the wall's face on the room's side, its neighbours ended there.
                double qx[4], qy[4];
                insetOnWalls(px, py, qx, qy);
                for (int k = 0; k < 4; ++k)
                    HsEmitLine(ri(qx[k]), ri(qy[k]), ri(qx[(k + 1) % 4]), ri(qy[(k + 1) % 4]));
                return;
            }
            if (SymbolImport || f[8] >= 10000) return;
            const int kind = f[5];
            if (kind != 1 && kind != 15 && kind != 2) return;
            int ax = f[1], ay = f[2], bx = f[3], by = f[4];
            if (ax > bx) std::swap(ax, bx);
            if (ay > by) std::swap(ay, by);
            if (kind != 2) {
                const float o = kind == 1 ? h : h + 30 * u;
                HsEmitLine(ri(ax + 10 * o), ri(ay + 10 * o), ri(bx - 10 * o), ri(by - 10 * o));
                HsEmitLine(ri(ax + 10 * o), ri(by - 10 * o), ri(bx - 10 * o), ri(ay + 10 * o));
                return;
            }
            // The differences are Integer expressions.
            const vb::Integer dx = std::abs(bx - ax), dy = std::abs(by - ay);
            int nx = ri(int(dx) / 10.0) / 48, ny = ri(int(dy) / 10.0) / 48;
            if (nx < 3 || ny < 3) return;
            nx = std::min(nx, 4);
            ny = std::min(ny, 4);
            const int X0 = ri(ax + 10 * h), Y0 = ri(ay + 10 * h);
            const float cx = std::abs(float(nx * 48) - 2 * h) / float(nx);
            const float cy = std::abs(float(ny * 48) - 2 * h) / float(ny);
            const float e = 30 * u;
            // Where a sloping wall cuts the rectangle, the mats are drawn only in the part of it
            // that is the room, up to the wall's face.
            const std::vector<std::array<double, 3>> keep = roomSideOfSlopedWalls(i);
            auto mat = [&](int shape, float a, float b) {
                HsTatami(shape, a, b, cx, cy, e, X0, Y0, keep);
            };
            if (nx == 3 && ny == 3) {
                mat(Horizontal, 0, 0);
                mat(HalfMat, 2 * cx, 0);
                mat(Horizontal, cx, 2 * cy);
                mat(Vertical, 0, cy);
                mat(Horizontal, cx, cy);
            } else if (nx == 3 && ny == 4) {
                mat(Horizontal, 0, 0);
                mat(Vertical, 0, cy);
                mat(Horizontal, 0, 3 * cy);
                mat(Vertical, 2 * cx, 0);
                mat(Vertical, 2 * cx, 2 * cy);
                mat(Vertical, cx, cy);
            } else {
                if (ny == 4) {
                    mat(Horizontal, 0, 3 * cy);
                    mat(Horizontal, 2 * cx, 3 * cy);
                }
                mat(Horizontal, 0, 0);
                mat(Horizontal, 2 * cx, 0);
                mat(Vertical, 0, cy);
                mat(Vertical, 3 * cx, cy);
                mat(Horizontal, cx, cy);
                mat(Horizontal, cx, 2 * cy);
            }
        });
    }
}

}  // namespace brak::hs
