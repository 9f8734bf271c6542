// The main window shows App::main, restores and writes its place, asks before closing and
// hosts the tool column and the drawing window.
#include <gtest/gtest.h>

#include <QMenuBar>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "common/files.h"
#include "core/main_window_place.h"
#include "core/menu_states.h"
#include "core/ui/drawing_window.h"
#include "core/ui/main_window.h"
#include "mainwin_qt_app.h"
#include "support/test_app.h"

using namespace brak;

namespace {

// Opens the real main window on an App with fake services and checks how state and controls follow
// each other, where the window is placed, and how it closes and hosts its child windows. State
// changed in App reaches the controls through calls such as setChosenMenus, paletteOpened and
// notifyMain. The place travels through ZKMA.siz in a temporary directory, read on opening and
// written when the program ends. Drawing windows and palettes come from factories that a test sets
// before they are needed; FakeDrawing counts its ReDsp calls, so redraws can be seen without a
// picture.
struct FakeDrawing : QWidget, DrawingWindowCommands {
    using QWidget::QWidget;
    int redraws = 0;
    void SakuzOpen() override { show(); }
    void DspInit() override {}
    void ReDsp() override { ++redraws; }
    void Croff() override {}
    void BmpSaku() override {}
};

// Members are destroyed in reverse order, so the window goes before the App it was built on, and
// the directory goes last. appDir is built from dir and must stay declared after it.
struct MainWindow : ::testing::Test {
    QTemporaryDir dir;
    std::string appDir = dir.path().toStdString() + "/";
    std::unique_ptr<testing_support::TestApp> t;
    std::unique_ptr<MDIHForm> w;
    int ends = 0;

    void SetUp() override { mainwin_test::ensureQtApp(); }
    // Builds a new App and window on the same directory, so a test can write ZKMA.siz first and
    // can open more than once. A second call replaces t before w, so the old window has to be
    // reset beforehand.
    void open() {
        t = std::make_unique<testing_support::TestApp>(appDir);
        w = std::make_unique<MDIHForm>(t->app);
        w->onProgramEnd = [this] { ++ends; };
        w->Load();
        disableDrawingMenus(t->app);
    }
    App& app() { return t->app; }
    std::string placeFile() { return vb::readWholeFile(appDir + "ZKMA.siz"); }
};

}  // namespace

TEST_F(MainWindow, FirstStartShowsTheLauncherStateOverMostOfTheScreen) {
    open();
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("MorvanePro  3.91"));
    EXPECT_FALSE(w->isMaximized());
    // Nine tenths of the screen, at least as wide as the status strip reaches and as high as
    // the tallest tool window below the menu bar and the two strips need.
    const QRect screen = w->screen()->availableGeometry();
    // The twips come to 10440 / 15 = 696 pixels below the menu bar. With a menu bar of 22 the
    // design height is 718: a screen 1000 high gives 900, its nine tenths, while one 700 high
    // gives 718 cut down to 700.
    const int designHeight = w->menuBar()->sizeHint().height() + (348 + 372 + 9720) / 15;
    EXPECT_NEAR(w->height(),
                std::min(std::max(designHeight, screen.height() * 9 / 10), screen.height()), 1);
    EXPECT_GE(w->width(), std::min(std::max(599, screen.width() * 9 / 10), screen.width()));
    EXPECT_LT(w->label("Label2(4)")->geometry().right(), w->width());
    EXPECT_EQ(w->pitchBox()->currentText(), "1/2");
    EXPECT_EQ(app().s.PitchIndex, 1);
    EXPECT_EQ(w->label("Label5")->text(), QString::fromUtf8("※最初にファイル名を設定して下さい。"));
    EXPECT_EQ(app().s.HelpPath, appDir + "Morvanepro.chm");
    EXPECT_TRUE(w->menuItem("Fmenu1")->isEnabled());
    EXPECT_FALSE(w->menuItem("Fmenu2")->isEnabled());
    EXPECT_TRUE(w->menuItem("Fmenu17")->isVisible());
    EXPECT_FALSE(w->menuItem("Fmenu17")->isEnabled());
    EXPECT_FALSE(w->menuItem("Smenu2")->isVisible());
    EXPECT_TRUE(w->launcherButton(0)->isEnabled());
    // Without a file name only launcher button 0 can be used.
    for (int i = 1; i <= 13; ++i) EXPECT_FALSE(w->launcherButton(i)->isEnabled()) << i;
    EXPECT_TRUE(w->launcherPanel()->isVisible());
}

