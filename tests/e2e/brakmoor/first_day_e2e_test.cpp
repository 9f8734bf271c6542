// A new user's first day with the sample house, at the first-start sizes of three screens: a
// click lands on the grid point, marker or wall end it is made on in every view, a zoom shows
// the rectangle dragged over, the launcher offers only what a missing set allows, and the
// first start's 環境設定 box leaves the launcher's buttons clear.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "core/view.h"
#include "plan/ui/yane_window.h"
#include "program_fixture.h"
#include "project/ui/form_file.h"
#include "project/ui/form_kihon.h"
#include "project/ui/form_prset.h"

using namespace brak;

namespace {

// Main windows of the first starts on 1280 × 800 and 1920 × 1080 screens, and the size earlier
// first starts had.
const QSize kSizes[] = {QSize(650, 713), QSize(1152, 720), QSize(1728, 972)};

// The part of the drawing window the picture shows through, in the picture's pixels.
QRect visiblePixels(FormSakuz& d) {
    const int bar = 300 / kTwipsPerPixel;
    const QRect view(0, bar, d.width() - bar, d.height() - bar);
    return view.intersected(d.canvasWidget()->geometry()).translated(-d.canvasWidget()->pos());
}

// The sample house opened in 図面入力 in a main window of `size`.
bool openSample(e2e::Program& p, const QSize& size) {
    if (!p.window || !p.exposed) return false;
    p.window->resize(size);
    QApplication::processEvents();
    p.chooseSampleHouse();
    p.choose("Fmenu21");  // 図面入力
    return p.drawing() && p.app.s.PlanElemNext(1, 1) > 2;
}

// The walls of floor 1, in canvas units.
UserScale wallBox(const AppState& s) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int e = 1; e < s.PlanElemNext(1, 1); ++e) {
        if (s.PlanElem(5, 1, e) != 1) continue;
        for (int f : {1, 3}) {
            x0 = std::min(x0, s.PlanElem(f, 1, e) / 10.0);
            x1 = std::max(x1, s.PlanElem(f, 1, e) / 10.0);
            y0 = std::min(y0, s.PlanElem(f + 1, 1, e) / 10.0);
            y1 = std::max(y1, s.PlanElem(f + 1, 1, e) / 10.0);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Every point of the 48-unit grid in view, pointed at on the pixel it is drawn in, snaps onto
// itself at the pitch 1/2. A pixel's x maps alone and so does its y: every grid column is tried
// on one row in the view's middle, every grid row on one column. Answers how many points were
// tried.
int expectGridPointsLandOnThemselves(e2e::Program& p, const char* view) {
    FormSakuz& d = *p.drawing();
    AppState& s = p.app.s;
    const QImageCanvas& c = d.picture();
    const UserScale sc = c.scale();
    const QRect visible = visiblePixels(d);
    const double midX = sc.left +
                        48 * std::floor(c.pointerX(visible.center().x()) / 48 - sc.left / 48),
                 midY =
                     sc.top + 48 * std::floor(c.pointerY(visible.center().y()) / 48 - sc.top / 48);
    std::vector<std::pair<double, double>> points;
    for (double x = sc.left; x <= sc.left + sc.width; x += 48) points.push_back({x, midY});
    for (double y = sc.top; y <= sc.top + sc.height; y += 48) points.push_back({midX, y});
    s.PitchIndex = 1;
    int tried = 0, wrong = 0;
    for (auto [x, y] : points) {
        const QPoint at(c.drawnPixelX(x), c.drawnPixelY(y));
        if (!visible.contains(at)) continue;
        QTest::mouseMove(d.canvasWidget(), at);
        ++tried;
        if ((s.CursorX != float(x) || s.CursorY != float(y)) && ++wrong <= 5)
            ADD_FAILURE() << view << ": (" << x << ", " << y << ") drawn at pixel (" << at.x()
                          << ", " << at.y() << ") lands on (" << s.CursorX << ", " << s.CursorY
                          << ")";
    }
    EXPECT_EQ(wrong, 0) << view;
    return tried;
}

// 拡  大 over a rectangle, its corners clicked where they are drawn.
void zoomOver(e2e::Program& p, double x1, double y1, double x2, double y2) {
    FormSakuz& d = *p.drawing();
    auto* zoom = d.findChildren<QPushButton*>().at(1);
    QTest::mouseClick(zoom, Qt::LeftButton);
    p.clickAt(x1, y1);
    p.clickAt(x2, y2);
}

}  // namespace

TEST(FirstDay, AClickLandsOnTheGridPointItIsMadeOnInEveryViewAndSize) {
    for (const QSize& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        e2e::Program p(SUITE_RESOURCES_DIR, true);
        ASSERT_TRUE(openSample(p, size));
        FormSakuz& d = *p.drawing();
        EXPECT_GT(expectGridPointsLandOnThemselves(p, "double-size view"), 20);
        QTest::mouseClick(d.wholeButton(), Qt::LeftButton);
        EXPECT_GT(expectGridPointsLandOnThemselves(p, "whole view"), 60);
        const UserScale house = wallBox(p.app.s);
        zoomOver(p, house.left + 48, house.top + 48, house.left + 144, house.top + 144);
        EXPECT_GT(expectGridPointsLandOnThemselves(p, "zoom"), 3);

        // A partition drawn from the north wall down to the corridor's wall, both ends clicked
        // on the walls' drawn lines, starts and ends on them.
        QTest::mouseClick(d.wholeButton(), Qt::LeftButton);
        p.app.s.PitchIndex = 1;
        p.palette()->option(1)->click();  // 壁
        const int before = p.app.s.PlanElemNext(1, 1);
        const double x = house.left + 24;  // between the corner and the first window
        p.clickAt(x, house.top);
        p.clickAt(x, house.top + 192);
        // The walls it meets may be split where it meets them; the new wall is the one on x.
        const AppState& s = p.app.s;
        int top = 1 << 20, bottom = -(1 << 20);
        for (int e = before; e < s.PlanElemNext(1, 1); ++e)
            if (s.PlanElem(5, 1, e) == 1 && s.PlanElem(1, 1, e) == int(x * 10) &&
                s.PlanElem(3, 1, e) == int(x * 10)) {
                top = std::min({top, int(s.PlanElem(2, 1, e)), int(s.PlanElem(4, 1, e))});
                bottom = std::max({bottom, int(s.PlanElem(2, 1, e)), int(s.PlanElem(4, 1, e))});
            }
        EXPECT_EQ(top, int(house.top * 10));
        EXPECT_EQ(bottom, int((house.top + 192) * 10));
        p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    }
}

// The bulk roof dragged over the eave range's drawn corners has an eave of half a module (910
// mm) on all four sides, in the whole and the double-size view.
TEST(FirstDay, ABulkRoofClickedOnTheEaveRangeHasItsEaveOnAllFourSides) {
    for (const QSize& size : kSizes)
        for (bool whole : {true, false}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()) +
                         (whole ? " whole" : " double"));
            e2e::Program p(SUITE_RESOURCES_DIR, true);
            ASSERT_TRUE(openSample(p, size));
            AppState& s = p.app.s;
            const UserScale house = wallBox(s);
            p.choose("Fmenu24");  // 屋根伏図入力
            auto* roof = p.window->findChild<FormYane*>();
            ASSERT_TRUE(roof);
            if (whole) QTest::mouseClick(p.drawing()->wholeButton(), Qt::LeftButton);
            // Whatever roof the set has goes, so that the one built here is all there is.
            s.YaneCount(1, 1, 1) = 1;
            s.YaneCount(1, 1, 2) = 1;
            p.app.s.PitchIndex = 1;
            QTest::mouseClick(roof->option(0), Qt::LeftButton);  // 軒出範囲表示
            p.clickAt(house.left, house.top);
            p.clickAt(house.left + house.width, house.top + house.height);
            QTest::mouseClick(roof->option(6), Qt::LeftButton);  // 一括屋根入力
            p.clickAt(house.left - 48, house.top - 48);
            p.clickAt(house.left + house.width + 48, house.top + house.height + 48);
            ASSERT_GT(s.YaneCount(1, 1, 1), 4);
            // The eaves (kind 1 or 2) of floor 1: their box lies 48 units (910 mm) outside the
            // walls on every side.
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (int i = 1; i < s.YaneCount(1, 1, 1); ++i) {
                const int kind = s.YaneLine(1, 7, i) % 100;
                if (kind != 1 && kind != 2) continue;
                for (int f : {1, 4}) {
                    x0 = std::min(x0, s.YaneLine(1, f, i) / 10.0);
                    x1 = std::max(x1, s.YaneLine(1, f, i) / 10.0);
                    y0 = std::min(y0, s.YaneLine(1, f + 1, i) / 10.0);
                    y1 = std::max(y1, s.YaneLine(1, f + 1, i) / 10.0);
                }
            }
            const double mm = s.ModuleMm / 96.0;
            EXPECT_EQ((house.left - x0) * mm, 910);
            EXPECT_EQ((x1 - house.left - house.width) * mm, 910);
            EXPECT_EQ((house.top - y0) * mm, 910);
            EXPECT_EQ((y1 - house.top - house.height) * mm, 910);
            p.choose("Fmenu13", {vb::Answer::Yes});
        }
}

