// The room finish areas and the finish-area list .S4.
#include "schedules/finish_areas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/files.h"
#include "common/vb_text.h"
#include "common/vb_types.h"
#include "core/wall_openings.h"
#include "plan/roof_click.h"
#include "project/drawing_files.h"
#include "project/plan_tidy.h"

namespace brak {

namespace {

constexpr int kKindSlots = 30;

// The finish settings of a room: floor, wall and ceiling switches (0 leaves that part out)
// and the ceiling height in mm.
struct FinishSettings {
    int floorSwitch = 0, wallSwitch = 0, ceilingSwitch = 0, height = 0;
};

// A room's entry in the finish table, taken before the rooms are reordered.
struct FinishEntry {
    int x1, y1, x2, y2, kind, label, x3, y3;
    FinishSettings settings;
};

struct Member {
    int room = 0;
    bool triangle = false;
    FinishSettings settings;
    Single floorArea = 0, ceilingArea = 0, wallArea = 0;
    bool floorFlag = false, ceilingFlag = false, wallFlag = false;
};

const std::array<const char*, kKindSlots + 1>& roomFinishNames() {
    static const std::array<const char*, kKindSlots + 1> k{
        "",       "押入", "和室",     "洋室",   "台所",   "玄関",   "ポーチ", "広縁",
        "洗面所", "浴室", "ＷＣ",     "床の間", "階段室", "廊下",   "仏間",   "吹抜",
        "板の間", "店舗", "ベランダ", "出窓",   "事務所", "作業室", "その他", "",
        "",       "",     "",         "",       "",       "",       ""};
    return k;
}

double metres(const AppState& s, double storedUnits) {
    return storedUnits / 480.0 * (s.ModuleMm / 2000.0);
}

int floorCount(const AppState& s) {
    const int n = s.PlanSetting(9);
    return n >= 1 && n <= 5 ? n : 3;
}

double truncatedHundredths(double v) {
    return std::floor(v * 100) / 100;
}

// Rooms that never get records of their own: none, porch, balcony. (その他, kind 22, where a
// garage or a store room is entered, is listed as every other room.)
bool passedOver(int kind) {
    return kind == 0 || kind == 6 || kind == 18 || kind < 1 || kind > kKindSlots;
}

int labelOf(int code) {
    return code % 10000;
}

std::string labelText(int code) {
    const int label = labelOf(code);
    if (label == 0) return {};
    const int letter = label / 10, digit = label % 10;
    std::string t = "（";
    t += letter >= 1 && letter <= 26 ? static_cast<char>('A' + letter - 1) : '/';
    t += digit >= 1 ? static_cast<char>('0' + digit) : '/';
    return t + "）";
}

// The share of the rectangle (x1, y1)–(x2, y2) that lies inside the sloped walls crossing it
// from side to side: a room entered as a rectangle running past a 45° wall counts only on the
// wall's side that holds the most of it. Each wall (or element taking a wall's place) whose
// line runs neither level nor upright and whose ends lie on or outside the rectangle's sides
// cuts it; 1 where none does.
struct SlopedWall {
    double x1, y1, x2, y2;
};

// The walls of a floor (and the elements taking a wall's place) whose lines run neither level
// nor upright, in table order: gathered once per floor, so that each room looks only at these.
std::vector<SlopedWall> slopedWallsOf(const AppState& s, int floor) {
    std::vector<SlopedWall> out;
    for (int k = 1; k < s.PlanElemNext(1, floor) && k <= s.PlanElem.UBound(3); ++k) {
        const int code = s.PlanElem(5, floor, k);
        if (code == 0 || !(isFullWall(code) || takesWallPlace(code))) continue;
        const double ex1 = s.PlanElem(1, floor, k), ey1 = s.PlanElem(2, floor, k);
        const double ex2 = s.PlanElem(3, floor, k), ey2 = s.PlanElem(4, floor, k);
        if (std::fabs(ex2 - ex1) < 30 || std::fabs(ey2 - ey1) < 30) continue;
        out.push_back({ex1, ey1, ex2, ey2});
    }
    return out;
}

double shareInsideSlopedWalls(const std::vector<SlopedWall>& walls, double x1, double y1, double x2,
                              double y2) {
    const double ax = std::min(x1, x2), ay = std::min(y1, y2);
    const double bx = std::max(x1, x2), by = std::max(y1, y2);
    const double whole = (bx - ax) * (by - ay);
    if (whole <= 0) return 1;
    std::vector<std::pair<double, double>> poly{{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
    auto areaOf = [](const std::vector<std::pair<double, double>>& p) {
        double a = 0;
        for (size_t k = 0; k < p.size(); ++k) {
            const auto& [px, py] = p[k];
            const auto& [qx, qy] = p[(k + 1) % p.size()];
            a += px * qy - qx * py;
        }
        return std::fabs(a) / 2;
    };
    // The part of `p` on the side of the line through (px, py) along (dx, dy) where the cross
    // product has sign `sign`.
    auto clip = [](const std::vector<std::pair<double, double>>& p, double px, double py, double dx,
                   double dy, double sign) {
        std::vector<std::pair<double, double>> out;
        auto side = [&](const std::pair<double, double>& q) {
            return sign * (dx * (q.second - py) - dy * (q.first - px));
        };
        for (size_t k = 0; k < p.size(); ++k) {
            const auto& a = p[k];
            const auto& b = p[(k + 1) % p.size()];
            const double sa = side(a), sb = side(b);
            if (sa >= 0) out.push_back(a);
            if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) {
                const double t = sa / (sa - sb);
                out.push_back(
                    {a.first + t * (b.first - a.first), a.second + t * (b.second - a.second)});
            }
        }
        return out;
    };
    bool cut = false;
    for (const SlopedWall& w : walls) {
        const double ex1 = w.x1, ey1 = w.y1, ex2 = w.x2, ey2 = w.y2;
        const double dx = ex2 - ex1, dy = ey2 - ey1;
        auto outsideOrOn = [&](double x, double y) {
            return x <= ax + 1 || x >= bx - 1 || y <= ay + 1 || y >= by - 1;
        };
        if (!outsideOrOn(ex1, ey1) || !outsideOrOn(ex2, ey2)) continue;
        const auto left = clip(poly, ex1, ey1, dx, dy, 1), right = clip(poly, ex1, ey1, dx, dy, -1);
        const double la = left.size() >= 3 ? areaOf(left) : 0;
        const double ra = right.size() >= 3 ? areaOf(right) : 0;
        // A line that misses the rectangle or only touches it leaves it whole.
        if (la < 1 || ra < 1) continue;
        poly = la >= ra ? left : right;
        cut = true;
    }
    return cut ? areaOf(poly) / whole : 1;
}

int nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// What the wall area reads of each element of a floor that can belong to a room, in table
// order, with the two probes a triangular room tests beside its middle; and a grid of square
// cells over the floor in which each element is listed in every cell its box (widened by the
// probes' reach) meets, so that a room looks only at the elements in the cells it covers.
struct FloorWallElements {
    struct Element {
        Single x1, y1, x2, y2;
        double p1x, p1y, p2x, p2y;
        int code, kind, height;
    };
    std::vector<Element> elements;

    FloorWallElements(const AppState& s, int floor) {
        // Walls are measured as drawn: a wall drawn on under an opening stops at it.
        const DrawnWalls drawn = wallsAsDrawn(s, floor);
        for (int k = 1; k < s.PlanElemNext(1, floor); ++k) {
            const int code = s.PlanElem(5, floor, k);
            const int kind = code % 100;
            if (code == 0 || ((code / 100) % 10 == 3 && kind != 18)) continue;
            if (kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17)) continue;
            const int height = std::abs(int(s.PlanElem(7, floor, k)));
            if (const std::vector<WallPiece>* pieces = drawn.piecesOf(k)) {
                for (const WallPiece& p : *pieces) addElement(p, code, kind, height);
            } else {
                addElement({{s.PlanElem(1, floor, k), s.PlanElem(2, floor, k)},
                            {s.PlanElem(3, floor, k), s.PlanElem(4, floor, k)}},
                           code, kind, height);
            }
        }
        buildGrid();
    }

    void addElement(const WallPiece& piece, int code, int kind, int height) {
        Element e{};
        e.x1 = piece.a.x, e.y1 = piece.a.y;
        e.x2 = piece.b.x, e.y2 = piece.b.y;
        e.code = code, e.kind = kind, e.height = height;
        const Single x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
        const int mx = nearest((x1 + x2) / 2), my = nearest((y1 + y2) / 2);
        if (std::fabs(x1 - x2) < 30) {
            e.p1x = mx - 50, e.p1y = my, e.p2x = mx + 50, e.p2y = my;
        } else if (std::fabs(y1 - y2) < 30) {
            e.p1x = mx, e.p1y = my + 50, e.p2x = mx, e.p2y = my - 50;
        } else {
            const Single slope = (y2 - y1) / (x2 - x1);
            const Single d = std::sqrt(2500 / (slope * slope + 1));
            e.p1y = nearest(my + d);
            e.p1x = nearest(mx - slope * (e.p1y - my));
            e.p2y = nearest(my - d);
            e.p2x = nearest(mx - slope * (e.p2y - my));
        }
        elements.push_back(e);
    }

    // The probes lie within 51 units of an element's box (50 across it, and their rounding).
    static constexpr double kReach = 52;

    void buildGrid() {
        if (elements.empty()) return;
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Element& e : elements) {
            x0 = std::min({x0, double(e.x1), double(e.x2)});
            y0 = std::min({y0, double(e.y1), double(e.y2)});
            x1 = std::max({x1, double(e.x1), double(e.x2)});
            y1 = std::max({y1, double(e.y1), double(e.y2)});
        }
        originX_ = x0 - kReach, originY_ = y0 - kReach;
        // Cells of a module or more, at most 128 along a side of the floor's extent.
        cell_ = std::max(480.0, std::max(x1 - x0, y1 - y0) / 128 + 1);
        columns_ = int((x1 + kReach - originX_) / cell_) + 1;
        rows_ = int((y1 + kReach - originY_) / cell_) + 1;
        std::vector<int> counts(size_t(columns_) * size_t(rows_) + 1, 0);
        auto cellsOf = [&](const Element& e, auto&& visit) {
            const CellRange r =
                cellRange(std::min(e.x1, e.x2) - kReach, std::min(e.y1, e.y2) - kReach,
                          std::max(e.x1, e.x2) + kReach, std::max(e.y1, e.y2) + kReach);
            for (int j = r.j0; j <= r.j1; ++j)
                for (int i = r.i0; i <= r.i1; ++i) visit(size_t(j) * size_t(columns_) + size_t(i));
        };
        for (const Element& e : elements) cellsOf(e, [&](size_t c) { ++counts[c + 1]; });
        for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
        cellStart_ = counts;
        cellElements_.resize(size_t(counts.back()));
        for (size_t k = 0; k < elements.size(); ++k)
            cellsOf(elements[k], [&](size_t c) { cellElements_[size_t(counts[c]++)] = int(k); });
        seen_.assign(elements.size(), 0);
    }

