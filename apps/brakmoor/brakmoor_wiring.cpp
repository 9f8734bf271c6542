// Wiring of Brakmoor's parts into its main window.
#include "brakmoor_wiring.h"

#include <QPrinter>

#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "core/ui/drawing_window.h"
#include "core/ui/input_dialogs.h"
#include "detail/edit_palette.h"
#include "detail/ui/detail_creation_screens.h"
#include "elevation/ui/elevation_screens.h"
#include "output/runs/detail_dxf_run.h"
#include "output/runs/detail_plot.h"
#include "output/runs/dxf_export_run.h"
#include "output/ui/form_plot.h"
#include "panels/cg_panel_display.h"
#include "panels/ui/kicg_window.h"
#include "plan/ui/heim_window.h"
#include "plan/ui/heya_window.h"
#include "plan/ui/kigo_window.h"
#include "plan/ui/tategu_window.h"
#include "plan/ui/yane_window.h"
#include "project/drawing_load.h"
#include "project/drawing_session.h"
#include "project/ui/form_data.h"
#include "project/ui/form_file.h"
#include "project/ui/form_kihon.h"
#include "project/ui/form_prset.h"
#include "render/views.h"
#include "schedules/ui/form_hirosu.h"
#include "symbols/ui/fitting_picker.h"
#include "symbols/ui/symbol_picker.h"

