// A house entered the natural way in the real drawing window: its walls drawn from corner to
// corner with 壁入力, two windows and a door laid on them, the fittings set, a gable roof laid,
// then its elevation and its detailed plan made. Every opening takes its stretch of the wall:
// the elevation has no wall-end line at an opening's edge, the detailed plan no wall face across
// an opening.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/menu_states.h"
#include "core/wall_openings.h"
#include "plan/ui/heya_window.h"
#include "plan/ui/tategu_window.h"
#include "plan/ui/yane_window.h"
#include "program_fixture.h"
#include "symbols/ui/fitting_picker.h"

using e2e::Program;
using namespace brak;

namespace {

void pickCombo(QComboBox* c, int index) {
    c->setCurrentIndex(index);
    emit c->activated(index);
}

struct Line {
    int x1, z1, x2, z2, kind;
};
std::vector<Line> elements(const AppState& s, int k) {
    std::vector<Line> out;
    for (int i = 1; i < s.DrawElemNext(k); ++i)
        out.push_back({s.DrawElem(k, 1, i), s.DrawElem(k, 2, i), s.DrawElem(k, 3, i),
                       s.DrawElem(k, 4, i), s.DrawElem(k, 5, i)});
    return out;
}

}  // namespace

TEST(WallsDrawnThroughRoad, OpeningsLaidOnTheWallsTakeTheirPlaceInTheElevationAndDetailedPlan) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    AppState& s = p.app.s;
    s.FileName = "THRU1";
    setChosenMenus(p.app);
    notifyMain(p.app);

    p.choose("Fmenu21");  // 図面入力
    FormHeim* heim = p.palette();
    ASSERT_TRUE(heim);
    s.PitchIndex = 0;
    const UserScale sc = p.drawing()->picture().scale();
    const double ox = sc.left + std::ceil(-sc.left / 48) * 48;
    const double oy = sc.top + std::ceil(-sc.top / 48) * 48;
    auto click = [&](double i, double j) { p.clickAt(ox + 48 * i, oy + 48 * j); };
    // 壁のみ: the outline of 4 × 3 modules corner to corner, and the partition across it.
    QTest::mouseClick(heim->option(1), Qt::LeftButton);
    pickCombo(heim->combo(1), 0);
    const int walls[5][4] = {{0, 0, 8, 0}, {8, 0, 8, 6}, {8, 6, 0, 6}, {0, 6, 0, 0}, {4, 0, 4, 6}};
    for (const auto& w : walls) {
        click(w[0], w[1]);
        click(w[2], w[3]);
    }
    ASSERT_EQ(s.PlanElemNext(1, 1), 6);
    // ２枚戸 in the south and the east wall, a ドア in the south wall opening inwards.
    QTest::mouseClick(heim->option(3), Qt::LeftButton);
    pickCombo(heim->combo(3), 0);
    click(1, 6);
    click(3, 6);
    click(8, 1);
    click(8, 3);
    QTest::mouseClick(heim->option(4), Qt::LeftButton);
    pickCombo(heim->combo(4), 2);
    click(5, 6);
    click(6, 6);
    click(5, 5);

    p.choose("Fmenu20");  // 部屋割付設定: a 和室 and a 洋室
    auto* heya = p.window->findChild<FormHeya*>();
    ASSERT_TRUE(heya);
    s.PitchIndex = 0;
    click(0, 0);
    click(4, 6);
    pickCombo(heya->roomList(), 1);
    click(4, 0);
    click(8, 6);

    p.choose("Fmenu22");  // 建具設定: the windows external, the door an entrance door
    auto* tategu = p.window->findChild<FormTategu*>();
    ASSERT_TRUE(tategu);
    s.PitchIndex = 0;
    p.f.messages.answers = {vb::Answer::Ok, vb::Answer::Ok};
    click(2, 6);
    click(8, 2);
    e2e::whenModal([&](QWidget* w) {
        auto* picker = qobject_cast<FormMuTa*>(w);
        if (!picker) return;
        QListWidget* list = picker->List1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(picker->Command1(), Qt::LeftButton);
    });
    QTest::mouseClick(tategu->option(2), Qt::LeftButton);
    p.f.messages.answers = {vb::Answer::Ok, vb::Answer::No};
    click(5.5, 6);

    p.choose("Fmenu24");  // 屋根伏図入力: the eave range, a gable over it
    auto* roof = p.window->findChild<FormYane*>();
    ASSERT_TRUE(roof);
    s.PitchIndex = 0;
    click(0, 0);
    click(8, 6);
    QTest::mouseClick(roof->option(6), Qt::LeftButton);
    pickCombo(roof->bulkCombo(), 1);
    click(-1, -1);
    click(9, 7);
    ASSERT_EQ(s.YaneCount(1, 1, 3), 3);

    p.choose("Fmenu17", {vb::Answer::Yes});  // 上書き保存する
    // The openings of the plan as stored: two windows and the door, each on a wall's line.
    std::vector<Line> openings;
    for (int i = 1; i < s.PlanElemNext(1, 1); ++i)
        if (s.PlanElem(5, 1, i) == 2 || s.PlanElem(5, 1, i) == 4)
            openings.push_back({s.PlanElem(1, 1, i), s.PlanElem(2, 1, i), s.PlanElem(3, 1, i),
                                s.PlanElem(4, 1, i), s.PlanElem(5, 1, i)});
    ASSERT_EQ(openings.size(), 3u);
    // Whether a line runs along an opening, within `off` of its line, across its middle and on
    // past both its ends: a wall, or a wall's face, drawn across it.
    auto across = [](const Line& o, const Line& l, int off) {
        const bool horizontal = o.z1 == o.z2;
        if (horizontal ? l.z1 != l.z2 : l.x1 != l.x2) return false;
        if (std::abs(horizontal ? l.z1 - o.z1 : l.x1 - o.x1) > off) return false;
        const int lo = horizontal ? std::min(l.x1, l.x2) : std::min(l.z1, l.z2);
        const int hi = horizontal ? std::max(l.x1, l.x2) : std::max(l.z1, l.z2);
        const int a = horizontal ? std::min(o.x1, o.x2) : std::min(o.z1, o.z2);
        const int b = horizontal ? std::max(o.x1, o.x2) : std::max(o.z1, o.z2);
        return lo < a - 20 && hi > b + 20;
    };
    // The walls as drawn stop at each opening.
    AppState drawn = s;
    layWallsAsDrawn(drawn);
    auto wallsAcross = [&](const AppState& t, const Line& o) {
        int n = 0;
        for (int i = 1; i < t.PlanElemNext(1, 1); ++i)
            if (t.PlanElem(5, 1, i) == 1)
                n += across(o,
                            {t.PlanElem(1, 1, i), t.PlanElem(2, 1, i), t.PlanElem(3, 1, i),
                             t.PlanElem(4, 1, i), 1},
                            0);
        return n;
    };
    for (const Line& o : openings)
        EXPECT_EQ(wallsAcross(drawn, o), 0) << "under the opening at " << o.x1 << " " << o.z1;
    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    ASSERT_EQ(s.EditMode, kModeNone);

    p.choose("Fmenu3", {vb::Answer::Yes, vb::Answer::Yes});  // 立面図作成, on to its correction
    ASSERT_EQ(s.EditMode, kModeElevation);
    // On every face the lines that come down to the foundation are the ends of the walls at the
    // house's two corners (the wall's and the foundation's, 25 units apart), none at an
    // opening's edge.
    const double foundationZ = 6150 - s.PlanSetting(1) / double(s.ModuleMm) * 960;
    for (int face = 1; face <= 4; ++face) {
        std::vector<int> xs;
        for (const Line& l : elements(s, face))
            if (l.x1 == l.x2 && std::max(l.z1, l.z2) >= foundationZ - 5) xs.push_back(l.x1);
        ASSERT_FALSE(xs.empty()) << face;
        const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
        EXPECT_GT(*hi - *lo, 2500) << face;
        for (int x : xs)
            EXPECT_TRUE(x - *lo <= 30 || *hi - x <= 30) << "face " << face << " x " << x;
    }
    p.choose("Fmenu13", {vb::Answer::Yes});
    ASSERT_EQ(s.EditMode, kModeNone);

    p.choose("Fmenu11", {vb::Answer::No});  // 平面詳細図作成, without the drafting elements
    ASSERT_EQ(s.EditMode, kModeDetail);
    // No face of a wall runs across an opening, and the door has its leaf's swing.
    const std::vector<Line> detail = elements(s, 1);
    ASSERT_GT(detail.size(), 200u);
    for (const Line& o : openings)
        for (const Line& l : detail)
            EXPECT_FALSE(l.kind < 1000 && across(o, l, 60))
                << l.x1 << " " << l.z1 << " " << l.x2 << " " << l.z2 << " across the opening at "
                << o.x1 << " " << o.z1;
    const Line& door =
        *std::find_if(openings.begin(), openings.end(), [](const Line& o) { return o.kind == 4; });
    const int width = std::abs(door.x2 - door.x1);
    EXPECT_TRUE(std::any_of(detail.begin(), detail.end(), [&](const Line& l) {
        const bool atJamb = std::min(std::abs(l.x1 - door.x1), std::abs(l.x1 - door.x2)) < 100 &&
                            std::abs(l.z1 - door.z1) < 60;
        return l.kind > 1000 && atJamb && l.x2 > width / 2 && l.x2 <= width;
    })) << "the door's swing";
}
