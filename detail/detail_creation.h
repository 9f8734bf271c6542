// The detailed-plan command 平面詳細図作成: the stored detailed plan is opened in the editor, or
// a new one is created: the preview window set up, the plan set read into a copy of the open
// set, the derivation pass and the build pass run, and the new plan handed to the editor.
#pragma once

#include "core/app.h"
#include "detail/derive_pass.h"

namespace brak {

// What the command needs of the windows.
class DetailCreationWindows {
  public:
    virtual ~DetailCreationWindows() = default;
    // FormHSnew loaded, its five previews laid out and scaled, shown; the previews' canvases.
    virtual hs::Previews openPreviewWindow() = 0;
    // FormHSnew hidden and unloaded (CloseOk is 1: no end question).
    virtual void closePreviewWindow() = 0;
    // HSOpen: the detailed-plan editor on the plan in memory.
    virtual void openDetailEditor() = 0;
};

// HSMenu: in mode 20, the stored detailed plan is edited or a new one created.
void HSMenu(App& app, DetailCreationWindows& windows);

// How a creation run ended.
enum class CreationEnd {
    Done,       // the new plan is in app.s.DrawElem
    NotLoaded,  // the plan set could not be read (the loader has said why)
    Left,       // a run-time error was reported and the run left
};

// HsNewInit without its window: the plan set of the open drawing read into `work`, the
// per-floor counters set to 1, the roof tables emptied, CurFloor the number of floors.
CreationEnd HsNewInit(App& app, AppState& work);
// HSNewMake: asks whether to take in the drafting elements, derives every floor into the work
// files in the program folder, previewing each element.
CreationEnd HSNewMake(App& app, AppState& work, const hs::Previews& previews);
// HSNewLoad without its windows: draws the bay windows, loads the work files into
// work.DrawElem and deletes them.
CreationEnd HSNewLoad(App& app, AppState& work, const hs::Previews& previews);

}  // namespace brak
