// Room ordering and the plan clean-up that a plan save runs.
#include "project/plan_tidy.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/vb_types.h"

namespace brak {

std::string roomLabelKey(int kind, int labelCode) {
    if (kind >= 1 && kind <= 21) {
        int c = labelCode % 10000;
        int tens = c / 10;
        if (tens >= 1 && tens <= 8) {
            int units = c % 10;
            std::string key(1, static_cast<char>('A' + tens - 1));
            key += units == 0 ? '/' : static_cast<char>('0' + units);
            return key;
        }
    }
    return "00";
}

void RoomSort(AppState& s) {
    int floors = s.PlanSetting(9);
    if (floors < 1 || floors > 5) floors = 3;
    for (int fl = 1; fl <= floors; ++fl) {
        int n = s.RoomElemNext(fl) - 1;
        if (n < 1) continue;
        // Rooms go by their group (kind 1-21, others 22), then by the two characters of their
        // label key, as one number whose order is theirs.
        struct Room {
            std::array<Integer, 8> f;
            uint32_t rank;
        };
        std::vector<Room> rooms;
        rooms.reserve(size_t(n));
        bool labelled = false;
        const auto stored = s.RoomElem.entries(fl, 1, n);
        for (size_t i = 0; i < stored.size(); ++i) {
            Room r;
            std::copy_n(stored[i].begin(), 8, r.f.begin());
            const int kind = r.f[4];
            const std::string key = roomLabelKey(kind, r.f[7]);
            const uint32_t group = (kind >= 1 && kind <= 21) ? uint32_t(kind) : 22;
            r.rank = group << 16 | uint32_t(uint8_t(key[0])) << 8 | uint8_t(key[1]);
            labelled = labelled || key != "00";
            rooms.push_back(r);
        }
        const auto byRank = [](const Room& a, const Room& b) { return a.rank < b.rank; };
        // Rooms already in order (as every save after the first finds them) stay as they are.
        if (!labelled || std::is_sorted(rooms.begin(), rooms.end(), byRank)) continue;
        std::stable_sort(rooms.begin(), rooms.end(), byRank);
        for (size_t i = 0; i < rooms.size(); ++i)
            for (int k = 0; k < 8; ++k)
                s.RoomElem(k + 1, fl, static_cast<int>(i) + 1) = rooms[i].f[static_cast<size_t>(k)];
    }
}

namespace {

bool isColumnKind(int k) {
    return k == 3 || k == 9 || k == 10;
}
bool isPointKind(int k) {
    return k == 3 || k == 9 || k == 10 || (k >= 12 && k <= 17);
}
int kindOf(const AppState& s, int fl, int i) {
    return s.PlanElem(5, fl, i) % 100;
}
bool isWall(int code) {
    return code % 100 == 1 && (code / 100) % 10 != 3;
}

}  // namespace

namespace {

// The elements of a floor by the cells of a grid their boxes touch, so that what may meet a
// box is found without a walk over the whole floor. An element whose box spans many cells is
// kept apart and always offered.
class CellIndex {
  public:
    explicit CellIndex(int shift) : shift_(shift) {}
    void add(int i, double x0, double y0, double x1, double y1) {
        const int cx0 = cell(x0), cx1 = cell(x1), cy0 = cell(y0), cy1 = cell(y1);
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMostCells) {
            wide_.push_back(i);
            return;
        }
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) cells_[key(cx, cy)].push_back(i);
    }
    // Appends every element added whose box may touch the box given (closed: a shared edge
    // or corner counts), each once, in no order.
    void near(double x0, double y0, double x1, double y1, std::vector<int>& out) {
        ++stamp_;
        auto offer = [&](int i) {
            if (size_t(i) >= seen_.size()) seen_.resize(size_t(i) + 1, 0);
            if (seen_[size_t(i)] == stamp_) return;
            seen_[size_t(i)] = stamp_;
            out.push_back(i);
        };
        const int cx0 = cell(x0), cx1 = cell(x1), cy0 = cell(y0), cy1 = cell(y1);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const auto found = cells_.find(key(cx, cy));
                if (found != cells_.end())
                    for (int i : found->second) offer(i);
            }
        for (int i : wide_) offer(i);
    }

  private:
    static constexpr int kMostCells = 256;
    // The coordinates are stored 16-bit values.
    int cell(double v) const { return std::clamp(int(std::floor(v)) + 32768, 0, 65535) >> shift_; }
    static uint32_t key(int cx, int cy) { return uint32_t(cy) << 16 | uint32_t(cx); }
    const int shift_;
    std::unordered_map<uint32_t, std::vector<int>> cells_;
    std::vector<int> wide_;
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
};

}  // namespace

