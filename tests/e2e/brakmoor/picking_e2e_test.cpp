// Picking on a corpus house through the drawing window: the house is entered on the grid by the
// house builder and opened in the program; then every tool that picks one element by a click
// (plan input's 削除（一点）, the room numbers of 部屋割付設定, 建具設定's external fitting,
// 記号入力's 削除（一点）, the roof's 内容表示 and 屋根削除) is chosen in its tool window and each
// element of each floor is clicked on the drawing window's canvas, at a point of the element's
// own geometry that the chosen pitch snaps to. The program's own effect tells the hit: the
// element deleted, numbered, fitted or shown. The tables are put back after every click.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/menu_states.h"
#include "plan/ui/heya_window.h"
#include "plan/ui/kigo_window.h"
#include "plan/ui/tategu_window.h"
#include "plan/ui/yane_window.h"
#include "program_fixture.h"
#include "tools/common/house_corpus.h"

using e2e::Program;
using namespace brak;

namespace {

// The snap pitches of the main window's pitch list, in canvas units; index 6 is ﾌﾘｰ.
constexpr double kPickPitch[6] = {48, 24, 12, 8, 4, 2};
constexpr int kPickFree = 6;

// A point to click and the pitch that snaps the pointer onto it.
struct PickPoint {
    double x = 0, y = 0;
    int pitch = kPickFree;
};

bool onPitch(double v, double origin, double step) {
    const double n = (v - origin) / step;
    return std::abs(n - std::round(n)) < 1e-9;
}

// The points of the segment a-b, ends left out (they are shared with the neighbours), that a
// snap point lies on: the coarsest pitch first, and at each pitch the nearest to the middle
// first; the middle itself, unsnapped, last.
std::vector<PickPoint> segmentPicks(const UserScale& sc, double ax, double ay, double bx,
                                    double by) {
    const bool alongX = std::abs(bx - ax) >= std::abs(by - ay);
    const double from = alongX ? std::min(ax, bx) : std::min(ay, by);
    const double to = alongX ? std::max(ax, bx) : std::max(ay, by);
    const double origin = alongX ? sc.left : sc.top;
    const double mid = (from + to) / 2;
    std::vector<PickPoint> out;
    for (int k = 0; k < 6; ++k) {
        const double step = kPickPitch[k];
        std::vector<std::pair<double, PickPoint>> atPitch;
        for (double t = origin + std::ceil((from - origin) / step) * step; t <= to; t += step) {
            if (t <= from || t >= to) continue;
            // The other coordinate of the segment at t.
            const double u = alongX ? ay + (by - ay) * (t - ax) / (bx - ax)
                                    : ax + (bx - ax) * (t - ay) / (by - ay);
            if (!onPitch(u, alongX ? sc.top : sc.left, step)) continue;
            atPitch.push_back(
                {std::abs(t - mid), alongX ? PickPoint{t, u, k} : PickPoint{u, t, k}});
        }
        std::stable_sort(atPitch.begin(), atPitch.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d, pt] : atPitch) out.push_back(pt);
    }
    out.push_back({(ax + bx) / 2, (ay + by) / 2, kPickFree});
    return out;
}
PickPoint segmentPick(const UserScale& sc, double ax, double ay, double bx, double by) {
    return segmentPicks(sc, ax, ay, bx, by).front();
}

// A point itself, at the coarsest pitch that has it.
PickPoint pointPick(const UserScale& sc, double x, double y) {
    for (int k = 0; k < 6; ++k)
        if (onPitch(x, sc.left, kPickPitch[k]) && onPitch(y, sc.top, kPickPitch[k]))
            return {x, y, k};
    return {x, y, kPickFree};
}

// The snap point nearest the middle of the box (x0, y0)-(x1, y1), strictly inside it, at the
// coarsest pitch that has one there.
PickPoint areaPick(const UserScale& sc, double x0, double y0, double x1, double y1) {
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    for (int k = 0; k < 6; ++k) {
        const double step = kPickPitch[k];
        const double x = sc.left + std::round((mx - sc.left) / step) * step;
        const double y = sc.top + std::round((my - sc.top) / step) * step;
        if (x > std::min(x0, x1) && x < std::max(x0, x1) && y > std::min(y0, y1) &&
            y < std::max(y0, y1))
            return {x, y, k};
    }
    return {mx, my, kPickFree};
}

