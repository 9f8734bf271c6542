// The elevation command's windows.
#include "elevation/ui/elevation_screens.h"

#include "core/click_dispatch.h"
#include "elevation/elevation_view.h"
#include "elevation/ui/form_ritu.h"

namespace brak {

ElevationScreens::~ElevationScreens() {
    delete rnew_.data();
}

RnewPreview ElevationScreens::openNewElevationWindow() {
    delete rnew_.data();
    rnew_ = new FormRnew(app_, w_.workArea());
    rnew_->raise();
    rnew_->show();
    return rnew_->views();
}

void ElevationScreens::closeNewElevationWindow() {
    if (!rnew_) return;
    rnew_->hide();
    delete rnew_.data();
}

void ElevationScreens::openEditorWindows() {
    w_.SakuzOpen();
    w_.showPalette(new FormRitu(app_, w_.paletteColumn()));
}

std::unique_ptr<ElevationScreens> wireElevation(App& app, MDIHForm& window) {
    auto screens = std::make_unique<ElevationScreens>(app, window);
    ElevationScreens* s = screens.get();
    dispatcher(app).setRedraw(kModeElevation, [](App& a) { RituDsp(a); });
    CommandHooks& h = window.hooks();
    h.rituMenu = [&app, s] { RituMenu(app, *s); };
    h.rituDsp = [&app] { RituDsp(app); };
    return screens;
}

}  // namespace brak
