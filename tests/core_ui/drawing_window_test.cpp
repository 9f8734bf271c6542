// The real drawing window offscreen: moves and clicks with QTest reach the registered click
// handler with the snapped point; the toolbar's views, the scroll bars and the close question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QTest>

#include "common/vb_types.h"
#include "core/ui/drawing_window.h"
#include "mainwin_qt_app.h"
#include "support/test_app.h"

using namespace brak;

namespace {

class WidgetsEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "test_core_ui";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
    }
};
[[maybe_unused]] auto* const kWidgets = ::testing::AddGlobalTestEnvironment(new WidgetsEnvironment);

struct Handled {
    float cx, cy, p1x, p1y;
};

struct WindowWorld : testing_support::TestApp {
    std::vector<Handled> handled;
    int redraws = 0;
    FormSakuz form{app, nullptr};
    WindowWorld() {
        app.s.EditMode = kModePlan;
        app.s.PitchIndex = 0;  // "1/1": 48 units
        form.dispatcher().setClickHandler(kModePlan, [this](App& a) {
            handled.push_back({a.s.CursorX, a.s.CursorY, a.s.PickX(1), a.s.PickY(1)});
        });
        form.dispatcher().setRedraw(kModePlan, [this](App& a) {
            ++redraws;
            DspInit(a);
        });
        form.resize(640, 420);
        form.SakuzOpen();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        ReDsp(app);  // the whole view, drawn
    }
    QWidget* picture() { return form.canvasWidget(); }
    // A point of the picture's visible middle, in its own pixels.
    QPoint middle(int dx = 0, int dy = 0) {
        QPoint inForm(form.width() / 2 + dx, form.height() / 2 + dy);
        return picture()->mapFrom(&form, inForm);
    }
    // The snapped position the window should compute for a pixel of the picture.
    std::pair<float, float> snapped(QPoint p) {
        UserScale s = form.picture().scale();
        double x = form.picture().fromPixelX(p.x()), y = form.picture().fromPixelY(p.y());
        return {float(s.left + vb::IDiv(x - s.left + 47, 48) * 48),
                float(s.top + vb::IDiv(y - s.top + 47, 48) * 48)};
    }
};

bool hasColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour) return true;
    return false;
}

TEST(DrawingWindow, MovesAndClicksReachTheModeHandlerWithTheSnappedPoint) {
    WindowWorld w;
    EXPECT_EQ(w.form.windowTitle(), QStringLiteral("平面図作成"));
    EXPECT_EQ(w.app.canvas, &w.form.picture());
    EXPECT_EQ(w.app.s.CanvasOpen, 1);
    const QImage drawn = w.form.picture().image().copy();
    Croff(w.app);
    w.app.s.InputItem = 0;
    w.app.s.PickStyle = kPickLine;
    w.app.s.PickPhase = 0;

    QPoint a = w.middle(-60, -40), b = w.middle(70, 50);
    QTest::mouseMove(w.picture(), a);
    EXPECT_EQ(w.app.s.CrossShown, 1);
    // The red cross-hair is shown over the picture, which holds only the drawing.
    EXPECT_TRUE(hasColour(w.picture()->grab().toImage(), 0xFFFF0000u));
    EXPECT_EQ(w.form.picture().image(), drawn);
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, a);
    EXPECT_EQ(w.app.s.PickPhase, 1);
    QTest::mouseMove(w.picture(), b);
    EXPECT_NE(w.app.main.Label2_4, "0");  // the length from the first pick
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, b);

    ASSERT_EQ(w.handled.size(), 1u);
    auto [ax, ay] = w.snapped(a);
    auto [bx, by] = w.snapped(b);
    EXPECT_EQ(w.handled[0].p1x, ax);
    EXPECT_EQ(w.handled[0].p1y, ay);
    EXPECT_EQ(w.handled[0].cx, bx);
    EXPECT_EQ(w.handled[0].cy, by);
    EXPECT_EQ(w.app.s.PickPhase, 0);
    // Cross-hair and rubber band are gone again, bit for bit.
    EXPECT_EQ(w.form.picture().image(), drawn);
}

