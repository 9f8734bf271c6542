// The whole Brakmoor program in a temporary program folder with a data folder, its windows
// wired as main() wires them, message boxes scripted; and small helpers to drive it with QTest.
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "brakmoor_wiring.h"
#include "common/files.h"
#include "common/fonts.h"
#include "common/instance_lock.h"
#include "common/ui/translations.h"
#include "common/vb_text.h"
#include "core/menu_states.h"
#include "core/ui/drawing_window.h"
#include "core/ui/main_window_start.h"
#include "elevation/elevation_view.h"
#include "output/ui/form_plot.h"
#include "plan/ui/heim_window.h"
#include "support/fakes.h"

namespace e2e {

inline void ensureWidgets() {
    static int argc = 1;
    static char name[] = "e2e_brakmoor";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        new QApplication(argc, argv);
        // As main() sets the program up: its font and Qt's Japanese texts.
        vb::installProgramFont();
        vb::installJapaneseTranslations(*QCoreApplication::instance());
    }
}

// Runs the event loop in passes of 10 ms until `done`. The passes are counted, not timed: a busy
// machine takes longer over each, and the bound (a minute at the least) is a guard against a
// hang only.
inline bool waitUntil(const std::function<bool()>& done, int passes = 6000) {
    for (int pass = 0; pass < passes && !done(); ++pass) QTest::qWait(10);
    return done();
}

// Whether the started process `p` ends by itself, waited for as waitUntil waits.
inline bool endsByItself(QProcess& p) {
    return waitUntil([&] { return p.state() == QProcess::NotRunning; });
}

// The process that holds the instance lock of `program` for the program folder `appDir` in the
// runtime folder, read without taking the lock (a probe that took it would turn a starting copy
// away); 0 when none does.
inline qint64 instanceLockHolder(const QString& runtime, const char* program,
                                 const std::string& appDir) {
    QLockFile lock(
        QString::fromStdString(vb::instanceLockPath(runtime.toStdString(), program, appDir)));
    qint64 pid = 0;
    QString host, app;
    return lock.getLockInfo(&pid, &host, &app) ? pid : 0;
}

// Runs `act` on the next modal window once it is shown.
inline void whenModal(std::function<void(QWidget*)> act, int tries = 300) {
    QTimer::singleShot(10, [act, tries] {
        if (QWidget* w = QApplication::activeModalWidget())
            act(w);
        else if (tries > 0)
            whenModal(act, tries - 1);
    });
}

// Runs `act` on the next modal window of type T once it is the active one.
template <class T>
void whenModalIs(std::function<void(T*)> act, int tries = 500) {
    QTimer::singleShot(10, [act, tries] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()))
            act(w);
        else if (tries > 0)
            whenModalIs<T>(act, tries - 1);
    });
}

struct Program {
    QTemporaryDir home;
    std::string appDir, dataDir;
    testing_support::FakeServices f;
    brak::App app{brak::Services{f.messages, f.processes, f.desktop, f.clock, f.ui}};
    std::unique_ptr<brak::ProgramWiring> wiring;
    std::unique_ptr<brak::MDIHForm> window;
    bool exposed = false;

    // `resources`: the folder seeded into the program folder first, as on a first start.
    // `firstStartSize`: the window keeps the size it opens at, else it takes a user's size.
    // `dataFolderSet`: the settings name the data folder, else the start is a first one.
    explicit Program(const std::string& resources = {}, bool firstStartSize = false,
                     bool dataFolderSet = true) {
        ensureWidgets();
        appDir = home.path().toStdString() + "/";
        dataDir = appDir + "data/";
        std::filesystem::create_directories(dataDir);
        if (!resources.empty()) vb::seedFolder(resources, appDir);
        if (dataFolderSet) {
            vb::TextWriter settings;
            settings.write({dataDir});
            vb::safeSave(appDir + "Muprset.isu", settings.bytes());
        }
        brak::WindowStartOptions options;
        options.appDir = appDir;
        options.sleep = [this](std::chrono::milliseconds d) {
            f.clock.t += d;
        };  // the splash, at once
        options.onMainWindow = [this](brak::MDIHForm& w) { wiring = brak::wireProgram(app, w); };
        window = brak::startMainWindow(app, options);
        if (window) {
            if (!firstStartSize) window->resize(1600, 1000);  // the size a user works at
            window->show();
            exposed = QTest::qWaitForWindowExposed(window.get());
        }
    }
    ~Program() {
        if (window) window->onProgramEnd = [] {};
    }

