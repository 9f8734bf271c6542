// The drawing window over a full floor draws a redraw of the whole floor only where it shows the
// picture, and the rest when it comes into view: along the user's roads (再表示, the scroll bars
// stepped both ways, the wheel, a resize, stores and a delete in view and out of it, another
// view) what the window shows is pixel for pixel what a redraw of the whole picture draws, and
// what was never seen is not drawn until it is seen or read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <string>

#include "bench/full_floor.h"
#include "core/ui/drawing_window.h"
#include "render/views.h"
#include "tools/common/house_builder.h"

using namespace brak;

namespace {

struct SeenWindow {
    bench_floor::FullFloor floor{9};
    App& app = floor.t.app;
    std::unique_ptr<FormSakuz> form;
    tools::HouseBuilder user{app};

    SeenWindow() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "e2e_brakmoor";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        form = std::make_unique<FormSakuz>(app, nullptr);
        for (int mode : {kModePlan, kModeRooms, kModeFittings, kModeSymbols, kModeRoof})
            form->dispatcher().setRedraw(mode, [](App& a) { PlanRedraw(a); });
        form->resize(900, 640);
        form->SakuzOpen();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        user.planMode(1);
        QCoreApplication::processEvents();
    }
    ~SeenWindow() { app.canvas = nullptr; }

    SeenPicture& picture() { return form->picture(); }
    QRect whole() { return QRect(0, 0, picture().pixelWidth(), picture().pixelHeight()); }

    // The picture a redraw of the whole floor draws, on a picture of its own, leaving what the
    // window's picture was drawn from as it was.
    QImage wholeRedraw() {
        QImageCanvas c(picture().pixelWidth(), picture().pixelHeight());
        c.setScale(picture().scale());
        auto& kept = drawingWindowState(app).planPicture;
        const std::shared_ptr<void> keptPicture = kept;
        const Integer pickPhase = app.s.PickPhase;
        kept.reset();
        app.canvas = &c;
        PlanRedraw(app);
        app.canvas = &picture();
        kept = keptPicture;
        app.s.PickPhase = pickPhase;
        return c.image().copy();
    }

    // What the window shows of its picture, painted afresh.
    QImage shown(QRect* where) {
        Croff(app);  // the pointer's figures are painted apart
        QCoreApplication::processEvents();
        QWidget* view = form->canvasWidget();
        *where = view->visibleRegion().boundingRect();
        return view->grab(*where).toImage().convertToFormat(QImage::Format_RGB32);
    }
    void expectShownAsWhole(const std::string& road) {
        SCOPED_TRACE(road);
        QRect seen;
        const QImage image = shown(&seen);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_TRUE(image == wholeRedraw().copy(seen));
    }

    // The grid point nearest to a pixel of the picture.
    tools::GridPoint gridAt(QPoint p) {
        const double x = picture().fromPixelX(p.x()), y = picture().fromPixelY(p.y());
        return {int(std::lround((x - kWholeLeft) / tools::kGridStep)),
                int(std::lround((y - kWholeTop) / tools::kGridStep))};
    }
    QPoint seenMiddle() { return form->canvasWidget()->visibleRegion().boundingRect().center(); }

    void wheel(int notches, bool across) {
        QWidget* view = form->canvasWidget();
        const QPoint at = seenMiddle();
        QWheelEvent e(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      across ? Qt::ShiftModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &e);
        QCoreApplication::processEvents();
    }
};

// The same floor on a picture that every redraw draws whole, the user's stores and deletes
// entered alike: what a window without parts left undrawn would show.
struct WholePicture {
    bench_floor::FullFloor floor{9};
    App& app = floor.t.app;
    QImageCanvas picture;
    tools::HouseBuilder user{app};
    explicit WholePicture(SeenWindow& w)
        : picture(w.picture().pixelWidth(), w.picture().pixelHeight()) {
        picture.setScale(w.picture().scale());
        app.s.ViewScale = w.app.s.ViewScale;
        app.canvas = &picture;
        user.planMode(1);
    }
    ~WholePicture() { app.canvas = nullptr; }
};

