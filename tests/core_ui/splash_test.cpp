// The splash wait: the window system's requests are served through the whole wait, so a splash
// that is exposed late, as a window manager exposes it, still paints; the wait lasts its time.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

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
    // Asked to paint again while the wait runs, as an expose after the window manager framed
    // it asks.
    int asked = 0;
    QTimer again;
    again.setInterval(40);
    QObject::connect(&again, &QTimer::timeout, [&] {
        ++asked;
        splash.update();
    });
    again.start();
    QElapsedTimer clock;
    clock.start();
    splashPause(std::chrono::milliseconds(300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_GE(asked, 3);
    EXPECT_GE(counter.paints - first, 3) << "the splash painted " << counter.paints - first
                                         << " times while asked " << asked << " times";
}