namespace brak {

void ProgramWiring::closePalettes() {
    w_.closePalettes();
}
void ProgramWiring::closeDrawingWindow() {
    w_.SakuzClose();
}
void ProgramWiring::showLauncher() {
    // The qualifier is needed: inside this class the plain name finds this member, which takes no
    // arguments, and not the free function.
    brak::showLauncher(app_, true);
    notifyMain(app_);
}
void ProgramWiring::showKihonDialog() {
    ui::FormKihon k(app_, &w_);
    k.exec();
}
void ProgramWiring::redrawPlan() {
    PlanRedraw(app_);
}
void ProgramWiring::initRoofWork() {
    // The roof data is set up again whether or not a roof palette exists; only the palette's own
    // state below depends on one being found.
    YaneAryInit(app_.s);
    // The set was read again: a line shown before is no longer the one to change.
    if (FormYane* roof = w_.paletteColumn()->findChild<FormYane*>()) {
        yaneDisarmKindChange(app_, roof->state().palette);
        roof->refresh();
    }
}
// Finds the palette by its type among the palette column's children, at any depth, and gives null
// when the column holds none. Nothing is cached, so a palette made or removed since the last call
// needs no bookkeeping here, but callers must test the result.
FormHeim* ProgramWiring::planPalette() const {
    return w_.paletteColumn()->findChild<FormHeim*>();
}

namespace {

// The symbol mode's two tool windows over one shared state: FormKigo shown, FormKicg loaded
// beside it and hidden until "CG記号".
QWidget* makeSymbolPalettes(App& a, MDIHForm& w, QWidget* parent) {
    // Both windows are given this one object, so what one of them changes in it the other sees.
    // The two callbacks are filled in before either window is built.
    auto tools = std::make_shared<SymbolModeTools>();
    tools->kigo.mojinShow = [&w](App& x) { MojinShow(x, &w); };
    tools->kigo.sojinShow = [&w](App& x) { SojinShow(x, &w); };
    auto* kigo = new FormKigo(a, tools, parent);
    auto* kicg = new FormKicg(a, tools, parent);
    // The second window is put in through the main window like any palette and hidden at once; the
    // caller receives only the first one.
    w.showPalette(kicg);
    kicg->hide();
    // The picker writes its choice into the window's captions; closing on a chosen symbol
    // selects the registered-symbol tool again, which loads it.
    kigo->state().openSymbolPicker = [&w, kigo](App& x, KigoWindowState& st) {
        SymbolPickerRequest request;
        request.editMode = kModeSymbols;
        request.standardDraft = st.palette.standardSymbols;
        // The request carries the addresses of the captions and not copies, so the picker's choice
        // lands directly in this window's state, and the refresh after the pick shows it.
        request.target.symbolCaption = &st.palette.symbolCaption;
        request.target.angleCaption = &st.palette.angleCaption;
        request.onUnload = [kigo] { kigo->selectTool(8); };
        FormMuKi::pick(x, request, &w);
        kigo->refresh();
    };
    // The two windows take turns: each callback hides the one before it shows the other.
    kigo->state().openCgWindow = [kigo, kicg](App&) {
        kigo->hide();
        kicg->show();
        kicg->open();
    };
    kicg->state().showSymbolWindow = [kigo, kicg](App&) {
        kicg->hide();
        // Tool 0 and line kind 0 are selected while the window is still hidden, so it reappears
        // with that selection in place.
        kigo->selectTool(0);
        kigo->selectLineKind(0);
        kigo->show();
    };
    return kigo;
}

}  // namespace
ProgramWiring::ProgramWiring(App& app, MDIHForm& w) : app_(app), w_(w) {}
// Defined here, where QPrinter is a complete type: the header only declares it, and the unique_ptr
// member cannot delete an incomplete type.
ProgramWiring::~ProgramWiring() = default;

QPrinter& ProgramWiring::listPrinter() {
    if (!listPrinter_) listPrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *listPrinter_;
}

ui::FormPlot* ProgramWiring::plotWindow() const {
    return plot_.data();
}

void ProgramWiring::openPlotWindow() {
    // A window still open is closed before the next is made, so one output window at most is
    // tracked in plot_.
    if (ui::FormPlot* old = plotWindow()) w_.closeChildWindow(old);
    auto* plot = new ui::FormPlot(app_, outputModes, &w_);
    plot->onUnloaded = [this, plot] {
        // Forgets the window only if it is still the current one. If window A reports its
        // unloading after window B has taken its place, plot_ holds B, the test fails and B stays
        // known.
        if (plot_ == plot) plot_ = nullptr;
        w_.closeChildWindow(plot);
    };
    // Recorded before it is shown, so code that runs during the showing already finds it through
    // plotWindow().
    plot_ = plot;
    w_.showChildWindow(plot);
}

std::unique_ptr<ProgramWiring> wireProgram(App& app, MDIHForm& w) {
    auto wiring = std::make_unique<ProgramWiring>(app, w);
    // The callbacks below keep this plain pointer. It stays valid when the unique_ptr is returned,
    // since moving the owner does not move the object, but it ends with the object, which the
    // caller must therefore keep.
    ProgramWiring* hooks = wiring.get();
    addStandardPlotMode(wiring->outputModes);
    addDetailPlotMode(wiring->outputModes);
    addStandardDxfMode(wiring->outputModes);
    addDetailDxfMode(wiring->outputModes);

    // The factories only store how to make a window; their bodies run when the main window asks
    // for one. The plan, rooms and fittings modes share one redraw, registered as the drawing
    // window is made, while the symbol mode registers its own in its palette factory.
    w.setDrawingWindowFactory([](App& a, QWidget* parent) -> QWidget* {
        auto* f = new FormSakuz(a, parent);
        dispatcher(a).setRedraw(kModePlan, [](App& x) { PlanRedraw(x); });
        dispatcher(a).setRedraw(kModeRooms, [](App& x) { PlanRedraw(x); });
        dispatcher(a).setRedraw(kModeFittings, [](App& x) { PlanRedraw(x); });
        return f;
    });
    w.setPaletteFactory(kModePlan, [&w](App& a, QWidget* parent) -> QWidget* {
        auto* palette = new FormHeim(a, parent);
        palette->state().palette.chooseFloor = [&w](App& x) { KaiShow(x, &w); };
        // The picker writes its choice into the palette's captions; closing on a chosen symbol
        // selects the registered-symbol row again, which loads it.
        palette->state().openSymbolPicker = [&w, palette](App& x, HeimWindowState& st) {
            SymbolPickerRequest request;
            request.editMode = kModePlan;
            request.target.symbolCaption = &st.palette.symbolCaption;
            request.target.angleCaption = &st.palette.angleCaption;
            // The callback holds the palette's plain pointer, so the palette must still exist when
            // the picker is closed.
            request.onUnload = [palette] { palette->selectOption(5); };
            FormMuKi::pick(x, request, &w);
            palette->refresh();
        };
        return palette;
    });

    w.setPaletteFactory(kModeRooms, [&w](App& a, QWidget* parent) -> QWidget* {
        auto* palette = new FormHeya(a, parent);
        palette->state().palette.askStepCount = [&w](App& x) { DansuShow(x, &w); };
        return palette;
    });
    w.setPaletteFactory(kModeFittings, [&w, hooks](App& a, QWidget* parent) -> QWidget* {
        auto* palette = new FormTategu(a, parent);
        palette->state().openFittingsList = [&w, hooks](App& x) {
            // The list lives on the stack and exec() blocks until it closes. The printer belongs
            // to the wiring object, so its settings outlast this window.
            ui::FormHirosu list(x, hooks->listPrinter(), &w);
            list.exec();
        };
        palette->refresh();  // the list button is enabled now that it opens something
        // The picker writes the chosen fitting into the palette's label; closing on a chosen
        // fitting selects its class.
        palette->state().openPicker = [&w, palette](App& x, TateguPalette& st, int k) {
            FittingPickerRequest request;
            request.list = fittingPickerList(x.s.EditMode, x.s.InputItem);
            // k counts from 0 and the palette's options for these classes from 1: k = 0 writes its
            // caption into registered[0] and then selects option 1.
            request.caption = &st.registered[static_cast<size_t>(k)];
            request.onUnload = [palette, k] { palette->selectOption(k + 1); };
            FormMuTa::pick(x, request, &w);
            palette->refresh();
        };
        return palette;
    });
    // The roof palette gets no callbacks here. Code that must update it looks it up by type in the
    // palette column, as initRoofWork and roofHeightsShown do.
    w.setPaletteFactory(
        kModeRoof, [](App& a, QWidget* parent) -> QWidget* { return new FormYane(a, parent); });
    w.setPaletteFactory(kModeSymbols, [&w](App& a, QWidget* parent) -> QWidget* {
        dispatcher(a).setRedraw(kModeSymbols, [](App& x) { PlanRedraw(x); });
        return makeSymbolPalettes(a, w, parent);
    });
    app.CgPanelDsp = [](App& a) { CgPanelDsp(a); };

    CommandHooks& h = w.hooks();
    h.selectFirstPlanTool = [hooks] {
        // Does nothing while no plan palette exists.
        if (FormHeim* p = hooks->planPalette()) p->selectOption(0);
    };
    h.planRedraw = [&app] { PlanRedraw(app); };
    h.yaneAryInit = [&app] { YaneAryInit(app.s); };
    h.roofHeightsShown = [&w](const std::string& text) {
        if (FormYane* roof = w.paletteColumn()->findChild<FormYane*>()) {
            yaneHeightsShown(roof->state(), text);
            roof->refresh();
        }
    };
    h.ghostFloorDraw = [&app] { GhostFloorDraw(app); };
    h.yaneOverlay = [&app] { YaneOverlay(app); };
    // The Edit menu's floor copy and mirrors run through the plan editor's click processor.
    h.heimInput = [&app] { dispatcher(app).SakuzMdown(app); };

    // The floor commands reset the CG panel heights while a panel command is active.
    h.cgPanelBoxesShown = [&w](const std::array<std::string, 4>& boxes) {
        if (FormKicg* k = w.paletteColumn()->findChild<FormKicg*>()) {
            k->state().heights = boxes;
            // The four heights are replaced together and the reference goes back to 0 with them;
            // the refresh comes last so that it shows both changes.
            k->state().reference = 0;
            k->refresh();
        }
    };
    h.openFileDialog = [&app, &w] { ui::showFileSelection(app, &w); };
    h.openEnvSettings = [&app, &w] {
        // show() returns at once, unlike the exec() of the other dialogs, so this window is made
        // on the heap and deletes itself on closing. Its closing callback enables the main window
        // again.
        auto* settings = new ui::FormPRset(app, &w);
        settings->setAttribute(Qt::WA_DeleteOnClose);
        settings->onClosed = [&w] { w.setEnabled(true); };
        settings->show();
        // Opened over the main window's middle, the box would hide the launcher's buttons.
        w.placeClearOfLauncher(*settings);
    };
    h.openDataManager = [&app, &w] {
        ui::FormData data(app, &w);
        data.exec();
    };
    h.loadPlanSet = [&app] {
        // ZumenRead takes no argument for the kind of read, so the request code has to be set
        // before the call.
        app.s.ReqCode = kReqPlanSet;
        return ZumenRead(app);
    };
    // The session functions receive the wiring object as their hooks and reach the windows through
    // its overrides, such as closePalettes and showLauncher.
    h.overwriteSave = [&app, hooks] { overwriteSave(app, *hooks); };
    h.saveAndEnd = [&app, hooks] { saveAndEnd(app, *hooks); };
    h.abandon = [&app, hooks] { abandonDrawing(app, *hooks); };
    h.unsavedClose = [&app] { return saveOnClose(app); };
    h.start3dcg = [&app, hooks] { start3dCg(app, *hooks); };

    // The output window: one window for every output mode; each mode's list preparation and
    // run come from the table.
    h.outputAvailable = [hooks](int mode) {
        // Looked up with find so that asking about an unknown mode adds no entry. A mode that is
        // in the table but has no run counts as unavailable too.
        auto it = hooks->outputModes.find(mode);
        return it != hooks->outputModes.end() && it->second.run;
    };
    h.openPlotWindow = [hooks] { hooks->openPlotWindow(); };
    h.plotList = [hooks] {
        if (ui::FormPlot* p = hooks->plotWindow()) p->output().prepare();
    };
    // This copies the callback, so it must follow the assignment of plotList; a later change to
    // plotList would not reach it.
    h.hsOutPrep = h.plotList;
    wiring->elevation = wireElevation(app, w);
    wiring->detail = wireDetailEditor(app, w);
    {
        auto creation = wireDetailCreation(app, w);
        // Needs wiring->detail to be set already. The creation windows keep this plain pointer,
        // and since detailCreation is declared after detail in the class, it is destroyed first
        // and the editor outlives it.
        DetailScreens* editor = wiring->detail.get();
        creation->hsOpen = [&app, editor] { HSOpen(app, *editor); };
        wiring->detailCreation = std::move(creation);
    }
    return wiring;
}

}  // namespace brak
