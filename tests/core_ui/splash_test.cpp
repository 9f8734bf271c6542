// The splash wait: the window system's requests are served through the whole wait, so a splash
// that is exposed late, as a window manager exposes it, still paints; the wait lasts its time.
#include <gtest/gtest.h>

#include <QEvent>

#include "core/ui/main_window_start.h"
#include "core/ui/splash.h"
#include "mainwin_qt_app.h"

using namespace brak;

using mainwin_test::PaintCounter;

TEST(Splash, PaintsWheneverItIsAskedToDuringTheWait) {
    mainwin_test::ensureQtApp();
    FormLogo splash;
    PaintCounter counter;
    splash.installEventFilter(&counter);
    splash.show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const int first = counter.paints;
    // The wait runs on a clock of the test's own, moved on by the naps it takes; every 40 ms of
    // it the splash is asked to paint again, as an expose after the window manager framed it
    // asks.
    using namespace std::chrono_literals;
    std::chrono::milliseconds waited{0};
    int asked = 0;
    pauseServingEvents(
        300ms, [&] { return waited; },
        [&](std::chrono::milliseconds d) {
            EXPECT_LE(d, 10ms);
            if ((waited + d) / 40ms > waited / 40ms) {
                ++asked;
                splash.update();
            }
            waited += d;
        });
    EXPECT_EQ(waited, 300ms);
    EXPECT_GE(asked, 3);
    EXPECT_GE(counter.paints - first, asked) << "the splash painted " << counter.paints - first
                                             << " times while asked " << asked << " times";
}