// Tile lines are told from roof lines by their row numbers: the tile line's row + 100000.
constexpr int kTileRow = 100000;

// One element of a floor to pick: its table row, a word for the failure message, the point.
struct PickTarget {
    int row;
    std::string kind;
    PickPoint at;
};

// A tool that picks elements: the menu of its edit mode, how its tool window chooses it, the
// elements it can pick on a floor, whether a click hit the element, and the tables put back.
struct PickingTool {
    const char* name;
    const char* menu;
    std::function<void(Program&)> choose;
    std::function<std::vector<PickTarget>(const AppState&, const UserScale&, int floor)> targets;
    std::function<void(Program&)> before;  // just before each click
    std::function<bool(Program&, int floor, const PickTarget&)> hit;
    // The walls, openings, columns and rooms lie on the grid: each is picked at the pitch 1/1,
    // or 1/2 at the middle of a span of odd grid steps.
    bool onGrid = false;
};

void chooseFromList(QComboBox* c, int index) {
    c->setCurrentIndex(index);
    emit c->activated(index);
}

// Chooses the pitch in the main window and moves the pointer to where that pitch snaps it onto
// the point; false (with the reason) when the point is not in view or the pointer landed
// elsewhere. An unsnapped point is met to a tenth of a canvas unit, the stored resolution.
bool pointAt(Program& p, const PickPoint& at, std::string& why, QPoint& px) {
    chooseFromList(p.window->pitchBox(), at.pitch);
    FormSakuz* d = p.drawing();
    const QImageCanvas& pic = d->picture();
    QWidget* canvas = d->canvasWidget();
    const AppState& s = p.app.s;
    auto landed = [&] {
        return at.pitch < kPickFree ? s.CursorX == float(at.x) && s.CursorY == float(at.y)
                                    : std::lround(s.CursorX * 10) == std::lround(at.x * 10) &&
                                          std::lround(s.CursorY * 10) == std::lround(at.y * 10);
    };
    // The middle of the pointer positions that the pitch snaps onto the point; unsnapped, the
    // pixels around the point until one lies on it.
    const double lead = at.pitch < kPickFree ? kPickPitch[at.pitch] / 2 - 0.5 : 0;
    const int reach = at.pitch < kPickFree ? 0 : 2;
    const int cx = int(std::lround(pic.toPixelX(at.x - lead)));
    const int cy = int(std::lround(pic.toPixelY(at.y - lead)));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            px = QPoint(cx + dx, cy + dy);
            if (!d->rect().contains(canvas->mapTo(d, px))) {
                why = "out of view";
                return false;
            }
            QTest::mouseMove(canvas, px);
            if (landed()) return true;
        }
    std::ostringstream o;
    o << "the pointer snapped to (" << s.CursorX << ", " << s.CursorY << ")";
    why = o.str();
    return false;
}

// The zoom window "拡  大" over the box of two grid points a user clicks.
bool zoomTo(Program& p, double x0, double y0, double x1, double y1, std::string& why) {
    QTest::mouseClick(p.drawing()->zoomButton(), Qt::LeftButton);
    QPoint px;
    for (const PickPoint& corner : {PickPoint{x0, y0, 0}, PickPoint{x1, y1, 0}}) {
        if (!pointAt(p, corner, why, px)) return false;
        QTest::mouseClick(p.drawing()->canvasWidget(), Qt::LeftButton, {}, px);
    }
    return true;
}

