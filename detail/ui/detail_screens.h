// The detailed-plan editor's windows in the main window: the drawing window with the
// detailed-plan palette docked at the top of the tool column.
#pragma once

#include <memory>

#include "core/ui/main_window.h"
#include "detail/edit_palette.h"

namespace brak {

class FormHSsk;

class DetailScreens : public HsEditorWindows {
  public:
    DetailScreens(App& app, MDIHForm& window) : app_(app), w_(window) {}
    // The drawing window opened, FormHSsk loaded into the tool column.
    void openEditorWindows() override;
    // The open palette, or null.
    FormHSsk* palette() const;

  private:
    App& app_;
    MDIHForm& w_;
};

// Wires the detailed plan's redraw (mode 20 and the floor moves) into the main window; the
// returned object opens the editor (HSOpen) as long as the window lives.
std::unique_ptr<DetailScreens> wireDetailEditor(App& app, MDIHForm& window);

}  // namespace brak
