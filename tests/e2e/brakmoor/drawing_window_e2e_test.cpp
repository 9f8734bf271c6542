// The drawing window over the sample house in 図面入力, at the first start's size, at the size
// earlier first starts had and at the first-start sizes of two larger screens: the picture covers
// the whole window in the opening view, at either end of the scroll bars and after a zoom, and the
// house opens whole, clear of the window's top. With SUITE_SCREENSHOT_DIR=<folder> it also saves
// the main window there.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "core/menu_states.h"
#include "core/view.h"
#include "program_fixture.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

// The part of the drawing window the picture shows through: below the toolbar (300 twips)
// and left of the vertical bar's holder (300 twips).
QRect viewOf(const FormSakuz& d) {
    const int bar = 300 / kTwipsPerPixel;
    return QRect(0, bar, d.width() - bar, d.height() - bar);
}

// The walls of the sample's floor 1 in the drawing window's pixels.
QRect houseOf(const App& app, FormSakuz& d) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int e = 1; e < app.s.PlanElemNext(1, 1); ++e)
        for (int f : {1, 3}) {
            if (app.s.PlanElem(5, 1, e) != 1) continue;  // a wall
            x0 = std::min(x0, app.s.PlanElem(f, 1, e) / 10.0);
            x1 = std::max(x1, app.s.PlanElem(f, 1, e) / 10.0);
            y0 = std::min(y0, app.s.PlanElem(f + 1, 1, e) / 10.0);
            y1 = std::max(y1, app.s.PlanElem(f + 1, 1, e) / 10.0);
        }
    const QPoint at = d.canvasWidget()->pos();
    return QRect(QPoint(int(d.picture().toPixelX(x0)), int(d.picture().toPixelY(y0))) + at,
                 QPoint(int(d.picture().toPixelX(x1)), int(d.picture().toPixelY(y1))) + at);
}

}  // namespace

TEST(DrawingWindowRoad, ThePictureFillsTheWindowAndTheHouseOpensClearOfItsTop) {
    // The first start as it opens here, the size earlier first starts had, and the first
    // starts on two larger screens.
    std::vector<QSize> sizes = {QSize(), QSize(650, 713)};
    for (QRect screen : {QRect(0, 0, 1280, 800), QRect(0, 0, 1600, 1000)}) {
        e2e::Program probe(SUITE_RESOURCES_DIR, true);
        ASSERT_TRUE(probe.window);
        const PixelRect r = probe.window->startPlace({}, screen).rect;
        sizes.push_back(QSize(r.width, r.height));
    }
    for (const QSize& size : sizes) {
        e2e::Program p(SUITE_RESOURCES_DIR, true);
        ASSERT_TRUE(p.window && p.exposed);
        if (size.isValid()) p.window->resize(size);
        QApplication::processEvents();
        const std::string name =
            std::to_string(p.window->width()) + "x" + std::to_string(p.window->height());
        SCOPED_TRACE(name);
        p.chooseSampleHouse();
        p.choose("Fmenu21");  // 図面入力
        FormSakuz* d = p.drawing();
        ASSERT_TRUE(d);
        ASSERT_GT(p.app.s.PlanElemNext(1, 1), 2);
        const QRect view = viewOf(*d);
        auto covered = [&] { return d->canvasWidget()->geometry().contains(view); };

        // The opening view: the picture covers the window, the house lies well inside it.
        EXPECT_EQ(p.app.s.ViewScale, 2.0f);
        EXPECT_TRUE(covered()) << "picture " << d->canvasWidget()->geometry().bottom()
                               << ", window " << view.bottom();
        const QRect house = houseOf(p.app, *d);
        EXPECT_TRUE(view.contains(house));
        EXPECT_GT(house.top() - view.top(), view.height() / 20)
            << house.top() << " below " << view.top();
        if (const char* dir = std::getenv("SUITE_SCREENSHOT_DIR"))
            p.window->grab().save(QString::fromLocal8Bit(dir) +
                                  QString::fromStdString("/drawing-window-" + name + ".png"));

        // Either end of either bar.
        for (QScrollBar* bar : {d->verticalBar(), d->horizontalBar()})
            for (int value : {0, 100, 50}) {
                bar->setValue(value);
                EXPECT_TRUE(covered()) << value;
            }

        // 拡  大 over the house's middle: the zoomed picture covers the window too.
        auto* zoom = d->findChildren<QPushButton*>().at(1);
        ASSERT_EQ(zoom->text(), QStringLiteral("拡  大"));
        QTest::mouseClick(zoom, Qt::LeftButton);
        p.clickAt(d->picture().fromPixelX(house.center().x() - d->canvasWidget()->x() - 30),
                  d->picture().fromPixelY(house.center().y() - d->canvasWidget()->y() - 30));
        p.clickAt(d->picture().fromPixelX(house.center().x() - d->canvasWidget()->x() + 30),
                  d->picture().fromPixelY(house.center().y() - d->canvasWidget()->y() + 30));
        EXPECT_LT(d->picture().scale().width, kWholeWidth / 2);
        EXPECT_TRUE(covered());
        d->verticalBar()->setValue(100);
        EXPECT_TRUE(covered());
        p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    }
}

// The mouse wheel over the picture scrolls it as the bars do, Shift with the wheel scrolls it
// across; neither zooms. In the whole view, which cannot scroll, the wheel does nothing.
TEST(DrawingWindowRoad, TheWheelScrollsThePictureAndShiftScrollsItAcross) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    p.chooseSampleHouse();
    p.choose("Fmenu21");  // 図面入力
    FormSakuz* d = p.drawing();
    ASSERT_TRUE(d);
    QWidget* picture = d->canvasWidget();
    auto wheel = [&](int notches, Qt::KeyboardModifiers mods) {
        const QPointF at(picture->width() / 2.0, picture->height() / 2.0);
        QWheelEvent e(at, picture->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &e);
        QApplication::processEvents();
    };
    const UserScale scale = d->picture().scale();
    const int v = d->verticalBar()->value(), h = d->horizontalBar()->value();
    ASSERT_GT(v, 10);
    ASSERT_GT(h, 10);
    const QPoint start = picture->pos();
    wheel(-2, Qt::NoModifier);  // towards the user: down
    EXPECT_GT(d->verticalBar()->value(), v);
    EXPECT_EQ(d->horizontalBar()->value(), h);
    EXPECT_LT(picture->y(), start.y());
    EXPECT_EQ(picture->x(), start.x());
    wheel(1, Qt::ShiftModifier);  // away, with Shift: to the left
    EXPECT_LT(d->horizontalBar()->value(), h);
    EXPECT_GT(picture->x(), start.x());
    wheel(-50, Qt::NoModifier);  // far on: stops at the bar's end
    EXPECT_EQ(d->verticalBar()->value(), d->verticalBar()->maximum());
    // The same user scale: nothing zoomed, with Ctrl neither.
    wheel(3, Qt::ControlModifier);
    EXPECT_EQ(d->picture().scale().width, scale.width);
    EXPECT_EQ(d->picture().scale().height, scale.height);
    // The whole view cannot scroll.
    QTest::mouseClick(d->wholeButton(), Qt::LeftButton);
    const QPoint whole = picture->pos();
    wheel(-2, Qt::NoModifier);
    wheel(-2, Qt::ShiftModifier);
    EXPECT_EQ(picture->pos(), whole);
    p.choose("Fmenu13", {vb::Answer::Yes});
}