    struct CellRange {
        int i0, j0, i1, j1;
    };
    CellRange cellRange(double ax, double ay, double bx, double by) const {
        auto column = [&](double x) {
            return std::clamp(int((x - originX_) / cell_), 0, columns_ - 1);
        };
        auto row = [&](double y) { return std::clamp(int((y - originY_) / cell_), 0, rows_ - 1); };
        return {column(ax), row(ay), column(bx), row(by)};
    }

    // The elements whose box, widened by the probes' reach, may meet the box (ax, ay)–(bx, by),
    // in table order.
    std::vector<int> candidates(double ax, double ay, double bx, double by) const {
        std::vector<int> out;
        if (elements.empty() || bx < originX_ || by < originY_ ||
            ax > originX_ + cell_ * columns_ || ay > originY_ + cell_ * rows_)
            return out;
        ++stamp_;
        const CellRange r = cellRange(ax, ay, bx, by);
        for (int j = r.j0; j <= r.j1; ++j)
            for (int i = r.i0; i <= r.i1; ++i) {
                const size_t c = size_t(j) * size_t(columns_) + size_t(i);
                for (int at = cellStart_[c]; at < cellStart_[c + 1]; ++at) {
                    const int k = cellElements_[size_t(at)];
                    if (seen_[size_t(k)] == stamp_) continue;
                    seen_[size_t(k)] = stamp_;
                    out.push_back(k);
                }
            }
        std::sort(out.begin(), out.end());
        return out;
    }