// Clicks on the point at its pitch. A point that no pitch snaps onto is clicked as a user does:
// zoomed in round it with "拡  大" and the pitch ﾌﾘｰ; then "全  体" and a zoom box over most
// of the whole area give back the view the drawing window opened on (twice the whole view).
bool clickOnPoint(Program& p, const PickPoint& at, std::string& why) {
    const UserScale sc = p.drawing()->picture().scale();
    if (at.pitch == kPickFree) {
        auto node = [](double v, double origin, double shift) {
            return origin + (std::floor((v - origin) / 48) + shift) * 48;
        };
        // A flat box one grid step long on the grid line nearest the point: the zoom goes as
        // deep as it goes.
        const double y = node(at.y + 24, sc.top, 0);
        if (!zoomTo(p, node(at.x, sc.left, 0), y, node(at.x, sc.left, 1), y, why)) return false;
    }
    QPoint px;
    const bool there = pointAt(p, at, why, px);
    if (there) QTest::mouseClick(p.drawing()->canvasWidget(), Qt::LeftButton, {}, px);
    if (at.pitch == kPickFree) {
        QTest::mouseClick(p.drawing()->wholeButton(), Qt::LeftButton);
        std::string back;
        if (!zoomTo(p, sc.left + 48 * 6, sc.top + 48 * 6, sc.left + 48 * 34, sc.top + 48 * 30,
                    back)) {
            why += "; the view not given back: " + back;
            return false;
        }
    }
    return there;
}

bool isColumnCode(int code) {
    switch (code % 100) {
        case 3:
        case 9:
        case 10:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
            return true;
        default:
            return false;
    }
}

// The tables the picking tools change, put back after each click.
struct PickedTables {
    VbArray<Integer> plan, rooms, drafting, roofLines, tileLines, roofCounts;
    explicit PickedTables(const AppState& s)
        : plan(s.PlanElem),
          rooms(s.RoomElem),
          drafting(s.KigoElem),
          roofLines(s.YaneLine),
          tileLines(s.YaneFace),
          roofCounts(s.YaneCount) {}
    void restore(AppState& s) const {
        s.PlanElem = plan;
        s.RoomElem = rooms;
        s.KigoElem = drafting;
        s.YaneLine = roofLines;
        s.YaneFace = tileLines;
        s.YaneCount = roofCounts;
    }
};

// The live roof lines (tile lines with `tiles`) of the floor lying on the segment of row `row`.
int sameLines(const AppState& s, bool tiles, int floor, const std::array<int, 4>& seg) {
    const VbArray<Integer>& t = tiles ? s.YaneFace : s.YaneLine;
    int n = 0;
    for (int e = 1; e < s.YaneCount(1, 1, tiles ? 2 : 1); ++e) {
        if (t(1, 7, e) == 0) continue;
        if (tiles ? t(1, 8, e) != floor : t(1, 8, e) % 10 != floor) continue;
        n += t(1, 1, e) == seg[0] && t(1, 2, e) == seg[1] && t(1, 4, e) == seg[2] &&
             t(1, 5, e) == seg[3];
    }
    return n;
}
std::array<int, 4> roofSegment(const AppState& s, bool tiles, int row) {
    const VbArray<Integer>& t = tiles ? s.YaneFace : s.YaneLine;
    return {t(1, 1, row), t(1, 2, row), t(1, 4, row), t(1, 5, row)};
}

