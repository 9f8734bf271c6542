// The File-menu commands that write the drawing back and leave the editor.
#include "project/drawing_session.h"

#include <system_error>

#include "common/files.h"
#include "common/folder_path.h"
#include "core/drawing_changes.h"
#include "core/menu_states.h"
#include "core/view.h"
#include "project/drawing_load.h"

namespace brak {

namespace {

// Last step of leaving a drawing, shared by saveAndEnd and abandonDrawing. The state and labels
// are reset before showLauncher, so the launcher comes up with no mode and no open canvas.
// ViewScale is lost here, so whatever needs it must run earlier.
void toLauncherState(App& app, DrawingSessionHooks& hooks) {
    app.s.EditMode = kModeNone;
    app.s.PaletteKind = 0;
    app.s.CanvasOpen = 0;
    app.s.ViewScale = 1;
    // The floor and the pointer readouts belong to the drawing that has gone.
    app.main.Label2_5.clear();
    app.main.Label2_2.clear();
    app.main.Label2_3.clear();
    app.main.Label2_4.clear();
    hooks.showLauncher();
}

// The callback is optional, hence the test before the call.
void disableOverwriteItem(App& app) {
    app.main.enabled["Fmenu17"] = false;
    if (app.onMainStateChanged) app.onMainStateChanged();
}

}  // namespace

// Replaces the plan tables by what the set on disk now holds, so memory drops the entries that the
// save left out. Floor and mode are noted first and put back whether or not the read succeeds.
bool reloadPlanAfterSave(App& app, DrawingSessionHooks& hooks) {
    const int mode = app.s.EditMode, floor = app.s.CurFloor;
    // When the set cannot be read back, the drawing in memory stays: emptied tables would let
    // the next save write an empty plan over the stored one.
    AppState before = app.s;
    // ZumenRead leaves the tables alone when it fails, but by then they are already empty. Only
    // the copy taken above brings the drawing back.
    emptyPlanTables(app.s);
    app.s.ReqCode = kReqPlanSet;
    bool ok = ZumenRead(app);
    if (!ok) app.s = std::move(before);
    app.s.PickPhase = 0;
    app.s.PickY(2) = 0;
    app.s.CurFloor = floor;
    app.s.EditMode = mode;
    // The roof work is set up from the reloaded tables, before the redraw.
    if (mode == kModeRoof) hooks.initRoofWork();
    if (mode != kModeSymbols) hooks.redrawPlan();
    return ok;
}

// Plan modes only. ZumenSave takes its kind from ReqCode / 100 and leaves the remainder there: 100
// gives kind 1 and leaves 0.
bool overwriteSave(App& app, DrawingSessionHooks& hooks, const SaveOptions& options) {
    if (!isPlanMode(app.s.EditMode)) return false;
    if (app.ask({"上書き保存しますか？", "上書き保存確認", vb::Buttons::YesNo, vb::Icon::None,
                 1}) != vb::Answer::Yes)
        return false;
    app.s.ReqCode = kReqSavePlan;
    if (!ZumenSave(app, options)) return false;
    // The result is ignored on purpose: the set is already stored, and a failed reload keeps the
    // drawing in memory.
    reloadPlanAfterSave(app, hooks);
    return true;
}

// Asks, saves, then closes. Every return of false comes before the first window is closed, so the
// editor stays usable.
bool saveAndEnd(App& app, DrawingSessionHooks& hooks, const SaveOptions& options) {
    const int mode = app.s.EditMode;
    const char* prefix = isPlanMode(mode)         ? "平面図"
                         : mode == kModeElevation ? "立面図"
                         : mode == kModeDetail    ? "平面詳細図"
                                                  : nullptr;
    if (!prefix) return false;
    for (;;) {
        // Built anew on each pass, so a folder or file name changed in the dialog shows in the
        // next question.
        std::string text = "保存場所   " + vb::pathInFolder(app.s.EnvSetting(1), "") +
                           "\r\nファイル名 " + app.s.FileName +
                           "\r\nこのまま保存する場合は「はい」変更する場合は「いいえ」。";
        vb::Answer a = app.ask(
            {text, std::string(prefix) + "保存確認", vb::Buttons::YesNoCancel, vb::Icon::None, 1});
        if (a == vb::Answer::Yes) break;
        // Cancel leaves here; only いいえ goes on to the dialog and asks again.
        if (a != vb::Answer::No) return false;
        hooks.showKihonDialog();
    }
    app.s.ReqCode = isPlanMode(mode)         ? kReqSavePlan
                    : mode == kModeElevation ? kReqSaveElevation
                                             : kReqSaveDetail;
    // Only a saved drawing may close without the question: after a failed save the windows
    // stay and still ask before anything closes them.
    if (!ZumenSave(app, options)) return false;
    // Must be set before closeDrawingWindow.
    app.s.CloseOk = 1;
    if (isPlanMode(mode)) disableOverwriteItem(app);
    hooks.closePalettes();
    // Has to come before toLauncherState sets ViewScale back to 1.
    keepPlanView(app);
    hooks.closeDrawingWindow();
    if (mode == kModeDetail) {
        // Gives the tables lower bounds of 1 again; after a detailed plan ZumenSave leaves
        // DrawElem with bounds from 0.
        app.s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, 2}});
        app.s.DrawElemNext.ReDim({{1, kFaces}});
    }
    toLauncherState(app, hooks);
    return true;
}