    double wallArea(const AppState& s, int floor, int room, double H) const {
        // Lengths are summed in 32 bits: a room's walls may well pass the 16-bit range.
        long total = 0;
        double deductions = 0;
        const bool triangle = s.RoomElem(8, floor, room) >= 10000;
        const double rx1 = s.RoomElem(1, floor, room), ry1 = s.RoomElem(2, floor, room);
        const double rx2 = s.RoomElem(3, floor, room), ry2 = s.RoomElem(4, floor, room);
        const double rx3 = s.RoomElem(6, floor, room), ry3 = s.RoomElem(7, floor, room);
        auto inRect = [&](Single x, Single y) {
            return rx1 <= x && x <= rx2 && ry1 <= y && y <= ry2;
        };
        auto inTriangle = [&](double x, double y) {
            return TriangleContains(x, y, rx1, ry1, rx2, ry2, rx3, ry3);
        };
        // The stretch of a level or upright element on a side of the rectangle that lies within
        // the side: walls drawn corner to corner run on past the room's corners.
        auto alongSide = [&](const Element& e) -> double {
            auto overlap = [](double a, double b, double lo, double hi) {
                return std::min(std::max(a, b), hi) - std::max(std::min(a, b), lo);
            };
            if (e.x1 == e.x2 && (e.x1 == rx1 || e.x1 == rx2)) return overlap(e.y1, e.y2, ry1, ry2);
            if (e.y1 == e.y2 && (e.y1 == ry1 || e.y1 == ry2)) return overlap(e.x1, e.x2, rx1, rx2);
            return 0;
        };
        auto add = [&](const Element& e, int length) {
            total += length;
            const double L = metres(s, length);
            if (e.kind == 1 || e.code == 318) return;
            if (e.kind == 18) {
                deductions += (H - 1.0) * L;
            } else if (e.kind == 8) {
                deductions += (H - 0.6) * L;
            } else {
                double d = e.height != 0 ? L * e.height / 1000 : L * 1.8;
                if (e.height == 0 && e.kind == 5) d /= 2;
                deductions += d;
            }
        };
        auto wholeLength = [](const Element& e) {
            const Single x1 = e.x1, y1 = e.y1, x2 = e.x2, y2 = e.y2;
            return nearest(std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1)));
        };
        // The candidates in table order, so that the deductions add up as they always have.
        if (triangle) {
            const double ax = std::min({rx1, rx2, rx3}), ay = std::min({ry1, ry2, ry3});
            const double bx = std::max({rx1, rx2, rx3}), by = std::max({ry1, ry2, ry3});
            for (int k : candidates(ax, ay, bx, by)) {
                const Element& e = elements[size_t(k)];
                if (inTriangle(e.p1x, e.p1y) && inTriangle(e.p2x, e.p2y)) add(e, wholeLength(e));
            }
        } else {
            for (int k : candidates(rx1, ry1, rx2, ry2)) {
                const Element& e = elements[size_t(k)];
                if (inRect(e.x1, e.y1) && inRect(e.x2, e.y2)) {
                    add(e, wholeLength(e));
                } else if (const double stretch = alongSide(e); stretch > 0) {
                    add(e, nearest(stretch));
                }
            }
        }
        return total / 480.0 * s.ModuleMm / 2000.0 * H - deductions;
    }

  private:
    double originX_ = 0, originY_ = 0, cell_ = 480;
    int columns_ = 1, rows_ = 1;
    std::vector<int> cellStart_, cellElements_;
    mutable std::vector<unsigned> seen_;
    mutable unsigned stamp_ = 0;
};