// The zoom shows the whole rectangle dragged over, in the window's middle, at the scale that
// fits it; the scale window's left and top stay on the grid's lattice, so that picks in the
// zoom are stored on the module grid.
TEST(FirstDay, AZoomShowsTheWholeRectangleDraggedOver) {
    std::vector<QSize> sizes(std::begin(kSizes), std::end(kSizes));
    sizes.push_back(QSize(760, 1000));  // taller than wide
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        e2e::Program p(SUITE_RESOURCES_DIR, true);
        ASSERT_TRUE(openSample(p, size));
        FormSakuz& d = *p.drawing();
        const UserScale house = wallBox(p.app.s);
        const UserScale rects[] = {
            {house.left + 48, house.top + 48, 96, 96},                                // small
            {house.left - 48, house.top - 48, house.width + 96, house.height + 96}};  // large
        for (const UserScale& r : rects) {
            QTest::mouseClick(d.wholeButton(), Qt::LeftButton);
            zoomOver(p, r.left, r.top, r.left + r.width, r.top + r.height);
            const QImageCanvas& c = d.picture();
            const UserScale sc = c.scale();
            EXPECT_DOUBLE_EQ(std::fmod(sc.left - kWholeLeft, 48), 0) << sc.left;
            EXPECT_DOUBLE_EQ(std::fmod(sc.top - kWholeTop, 48), 0) << sc.top;
            // In the drawing window's pixels.
            const QPoint at = d.canvasWidget()->pos();
            const QRect shown(c.drawnPixelX(r.left) + at.x(), c.drawnPixelY(r.top) + at.y(),
                              c.drawnPixelX(r.left + r.width) - c.drawnPixelX(r.left),
                              c.drawnPixelY(r.top + r.height) - c.drawnPixelY(r.top));
            const QRect view = visiblePixels(d).translated(at);
            EXPECT_TRUE(view.contains(shown)) << r.width;
            // Centred, unless the view reaches the whole area's edge.
            const QRect in = view.translated(-at);
            const double right = kWholeLeft + kWholeWidth, bottom = kWholeTop + kWholeHeight;
            if (c.fromPixelX(in.left()) > kWholeLeft && c.fromPixelX(in.right()) < right) {
                EXPECT_NEAR(shown.center().x(), view.center().x(), 3) << r.width;
            }
            if (c.fromPixelY(in.top()) > kWholeTop && c.fromPixelY(in.bottom()) < bottom) {
                EXPECT_NEAR(shown.center().y(), view.center().y(), 3) << r.width;
            }
            // At the scale that fits: the rectangle fills most of the view one way (a small one
            // as far as the deepest zoom goes).
            EXPECT_GT(std::max(double(shown.width()) / view.width(),
                               double(shown.height()) / view.height()),
                      r.width > 100 ? 0.8 : 0.3)
                << r.width;
            // A pick in the zoom is on the module grid: a grid point lands on itself.
            p.app.s.PitchIndex = 1;
            const double gx = r.left + 48, gy = r.top + 48;
            QTest::mouseMove(d.canvasWidget(), QPoint(c.drawnPixelX(gx), c.drawnPixelY(gy)));
            EXPECT_EQ(p.app.s.CursorX, float(gx));
            EXPECT_EQ(p.app.s.CursorY, float(gy));
        }
        p.choose("Fmenu13", {vb::Answer::Yes});
    }
}

