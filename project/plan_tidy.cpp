// Room ordering and the plan clean-up that a plan save runs.
#include "project/plan_tidy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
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
        for (int i = 1; i <= n && s.RoomElem.inBounds(1, fl, i); ++i) {
            Room r;
            for (int k = 0; k < 8; ++k) r.f[static_cast<size_t>(k)] = s.RoomElem(k + 1, fl, i);
            const int kind = r.f[4];
            const std::string key = roomLabelKey(kind, r.f[7]);
            const uint32_t group = (kind >= 1 && kind <= 21) ? uint32_t(kind) : 22;
            r.rank = group << 16 | uint32_t(uint8_t(key[0])) << 8 | uint8_t(key[1]);
            labelled = labelled || key != "00";
            rooms.push_back(r);
        }
        if (!labelled) continue;
        std::stable_sort(rooms.begin(), rooms.end(),
                         [](const Room& a, const Room& b) { return a.rank < b.rank; });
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

void ColumnDedup(AppState& s, int floors) {
    for (int fl = 1; fl <= floors; ++fl) {
        for (int a = 1; a <= s.PlanElemNext(1, fl) - 1; ++a) {
            int ka = kindOf(s, fl, a);
            if (!isColumnKind(ka)) continue;
            for (int b = 1; b <= s.PlanElemNext(1, fl) - 1; ++b) {
                if (b == a) continue;
                int kb = kindOf(s, fl, b);
                if (!isColumnKind(kb)) continue;
                Integer xa = s.PlanElem(1, fl, a), ya = s.PlanElem(2, fl, a);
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

void WallSplit(AppState& s, int floors) {
    for (int fl = 1; fl <= floors; ++fl) {
        for (int w = 1; w <= s.PlanElemNext(1, fl) - 1; ++w) {
            if (!(s.PlanElemNext(1, fl) <= kPlanElemLimit && isWall(s.PlanElem(5, fl, w))))
                continue;
            for (int o = 1; o <= s.PlanElemNext(1, fl) - 1; ++o) {
                if (o == w || s.PlanElem(5, fl, o) == 0) continue;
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
                    continue;
                double ix = 0, iy = 0;
                if (WallCross(x1, y1, x2, y2, x3, y3, x4, y4, ix, iy) != 1) continue;
                if (std::abs(x1 - ix) < 20 && std::abs(y1 - iy) < 20) continue;
                if (std::abs(x2 - ix) < 20 && std::abs(y2 - iy) < 20) continue;
                int next = s.PlanElemNext(1, fl);
                if (next > kPlanElemLimit || !s.PlanElem.inBounds(1, fl, next)) continue;
                s.PlanElem(1, fl, next) = ix;
                s.PlanElem(2, fl, next) = iy;
                for (int k = 3; k <= 8; ++k) s.PlanElem(k, fl, next) = s.PlanElem(k, fl, w);
                s.PlanElemNext(1, fl) = next + 1;
                s.PlanElem(3, fl, w) = ix;
                s.PlanElem(4, fl, w) = iy;
            }
        }
    }
}

}  // namespace brak