TEST(DrawnWhereSeenRoad, TheWindowShowsWhatAWholePictureShowsAlongEveryRoad) {
    SeenWindow w;
    WholePicture whole(w);
    auto expectSame = [&](const std::string& road) {
        SCOPED_TRACE(road);
        QRect seen;
        const QImage image = w.shown(&seen);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_TRUE(image == whole.picture.image().copy(seen));
    };
    auto both = [&](auto&& f) {
        f(w.app, w.user);
        f(whole.app, whole.user);
        QCoreApplication::processEvents();
    };
    auto redisplay = [&] {
        QTest::mouseClick(w.form->redisplayButton(), Qt::LeftButton);
        PlanRedraw(whole.app);
        QCoreApplication::processEvents();
    };
    redisplay();
    EXPECT_FALSE(w.picture().drawnPart().contains(w.whole()));
    expectSame("再表示");
    w.expectShownAsWhole("再表示, against a redraw");

    // Stores and a delete where the window shows the picture, and a store far out of it at the
    // whole area's top left, scrolled to later.
    const tools::GridPoint m = w.gridAt(w.seenMiddle());
    both([&](App&, tools::HouseBuilder& u) { u.slidingDoor(0, {m.i, m.j}, {m.i + 2, m.j}); });
    expectSame("a sliding door in view");
    both([&](App&, tools::HouseBuilder& u) { u.wall(0, {m.i - 3, m.j + 1}, {m.i - 3, m.j + 4}); });
    expectSame("a wall in view");
    both([&](App&, tools::HouseBuilder& u) {
        u.deleteWithin({m.i - 1, m.j - 1}, {m.i + 3, m.j + 1});
    });
    expectSame("a delete in view");
    both([&](App&, tools::HouseBuilder& u) { u.slidingDoor(0, {2, 0}, {4, 0}); });
    expectSame("a sliding door out of view");

    QScrollBar* h = w.form->horizontalBar();
    QScrollBar* v = w.form->verticalBar();
    for (QScrollBar* bar : {h, v}) {
        for (int value = bar->value(); value >= 0; value -= 15) {
            bar->setValue(value);
            expectSame("scrolled back to " + std::to_string(value));
        }
        for (int value = 0; value <= 100; value += 20) {
            bar->setValue(value);
            expectSame("scrolled on to " + std::to_string(value));
        }
    }
    w.wheel(3, false);
    expectSame("the wheel up");
    w.wheel(2, true);
    expectSame("the wheel across");
    w.form->resize(1200, 800);
    QCoreApplication::processEvents();
    expectSame("a larger window");
    w.form->resize(700, 500);
    QCoreApplication::processEvents();
    expectSame("a smaller window");

    // Another view, then 再表示 at another place, a table changed with its redraw, and a read.
    both([](App& a, tools::HouseBuilder&) { a.s.EditMode = kModeRoof; });
    redisplay();
    expectSame("the roof view");
    h->setValue(40);
    v->setValue(30);
    both([](App& a, tools::HouseBuilder&) {
        a.s.EditMode = kModePlan;
        a.s.PlanSetting(8) = 90;
    });
    redisplay();
    expectSame("thinner walls");
    w.expectShownAsWhole("thinner walls, against a redraw");
    h->setValue(0);
    expectSame("thinner walls, scrolled");
    EXPECT_TRUE(w.picture().image() == whole.picture.image());

    // The zoom over a dragged rectangle, scrolled, and back to the whole view: each redrawn.
    QTest::mouseClick(w.form->zoomButton(), Qt::LeftButton);
    const QPoint a = w.seenMiddle() - QPoint(120, 80), b = w.seenMiddle() + QPoint(40, 30);
    QTest::mouseMove(w.form->canvasWidget(), a);
    QTest::mouseClick(w.form->canvasWidget(), Qt::LeftButton, {}, a);
    QTest::mouseMove(w.form->canvasWidget(), b);
    QTest::mouseClick(w.form->canvasWidget(), Qt::LeftButton, {}, b);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.picture().drawnPart().contains(w.whole()));
    w.expectShownAsWhole("zoomed");
    v->setValue(100);
    w.expectShownAsWhole("zoomed, scrolled");
    QTest::mouseClick(w.form->wholeButton(), Qt::LeftButton);
    w.expectShownAsWhole("the whole view");
}