// The pixels the picture widget shows, painted afresh.
QImage shown(QWidget* picture) {
    return picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the picture looks like with the pointer figures drawn into it with the not-XOR pen.
QImage withFigures(WindowWorld& w) {
    QImageCanvas& c = w.form.picture();
    const DrawMode mode = c.drawMode();
    const auto& figures = drawingWindowState(w.app).figures;
    for (const PointerFigure& f : figures) drawPointerFigure(c, f);
    QImage image = c.image().copy();
    for (const PointerFigure& f : figures) drawPointerFigure(c, f);
    c.setDrawMode(mode);
    return image;
}

// The union of the areas the widget paints.
struct PaintedArea : QObject {
    QRegion area;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) area += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

TEST(DrawingWindow, PointerFiguresArePaintedOverThePictureAsTheNotXorPenDrawsThem) {
    WindowWorld w;
    QImageCanvas& c = w.form.picture();
    // A picture of more than white: the grid, a filled box, a black diagonal, so that every
    // figure inverts pixels of several colours and crosses the others.
    c.setDrawMode(DrawMode::Copy);
    c.filledBox(-200, -100, 600, 500, Rgb{0, 128, 128});
    c.line(-900, -400, 1500, 1200, Rgb{0, 0, 0});
    const QImage drawn = c.image().copy();
    w.app.s.InputItem = 0;
    for (int style : {kPickLine, kPickRect, kPickCircle, kPickThreePoint}) {
        SCOPED_TRACE(style);
        Croff(w.app);
        w.app.s.PickStyle = style;
        const QPoint a = w.middle(-50, -30), b = w.middle(40, 35), d = w.middle(-20, 60);
        QTest::mouseMove(w.picture(), a);
        QTest::mouseClick(w.picture(), Qt::LeftButton, {}, a);
        if (style == kPickThreePoint) {
            QTest::mouseMove(w.picture(), d);
            QTest::mouseClick(w.picture(), Qt::LeftButton, {}, d);
        }
        QTest::mouseMove(w.picture(), b);
        QCoreApplication::processEvents();
        ASSERT_GE(drawingWindowState(w.app).figures.size(), 3u);
        EXPECT_EQ(c.image(), drawn);
        const QImage atB = shown(w.picture());
        EXPECT_EQ(atB, withFigures(w));
        EXPECT_NE(atB, drawn);
        EXPECT_EQ(c.image(), drawn);  // painting left the picture as it was
        // A move repaints at least every pixel whose look changes where the picture is seen
        // (the toolbar covers its top rows).
        const QRegion seen = w.picture()->visibleRegion();
        PaintedArea painted;
        w.picture()->installEventFilter(&painted);
        QTest::mouseMove(w.picture(), w.middle(25, -45));
        QCoreApplication::processEvents();
        w.picture()->removeEventFilter(&painted);
        const QImage moved = withFigures(w);
        for (int y = 0; y < moved.height(); ++y)
            for (int x = 0; x < moved.width(); ++x)
                if (moved.pixel(x, y) != atB.pixel(x, y) && seen.contains(QPoint(x, y))) {
                    ASSERT_TRUE(painted.area.contains(QPoint(x, y))) << x << "," << y;
                }
        EXPECT_EQ(shown(w.picture()), moved);
    }
    Croff(w.app);
    EXPECT_TRUE(drawingWindowState(w.app).figures.empty());
    EXPECT_EQ(shown(w.picture()), drawn);
}

TEST(DrawingWindow, ToolbarZoomsAndReturnsToTheWholeView) {
    WindowWorld w;
    EXPECT_EQ(w.form.wholeButton()->text(), QStringLiteral("全  体"));
    EXPECT_EQ(w.form.zoomButton()->text(), QStringLiteral("拡  大"));
    EXPECT_EQ(w.form.redisplayButton()->text(), QStringLiteral("再表示"));
    EXPECT_EQ(w.form.horizontalBar()->maximum(), 0);
    const QSize whole = w.picture()->size();

    QTest::mouseClick(w.form.zoomButton(), Qt::LeftButton);
    EXPECT_EQ(w.app.s.InputItem, kItemZoomWindow);
    QPoint a = w.middle(-30, -20), b = w.middle(30, 20);
    // The middle of the rectangle the two snapped picks make, and where it lies in the window.
    const auto [ax, ay] = w.snapped(a);
    const auto [bx, by] = w.snapped(b);
    const QPointF picked((ax + bx) / 2.0, (ay + by) / 2.0);
    auto toForm = [&](QPointF u) {
        const UserScale sc = w.form.picture().scale();
        return w.picture()->mapTo(
            &w.form, QPoint(int((u.x() - sc.left) / sc.width * w.picture()->width()),
                            int((u.y() - sc.top) / sc.height * w.picture()->height())));
    };
    QTest::mouseMove(w.picture(), a);
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, a);
    QTest::mouseMove(w.picture(), b);
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, b);
    EXPECT_EQ(w.app.s.ViewScale, 2.0f);
    EXPECT_GT(w.picture()->width(), whole.width());
    EXPECT_EQ(w.form.horizontalBar()->maximum(), 100);
    // The rectangle picked shows whole, its middle in the window's middle.
    const QRect view = w.form.rect().adjusted(0, 250 / 15, -300 / 15, 0);
    EXPECT_TRUE(view.contains(toForm(QPointF(ax, ay))));
    EXPECT_TRUE(view.contains(toForm(QPointF(bx, by))));
    const QPoint pickedNow = toForm(picked);
    EXPECT_NEAR(pickedNow.x(), view.center().x(), 3);
    EXPECT_NEAR(pickedNow.y(), view.center().y(), 3);
    EXPECT_EQ(w.app.s.InputItem, 0);
    EXPECT_TRUE(w.handled.empty());

    const int left = w.picture()->x();
    w.form.horizontalBar()->setValue(100);
    EXPECT_LT(w.picture()->x(), left);

    const int redraws = w.redraws;
    QTest::mouseClick(w.form.wholeButton(), Qt::LeftButton);
    EXPECT_EQ(w.app.s.ViewScale, 0.0f);
    EXPECT_EQ(w.picture()->size(), whole);
    EXPECT_EQ(w.redraws, redraws + 1);
    QTest::mouseClick(w.form.redisplayButton(), Qt::LeftButton);
    EXPECT_EQ(w.redraws, redraws + 2);
}

