// The elevation palette.
#include "elevation/ui/form_ritu.h"

#include "common/steps.h"
#include "core/main_window_place.h"
#include "core/menu_states.h"
#include "core/ui/palette_widgets.h"

namespace brak {

FormRitu::FormRitu(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName("FormRitu");
    setMinimumHeight(6030 / kTwipsPerPixel);
    fillBackground(this, QColor(222, 222, 222));
    AppState& s = app_.s;
    s.CurFloor = 1;
    paletteOpened(app_, kModeElevation);
    s.InputItem = 0;
    s.PickPhase = 0;
    s.PickStyle = kPickLine;
}

FormRitu::~FormRitu() {
    vb::guardEvent(app_.reporter(), [&] { paletteClosed(app_, kModeElevation); });
}

}  // namespace brak