class FinishAreaRun {
  public:
    explicit FinishAreaRun(App& app) : app_(app), s_(app.s), floors_(floorCount(app.s)) {}

    std::vector<FinishAreaRecord> run() {
        BuildFinishTable();
        RoomSort(s_);
        for (int f = 1; f <= floors_; ++f) FloorFinishPass(f);
        porchTotal();
        return std::move(records_);
    }

  private:
    int roomCount(int f) const { return s_.RoomElemNext(f) - 1; }
    int room(int field, int f, int r) const { return s_.RoomElem(field, f, r); }

    void BuildFinishTable() {
        for (int f = 1; f <= floors_; ++f) {
            for (int r = 1; r <= roomCount(f); ++r) {
                const int kind = room(5, f, r);
                if (std::abs(kind) >= 100 || kind == 0 || kind == 6 || kind == 18 || kind == 19)
                    continue;
                const int label = room(8, f, r);
                const bool tri = label >= 10000;
                table_[f].push_back({room(1, f, r), room(2, f, r), room(3, f, r), room(4, f, r),
                                     kind, label, tri ? room(6, f, r) : 0, tri ? room(7, f, r) : 0,
                                     FinishSettings{1, 1, 1, 2400}});
            }
            FinishIndex& index = index_[static_cast<size_t>(f)];
            for (size_t i = 0; i < table_[f].size(); ++i) {
                const FinishEntry& e = table_[f][i];
                index.byCorners.emplace(
                    std::array<int, 7>{e.kind, e.x1, e.y1, e.x2, e.y2, e.x3, e.y3}, i);
                index.byFourCorners.emplace(
                    std::array<int, 7>{e.kind, e.x1, e.y1, e.x2, e.y2, 0, 0}, i);
                index.lastOfKind[e.kind] = i;
            }
        }
    }

