// The elevation command's windows in the main window: FormRnew over the work area while a new
// elevation is made, then the drawing window with the elevation palette.
#pragma once

#include <QPointer>

#include "core/ui/main_window.h"
#include "elevation/elevation_menu.h"
#include "elevation/ui/form_rnew.h"

namespace brak {

class ElevationScreens : public ElevationWindows {
  public:
    ElevationScreens(App& app, MDIHForm& window) : app_(app), w_(window) {}
    ~ElevationScreens() override;
    RnewPreview openNewElevationWindow() override;
    void closeNewElevationWindow() override;
    void openEditorWindows() override;

  private:
    App& app_;
    MDIHForm& w_;
    QPointer<FormRnew> rnew_;
};

// Wires the elevation command, its face redraw and the face moves into the main window; the
// returned object serves the command as long as the window lives.
std::unique_ptr<ElevationScreens> wireElevation(App& app, MDIHForm& window);

}  // namespace brak
