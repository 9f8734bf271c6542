// A fresh application object over scripted services and a recording canvas, for tests.
#pragma once

#include <memory>

#include "core/app.h"
#include "core/recording_canvas.h"
#include "support/fakes.h"

namespace testing_support {

struct TestApp {
    FakeServices fakes;
    brak::App app{
        brak::Services{fakes.messages, fakes.processes, fakes.desktop, fakes.clock, fakes.ui}};
    brak::RecordingCanvas canvas;

    explicit TestApp(const std::string& appDir = "/tmp/brakmoor-test/") {
        brak::setupStartupTables(app.s, appDir);
        app.canvas = &canvas;
    }
    brak::AppState& s() { return app.s; }
};

}  // namespace testing_support
