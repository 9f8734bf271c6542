// The detailed-plan editor's windows.
#include "detail/ui/detail_screens.h"

#include "core/click_dispatch.h"
#include "core/ui/input_dialogs.h"
#include "detail/detail_view.h"
#include "detail/ui/form_detail_edit.h"
#include "symbols/ui/detail_symbol_picker.h"

namespace brak {

void DetailScreens::openEditorWindows() {
    w_.SakuzOpen();
    auto palette = std::make_shared<HsPalette>();
    palette->mojinShow = [this](App& a) { MojinShow(a, &w_); };
    palette->sojinShow = [this](App& a) { SojinShow(a, &w_); };
    auto* form = new FormHSsk(app_, palette, w_.paletteColumn());
    // The picker writes the palette's captions; closing on a chosen symbol selects
    // "登録記号入力" again, which loads it.
    form->state().openSymbolPicker = [this, form](App& a, HsWindowState& st) {
        HsPickerRequest request;
        request.symbolCaption = &st.palette.symbolCaption;
        request.angleCaption = &st.palette.angleCaption;
        request.onUnload = [form] {
            if (form->state().tool != 9) form->selectTool(9);
        };
        FormMuHs::pick(a, request, &w_);
        form->refresh();
    };
    w_.showPalette(form);
}

FormHSsk* DetailScreens::palette() const {
    return w_.paletteColumn()->findChild<FormHSsk*>();
}

std::unique_ptr<DetailScreens> wireDetailEditor(App& app, MDIHForm& window) {
    auto screens = std::make_unique<DetailScreens>(app, window);
    dispatcher(app).setRedraw(kModeDetail, [](App& a) { HSDsp(a); });
    window.hooks().hsDsp = [&app] { HSDsp(app); };
    return screens;
}

}  // namespace brak