void ColumnDedup(AppState& s, int floors) {
    for (int fl = 1; fl <= floors; ++fl) {
        const int last = s.PlanElemNext(1, fl) - 1;
        // Only columns less than 30 apart each way are compared as close; the others are only
        // compared for the same point. Two columns further apart than a 16-bit difference
        // holds end the save with an overflow, as the distance is stored: such a floor is
        // compared pair by pair, as written below.
        int lo[2] = {INT_MAX, INT_MAX}, hi[2] = {INT_MIN, INT_MIN};
        for (int i = 1; i <= last; ++i) {
            if (!isColumnKind(kindOf(s, fl, i))) continue;
            for (int k = 0; k < 2; ++k) {
                lo[k] = std::min<int>(lo[k], s.PlanElem(k + 1, fl, i));
                hi[k] = std::max<int>(hi[k], s.PlanElem(k + 1, fl, i));
            }
        }
        if (lo[0] > hi[0]) continue;  // no column
        const bool far = hi[0] - lo[0] > 32767 || hi[1] - lo[1] > 32767;
        CellIndex columns(5);  // cells of 32 units: a column's close ones lie in its 3 x 3
        for (int i = 1; !far && i <= last; ++i)
            if (isColumnKind(kindOf(s, fl, i)))
                columns.add(i, s.PlanElem(1, fl, i), s.PlanElem(2, fl, i), s.PlanElem(1, fl, i),
                            s.PlanElem(2, fl, i));
        std::vector<int> others;
        for (int a = 1; a <= last; ++a) {
            int ka = kindOf(s, fl, a);
            if (!isColumnKind(ka)) continue;
            const Integer xa = s.PlanElem(1, fl, a), ya = s.PlanElem(2, fl, a);
            if (far) {
                others.resize(size_t(last));
                for (int b = 1; b <= last; ++b) others[size_t(b - 1)] = b;
            } else {
                others.clear();
                columns.near(xa - 29, ya - 29, xa + 29, ya + 29, others);
                std::sort(others.begin(), others.end());
            }
            for (int b : others) {
                if (b == a) continue;
                int kb = kindOf(s, fl, b);
                if (!isColumnKind(kb)) continue;
                Integer xb = s.PlanElem(1, fl, b), yb = s.PlanElem(2, fl, b);
                if ((ka == 9 || ka == 10) && xa == xb && ya == yb) {
                    s.PlanElem(5, fl, b) = 0;
                    continue;
                }
                // The distances are 16-bit differences, as stored.
                Integer dx = static_cast<int>(xa) - static_cast<int>(xb);
                Integer dy = static_cast<int>(ya) - static_cast<int>(yb);
                if (std::abs(static_cast<int>(dx)) >= 30 || std::abs(static_cast<int>(dy)) >= 30)
                    continue;
                if (kb != ka) {
                    s.PlanElem(5, fl, a) = 0;
                    break;
                }
                s.PlanElem(5, fl, b) = 0;
            }
        }
    }
}

int WallCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4, double& ix, double& iy) {
    double dx1 = x2 - x1, dy1 = y2 - y1, dx2 = x4 - x3, dy2 = y4 - y3;
    if (dx2 == 0 && dy2 == 0) {
        ix = x3;
        iy = y3;
        if (dx1 != 0) {
            if (y1 + (x3 - x1) * dy1 / dx1 != y3) return 0;
        } else if (x3 != x1) {
            return 0;
        }
    } else {
        double c1 = dy1 * x1 - dx1 * y1, c2 = dy2 * x3 - dx2 * y3, d = dx1 * dy2 - dy1 * dx2;
        if (d == 0) return (dx1 * c2 - dx2 * c1 == 0 || dy1 * c2 - dy2 * c1 == 0) ? 2 : 0;
        ix = (dx1 * c2 - dx2 * c1) / d;
        iy = (dy1 * c2 - dy2 * c1) / d;
        if (ix < std::min(x3, x4) || ix > std::max(x3, x4) || iy < std::min(y3, y4) ||
            iy > std::max(y3, y4))
            return 0;
    }
    if (ix < std::min(x1, x2) || ix > std::max(x1, x2) || iy < std::min(y1, y2) ||
        iy > std::max(y1, y2))
        return 0;
    return 1;
}

