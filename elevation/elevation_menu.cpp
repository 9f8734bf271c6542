// The elevation command: the stored elevation or a new one. Generation reads a copy of the
// open set; only the faces and the elevation header come back into the open tables, and a
// pass that ends early leaves the user where they were, with no window left behind.
#include "elevation/elevation_menu.h"

#include "core/menu_states.h"
#include "elevation/elevation_view.h"
#include "project/drawing_load.h"

namespace brak {

namespace {

// Back to the state with no drawing open, the launcher shown.
void noDrawing(App& app) {
    app.s.EditMode = kModeNone;
    app.main.Label2_5.clear();
    showLauncher(app, true);
}

// The generated faces and the elevation header go to the open set.
void takeFaces(AppState& s, AppState& work) {
    s.DrawElem = std::move(work.DrawElem);
    s.DrawElemNext = std::move(work.DrawElemNext);
    for (int k = 1; k <= 10; ++k) s.DwgParam(1, k) = work.DwgParam(1, k);
    s.ModuleMm = work.ModuleMm;
}

}  // namespace

void RituMenu(App& app, ElevationWindows& windows) {
    if (app.s.EditMode != kModeElevation) return;
    app.s.ReqCode = kReqElevation;
    if (!ZumenRead(app)) {
        noDrawing(app);
        return;
    }
    if (app.s.ReqCode == kReqEditStored) {
        RituOpen(app, windows);
        return;
    }
    const RnewPreview views = windows.openNewElevationWindow();
    AppState work = app.s;
    PassEnd end = RituNew(app, work);
    if (end == PassEnd::Done) end = RituMake(app, work, views);
    if (end != PassEnd::Done) {
        app.s.CloseOk = 1;
        windows.closeNewElevationWindow();
        noDrawing(app);
        return;
    }
    takeFaces(app.s, work);
    const vb::Answer answer =
        app.ask({"修正作業へ移りますか？", "立面図作成", vb::Buttons::YesNo, vb::Icon::None, 1});
    app.s.ReqCode = answer == vb::Answer::Yes ? kReqGoOnEditing : kReqPlanSet;
    app.s.CloseOk = 1;
    windows.closeNewElevationWindow();
    if (app.s.ReqCode == kReqGoOnEditing)
        RituOpen(app, windows);
    else
        noDrawing(app);
}

void RituOpen(App& app, ElevationWindows& windows) {
    windows.openEditorWindows();
    app.s.InputItem = 0;
    app.s.PickStyle = kPickLine;
    app.s.PickPhase = 0;
    RituDsp(app);
    setFloorLabel(app, elevationFaceLabel(app.s.CurFloor));
}

}  // namespace brak