    // The room's settings from its table entry, else from the last entry of its kind seen
    // (with a beep); and its area in square metres truncated to hundredths.
    Member RoomSettingsAndArea(int f, int r) {
        Member m;
        m.room = r;
        m.triangle = room(8, f, r) >= 10000;
        const int kind = room(5, f, r);
        // The first entry of the kind at the room's corners; the fallback is the last entry of
        // the kind that a scan of the table up to it (or through it) passes.
        const FinishIndex& index = index_[static_cast<size_t>(f)];
        const std::array<int, 7> key{kind,
                                     room(1, f, r),
                                     room(2, f, r),
                                     room(3, f, r),
                                     room(4, f, r),
                                     m.triangle ? room(6, f, r) : 0,
                                     m.triangle ? room(7, f, r) : 0};
        const auto& corners = m.triangle ? index.byCorners : index.byFourCorners;
        const auto at = corners.find(
            m.triangle ? key : std::array<int, 7>{key[0], key[1], key[2], key[3], key[4], 0, 0});
        if (at != corners.end()) {
            m.settings = table_[f][at->second].settings;
            fallback_[static_cast<size_t>(kind)] = m.settings;
        } else {
            if (const auto last = index.lastOfKind.find(kind); last != index.lastOfKind.end())
                fallback_[static_cast<size_t>(kind)] = table_[f][last->second].settings;
            m.settings = fallback_[static_cast<size_t>(kind)];
            app_.beep();
        }
        const double x1 = room(1, f, r), y1 = room(2, f, r), x2 = room(3, f, r), y2 = room(4, f, r);
        const double W = metres(s_, std::fabs(x2 - x1)), D = metres(s_, std::fabs(y2 - y1));
        double area = W * D;
        if (m.triangle) {
            const double a = y2 - y1, b = x1 - x2, c = -(a * x1 + b * y1);
            const double side = std::sqrt(a * a + b * b);
            // Two corners at one point make no triangle: no area rather than a division by 0.
            area =
                side == 0
                    ? 0
                    : std::sqrt(W * W + D * D) *
                          metres(s_, std::fabs(a * room(6, f, r) + b * room(7, f, r) + c) / side) /
                          2;
        }
        if (!m.triangle) {
            const double share = shareInsideSlopedWalls(slopedWalls(f), x1, y1, x2, y2);
            if (share < 1) area *= share;
        }
        m.floorArea = m.ceilingArea = static_cast<Single>(truncatedHundredths(area));
        return m;
    }

