// The drawing window over the sample house in 図面入力, at the first start's size, at the size
// earlier first starts had and at the first-start sizes of two larger screens: the picture covers
// the whole window in the opening view, at either end of the scroll bars and after a zoom, and the
// house opens whole, clear of the window's top. With SUITE_SCREENSHOT_DIR=<folder> it also saves
// the main window there.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

#include "core/menu_states.h"
#include "core/view.h"
#include "plan/ui/kigo_window.h"
#include "program_fixture.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

// The sample house open in a plan mode (図面入力 unless another is named); null when it did not
// open.
FormSakuz* openSample(e2e::Program& p, const char* mode = "Fmenu21") {
    if (!p.window || !p.exposed) return nullptr;
    p.chooseSampleHouse();
    p.choose(mode);
    return p.drawing();
}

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
    FormSakuz* d = openSample(p);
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

namespace {

// The mouse moved to `local` on the picture, as a hand moves it.
void moveTo(QWidget* picture, QPoint local) {
    QTest::mouseMove(picture, local + QPoint(3, 2));
    QTest::mouseMove(picture, local);
}

struct Follow {
    float x, y;
    std::string readoutX, readoutY;
    bool operator==(const Follow&) const = default;
};

Follow following(const App& app) {
    return {app.s.CursorX, app.s.CursorY, app.main.Label2_2, app.main.Label2_3};
}

}  // namespace

// A notch of the wheel, and one with Shift: the cross-hair and the X/Y readouts go with the
// picture to where the pointer now stands on it, as a move of the mouse would take them.
TEST(DrawingWindowRoad, AfterTheWheelTheCrossHairAndTheReadoutsAreWhereThePointerIs) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    FormSakuz* d = openSample(p);
    ASSERT_TRUE(d);
    QWidget* picture = d->canvasWidget();
    const QPoint global = d->mapToGlobal(d->rect().center());
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        moveTo(picture, picture->mapFromGlobal(global));
        const Follow before = following(p.app);
        const QPoint at = picture->mapFromGlobal(global);
        QWheelEvent e(at, global, QPoint(), QPoint(0, -120), Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(picture, &e);
        QApplication::processEvents();
        const Follow afterWheel = following(p.app);
        EXPECT_NE(afterWheel, before) << "the picture did not scroll";
        moveTo(picture, picture->mapFromGlobal(global));  // the hand still, the mouse over it
        EXPECT_EQ(afterWheel, following(p.app));
        EXPECT_EQ(p.app.s.CrossShown, 1);
    }
    p.choose("Fmenu13", {vb::Answer::Yes});
}

// A pick writes the next instruction at once: after the first corner of BMPﾌｧｲﾙ作成's range
// the message line asks for the second without the mouse being moved; and the tool asks for
// its first corner as soon as the pointer is over the drawing.
TEST(DrawingWindowRoad, APickWritesTheNextInstructionAtOnce) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    FormSakuz* d = openSample(p, "Fmenu23");  // 記号入力
    auto* kigo = p.window->findChild<FormKigo*>();
    ASSERT_TRUE(d && kigo);
    QTest::mouseClick(kigo->option1(9), Qt::LeftButton);  // BMPﾌｧｲﾙ作成
    QWidget* picture = d->canvasWidget();
    const QPoint at = picture->mapFromGlobal(d->mapToGlobal(d->rect().center()));
    moveTo(picture, at);
    EXPECT_EQ(p.window->msg()->text(),
              QStringLiteral("ＢＭＰファイルにする領域の対角の始点を指示してください。"));
    QTest::mouseClick(picture, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(p.window->msg()->text(),
              QStringLiteral("ＢＭＰファイルにする領域の対角の終点を指示してください。"));
    p.choose("Fmenu13", {vb::Answer::Yes});
}

// Leaving the plan and coming back to it shows the plan as it was left: the same scale, the
// same place of the scroll bars, the same picture, so that a pick lands where the drawing is.
TEST(DrawingWindowRoad, ComingBackToThePlanShowsItAsItWasLeft) {
    e2e::Program p(SUITE_RESOURCES_DIR);
    FormSakuz* d = openSample(p);
    ASSERT_TRUE(d);
    QWidget* picture = d->canvasWidget();
    // Scrolled to the house's lower part, as a user looks at it.
    for (int i = 0; i < 3; ++i) {
        const QPointF at(picture->width() / 2.0, picture->height() / 2.0);
        QWheelEvent e(at, picture->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &e);
    }
    QApplication::processEvents();
    const int v = d->verticalBar()->value(), h = d->horizontalBar()->value();
    const UserScale scale = d->picture().scale();
    const QPoint place = picture->pos();
    const QImage shown = d->picture().image().copy();
    for (const char* back : {"Fmenu21", "Fmenu20"}) {  // 図面入力, 部屋割付設定
        SCOPED_TRACE(back);
        p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
        ASSERT_EQ(p.app.s.EditMode, kModeNone);
        p.choose(back);
        d = p.drawing();
        ASSERT_TRUE(d);
        picture = d->canvasWidget();
        EXPECT_EQ(d->verticalBar()->value(), v);
        EXPECT_EQ(d->horizontalBar()->value(), h);
        EXPECT_EQ(d->picture().scale().top, scale.top);
        EXPECT_EQ(d->picture().scale().height, scale.height);
        EXPECT_EQ(picture->pos(), place);
        if (std::string(back) == "Fmenu21") {
            EXPECT_TRUE(d->picture().image() == shown);
        }
    }
    // Another set opens at the opening view.
    p.choose("Fmenu13", {vb::Answer::Yes});
    p.app.s.FileName = "OTHER";
    p.choose("Fmenu21", {vb::Answer::Ok});
    if (FormSakuz* other = p.drawing()) {
        EXPECT_NE(other->verticalBar()->value(), v);
        p.choose("Fmenu13", {vb::Answer::Yes});
    }
}