TEST(DrawingWindow, WaitingDropsInputAndRepaintsNoControl) {
    WindowWorld w;
    QCoreApplication::processEvents();
    mainwin_test::PaintCounter controls;
    for (QWidget* c : std::initializer_list<QWidget*>{w.form.wholeButton(), w.form.zoomButton(),
                                                      w.form.horizontalBar(), w.form.verticalBar()})
        c->installEventFilter(&controls);
    // A redisplay waits while it redraws; the picture is painted again, the controls are not.
    const int redraws = w.redraws;
    w.form.redisplay();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.redraws, redraws + 1);
    EXPECT_EQ(controls.paints, 0);

    const QPoint p = w.middle();
    {
        WaitScope wait(w.app);
        QTest::mouseClick(w.picture(), Qt::LeftButton, {}, p);
        QTest::mouseClick(w.form.wholeButton(), Qt::LeftButton);
        EXPECT_TRUE(w.handled.empty());
        EXPECT_EQ(w.redraws, redraws + 1);
    }
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, p);
    EXPECT_EQ(w.handled.size(), 1u);
    // The toolbar takes clicks again: 全体 of the whole view does nothing, 再表示 redraws.
    QTest::mouseClick(w.form.redisplayButton(), Qt::LeftButton);
    EXPECT_EQ(w.redraws, redraws + 2);
}

TEST(DrawingWindow, ClosingAsksFirst) {
    WindowWorld w;
    w.fakes.messages.answers = {vb::Answer::No};
    EXPECT_FALSE(w.form.close());
    EXPECT_TRUE(w.form.isVisible());
    EXPECT_EQ(w.app.s.CanvasOpen, 1);
    w.fakes.messages.answers = {vb::Answer::Yes};
    EXPECT_TRUE(w.form.close());
    EXPECT_EQ(w.app.s.CanvasOpen, 0);
}

}  // namespace
