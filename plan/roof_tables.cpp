// Work on the stored roof: the line under a click, the content display of a roof line or tile
// line, the deletion of a roof face (or of one tile line), and the pack that closes the gaps a
// deletion leaves.
#include <algorithm>
#include <cmath>

#include "common/vb_format.h"
#include "plan/roof_click.h"
#include "render/primitives.h"

namespace brak {

namespace {

constexpr int kRoofLineMargin = 10;

bool roofLineInUse(const AppState& s, int i) {
    return s.YaneLine(1, 7, i) != 0 && s.YaneLine(1, 8, i) % 10 == s.CurFloor;
}
bool tileLineInUse(const AppState& s, int i) {
    return s.YaneFace(1, 7, i) != 0 && s.YaneFace(1, 8, i) == s.CurFloor;
}

template <class Table>
bool hits(const Table& t, int i, double px, double py, int margin) {
    return roofLineHit(t(1, 1, i), t(1, 2, i), t(1, 4, i), t(1, 5, i), px, py, margin);
}

template <class Table>
void eraseLine(App& app, const Table& t, int i) {
    if (app.canvas) LineSolid(*app.canvas, t(1, 1, i), t(1, 2, i), t(1, 4, i), t(1, 5, i), 15);
}

}  // namespace

int roofLineAt(const AppState& s, double px, double py) {
    for (int i = 1; i <= s.YaneCount(1, 1, 1) - 1; ++i)
        if (roofLineInUse(s, i) && hits(s.YaneLine, i, px, py, kRoofLineMargin)) return i;
    return 0;
}

int tileLineAt(const AppState& s, double px, double py) {
    for (int i = 1; i <= s.YaneCount(1, 1, 2) - 1; ++i)
        if (tileLineInUse(s, i) && hits(s.YaneFace, i, px, py, 0)) return i;
    return 0;
}

void RoofClick::YaneNaiyoDsp() {
    const int line = roofLineAt(s, PickX1, PickY1);
    const int tile = line ? 0 : tileLineAt(s, PickX1, PickY1);
    if (!line && !tile) return;
    s.DlgCode = 0;
    s.ReqCode = 0;
    palette.kindChangeEnabled = false;
    const VbArray<Integer>& t = line ? s.YaneLine : s.YaneFace;
    const int i = line ? line : tile;
    std::string name;
    int projection = 0, eaveHeight = 0;
    if (tile) {
        name = "瓦線";
        eaveHeight = t(1, 9, i);
    } else {
        const int kind = t(1, 7, i) % 100;
        if (kind > 0 && kind < 8) {
            s.DlgCode = kind;
            s.ReqCode = i;
            palette.kindChangeEnabled = true;
        }
        name = yaneKindName(kind);
        projection = t(1, 8, i) / 10;
        eaveHeight = t(1, 9, i) - s.PlanSetting(1);
    }
    const int h1 = yaneHeightOfCode(t(1, 3, i), s.ModuleMm);
    const int h2 = yaneHeightOfCode(t(1, 6, i), s.ModuleMm);
    const double ddx = t(1, 4, i) - t(1, 1, i), ddy = t(1, 5, i) - t(1, 2, i);
    const float run =
        static_cast<float>(std::hypot(ddx / 480, ddy / 480) * 1000 * (s.ModuleMm / 2000.0));
    const float pitch = static_cast<float>(std::abs(h1 - h2) / run);
    app.beep();
    palette.value = {name,
                     vb::Format(h1 - s.PlanSetting(1), "######"),
                     vb::Format(h2 - s.PlanSetting(1), "######"),
                     vb::Format(pitch * 10, "#0.0"),
                     vb::Format(eaveHeight, "######"),
                     vb::Format(projection, "######")};
}

void RoofClick::YaneSakujo() {
    if (const int hit = roofLineAt(s, PickX1, PickY1)) {
        // The whole face: every roof line and tile line of its roof group, on any floor.
        const int group = s.YaneLine(1, 7, hit) / 100;
        LineDeleted = true;
        for (int e = 1; e <= s.YaneCount(1, 1, 1) - 1; ++e)
            if (s.YaneLine(1, 7, e) / 100 == group) {
                eraseLine(app, s.YaneLine, e);
                s.YaneLine(1, 7, e) = 0;
            }
        for (int e = 1; e <= s.YaneCount(1, 1, 2) - 1; ++e)
            if (s.YaneFace(1, 7, e) == group) {
                eraseLine(app, s.YaneFace, e);
                s.YaneFace(1, 7, e) = 0;
            }
        return;
    }
    if (const int tile = tileLineAt(s, PickX1, PickY1)) {
        eraseLine(app, s.YaneFace, tile);
        s.YaneFace(1, 7, tile) = 0;
    }
}

namespace {

// Removes the entries whose field 7 is 0, keeping the order; the next free entry follows.
void packEntries(VbArray<Integer>& t, Integer& next, int fields) {
    int j = 1;
    const int end = next;
    for (int i = 1; i <= end - 1; ++i) {
        if (t(1, 7, i) == 0) continue;
        if (j != i)
            for (int f = 1; f <= fields; ++f) t(1, f, j) = t(1, f, i);
        ++j;
    }
    for (int i = j; i <= end - 1; ++i)
        for (int f = 1; f <= fields; ++f) t(1, f, i) = 0;
    next = j;
}

}  // namespace

void YaneAryPack(AppState& s) {
    const int lines = s.YaneCount(1, 1, 1) - 1, tiles = s.YaneCount(1, 1, 2) - 1;
    auto groupOf = [&](int i) { return s.YaneLine(1, 7, i) / 100; };
    auto groupUsed = [&](int g) {
        for (int i = 1; i <= lines; ++i)
            if (s.YaneLine(1, 7, i) != 0 && groupOf(i) == g) return true;
        return false;
    };
    // Groups above the first gap move down, skipping groups without roof lines.
    const int n = s.YaneCount(1, 1, 3) - 1;
    int gap = 0;
    for (int g = 1; g <= n && gap == 0; ++g)
        if (!groupUsed(g)) gap = g;
    if (gap != 0) {
        int h = gap, m = gap;
        for (;;) {
            bool changed = false;
            for (int i = 1; i <= lines; ++i)
                if (groupOf(i) == h + 1) {
                    s.YaneLine(1, 7, i) = s.YaneLine(1, 7, i) % 100 + 100 * m;
                    changed = true;
                }
            if (changed)
                for (int j = 1; j <= tiles; ++j)
                    if (s.YaneFace(1, 7, j) == h + 1) s.YaneFace(1, 7, j) = m;
            if (h + 1 >= n) break;
            ++h;
            if (changed) ++m;
        }
        int highest = 0;
        for (int i = 1; i <= lines; ++i) highest = std::max(highest, groupOf(i));
        s.YaneCount(1, 1, 3) = highest + 1;
    }
    packEntries(s.YaneLine, s.YaneCount(1, 1, 1), 9);
    packEntries(s.YaneFace, s.YaneCount(1, 1, 2), 9);
}

}  // namespace brak
