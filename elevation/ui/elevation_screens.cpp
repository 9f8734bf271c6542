// The elevation command's windows.
#include "elevation/ui/elevation_screens.h"

#include "core/click_dispatch.h"
#include "core/ui/input_dialogs.h"
#include "elevation/elevation_view.h"
#include "elevation/ui/form_ritu.h"
#include "symbols/ui/fitting_picker.h"

namespace brak {

ElevationScreens::~ElevationScreens() {
    // The QPointer turns null when Qt destroys the window by another route, so this deletes either
    // a live window or null, which does nothing.
    delete rnew_.data();
}

RnewPreview ElevationScreens::openNewElevationWindow() {
    // A window left from an earlier call goes first, so at most one exists. The views returned
    // below belong to the new one.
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
    auto* ritu = new FormRitu(app_, w_.paletteColumn());
    // The callbacks outlive this function; capturing this reference binds them to the main window
    // itself, not to a local.
    MDIHForm& w = w_;
    ritu->palette().mojinShow = [&w](App& a) { MojinShow(a, &w); };
    ritu->palette().sojinShow = [&w](App& a) { SojinShow(a, &w); };
    // The picker writes the chosen symbol into the palette's label; closing on a chosen
    // symbol selects the registered-symbol command again, which loads it.
    ritu->state().openSymbolPicker = [&w, ritu](App& a, RituWindowState& st) {
        FittingPickerRequest request;
        request.list = FittingPickerList::ElevationSymbols;
        request.caption = &st.palette.symbolCaption;
        // Closing on a chosen symbol acts like a click on tool 11.
        request.onUnload = [ritu] { ritu->selectTool(11); };
        FormMuTa::pick(a, request, &w);
        // The picker changes only the caption string; the label shows it once refresh copies it
        // over.
        ritu->refresh();
    };
    w_.showPalette(ritu);
}

std::unique_ptr<ElevationScreens> wireElevation(App& app, MDIHForm& window) {
    auto screens = std::make_unique<ElevationScreens>(app, window);
    // The hook keeps this raw pointer, which stays valid when the unique_ptr is moved to the
    // caller but not once the caller destroys the object.
    ElevationScreens* s = screens.get();
    dispatcher(app).setRedraw(kModeElevation, [](App& a) { RituDsp(a); });
    CommandHooks& h = window.hooks();
    h.rituMenu = [&app, s] { RituMenu(app, *s); };
    h.rituDsp = [&app] { RituDsp(app); };
    return screens;
}

}  // namespace brak