double distanceToSegment(double px, double py, const std::array<int, 4>& g) {
    const double ax = g[0] / 10.0, ay = g[1] / 10.0, bx = g[2] / 10.0, by = g[3] / 10.0;
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Roof lines of the floor (rows as they are), then its tile lines (rows + 100000), each at its
// snap point nearest its middle that lies clear of every other line of the floor (roof lines
// and tile lines of neighbouring or overlapping faces cross and touch one another; a line of
// the same table drawn twice in the same place is one line; the roof lines are searched before
// the tile lines, so a roof line needs to be clear of the other roof lines only). A tile line that
// lies under roof lines along its whole length (the first and last tile lines of a gable face lie
// on its verges) cannot be picked, since the roof lines are searched first: it is left out.
std::vector<PickTarget> roofTargets(const AppState& s, const UserScale& sc, int floor) {
    struct Line {
        int row;
        bool tiles;
        std::array<int, 4> g;
    };
    std::vector<Line> lines;
    for (bool tiles : {false, true}) {
        const VbArray<Integer>& t = tiles ? s.YaneFace : s.YaneLine;
        for (int e = 1; e < s.YaneCount(1, 1, tiles ? 2 : 1); ++e) {
            if (t(1, 7, e) == 0) continue;
            if (tiles ? t(1, 8, e) != floor : t(1, 8, e) % 10 != floor) continue;
            lines.push_back({e, tiles, roofSegment(s, tiles, e)});
        }
    }
    std::vector<PickTarget> out;
    for (const Line& l : lines) {
        const auto& g = l.g;
        const std::vector<PickPoint> picks =
            segmentPicks(sc, g[0] / 10.0, g[1] / 10.0, g[2] / 10.0, g[3] / 10.0);
        auto clear = [&](const PickPoint& at) {
            return std::none_of(lines.begin(), lines.end(), [&](const Line& o) {
                if (o.tiles && !l.tiles) return false;  // roof lines come first
                return !(o.tiles == l.tiles && o.g == g) && distanceToSegment(at.x, at.y, o.g) < 3;
            });
        };
        auto at = std::find_if(picks.begin(), picks.end(), clear);
        if (at == picks.end() && l.tiles) continue;
        // A roof line with no point clear of the others is clicked all the same, at its middle.
        const int kind = l.tiles ? 0 : s.YaneLine(1, 7, l.row) % 100;
        out.push_back({l.tiles ? kTileRow + l.row : l.row,
                       l.tiles ? "tile line" : "roof line " + std::to_string(kind),
                       at == picks.end() ? picks.front() : *at});
    }
    return out;
}

std::vector<PickingTool> pickingTools() {
    std::vector<PickingTool> tools;

    // 図面入力 › 削除（一点）: walls, columns and openings; the hit element's code becomes 0.
    tools.push_back(
        {"図面入力 削除（一点）", "Fmenu21",
         [](Program& p) { QTest::mouseClick(p.palette()->option(6), Qt::LeftButton); },
         [](const AppState& s, const UserScale& sc, int f) {
             std::vector<PickTarget> out;
             for (int i = 1; i < s.PlanElemNext(1, f); ++i) {
                 const int code = s.PlanElem(5, f, i);
                 if (code == 0) continue;
                 const double x1 = s.PlanElem(1, f, i) / 10.0, y1 = s.PlanElem(2, f, i) / 10.0;
                 const double x2 = s.PlanElem(3, f, i) / 10.0, y2 = s.PlanElem(4, f, i) / 10.0;
                 out.push_back({i, "plan element " + std::to_string(code),
                                isColumnCode(code) ? pointPick(sc, x1, y1)
                                                   : segmentPick(sc, x1, y1, x2, y2)});
             }
             return out;
         },
         nullptr,
         [](Program& p, int f, const PickTarget& t) { return p.app.s.PlanElem(5, f, t.row) == 0; },
         true});

    // 部屋割付設定 › 室番設定 "Ａ１": every room and stair outline gets the number 11.
    tools.push_back({"部屋割付設定 室番設定", "Fmenu20",
                     [](Program& p) {
                         auto* heya = p.window->findChild<FormHeya*>();
                         QTest::mouseClick(heya->option(3), Qt::LeftButton);
                         chooseFromList(heya->roomNumber(), 1);  // Ａ１
                     },
                     [](const AppState& s, const UserScale& sc, int f) {
                         std::vector<PickTarget> out;
                         for (int i = 1; i < s.RoomElemNext(f); ++i) {
                             const int kind = s.RoomElem(5, f, i);
                             if (kind == 0 || std::abs(kind) > 100)
                                 continue;  // deleted, stair steps
                             auto v = [&](int k) { return s.RoomElem(k, f, i) / 10.0; };
                             PickPoint at = s.RoomElem(8, f, i) >= 10000
                                                ? areaPick(sc, (v(1) + v(3) + v(6)) / 3 - 4,
                                                           (v(2) + v(4) + v(7)) / 3 - 4,
                                                           (v(1) + v(3) + v(6)) / 3 + 4,
                                                           (v(2) + v(4) + v(7)) / 3 + 4)
                                                : areaPick(sc, v(1), v(2), v(3), v(4));
                             out.push_back({i, "room kind " + std::to_string(kind), at});
                         }
                         return out;
                     },
                     nullptr,
                     [](Program& p, int f, const PickTarget& t) {
                         return p.app.s.RoomElem(8, f, t.row) % 10000 == 11;
                     },
                     true});

    // 建具設定 › 外部建具 at 1500 / 1400 mm: the opening takes the heights, after its box.
    tools.push_back(
        {"建具設定 外部建具", "Fmenu22",
         [](Program& p) {
             auto* tategu = p.window->findChild<FormTategu*>();
             QTest::mouseClick(tategu->option(0), Qt::LeftButton);
             for (auto [k, mm] : {std::pair{0, "1500"}, std::pair{1, "1400"}}) {
                 QLineEdit* box = tategu->mmBox(k);
                 box->setFocus();
                 box->selectAll();
                 QTest::keyClicks(box, mm);
             }
         },
         [](const AppState& s, const UserScale& sc, int f) {
             std::vector<PickTarget> out;
             for (int i = 1; i < s.PlanElemNext(1, f); ++i) {
                 const int code = s.PlanElem(5, f, i);
                 switch (code % 100) {
                     case 2:
                     case 4:
                     case 5:
                     case 6:
                     case 7:
                     case 11:
                         break;
                     default:
                         continue;
                 }
                 out.push_back(
                     {i, "opening " + std::to_string(code),
                      segmentPick(sc, s.PlanElem(1, f, i) / 10.0, s.PlanElem(2, f, i) / 10.0,
                                  s.PlanElem(3, f, i) / 10.0, s.PlanElem(4, f, i) / 10.0)});
             }
             return out;
         },
         [](Program& p) { p.f.messages.answers.push_back(vb::Answer::Ok); },
         [](Program& p, int f, const PickTarget& t) {
             return p.app.s.PlanElem(7, f, t.row) == 1500 && p.app.s.PlanElem(8, f, t.row) == 1400;
         },
         true});

    // 記号入力 › 削除（一点）: the drafting elements the rooms and stairs drew (lines, names,
    // tatami joints, treads); a full circle is never deleted by a click, so it is left out.
    tools.push_back({"記号入力 削除（一点）", "Fmenu23",
                     [](Program& p) {
                         auto* kigo = p.window->findChild<FormKigo*>();
                         QTest::mouseClick(kigo->option1(5), Qt::LeftButton);
                     },
                     [](const AppState& s, const UserScale& sc, int f) {
                         std::vector<PickTarget> out;
                         for (int i = 1; i < s.KigoElemNext(1, f); ++i) {
                             const int code = s.KigoElem(5, f, i);
                             if (code == 0 || (code >= 1000 && code % 10 != 5)) continue;
                             auto v = [&](int k) { return s.KigoElem(k, f, i) / 10.0; };
                             PickPoint at;
                             if (code == 8)
                                 at = areaPick(sc, v(1) - 3, v(2) - 3, v(1) + 3, v(2) + 3);
                             else if (code == 9)  // the glyph's box above and right of its anchor
                                 at = areaPick(sc, v(1), v(2) - 15, v(1) + 15, v(2));
                             else if (code == 10)
                                 at = s.KigoElem(3, f, i) / 10 == 1
                                          ? areaPick(sc, v(1) - 16, v(2) - 20, v(1), v(2) + 20)
                                          : areaPick(sc, v(1) - 20, v(2) - 16, v(1) + 20, v(2));
                             else if (code >= 1000)
                                 continue;  // arcs: none in a corpus house
                             else
                                 at = segmentPick(sc, v(1), v(2), v(3), v(4));
                             out.push_back({i, "drafting element " + std::to_string(code), at});
                         }
                         return out;
                     },
                     nullptr,
                     [](Program& p, int f, const PickTarget& t) {
                         return p.app.s.KigoElem(5, f, t.row) == 0;
                     }});

    // 屋根伏図入力 › 内容表示: the line's name in the 名称 box; a roof line of a
    // kind that can change is the one 種類変更 would change (or one lying on it).
    tools.push_back({"屋根伏図入力 内容表示", "Fmenu24",
                     [](Program& p) {
                         QTest::mouseClick(p.window->findChild<FormYane*>()->option(4),
                                           Qt::LeftButton);
                     },
                     roofTargets,
                     [](Program& p) {
                         p.window->findChild<FormYane*>()->valueBox(0)->clear();
                         p.app.s.ReqCode = -1;
                     },
                     [](Program& p, int, const PickTarget& t) {
                         const AppState& s = p.app.s;
                         const QString name = p.window->findChild<FormYane*>()->valueBox(0)->text();
                         if (t.row >= kTileRow)
                             return name == QStringLiteral("瓦線") && s.ReqCode == 0;
                         if (name.isEmpty() || name == QStringLiteral("瓦線")) return false;
                         const int kind = s.YaneLine(1, 7, t.row) % 100;
                         if (kind < 1 || kind > 7) return s.ReqCode == 0;
                         return s.ReqCode >= 1 &&
                                roofSegment(s, false, s.ReqCode) == roofSegment(s, false, t.row);
                     }});

    // 屋根伏図入力 › 屋根削除: a roof line takes its face away, a tile line itself; one line
    // fewer lies where the clicked one lay.
    tools.push_back({"屋根伏図入力 屋根削除", "Fmenu24",
                     [](Program& p) {
                         QTest::mouseClick(p.window->findChild<FormYane*>()->option(5),
                                           Qt::LeftButton);
                     },
                     roofTargets, nullptr, nullptr});
    return tools;
}

// The corpus house of the picking test: two floors, a T plan at module 1910, a bay window and
// columns, a stair, a balcony, sliding doors, doors, single sliding doors, fixed windows and
// shutters.
tools::CorpusHouse pickingHouse() {
    return tools::corpusHouses()[19];
}

}  // namespace

