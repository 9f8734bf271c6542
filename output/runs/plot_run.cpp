// PlotRun: placing, removing and the run that writes and hands off PLOTOUT.GL.
#include "output/runs/plot_run.h"
#include "common/large_buffer.h"

#include "common/files.h"
#include "common/steps.h"
#include "core/wall_openings.h"
#include "output/renderers/elevation_plot.h"
#include "output/renderers/plan_plot.h"
#include "output/runs/output_window.h"
#include "output/runs/plot_handoff.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/paper_plotter.h"
#include "output/sinks/plot_emitter.h"
#include "project/drawing_load.h"

namespace brak {

namespace {

bool anyPlaced(const VbArray<Integer>& sheet, int first, int last) {
    for (int row = first; row <= last; ++row)
        if (sheet(row, kSheetPlaced) != 0) return true;
    return false;
}

// planStyle stays at 1 when no floor plan is placed, as only PlotDraw uses it. The question comes
// before both guards, so a No leaves the message line and the busy state untouched; after it, the
// guards end on every return.
void runPlot(OutputWindow& w) {
    App& app = w.app;
    AppState& s = app.s;
    int planStyle = 1;
    if (anyPlaced(s.SheetLayout, 1, 5))
        planStyle = planStyleOf(w.c.wallStyleIndex, w.c.roofIndex, w.drawing.PlanSetting(7));
    vb::Answer a = app.ask({"◎用紙への作図準備はＯＫですか？", "作図開始確認", vb::Buttons::YesNo});
    if (a != vb::Answer::Yes) return;
    PlottingMessage plotting(app);
    BusyScope busy(w.host);
    PlotFileParams p = plotterParams(s);
    p.planStyle = planStyle;
    std::optional<std::string> text =
        plotFileText(app, w.drawing, s.SheetLayout, p, w.glyphs, [&w] { w.host.pumpEvents(); });
    if (!text) return;
    vb::Steps step(app.reporter());
    // Prout works from the file in the program folder, not from the text. A failed save therefore
    // has to end the run here, or a missing or earlier PLOTOUT.GL would be handed off.
    step([&] { vb::safeSave(vb::filePath(s.AppDir, kPlotFileName), *text); });
    if (step.left()) return;
    Prout(app, w.host);
}

}  // namespace

// The cursor is read only after keepPlacementOnSheet has run, so the row stores the position as
// that call leaves it. PickY(1) goes in as the frame height that placeRow takes off y.
void placeChosenDrawing(OutputWindow& w, int row, int orientation, int scale) {
    AppState& s = w.app.s;
    if (row < 1 || row > kStandardRows) return;
    w.keepPlacementOnSheet();
    placeRow(s.SheetLayout, row, orientation, scale, s.CursorX, s.CursorY, s.PickY(1));
    w.endPlacing(SheetDsp);
}

void removeDrawingsAtCursor(OutputWindow& w) {
    AppState& s = w.app.s;
    const int removed = removeRowsAt(s.SheetLayout, s.CursorX, s.CursorY, w.paperFactor());
    for (int i = 0; i < removed; ++i) w.app.beep();
    SheetDsp(w);
}

PlotFileParams plotterParams(const AppState& s) {
    PlotFileParams p;
    p.language = s.DwgParam(1, 3);
    p.stepFactor = s.DwgParam(1, 5);
    p.paperCode = s.DwgParam(1, 2);
    p.originCode = s.DwgParam(1, 4);
    return p;
}

// Wall style index 2 with roof lines gives 2 + 1 + 10 = 13, without them 3.
int planStyleOf(int wallStyleIndex, int roofIndex, int structureKind) {
    if (structureKind != 1) return 2;
    return wallStyleIndex + 1 + (roofIndex == 1 ? 10 : 0);
}

std::optional<std::string> plotFileText(App& app, AppState& drawing, const VbArray<Integer>& sheet,
                                        const PlotFileParams& params, GlyphCache& glyphs,
                                        const std::function<void()>& onCharacter) {
    std::string text;
    vb::reserveLarge(text, placedPlansOutputGuess(drawing, sheet));
    vb::ErrorReporter report = app.reporter();
    vb::Steps step(report);
    // The emitter appends to `text`, which is declared before it and so outlives it.
    std::unique_ptr<PlotEmitter> e = makePlotEmitter(params.language, params.stepFactor, text);
    PaperPlotter plotter(*e, glyphs);
    plotter.onCharacter = onCharacter;
    step([&] {
        e->header(params.paperCode, params.originCode);
        e->runPen();
    });
    // The scope closes before the elevation part, so the steady tables are gone when ElevLoad
    // loads into the same drawing.
    if (anyPlaced(sheet, 1, 5)) {
        const SteadyPlanTables steady(drawing);  // the plans only read the tables
        if (!PlotDraw(drawing, sheet, {params.planStyle, params.paperCode}, plotter, report))
            return std::nullopt;
    }
    bool faces = false;
    for (int row = 6; row <= 9; ++row) faces = faces || sheet(row, kSheetPlaced) == 1;
    if (faces) {
        if (!ElevLoad(app, drawing)) return std::nullopt;
        // Set only after the plans, which are therefore drawn without integer arcs.
        plotter.setIntegerArcs(true);
        // Face 1 is sheet row 6 and face 4 is row 9.
        for (int face = 1; face <= kFaces; ++face)
            if (sheet(face + 5, kSheetPlaced) == 1)
                step([&] { FacePlot(drawing, sheet, face, params.paperCode, plotter); });
    }
    step([&] { e->PlEnd(); });
    // An error in the header, a face or the end command gives nothing here, so a partly built text
    // is not returned.
    if (step.left()) return std::nullopt;
    return text;
}

// Pending events run first, so the lists and InputItem are read as those events leave them. List
// indices count from 0 and table codes from 1; an index of -1 becomes row 0, which
// placeChosenDrawing turns away.
void PlotRun(OutputWindow& w) {
    AppState& s = w.app.s;
    w.host.pumpEvents();
    const int orientation = w.c.orientationIndex + 1;
    const int scale = w.c.scaleIndex + 1;
    const int row = w.c.drawingIndex + 1;
    switch (s.InputItem) {
        case 1:
            return placeChosenDrawing(w, row, orientation, scale);
        case 2:
            return removeDrawingsAtCursor(w);
        case 3:
            return runPlot(w);
        default:
            return;
    }
}

}  // namespace brak
