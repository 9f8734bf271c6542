// Saving, ending and abandoning the open drawing, and the 3D-CG command, as logic over App.
// What these commands do to windows goes through DrawingSessionHooks, which the main window
// implements.
#pragma once

#include "core/app.h"
#include "core/commands.h"
#include "project/drawing_save.h"

namespace brak {

class DrawingSessionHooks {
  public:
    virtual ~DrawingSessionHooks() = default;
    // Hides and unloads the palette(s) of the current mode (CloseOk is already 1).
    virtual void closePalettes() = 0;
    virtual void closeDrawingWindow() = 0;
    // Shows the launcher panel.
    virtual void showLauncher() = 0;
    // Shows the new-set settings dialog modally (to change name, folder and settings).
    virtual void showKihonDialog() = 0;
    // Redraws the plan (PlanRedraw).
    virtual void redrawPlan() = 0;
    // Re-initialises the roof editor's work tables (YaneAryInit).
    virtual void initRoofWork() = 0;
};

// 上書き保存する: plan modes only; asks, saves the plan set and reloads it. False when nothing
// was saved (not a plan mode, answered No, or the save failed: then nothing is reloaded).
bool overwriteSave(App& app, DrawingSessionHooks& hooks, const SaveOptions& options = {});
// 保存して作図終了: asks (No opens the settings dialog and asks again), saves, closes the
// mode's windows and returns to the launcher. A failed save keeps the editor open.
bool saveAndEnd(App& app, DrawingSessionHooks& hooks, const SaveOptions& options = {});
// 作図を中止する: asks, then closes the mode's windows without saving.
bool abandonDrawing(App& app, DrawingSessionHooks& hooks);
// 3D-CG作成: in a plan mode saves and reloads first, then starts the renderer on the set.
// Answers whether a renderer was started.
bool start3dCg(App& app, DrawingSessionHooks& hooks, const SaveOptions& options = {});

// Closing the program with unsaved changes in the open drawing: asks with はい, いいえ and
// キャンセル, showing where the set is saved; はい saves as 保存して作図終了 does and a failed save
// stays, いいえ gives the changes up, キャンセル stays.
CloseCheck saveOnClose(App& app, const SaveOptions& options = {});

// Empties the plan tables and reads the plan set back (after a save), keeping mode and floor.
bool reloadPlanAfterSave(App& app, DrawingSessionHooks& hooks);

}  // namespace brak