TEST(PickingRoad, EveryElementOfACorpusHouseIsHitInEveryPickingTool) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window);
    ASSERT_TRUE(p.exposed);
    const tools::CorpusHouse house = pickingHouse();
    {
        tools::BuilderServices svc;
        App builder(svc.services());
        ASSERT_TRUE(tools::enterAndSaveCorpusHouse(builder, p.appDir, p.dataDir, house));
    }
    p.app.s.FileName = house.name();
    setChosenMenus(p.app);
    notifyMain(p.app);

    for (const PickingTool& tool : pickingTools()) {
        SCOPED_TRACE(tool.name);
        p.choose(tool.menu);
        ASSERT_TRUE(p.drawing());
        ASSERT_EQ(p.app.s.ModuleMm, house.module);
        while (p.app.s.CurFloor > 1) p.choose("Vmenu3");  // 下階へ移動
        for (int f = 1; f <= house.floors; ++f) {
            if (f > 1) p.choose("Vmenu2");  // 上階へ移動
            ASSERT_EQ(p.app.s.CurFloor, f);
            tool.choose(p);
            AppState& s = p.app.s;
            const std::vector<PickTarget> targets =
                tool.targets(s, p.drawing()->picture().scale(), f);
            EXPECT_GT(targets.size(), 0u) << "floor " << f;
            const PickedTables tables(s);
            for (const PickTarget& t : targets) {
                const bool tiles = t.row >= kTileRow;
                const int row = tiles ? t.row - kTileRow : t.row;
                const auto seg = std::string(tool.menu) == "Fmenu24" ? roofSegment(s, tiles, row)
                                                                     : std::array<int, 4>{};
                const int lying = tool.hit ? 0 : sameLines(s, tiles, f, seg);
                if (tool.onGrid) {
                    EXPECT_LE(t.at.pitch, 1)
                        << "floor " << f << ", row " << row << " (" << t.kind
                        << ") off the grid at (" << t.at.x << ", " << t.at.y << ")";
                }
                if (tool.before) tool.before(p);
                std::string why;
                const bool clicked = clickOnPoint(p, t.at, why);
                const bool hit =
                    clicked && (tool.hit ? tool.hit(p, f, t) : sameLines(s, tiles, f, seg) < lying);
                p.f.messages.answers.clear();
                EXPECT_TRUE(hit) << "floor " << f << ", row " << row << " (" << t.kind
                                 << ") clicked at (" << t.at.x << ", " << t.at.y << ") pitch "
                                 << t.at.pitch << (clicked ? "" : ": " + why);
                tables.restore(s);
            }
        }
        p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する: nothing is saved
        ASSERT_EQ(p.app.s.EditMode, kModeNone);
    }
}
