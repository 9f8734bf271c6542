// The base of the tool column's palette windows: the application they drive, and the guard that
// each of their events runs through: ignored while the window shows its state again (the
// controls' signals are then no user's), else run with whatever escapes it reported, and the
// state shown again after it.
#pragma once

#include <QWidget>

#include "common/steps.h"
#include "core/app.h"

namespace brak {

class PaletteWindow : public QWidget {
  public:
    // Shows the window's state again (after the logic or a picker changed it).
    virtual void refresh() = 0;

  protected:
    PaletteWindow(App& app, QWidget* parent) : QWidget(parent), app_(app) {}

    template <class F>
    void guarded(F&& f) {
        if (refreshing_) return;
        vb::guardEvent(app_.reporter(), f);
        refresh();
    }

    App& app_;
    bool refreshing_ = false;  // set while refresh() sets the controls
};

}  // namespace brak