TEST_F(MainWindow, StateChangesReachTheControls) {
    open();
    app().s.FileName = "SAMPLE";
    app().s.ModuleMm = 910;
    // Besides filling the labels, this enables launcher button 7, which was off at the start.
    setChosenMenus(app());
    EXPECT_EQ(w->label("Label5")->text(), QString::fromUtf8("ファイル名：SAMPLE"));
    EXPECT_EQ(w->label("Label2(0)")->text(), "SAMPLE");
    EXPECT_EQ(w->label("Label2(1)")->text(), "910");
    EXPECT_TRUE(w->launcherButton(7)->isEnabled());
    // An open palette disables Fmenu1, enables Emenu1 and checks the item of its own mode;
    // paletteClosed below takes back the last two and empties the message line.
    paletteOpened(app(), kModePlan);
    app().setMsg("◎始点を指示して下さい｡");
    EXPECT_FALSE(w->menuItem("Fmenu1")->isEnabled());
    EXPECT_TRUE(w->menuItem("Emenu1")->isEnabled());
    EXPECT_TRUE(w->menuItem("Fmenu21")->isChecked());
    // The other plan modes show no empty check box.
    EXPECT_FALSE(w->menuItem("Fmenu20")->isCheckable());
    EXPECT_FALSE(w->menuItem("Fmenu24")->isCheckable());
    EXPECT_EQ(w->msg()->text(), QString::fromUtf8("◎始点を指示して下さい｡"));
    QTest::keyClicks(w->msg(), "x");
    EXPECT_EQ(w->msg()->text(), QString::fromUtf8("◎始点を指示して下さい｡"))
        << "the message line is locked";
    paletteClosed(app(), kModePlan);
    EXPECT_FALSE(w->menuItem("Emenu1")->isEnabled());
    EXPECT_FALSE(w->menuItem("Fmenu21")->isChecked());
    EXPECT_EQ(w->msg()->text(), "");
    app().main.Label2_2 = "1820";
    app().main.Label2_4 = "2574";
    // The two texts are set straight in App::main, so the window has to be told before its labels
    // are compared.
    notifyMain(app());
    EXPECT_EQ(w->label("Label2(2)")->text(), "1820");
    EXPECT_EQ(w->label("Label2(4)")->text(), "2574");
    w->pitchBox()->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand to reach PitchIndex.
    emit w->pitchBox()->activated(4);
    EXPECT_EQ(app().s.PitchIndex, 4);
}

TEST_F(MainWindow, SavedPlaceIsRestoredFittedToTheScreen) {
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The file holds the window state, two position values, then height before width, in twips at
    // 15 to the pixel: 1500 is 100, 7500 is a height of 500 and 9000 a width of 600.
    std::ofstream(appDir + "ZKMA.siz") << " 0 \r\n 1500 \r\n 1500 \r\n 7500 \r\n 9000 \r\n";
    open();
    EXPECT_EQ(w->geometry(), QRect(100, 100, 600, 500));
    w.reset();
    // This place is 8000 pixels wide and 6600 high and starts far outside the screen, so both size
    // and position have to be fitted.
    std::ofstream(appDir + "ZKMA.siz") << " 0 \r\n 0 \r\n-999999 \r\n 99000 \r\n 120000 \r\n";
    open();
    // The frame is compared, not just the client area, so the title bar must be on the screen too.
    EXPECT_TRUE(screen.contains(w->frameGeometry()))
        << "a file from a wider screen still opens on this one: " << w->geometry().x() << ","
        << w->geometry().y() << " " << w->geometry().width() << "x" << w->geometry().height()
        << " in " << screen.width() << "x" << screen.height();
    w.reset();
    // State 2 opens the window maximized, whatever size follows it.
    std::ofstream(appDir + "ZKMA.siz") << " 2 \r\n 0 \r\n 0 \r\n 6000 \r\n 9000 \r\n";
    open();
    EXPECT_TRUE(w->isMaximized());
}