// Only decides whether the window may close; closing it is left to the caller. A mode that is
// neither plan nor elevation is handled as the detailed plan.
CloseCheck saveOnClose(App& app, const SaveOptions& options) {
    if (!drawingChanged(app.s)) return CloseCheck::NoChanges;
    const int mode = app.s.EditMode;
    const char* prefix = isPlanMode(mode)         ? "平面図"
                         : mode == kModeElevation ? "立面図"
                                                  : "平面詳細図";
    const std::string text = "保存場所   " + vb::pathInFolder(app.s.EnvSetting(1), "") +
                             "\r\nファイル名 " + app.s.FileName +
                             "\r\n作図内容が変更されています。保存して終了しますか？";
    const vb::Answer a = app.ask(
        {text, std::string(prefix) + "保存確認", vb::Buttons::YesNoCancel, vb::Icon::None, 1});
    if (a == vb::Answer::No) return CloseCheck::Close;
    if (a != vb::Answer::Yes) return CloseCheck::Stay;
    app.s.ReqCode = isPlanMode(mode)         ? kReqSavePlan
                    : mode == kModeElevation ? kReqSaveElevation
                                             : kReqSaveDetail;
    // A failed save answers Stay, so the unsaved drawing is not lost with its window.
    return ZumenSave(app, options) ? CloseCheck::Close : CloseCheck::Stay;
}

// Takes the closing steps of saveAndEnd without writing anything; the drawing's files stay as last
// saved.
bool abandonDrawing(App& app, DrawingSessionHooks& hooks) {
    const int mode = app.s.EditMode;
    const char* title = isPlanMode(mode)         ? "平面図作成"
                        : mode == kModeElevation ? "立面図作成"
                        : mode == kModeDetail    ? "平面詳細図作成"
                                                 : nullptr;
    if (!title) return false;
    // いいえ is the default: Enter never discards the drawing.
    if (app.ask({"作図内容を保存せず終了してよろしいですか？", title, vb::Buttons::YesNo,
                 vb::Icon::None, 2}) != vb::Answer::Yes)
        return false;
    app.s.CloseOk = 1;
    if (isPlanMode(mode)) disableOverwriteItem(app);
    hooks.closePalettes();
    keepPlanView(app);
    hooks.closeDrawingWindow();
    app.s.InputItem = 0;
    toLauncherState(app, hooks);
    return true;
}

// The program is given only the path of the set, so an open plan is saved first, without a
// question. In other modes nothing is saved, and it gets the set as last stored.
bool start3dCg(App& app, DrawingSessionHooks& hooks, const SaveOptions& options) {
    if (app.s.EnvSetting(1).empty() || app.s.FileName.empty()) return false;
    if (!vb::isValidSetName(app.s.FileName)) return false;
    if (isPlanMode(app.s.EditMode)) {
        app.s.ReqCode = kReqSavePlan;
        if (!ZumenSave(app, options)) return false;
        reloadPlanAfterSave(app, hooks);
    }
    const std::optional<std::string> program = renderProgram(app.s.AppDir);
    std::string argument = vb::pathInFolder(app.s.EnvSetting(1), app.s.FileName);
    // The test of program comes first, as an empty optional must not be dereferenced. A missing
    // program and a failed start give the same message; a plan saved above stays saved.
    if (!program || !app.svc.processes.startDetached(*program, {argument})) {
        app.ask({"3D-CG作成プログラムが見つかりません。", "3D-CG作成", vb::Buttons::Ok,
                 vb::Icon::Exclamation});
        return false;
    }
    return true;
}

}  // namespace brak