    // Chooses a menu item, with answers queued for the boxes it asks.
    void choose(const char* item, std::initializer_list<vb::Answer> answers = {}) {
        for (vb::Answer a : answers) f.messages.answers.push_back(a);
        window->menuItem(item)->trigger();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // closed windows go
    }
    // Copies the sample house into the data folder and chooses it, as the file dialog does.
    void chooseSampleHouse() {
        for (const auto& f :
             std::filesystem::directory_iterator(std::string(SUITE_TEST_DATA) + "/house"))
            std::filesystem::copy_file(f.path(), dataDir + f.path().filename().string());
        app.s.FileName = "HOUSE";
        brak::setChosenMenus(app);
        brak::notifyMain(app);
    }
    brak::FormSakuz* drawing() const { return window->findChild<brak::FormSakuz*>(); }
    brak::FormHeim* palette() const { return window->findChild<brak::FormHeim*>(); }

    // Moves to the pixel a canvas point is drawn in and clicks there.
    void clickAt(double x, double y) {
        brak::FormSakuz* d = drawing();
        QPoint p(d->picture().drawnPixelX(x), d->picture().drawnPixelY(y));
        QTest::mouseMove(d->canvasWidget(), p);
        QTest::mouseClick(d->canvasWidget(), Qt::LeftButton, {}, p);
    }
};

// Points of the module grid in view, in canvas units: half a module (48 units) a step from
// the grid point (ox, oy).
struct Grid {
    double ox = 0, oy = 0;
    double x(int i) const { return ox + 48 * i; }
    double y(int j) const { return oy + 48 * j; }
    int sx(int i) const { return static_cast<int>(x(i) * 10); }
    int sy(int j) const { return static_cast<int>(y(j) * 10); }
};

// An L-shaped house on floor 1: the main block four modules by two (grid steps 0..8 × 0..4)
// and the wing two by two below its left half (0..4 × 4..8), as two rooms with their walls.
inline void buildLShapedHouse(brak::AppState& s, const Grid& g) {
    auto room = [&](int i1, int j1, int i2, int j2) {
        const int r = s.RoomElemNext(1);
        const int v[8] = {g.sx(i1), g.sy(j1), g.sx(i2), g.sy(j2), 1, 0, 0, 1};
        for (int f = 1; f <= 8; ++f) s.RoomElem(f, 1, r) = v[f - 1];
        s.RoomElemNext(1) = r + 1;
    };
    room(0, 0, 8, 4);
    room(0, 4, 4, 8);
    const int walls[6][4] = {{0, 0, 8, 0}, {8, 0, 8, 4}, {4, 4, 8, 4},
                             {4, 4, 4, 8}, {0, 8, 4, 8}, {0, 0, 0, 8}};
    for (const auto& w : walls) {
        const int e = s.PlanElemNext(1, 1);
        const int v[5] = {g.sx(w[0]), g.sy(w[1]), g.sx(w[2]), g.sy(w[3]), 1};
        for (int f = 1; f <= 5; ++f) s.PlanElem(f, 1, e) = v[f - 1];
        s.PlanElemNext(1, 1) = e + 1;
    }
}

// A click on the sheet preview of the output window at sheet position (x, y); the pointer comes
// from elsewhere, as a hand moves it.
inline void clickSheet(brak::ui::FormPlot* plot, double x, double y) {
    const QPoint at = plot->previewPixel(x, y);
    QTest::mouseMove(plot->sheetPreview(), at + QPoint(7, 5));
    QTest::mouseMove(plot->sheetPreview(), at);
    QTest::mouseClick(plot->sheetPreview(), Qt::LeftButton, {}, at);
}

// Chooses an entry of a drawing list with the keys.
inline void chooseDrawing(QComboBox* list, int index) {
    list->setFocus();
    while (list->currentIndex() < index) QTest::keyClick(list, Qt::Key_Down);
}

inline bool hasBlack(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0)) return true;
    return false;
}

// The element lists of the four elevation faces, one after the other.
inline std::string allFaces(const brak::AppState& s) {
    std::string text;
    for (int f = 1; f <= 4; ++f) text += brak::faceElementsText(s, f) + "--\n";
    return text;
}

}  // namespace e2e
