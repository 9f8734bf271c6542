// What the loader's fuzz targets share: tables set up once, a decode that treats a table index
// out of bounds as the fault it is, and the drawing of what was read.
#pragma once

#include <cstdlib>

#include "common/vb_error.h"
#include "core/app.h"
#include "panels/cg_panel_display.h"
#include "project/drawing_load.h"
#include "support/fuzz_surface.h"
#include "support/test_app.h"

namespace fuzz_support {

inline brak::AppState startTables() {
    brak::AppState t;
    brak::setupStartupTables(t, "/fuzz/");
    t.EnvSetting(1) = "/fuzz/";
    t.FileName = "FZ";
    return t;
}

// A run-time error is reported through the error reporter as a load does; an index out of a
// table's bounds is a fault of the reader. True when the files were taken.
inline bool decode(brak::AppState& s, int req, const brak::SetFileBytes& files) {
    try {
        return brak::decodeSetFiles(s, req, files);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrSubscript) std::abort();
        return false;
    }
}

// Runs a drawing as an event of the drawing window runs it: a run-time error is the error
// reporter's to tell, and an index out of a table's bounds is a fault of the drawing.
template <class F>
void drawn(brak::App& app, F&& draw) {
    try {
        draw(app);
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrSubscript) std::abort();
    }
}

// An application whose tables take one request's files, drawn on the drawing window as the
// program draws them (panels shown in the symbol view). One for each request, so that each
// keeps the bounds its load gives its tables.
struct LoadedSet {
    testing_support::TestApp t{"/fuzz/"};
    LoadedSet() {
        t.app.s = startTables();
        t.app.canvas = &drawingWindow();
        t.app.CgPanelDsp = [](brak::App& a) { brak::CgPanelDsp(a); };
    }
    // Decodes `req` and, when the files were taken, draws with `draw` in edit mode `mode`.
    template <class F>
    void loadAndDraw(int req, const brak::SetFileBytes& files, int mode, int floor, F&& draw) {
        brak::AppState& s = t.app.s;
        if (!decode(s, req, files)) return;
        s.EditMode = mode;
        s.InputItem = 0;
        s.CurFloor = floor;
        s.ViewScale = 1.0f;
        s.KigoPanelCheck = 1;
        drawn(t.app, draw);
        t.fakes.messages.shown.clear();
    }
};

}  // namespace fuzz_support