    void MemberFinish(int f, Member& m) {
        const int kind = room(5, f, m.room);
        double H = m.settings.height / 1000.0;
        if (H < 1) H = 2.4;
        // A stair has no floor where the flight from the floor below comes up through it, and
        // no ceiling where it goes on up to the floor above: on a house of three floors the
        // middle floor's stair has neither, the top floor's only its ceiling.
        const bool stair = kind == 12;
        if (m.settings.floorSwitch == 0 || kind == 15 || (stair && stairOver(f - 1, m.room, f)))
            m.floorArea = 0;
        else
            m.floorFlag = true;
        if ((f == 1 && kind == 15) || (stair && stairOver(f + 1, m.room, f)))
            m.ceilingArea = 0;
        else if (m.settings.ceilingSwitch != 0)
            m.ceilingFlag = true;
        if (m.settings.wallSwitch != 0) {
            auto& walls = walls_[static_cast<size_t>(f)];
            if (!walls) walls.emplace(s_, f);
            m.wallArea = static_cast<Single>(walls->wallArea(s_, f, m.room, H));
            m.wallFlag = true;
        }
    }

    // The box a room's row covers (a triangle's three corners).
    std::array<int, 4> roomBox(int f, int r) const {
        std::array<int, 4> b{
            std::min(room(1, f, r), room(3, f, r)), std::min(room(2, f, r), room(4, f, r)),
            std::max(room(1, f, r), room(3, f, r)), std::max(room(2, f, r), room(4, f, r))};
        if (room(8, f, r) >= 10000) {
            b[0] = std::min(b[0], room(6, f, r));
            b[1] = std::min(b[1], room(7, f, r));
            b[2] = std::max(b[2], room(6, f, r));
            b[3] = std::max(b[3], room(7, f, r));
        }
        return b;
    }

    // Whether a stair of floor `other` overlaps room r of floor f.
    bool stairOver(int other, int r, int f) const {
        if (other < 1 || other > floors_) return false;
        const std::array<int, 4> b = roomBox(f, r);
        for (int j = 1; j <= roomCount(other); ++j) {
            if (room(5, other, j) != 12) continue;
            const std::array<int, 4> o = roomBox(other, j);
            if (o[0] < b[2] && b[0] < o[2] && o[1] < b[3] && b[1] < o[3]) return true;
        }
        return false;
    }

    void WritePartRecord(int f, const Member& m, int part, const char* word, Single area,
                         bool flag) {
        if (area <= 0 || !flag) return;
        const Single hundredths = area * 100.0f;  // in single precision, as the table holds it
        const double value = std::floor(static_cast<double>(hundredths)) / 100;
        if (value <= 0) return;
        const int kind = room(5, f, m.room);
        records_.push_back(
            {part,
             roomFinishNames()[static_cast<size_t>(kind)] + labelText(room(8, f, m.room)) + word, f,
             "", value, "㎡"});
    }

    void FloorFinishPass(int f) {
        const int count = roomCount(f);
        std::vector<bool> processed(static_cast<size_t>(std::max(count, 0)) + 1, false);
        // The rooms an unlabelled closet, stair or corridor gathers, in room order: every room
        // of its kind, closets only while unlabelled too. Each list is walked from where the
        // last group left it, since a group takes every unprocessed room of its list.
        std::map<int, std::vector<int>> gathered;
        std::map<int, size_t> walked;
        for (int j = 1; j <= count; ++j) {
            const int k = room(5, f, j);
            if (passedOver(k) || (k != 1 && k != 12 && k != 13)) continue;
            if (k == 1 && labelOf(room(8, f, j)) != 0) continue;
            gathered[k].push_back(j);
        }
        for (int r = 1; r <= count; ++r) {
            const int kind = room(5, f, r);
            if (processed[static_cast<size_t>(r)] || passedOver(kind)) continue;
            processed[static_cast<size_t>(r)] = true;
            std::vector<Member> group{RoomSettingsAndArea(f, r)};
            const int label = labelOf(room(8, f, r));
            if (label == 0 && (kind == 1 || kind == 12 || kind == 13)) {
                const std::vector<int>& list = gathered[kind];
                for (size_t& at = walked[kind]; at < list.size(); ++at) {
                    const int j = list[at];
                    if (processed[static_cast<size_t>(j)]) continue;
                    processed[static_cast<size_t>(j)] = true;
                    group.push_back(RoomSettingsAndArea(f, j));
                }
            }
            for (Member& m : group) MemberFinish(f, m);
            for (size_t i = 1; i < group.size(); ++i) {
                group[0].floorArea += group[i].floorArea;
                group[0].ceilingArea += group[i].ceilingArea;
                group[0].wallArea += group[i].wallArea;
                // A stair of the group standing apart brings its floor or ceiling to the group.
                group[0].floorFlag = group[0].floorFlag || group[i].floorFlag;
                group[0].ceilingFlag = group[0].ceilingFlag || group[i].ceilingFlag;
                group[0].wallFlag = group[0].wallFlag || group[i].wallFlag;
                group[i].floorArea = group[i].ceilingArea = group[i].wallArea = 0;
            }
            for (const Member& m : group) {
                WritePartRecord(f, m, 1, "床", m.floorArea, m.floorFlag);
                WritePartRecord(f, m, 2, "天井", m.ceilingArea, m.ceilingFlag);
                WritePartRecord(f, m, 3, "壁", m.wallArea, m.wallFlag);
            }
        }
    }

