// The whole Brakmoor program in a temporary program folder with a data folder, its windows
// wired as main() wires them, message boxes scripted; and small helpers to drive it with QTest.
#pragma once

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

#include "brakmoor_wiring.h"
#include "common/files.h"
#include "common/vb_text.h"
#include "core/ui/drawing_window.h"
#include "core/ui/main_window_start.h"
#include "plan/ui/heim_window.h"
#include "support/fakes.h"

namespace e2e {

inline void ensureWidgets() {
    static int argc = 1;
    static char name[] = "e2e_brakmoor";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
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

struct Program {
    QTemporaryDir home;
    std::string appDir, dataDir;
    testing_support::FakeServices f;
    brak::App app{brak::Services{f.messages, f.processes, f.desktop, f.clock, f.ui}};
    std::unique_ptr<brak::ProgramWiring> wiring;
    std::unique_ptr<brak::MDIHForm> window;
    bool exposed = false;

    // `resources`: the folder seeded into the program folder first, as on a first start.
    explicit Program(const std::string& resources = {}) {
        ensureWidgets();
        appDir = home.path().toStdString() + "/";
        dataDir = appDir + "data/";
        std::filesystem::create_directories(dataDir);
        if (!resources.empty()) vb::seedFolder(resources, appDir);
        vb::TextWriter settings;
        settings.write({dataDir});
        vb::safeSave(appDir + "Muprset.isu", settings.bytes());
        brak::WindowStartOptions options;
        options.appDir = appDir;
        options.sleep = [this](std::chrono::milliseconds d) {
            f.clock.t += d;
        };  // the splash, at once
        options.onMainWindow = [this](brak::MDIHForm& w) { wiring = brak::wireProgram(app, w); };
        window = brak::startMainWindow(app, options);
        if (window) {
            window->resize(1600, 1000);  // the size a user works at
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
    brak::FormSakuz* drawing() const { return window->findChild<brak::FormSakuz*>(); }
    brak::FormHeim* palette() const { return window->findChild<brak::FormHeim*>(); }

    // Moves to the pixel of a canvas point and clicks there.
    void clickAt(double x, double y) {
        brak::FormSakuz* d = drawing();
        QPoint p(static_cast<int>(d->picture().toPixelX(x)),
                 static_cast<int>(d->picture().toPixelY(y)));
        QTest::mouseMove(d->canvasWidget(), p);
        QTest::mouseClick(d->canvasWidget(), Qt::LeftButton, {}, p);
    }
};

}  // namespace e2e