// A drawer that reaches the part left undrawn in the middle of its work, with the state turned
// to another floor for it (the floor above shown over the plan), finds the plan drawn there
// first as the floor's redraw draws it.
TEST(DrawnWhereSeenRoad, AFigureReachingTheRestFindsItDrawnAsTheFloorsRedraw) {
    SeenWindow w;
    WholePicture whole(w);
    // Walls on floor 2 from corner to corner of the whole area and along its middle.
    for (App* a : {&w.app, &whole.app})
        tools::putElements(
            a->s, 2,
            {{tools::storedX(0), tools::storedY(0), tools::storedX(54), tools::storedY(38), 1, 105},
             {tools::storedX(0), tools::storedY(19), tools::storedX(54), tools::storedY(19), 1,
              105}});
    QTest::mouseClick(w.form->redisplayButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QRect drawn = w.picture().drawnPart();
    ASSERT_FALSE(drawn.contains(w.whole()));
    ShowFloorAbove(w.app);
    PlanRedraw(whole.app);
    ShowFloorAbove(whole.app);
    EXPECT_EQ(w.app.s.CurFloor, 1);
    EXPECT_NE(w.picture().drawnPart(), drawn);  // the floor above reached the rest
    EXPECT_TRUE(w.picture().image() == whole.picture.image());
}

TEST(DrawnWhereSeenRoad, WhatWasNeverSeenIsNotDrawnUntilItIsSeenOrRead) {
    SeenWindow w;
    // A black picture first: what no redraw has drawn stays black.
    SeenPicture& c = w.picture();
    c.setDrawMode(DrawMode::Copy);
    const UserScale sc = c.scale();
    c.filledBox(sc.left, sc.top, sc.left + sc.width, sc.top + sc.height, Rgb{0, 0, 0});
    QTest::mouseClick(w.form->redisplayButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    const QRect drawn = c.drawnPart();
    const QRect seen = w.form->canvasWidget()->visibleRegion().boundingRect();
    EXPECT_TRUE(drawn.contains(seen));
    ASSERT_FALSE(drawn.contains(w.whole()));
    auto blackOutside = [&](const QRect& part) {
        const QImage& image = c.imageAsDrawn();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!part.contains(x, y) && image.pixel(x, y) != 0xFF000000u) return false;
        return true;
    };
    EXPECT_TRUE(blackOutside(drawn));
    // The far corner comes into view: it is drawn, and the rest still is not.
    w.form->horizontalBar()->setValue(100);
    w.form->verticalBar()->setValue(100);
    QCoreApplication::processEvents();
    const QRect corner = w.form->canvasWidget()->visibleRegion().boundingRect();
    EXPECT_TRUE(c.drawnPart().contains(corner));
    EXPECT_FALSE(c.drawnPart().contains(w.whole()));
    EXPECT_TRUE(blackOutside(c.drawnPart()));
    w.expectShownAsWhole("the far corner");
    // A point read outside what is drawn, then the whole picture read.
    const QImage whole = w.wholeRedraw();
    const QPoint far(0, 0);
    ASSERT_FALSE(c.drawnPart().contains(far));
    const std::optional<Rgb> read = c.point(c.fromPixelX(0.25), c.fromPixelY(0.25));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->argb() | 0xFF000000u, whole.pixel(far));
    EXPECT_TRUE(c.image() == whole);
    EXPECT_TRUE(c.drawnPart().contains(w.whole()));
}

}  // namespace