// After 新規作成 and while 基本設定 is open, and after its 中止, no set is open: the launcher
// offers only ファイル名設定, and the menus what needs no set.
TEST(FirstDay, TheLauncherFollowsWhetherASetIsOpen) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    MDIHForm& w = *p.window;
    auto expectNoSet = [&](const char* when) {
        EXPECT_TRUE(w.launcherButton(0)->isEnabled()) << when;
        for (int i = 1; i <= 13; ++i) EXPECT_FALSE(w.launcherButton(i)->isEnabled()) << when << i;
        for (const char* m : {"Fmenu2", "Fmenu3", "Fmenu11", "Fmenu15", "Pmenu1", "Pmenu2"})
            EXPECT_FALSE(w.menuItem(m)->isEnabled()) << when << " " << m;
    };
    expectNoSet("at the start");
    bool kihonSeen = false;
    e2e::whenModalIs<ui::FormFile>([&](ui::FormFile* f) {
        e2e::whenModalIs<ui::FormKihon>([&](ui::FormKihon* k) {
            kihonSeen = true;
            expectNoSet("while 基本設定 is open");
            QTest::mouseClick(k->findChild<QPushButton*>("Command2"), Qt::LeftButton);  // 中止
        });
        QTest::mouseClick(f->findChild<QPushButton*>("Command4"), Qt::LeftButton);  // 新規作成
    });
    QTest::mouseClick(w.launcherButton(0), Qt::LeftButton);  // ファイル名設定
    ASSERT_TRUE(kihonSeen);
    EXPECT_TRUE(p.app.s.FileName.empty());
    expectNoSet("after 中止");
    EXPECT_TRUE(w.launcherPanel()->isVisible());
    // Nothing starts on the missing set: no box, no window.
    p.f.messages.shown.clear();
    for (int i : {2, 6, 10}) w.launcherButton(i)->click();
    EXPECT_TRUE(p.f.messages.shown.empty());
    EXPECT_EQ(p.app.s.EditMode, kModeNone);
}