TEST_F(MainWindow, EndOfProgramWritesThePlaceWithoutAQuestion) {
    open();
    // Ending by the menu sets CloseOk to 1 itself, so the close that follows raises no question.
    w->menuItem("Fmenu14")->trigger();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(t->fakes.messages.shown.empty());
    EXPECT_EQ(app().s.CloseOk, 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(readWindowPlace(appDir).state, 0);
}

TEST_F(MainWindow, ClosingAsksWhileCloseOkIsZeroAndNoKeepsItOpen) {
    open();
    QRect g = w->geometry();
    // A No leaves everything as it was: the window stays up, no place is written and the end
    // callback does not run.
    t->fakes.messages.answers = {vb::Answer::No};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(t->fakes.messages.shown.size(), 1u);
    const vb::MessageRequest& r = t->fakes.messages.shown[0];
    EXPECT_EQ(r.text, "終了してよろしいですか？");
    EXPECT_EQ(r.title, "MorvanePro の終了");
    EXPECT_EQ(r.icon, vb::Icon::Question);
    EXPECT_EQ(r.defaultButton, 2);
    EXPECT_EQ(t->fakes.messages.beeps, 1);
    EXPECT_FALSE(vb::fs::exists(appDir + "ZKMA.siz"));
    EXPECT_EQ(ends, 0);

    t->fakes.messages.answers = {vb::Answer::Yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ends, 1);
    SavedWindowPlace p = readWindowPlace(appDir);
    EXPECT_EQ(p.state, 0);
    // The place is written back in twips, so a window 600 pixels wide is saved as 9000. g was
    // taken while the window was still open.
    EXPECT_EQ(p.width, g.width() * 15);
    EXPECT_EQ(p.top, g.y() * 15);
}

TEST_F(MainWindow, AfterAnEndedDrawingClosingAsksNothing) {
    open();
    app().s.CloseOk = 1;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(t->fakes.messages.shown.empty());
    EXPECT_EQ(ends, 1);
}

TEST_F(MainWindow, PlanEntryOpensThePaletteAndTheDrawingWindowBesideIt) {
    open();
    FakeDrawing* drawing = nullptr;
    // The factory keeps the pointer for the checks below; the widget itself belongs to the parent
    // it is given.
    w->setDrawingWindowFactory([&](App&, QWidget* parent) {
        drawing = new FakeDrawing(parent);
        return drawing;
    });
    w->setPaletteFactory(kModePlan, [](App& a, QWidget* parent) {
        auto* p = new QWidget(parent);
        p->setFixedWidth(120);
        paletteOpened(a, kModePlan);
        return p;
    });
    app().s.FileName = "SAMPLE";
    // The launcher button must be enabled first, because a click on a disabled button does
    // nothing.
    setChosenMenus(app());
    QTest::mouseClick(w->launcherButton(2), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(drawing);
    EXPECT_EQ(app().s.EditMode, kModePlan);
    // FakeDrawing never touches CanvasOpen, so the flag has to be set on the main window's side.
    EXPECT_EQ(app().s.CanvasOpen, 1);
    EXPECT_FALSE(w->launcherPanel()->isVisible());
    EXPECT_TRUE(w->paletteColumn()->isVisible());
    EXPECT_EQ(w->paletteColumn()->geometry().left(), 0);
    EXPECT_GE(drawing->geometry().left(), w->paletteColumn()->geometry().right());
    EXPECT_TRUE(w->menuItem("Fmenu17")->isEnabled());

    // A working window keeps its minimum size and redraws the drawing after a resize.
    int before = drawing->redraws;
    // The request is far below the minimum, so the window stops at 400 by 333 or more. The redraws
    // are compared with the count before, as opening may already have caused some.
    w->resize(200, 150);
    QApplication::processEvents();
    EXPECT_GE(w->width(), 400);
    EXPECT_GE(w->height(), 333);
    EXPECT_GT(drawing->redraws, before);
}

TEST_F(MainWindow, ADrawingWindowOpenedBeforeTheClosedOneGoesStaysTheOpenOne) {
    open();
    w->setDrawingWindowFactory([](App&, QWidget* parent) { return new FakeDrawing(parent); });
    w->SakuzOpen();
    QWidget* first = w->drawingWidget();
    ASSERT_TRUE(first);
    // Closed and opened again within one event: the old window is deleted afterwards.
    w->SakuzClose();
    // The new window exists while the closed one still waits for its deletion, so the end of the
    // first must not clear the pointer or CanvasOpen, which now belong to the second.
    w->SakuzOpen();
    QWidget* second = w->drawingWidget();
    ASSERT_TRUE(second);
    // Deferred deletions are sent explicitly, so the first window is destroyed here and not at
    // some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->drawingWidget(), second);
    EXPECT_TRUE(w->drawingWindow());
    EXPECT_EQ(app().s.CanvasOpen, 1);
}

// Compares exactly, without a tolerance: a zoom changes the picture's pixels, while its user scale
// has to stay the very values of kWholeArea.
bool isWholeArea(const UserScale& s) {
    return s.left == kWholeArea.left && s.top == kWholeArea.top && s.width == kWholeArea.width &&
           s.height == kWholeArea.height;
}

// The drawing window opens on the double-size view of the size it has beside the tool column,
// and the whole view is half of it; both show the whole area. Pinned for three window sizes.
TEST_F(MainWindow, DrawingWindowOpensOnTwiceTheWholeView) {
    open();
    w->setDrawingWindowFactory([](App& a, QWidget* parent) { return new FormSakuz(a, parent); });
    // The inputs are the main window's size; the rest are the pixels expected. In each row the
    // drawing window is 106 narrower than the main window and the whole view 22 narrower again:
    // 1600, 1494, 1472.
    struct Case {
        int width, height;
        int formWidth, openWidth, openHeight, wholeWidth, wholeHeight;
    } cases[] = {
        {1600, 1000, 1494, 2947, 2061, 1472, 1030},
        {1280, 800, 1174, 2307, 1613, 1152, 806},
        {1024, 700, 918, 1795, 1254, 896, 627},
    };
    for (const Case& c : cases) {
        w->showNormal();
        w->resize(c.width, c.height);
        // The new size must have settled before SakuzOpen, since the opening view is computed from
        // the room beside the tool column.
        QApplication::processEvents();
        w->SakuzOpen();
        auto* d = qobject_cast<FormSakuz*>(w->drawingWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->width(), w->width() - twipsToPixels(kPaletteWidthTwips));
        EXPECT_EQ(d->width(), c.formWidth) << c.width;
        EXPECT_EQ(app().s.ViewScale, 2);
        EXPECT_EQ(d->picture().pixelWidth(), c.openWidth) << c.width;
        EXPECT_EQ(d->picture().pixelHeight(), c.openHeight) << c.width;
        EXPECT_TRUE(isWholeArea(d->picture().scale()));
        // The middle of the picture is in view: a quarter of it lies left of and above the window.
        EXPECT_NEAR(d->canvasWidget()->x(), -c.openWidth / 4, 1) << c.width;

        // ReDsp goes to the whole view, for which ViewScale is 0 and not 1. The user scale stays
        // the same while the pixels halve, 2947 to 1472 in the first row.
        d->ReDsp();
        EXPECT_EQ(app().s.ViewScale, 0);
        EXPECT_EQ(d->picture().pixelWidth(), c.wholeWidth) << c.width;
        EXPECT_EQ(d->picture().pixelHeight(), c.wholeHeight) << c.width;
        EXPECT_TRUE(isWholeArea(d->picture().scale()));
        // Grid steps of 48 units: twice as far apart in the opening view as in the whole view.
        EXPECT_NEAR(double(c.openWidth) / c.wholeWidth, 2.0, 0.01);
        app().s.CloseOk = 1;
        w->SakuzClose();
        // Destroys the closed drawing window now, so that the next size starts with a new one; d
        // must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
