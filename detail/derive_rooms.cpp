// Room marks of the detailed plan: the outline of every four-point room, the cross of closets
// and voids, and the tatami mats of Japanese rooms of three or four half-modules each way.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "detail/derive_pass.h"

namespace brak::hs {

namespace {

enum TatamiShape { Horizontal, Vertical, HalfMat };

using TatamiMat = HsPass::TatamiMat;

// Calls put(a, b) for each piece of [lo, hi] outside the sorted stretches `drawn`.
template <class Put>
void besideDrawn(double lo, double hi, const std::vector<std::pair<double, double>>& drawn,
                 Put&& put) {
    double at = lo;
    for (const auto& [a, b] : drawn) {
        if (b <= at || a >= hi) continue;
        if (std::min(a, hi) - at >= 1) put(at, std::min(a, hi));
        at = std::max(at, b);
    }
    if (hi - at >= 1) put(at, hi);
}

}  // namespace

void HsPass::drawnAlong(std::vector<MatFace>& lines) const {
    for (MatFace& f : lines) f.drawn.clear();
    for (const std::array<int, 6>& w : Written) {
        if (w[0] != s.CurFloor || w[5] != 1) continue;
        for (MatFace& f : lines) {
            const int a1 = f.level ? w[2] : w[1], a2 = f.level ? w[4] : w[3];
            if (std::abs(a1 - f.at) >= 1 || std::abs(a2 - f.at) >= 1) continue;
            const int b1 = f.level ? w[1] : w[2], b2 = f.level ? w[3] : w[4];
            f.drawn.push_back({double(std::min(b1, b2)), double(std::max(b1, b2))});
        }
    }
    for (MatFace& f : lines) std::sort(f.drawn.begin(), f.drawn.end());
}

void HsPass::HsTatami(int shape, float a, float b, float cx, float cy, float e, int X0, int Y0,
                      const std::vector<std::array<double, 3>>& keep,
                      const std::vector<MatFace>& faces, bool byCells) {
    auto piece = [&](double x1, double y1, double x2, double y2) {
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
    auto line = [&](float ax, float ay, float bx, float by) {
        const double x1 = float(X0) + 10.0f * ax, y1 = float(Y0) + 10.0f * ay;
        const double x2 = float(X0) + 10.0f * bx, y2 = float(Y0) + 10.0f * by;
        // Where a line runs along the mat's edge already (a wall's or an opening's face on the
        // room's side), the edge is drawn only beside it.
        for (const MatFace& f : faces) {
            if (f.level ? std::abs(y1 - f.at) >= 1 || std::abs(y2 - f.at) >= 1
                        : std::abs(x1 - f.at) >= 1 || std::abs(x2 - f.at) >= 1)
                continue;
            const double p = f.level ? x1 : y1, q = f.level ? x2 : y2;
            besideDrawn(std::min(p, q), std::max(p, q), f.drawn, [&](double a, double b) {
                f.level ? piece(a, y1, b, y2) : piece(x1, a, x2, b);
            });
            return;
        }
        piece(x1, y1, x2, y2);
    };
    // By cells, the outline's sides are laid cell by cell on the room's grid, so that a side two
    // mats share is one line however the mats are set against each other.
    const int i0 = byCells ? int(std::lround(a / cx)) : 0,
              j0 = byCells ? int(std::lround(b / cy)) : 0;
    auto level = [&](float at, float from, float to) {
        if (!byCells) return line(from, at, to, at);
        for (int k = int(std::lround(from / cx)); k < int(std::lround(to / cx)); ++k)
            line(float(k) * cx, at, float(k + 1) * cx, at);
    };
    auto upright = [&](float at, float from, float to) {
        if (!byCells) return line(at, from, at, to);
        for (int k = int(std::lround(from / cy)); k < int(std::lround(to / cy)); ++k)
            line(at, float(k) * cy, at, float(k + 1) * cy);
    };
    if (byCells) a = float(i0) * cx, b = float(j0) * cy;
    if (shape == Vertical) {
        upright(a, b, b + 2 * cy);
        line(a + e, b, a + e, b + 2 * cy);
        line(a + cx - e, b, a + cx - e, b + 2 * cy);
        upright(a + cx, b, b + 2 * cy);
        level(b, a, a + cx);
        level(b + 2 * cy, a, a + cx);
        return;
    }
    const float w = shape == Horizontal ? 2 * cx : cx;
    level(b, a, a + w);
    line(a, b + e, a + w, b + e);
    line(a, b + cy - e, a + w, b + cy - e);
    level(b + cy, a, a + w);
    upright(a, b, b + cy);
    upright(a + w, b, b + cy);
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
            auto off = [&](double x, double y) {
                return std::abs(vx * (y - wy) - vy * (x - wx)) / wl;
            };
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
    // The corners where the moved lines meet. A side of no length (a triangle stored with a
    // corner twice) is passed over: the corners at its ends are where the sides on either side
    // of it meet.
    auto none = [&](int k) { return std::hypot(dx[k], dy[k]) < 1; };
    for (int k = 0; k < 4; ++k) {
        int p = (k + 3) % 4, n = k;
        for (int step = 0; step < 3 && none(p); ++step) p = (p + 3) % 4;
        for (int step = 0; step < 3 && none(n); ++step) n = (n + 1) % 4;
        const double det = dx[p] * dy[n] - dy[p] * dx[n];
        if (std::abs(det) < 1e-9) {
            qx[k] = ox[k], qy[k] = oy[k];
            continue;
        }
        const double t = ((ox[n] - ox[p]) * dy[n] - (oy[n] - oy[p]) * dx[n]) / det;
        qx[k] = ox[p] + t * dx[p], qy[k] = oy[p] + t * dy[p];
    }
}

void HsPass::endAtWallFaces(double& x, double& y, double ox, double oy) const {
    double reach = 0;  // how far along the side, of its length, the faces lie
    for (int j = 1; j <= elemCount(); ++j) {
        if (pe(5, j) % 100 != 1 || pe(5, j) / 100 == 3) continue;
        const double wx = pe(1, j), wy = pe(2, j), vx = pe(3, j) - wx, vy = pe(4, j) - wy;
        const double wl = std::hypot(vx, vy);
        if (wl < 1) continue;
        auto across = [&](double px, double py) { return (vx * (py - wy) - vy * (px - wx)) / wl; };
        const double t = ((x - wx) * vx + (y - wy) * vy) / wl;
        const double far = across(ox, oy);
        if (std::abs(across(x, y)) > 1 || t < -1 || t > wl + 1 || std::abs(far) <= 10.0 * h)
            continue;
        reach = std::max(reach, (10.0 * h - std::abs(across(x, y))) / std::abs(far));
    }
    x += reach * (ox - x), y += reach * (oy - y);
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

namespace {

// Rows of mats along the longer side, each row set on half a mat from the one before and
// closed by half mats where it comes out odd.
std::vector<TatamiMat> bondedMats(int nx, int ny) {
    std::vector<TatamiMat> out;
    const bool rows = nx >= ny;
    const int along = rows ? nx : ny, across = rows ? ny : nx;
    for (int r = 0; r < across; ++r) {
        int k = 0;
        if (r % 2 == 1)
            out.push_back(rows ? TatamiMat{HalfMat, 0, r} : TatamiMat{HalfMat, r, 0}), k = 1;
        for (; k + 2 <= along; k += 2)
            out.push_back(rows ? TatamiMat{Horizontal, k, r} : TatamiMat{Vertical, r, k});
        if (k < along) out.push_back(rows ? TatamiMat{HalfMat, k, r} : TatamiMat{HalfMat, r, k});
    }
    return out;
}

}  // namespace

std::vector<HsPass::TatamiMat> HsPass::storedMats(int X0, int Y0, double W, double H, int nx,
                                                  int ny) const {
    // The plan's tatami lines (drafting lines of kind 6) on the room's grid of nx × ny cells
    // over its inner rectangle (stored units): where two neighbouring cells have no line
    // between them, they are one mat.
    const int floor = s.CurFloor;
    auto gx = [&](int k) { return X0 + W * k / nx; };
    auto gy = [&](int k) { return Y0 + H * k / ny; };
    constexpr double tol = 3;
    // cut[0]: between (i, j) and (i + 1, j); cut[1]: between (i, j) and (i, j + 1).
    std::vector<char> cut[2] = {std::vector<char>(size_t(nx * ny), 0),
                                std::vector<char>(size_t(nx * ny), 0)};
    bool any = false;
    for (int k = 1; k < s.KigoElemNext(1, floor); ++k) {
        if (s.KigoElem(5, floor, k) != 6) continue;
        const double x1 = s.KigoElem(1, floor, k), y1 = s.KigoElem(2, floor, k);
        const double x2 = s.KigoElem(3, floor, k), y2 = s.KigoElem(4, floor, k);
        const bool level = std::abs(y1 - y2) < tol, upright = std::abs(x1 - x2) < tol;
        if (level == upright) continue;
        const double lo = level ? std::min(x1, x2) : std::min(y1, y2);
        const double hi = level ? std::max(x1, x2) : std::max(y1, y2);
        for (int at = 1; at < (level ? ny : nx); ++at) {
            if (std::abs((level ? gy(at) : gx(at)) - (level ? y1 : x1)) > tol) continue;
            for (int c = 0; c < (level ? nx : ny); ++c) {
                const double a = level ? gx(c) : gy(c), b = level ? gx(c + 1) : gy(c + 1);
                if (a < lo - tol || b > hi + tol) continue;
                any = true;
                if (level)
                    cut[1][size_t((at - 1) * nx + c)] = 1;
                else
                    cut[0][size_t(c * nx + at - 1)] = 1;
            }
        }
    }
    if (!any) return {};
    // Each cell with the open neighbours to its east and south: a mat is one cell, or two in
    // a row or a column, and no more.
    std::vector<TatamiMat> out;
    std::vector<char> taken(size_t(nx * ny), 0);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const size_t c = size_t(j * nx + i);
            if (taken[c]) continue;
            const bool east = i + 1 < nx && !cut[0][c], south = j + 1 < ny && !cut[1][c];
            if ((east && south) || (east && taken[c + 1])) return {};
            taken[c] = 1;
            int shape = HalfMat;
            if (east) taken[c + 1] = 1, shape = Horizontal;
            if (south) taken[c + size_t(nx)] = 1, shape = Vertical;
            out.push_back({shape, i, j});
        }
    // Every joint of the cells must agree with the mats found: none open inside a mat's
    // neighbour, which would make a mat of more than two cells.
    for (const TatamiMat& m : out) {
        const int w = m.shape == Horizontal ? 2 : 1, d = m.shape == Vertical ? 2 : 1;
        for (int jj = m.j; jj < m.j + d; ++jj)
            for (int ii = m.i; ii < m.i + w; ++ii) {
                const size_t c = size_t(jj * nx + ii);
                if (ii + 1 < nx && ii + 1 >= m.i + w && !cut[0][c]) return {};
                if (jj + 1 < ny && jj + 1 >= m.j + d && !cut[1][c]) return {};
            }
    }
    return out;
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
                // drawn on the wall's face on the room's side, its neighbours ended there; a side
                // running from a corner on a wall's axis ends at the wall's face too.
                double qx[4], qy[4];
                insetOnWalls(px, py, qx, qy);
                for (int k = 0; k < 4; ++k) {
                    double x1 = qx[k], y1 = qy[k], x2 = qx[(k + 1) % 4], y2 = qy[(k + 1) % 4];
                    endAtWallFaces(x1, y1, x2, y2);
                    endAtWallFaces(x2, y2, qx[k], qy[k]);
                    HsEmitLine(ri(x1), ri(y1), ri(x2), ri(y2));
                }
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
            const int X0 = ri(ax + 10 * h), Y0 = ri(ay + 10 * h);
            // The mats lie over the whole room: in the layout the plan stores for it where one
            // is stored, else by the figures below up to four half-modules each way and in
            // rows bonded by half a mat beyond that.
            std::vector<TatamiMat> mats =
                storedMats(X0, Y0, bx - ax - 20 * h, by - ay - 20 * h, nx, ny);
            if (mats.empty() && (nx > 4 || ny > 4)) mats = bondedMats(nx, ny);
            if (mats.empty()) {
                nx = std::min(nx, 4);
                ny = std::min(ny, 4);
            }
            const float cx = std::abs(float(nx * 48) - 2 * h) / float(nx);
            const float cy = std::abs(float(ny * 48) - 2 * h) / float(ny);
            const float e = 30 * u;
            // Where a sloping wall cuts the rectangle, the mats are drawn only in the part of it
            // that is the room, up to the wall's face.
            const std::vector<std::array<double, 3>> keep = roomSideOfSlopedWalls(i);
            // Along the room's sides the walls and the openings have drawn their faces: the
            // mats' edge there is left out where such a line already runs along it.
            std::vector<MatFace> faces = {{true, double(Y0), {}},
                                          {true, Y0 + 10.0 * ny * cy, {}},
                                          {false, double(X0), {}},
                                          {false, X0 + 10.0 * nx * cx, {}}};
            drawnAlong(faces);
            auto mat = [&](int shape, float a, float b, bool byCells = false) {
                HsTatami(shape, a, b, cx, cy, e, X0, Y0, keep, faces, byCells);
            };
            if (!mats.empty()) {
                for (const TatamiMat& m : mats)
                    mat(m.shape, float(m.i) * cx, float(m.j) * cy, true);
                return;
            }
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