// The first start, without a data folder, opens 環境設定 clear of the launcher's buttons on a
// 1280 × 800 screen, with its Enter default and 取消; so does 環境設定 from the Tools menu.
TEST(FirstDay, TheFirstStartsSettingsBoxLeavesTheLauncherClear) {
    e2e::Program p(SUITE_RESOURCES_DIR, true, false);
    ASSERT_TRUE(p.window && p.exposed);
    MDIHForm& w = *p.window;
    auto box = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<ui::FormPRset*>(top); b && b->isVisible()) return b;
        return static_cast<ui::FormPRset*>(nullptr);
    };
    ui::FormPRset* first = box();
    ASSERT_TRUE(first) << "the first start opens 環境設定";
    // As from the Tools menu: 設定 is Enter's button and 取消 is there.
    auto* set = first->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->isDefault());
    EXPECT_TRUE(first->cancelButton()->isVisible());
    first->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const WindowPlacement place = w.startPlace({}, QRect(0, 0, 1280, 760));
    w.setGeometry(place.rect.x, place.rect.y, place.rect.width, place.rect.height);
    QApplication::processEvents();
    p.choose("Smenu1");  // 環境設定
    ui::FormPRset* again = box();
    ASSERT_TRUE(again);
    const QRect area = w.launcherButtonsArea();
    EXPECT_FALSE(again->frameGeometry().intersects(area))
        << again->frameGeometry().x() << "," << again->frameGeometry().y() << " launcher to "
        << area.right() << "," << area.bottom();
    EXPECT_TRUE(again->cancelButton()->isVisible());
    again->close();
}

// The sample house has its roof: 立面図作成 on it makes the four faces (no 必要な図面がまだ入って
// いません), and its index says so.
TEST(FirstDay, TheSampleHousesFirstElevationIsMade) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    p.chooseSampleHouse();
    p.choose("Fmenu3", {vb::Answer::Yes, vb::Answer::No});  // のし瓦: yes; 修正作業へ: no
    std::vector<std::string> texts;
    for (const vb::MessageRequest& m : p.f.messages.shown) texts.push_back(m.text);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "屋根の棟にのし瓦をのせますか？");
    for (const std::string& t : texts) EXPECT_NE(t, "必要な図面がまだ入っていませんので終ります。");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "修正作業へ移りますか？"), texts.end());
}