namespace {

// The box of element i as the crossing split sees it: a point element at its point.
struct Box {
    double x0, y0, x1, y1;
};
Box elementBox(const AppState& s, int fl, int i) {
    const double x3 = s.PlanElem(1, fl, i), y3 = s.PlanElem(2, fl, i);
    if (isPointKind(kindOf(s, fl, i))) return {x3, y3, x3, y3};
    const double x4 = s.PlanElem(3, fl, i), y4 = s.PlanElem(4, fl, i);
    return {std::min(x3, x4), std::min(y3, y4), std::max(x3, x4), std::max(y3, y4)};
}

// The elements of a floor in three cell indexes by their direction: along a row, along a
// column, or any other (a point, a slope). A wall along a row never crosses an element along a
// row (the two are parallel), and it stays on its row as it is cut, since its crossing with an
// element along a column lies exactly on it; so for columns.
class CrossingIndex {
  public:
    void add(const AppState& s, int fl, int i) {
        const Box b = elementBox(s, fl, i);
        byDirection_[direction(s, fl, i)].add(i, b.x0, b.y0, b.x1, b.y1);
    }
    // The elements that may cross wall w as it lies now, in table order: those whose boxes
    // touch its box, less those parallel to it along its row or column.
    void mayCross(const AppState& s, int fl, int w, std::vector<int>& out) {
        out.clear();
        const Box b = elementBox(s, fl, w);
        const int along = direction(s, fl, w);
        for (int d = 0; d < 3; ++d)
            if (d == kOther || d != along) byDirection_[d].near(b.x0, b.y0, b.x1, b.y1, out);
        std::sort(out.begin(), out.end());
    }

  private:
    enum { kAlongRow, kAlongColumn, kOther };
    static int direction(const AppState& s, int fl, int i) {
        if (isPointKind(kindOf(s, fl, i))) return kOther;
        const int x1 = s.PlanElem(1, fl, i), y1 = s.PlanElem(2, fl, i);
        const int x2 = s.PlanElem(3, fl, i), y2 = s.PlanElem(4, fl, i);
        if (y1 == y2 && x1 != x2) return kAlongRow;
        if (x1 == x2 && y1 != y2) return kAlongColumn;
        return kOther;
    }
    CellIndex byDirection_[3] = {CellIndex(9), CellIndex(9), CellIndex(9)};  // cells of 512
};

// Wall w cut where element o crosses it, away from its ends: w keeps the part from its start to
// the crossing, and the rest is a new wall at the end of the floor's table while it has room.
void cutWallAt(AppState& s, int fl, int w, int o, CrossingIndex& index) {
    if (o == w || s.PlanElem(5, fl, o) == 0) return;
    double x1 = s.PlanElem(1, fl, w), y1 = s.PlanElem(2, fl, w);
    double x2 = s.PlanElem(3, fl, w), y2 = s.PlanElem(4, fl, w);
    double x3 = s.PlanElem(1, fl, o), y3 = s.PlanElem(2, fl, o), x4, y4;
    if (isPointKind(kindOf(s, fl, o))) {
        x4 = x3, y4 = y3;
    } else {
        x4 = s.PlanElem(3, fl, o), y4 = s.PlanElem(4, fl, o);
    }
    if (std::max(x3, x4) < std::min(x1, x2) || std::max(x1, x2) < std::min(x3, x4) ||
        std::max(y3, y4) < std::min(y1, y2) || std::max(y1, y2) < std::min(y3, y4))
        return;
    double ix = 0, iy = 0;
    if (WallCross(x1, y1, x2, y2, x3, y3, x4, y4, ix, iy) != 1) return;
    if (std::abs(x1 - ix) < 20 && std::abs(y1 - iy) < 20) return;
    if (std::abs(x2 - ix) < 20 && std::abs(y2 - iy) < 20) return;
    int next = s.PlanElemNext(1, fl);
    if (next > kPlanElemLimit || !s.PlanElem.inBounds(1, fl, next)) return;
    s.PlanElem(1, fl, next) = ix;
    s.PlanElem(2, fl, next) = iy;
    for (int k = 3; k <= 8; ++k) s.PlanElem(k, fl, next) = s.PlanElem(k, fl, w);
    s.PlanElemNext(1, fl) = next + 1;
    s.PlanElem(3, fl, w) = ix;
    s.PlanElem(4, fl, w) = iy;
    index.add(s, fl, next);
}

}  // namespace

// Each wall in turn is tried against every other element in table order, the wall shortened at
// each cut and the cut-off parts appended to the table (and tried in their turn). Only an
// element whose box touches the wall's can cross it, and a wall only gets shorter, so the
// elements tried are those the index gives for the wall as its turn begins, in table order,
// then the parts appended during its turn: the cuts are the same, in the same order, as when
// every element is tried.
void WallSplit(AppState& s, int floors) {
    std::vector<int> near;
    for (int fl = 1; fl <= floors; ++fl) {
        CrossingIndex index;
        for (int i = 1; i <= s.PlanElemNext(1, fl) - 1; ++i) index.add(s, fl, i);
        for (int w = 1; w <= s.PlanElemNext(1, fl) - 1; ++w) {
            if (!(s.PlanElemNext(1, fl) <= kPlanElemLimit && isWall(s.PlanElem(5, fl, w))))
                continue;
            const int before = s.PlanElemNext(1, fl);
            index.mayCross(s, fl, w, near);
            for (int o : near)
                if (o < before) cutWallAt(s, fl, w, o, index);
            for (int o = before; o <= s.PlanElemNext(1, fl) - 1; ++o) cutWallAt(s, fl, w, o, index);
        }
    }
}
}  // namespace brak
