// The detailed-plan command's windows.
#include "detail/ui/detail_creation_screens.h"

#include "core/menu_states.h"
#include "detail/preview.h"

namespace brak {

DetailCreationScreens::~DetailCreationScreens() {
    delete preview_.data();
}

hs::Previews DetailCreationScreens::openPreviewWindow() {
    delete preview_.data();
    preview_ = new FormHSnew(app_, w_.workArea());
    preview_->raise();
    preview_->show();
    return preview_->previews();
}

void DetailCreationScreens::closePreviewWindow() {
    if (!preview_) return;
    preview_->hide();
    delete preview_.data();
}

void DetailCreationScreens::openDetailEditor() {
    if (hsOpen) {
        hsOpen();
        return;
    }
    w_.SakuzOpen();
    AppState& s = app_.s;
    s.CurFloor = 1;
    s.InputItem = 0;
    s.PickPhase = 0;
    s.PickStyle = kPickLine;
    if (w_.hooks().hsDsp) {
        w_.hooks().hsDsp();
    } else if (Canvas* c = app_.canvas) {
        for (int e = 1; e <= s.DrawElemNext(s.CurFloor) - 1; ++e)
            hs::previewElement(c, s.DrawElem(s.CurFloor, 1, e), s.DrawElem(s.CurFloor, 2, e),
                               s.DrawElem(s.CurFloor, 3, e), s.DrawElem(s.CurFloor, 4, e),
                               s.DrawElem(s.CurFloor, 5, e));
    }
    setFloorLabel(app_, detailFloorLabel(s.CurFloor));
}

std::unique_ptr<DetailCreationScreens> wireDetailCreation(App& app, MDIHForm& window) {
    auto screens = std::make_unique<DetailCreationScreens>(app, window);
    DetailCreationScreens* s = screens.get();
    window.hooks().hsMenu = [&app, s] { HSMenu(app, *s); };
    return screens;
}

}  // namespace brak