    void porchTotal() {
        double sum = 0;
        for (int f = 1; f <= floors_; ++f)
            for (int r = 1; r <= roomCount(f); ++r) {
                if (room(5, f, r) != 6) continue;
                const double W = metres(s_, std::fabs(double(room(3, f, r)) - room(1, f, r)));
                const double D = metres(s_, std::fabs(double(room(4, f, r)) - room(2, f, r)));
                sum += std::floor(W * D * 10) / 10;
            }
        const double total = truncatedHundredths(sum);
        if (total > 0) records_.push_back({1, "ポーチ土間", 1, "", total, "㎡"});
    }

    App& app_;
    AppState& s_;
    int floors_;
    std::array<std::vector<FinishEntry>, 6> table_;
    std::array<std::optional<FloorWallElements>, 6> walls_;
    std::array<std::optional<std::vector<SlopedWall>>, 6> sloped_;
    const std::vector<SlopedWall>& slopedWalls(int f) {
        auto& sloped = sloped_[static_cast<size_t>(f)];
        if (!sloped) sloped = slopedWallsOf(s_, f);
        return *sloped;
    }
    // A floor's entries by kind and corners (the first of equal ones), and the last of a kind.
    struct FinishIndex {
        std::map<std::array<int, 7>, size_t> byCorners, byFourCorners;
        std::map<int, size_t> lastOfKind;
    };
    std::array<FinishIndex, 6> index_;
    std::array<FinishSettings, kKindSlots + 1> fallback_{};
    std::vector<FinishAreaRecord> records_;
};

}  // namespace

std::string finishListText(const std::vector<FinishAreaRecord>& records) {
    vb::TextWriter w;
    for (const FinishAreaRecord& r : records)
        w.write({r.part, r.text, r.floor, r.note, r.area, r.unit});
    return w.bytes();
}

std::vector<FinishAreaRecord> finishAreaRecords(App& app) {
    return FinishAreaRun(app).run();
}

void RoomAreaBuild(App& app) {
    AppState& s = app.s;
    if (!vb::isValidSetName(s.FileName)) vb::throwError(vb::kErrBadFileName);
    const std::string folder = s.EnvSetting(1);
    const std::vector<FinishAreaRecord> records = finishAreaRecords(app);
    DataFolderLock lock(s, DataFolderLock::Mode::Exclusive);
    vb::safeSave(vb::filePath(folder, s.FileName + ".S4"), finishListText(records));
    if (auto leftover = vb::resolveFile(folder, s.FileName + ".SS")) {
        std::error_code ec;
        std::filesystem::remove(*leftover, ec);
    }
}

bool TriangleContains(double px, double py, double ax, double ay, double bx, double by, double cx,
                      double cy) {
    return SankakuCheck(ax, ay, bx, by, cx, cy, px, py);
}

double RoomWallArea(const AppState& s, int floor, int room, double H) {
    return FloorWallElements(s, floor).wallArea(s, floor, room, H);
}

}  // namespace brak
