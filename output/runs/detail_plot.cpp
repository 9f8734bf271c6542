// The detailed plans on paper.
#include "output/runs/detail_plot.h"

#include "common/files.h"
#include "common/steps.h"
#include "output/renderers/elevation_plot.h"
#include "output/runs/plot_handoff.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/paper_plotter.h"
#include "output/sinks/plot_emitter.h"
#include "output/sinks/plot_placement.h"
#include "project/drawing_load.h"

namespace brak {

namespace {

// Builds the whole plot text in memory, saves it as one file and only then calls Prout. Answering
// anything but Yes, a failed load, missing text or a save step that was left returns first, so
// Prout never runs on a plot that this call did not finish.
void runDetailPlot(OutputWindow& w) {
    App& app = w.app;
    AppState& s = app.s;
    if (app.ask({"◎用紙への作図準備は出来ていますか？", "作図開始確認", vb::Buttons::YesNo}) !=
        vb::Answer::Yes)
        return;
    PlottingMessage plotting(app);
    std::optional<std::string> text;
    {
        // The block ends before Prout, so the busy scope is over by the time the hand-off starts.
        BusyScope busy(w.host);
        const PlotFileParams p = plotterParams(s);
        // The plan read for the sheet gives the module; the floors come from the .HS file.
        AppState drawing = w.drawing;
        // Starts as true so that a sheet with no floor placed skips DetailLoad and still gives a
        // plot, holding just the header, the pen choice and the end.
        bool loaded = true;
        if (anyDetailFloorPlaced(s.SheetLayout)) loaded = DetailLoad(app, drawing);
        if (!loaded) return;
        text = detailPlotFileText(app, drawing, s.SheetLayout, p, w.glyphs,
                                  [&w] { w.host.pumpEvents(); });
        if (!text) return;
        vb::Steps step(app.reporter());
        step([&] { vb::safeSave(vb::filePath(s.AppDir, kPlotFileName), *text); });
        if (step.left()) return;
    }
    Prout(app, w.host);
}

}  // namespace

bool anyDetailFloorPlaced(const VbArray<Integer>& sheet) {
    for (int row = 1; row <= kFloors; ++row)
        if (sheet(row, kSheetPlaced) == 1) return true;
    return false;
}

void placeDetailFloor(OutputWindow& w, int turn) {
    AppState& s = w.app.s;
    // The list index counts from 0 and the sheet rows from 1: index 2 is row 3, and an index of -1
    // gives row 0, which the range test turns away.
    const int row = w.c.drawingIndex + 1;
    if (row >= 1 && row <= kFloors) {
        w.keepPlacementOnSheet();
        placeRow(s.SheetLayout, row, turn, w.c.scaleIndex + 1, s.CursorX, s.CursorY, s.PickY(1));
    }
    // With no floor chosen nothing is stored, but placing still ends.
    w.endPlacing(HSSheetDsp);
}

void removeDetailFloors(OutputWindow& w) {
    AppState& s = w.app.s;
    const int removed = removeDetailRowsAt(s.SheetLayout, s.CursorX, s.CursorY, w.paperFactor());
    // One beep for each floor taken off; a click that hits none is silent, but the sheet is drawn
    // again all the same.
    for (int i = 0; i < removed; ++i) w.app.beep();
    HSSheetDsp(w);
}

std::optional<std::string> detailPlotFileText(App& app, const AppState& drawing,
                                              const VbArray<Integer>& sheet,
                                              const PlotFileParams& params, GlyphCache& glyphs,
                                              const std::function<void()>& onCharacter) {
    // The emitter writes into this string, so it is declared first and outlives both the emitter
    // and the plotter.
    std::string text;
    vb::Steps step(app.reporter());
    std::unique_ptr<PlotEmitter> e = makePlotEmitter(params.language, params.stepFactor, text);
    PaperPlotter plotter(*e, glyphs);
    plotter.onCharacter = onCharacter;
    step([&] {
        e->header(params.paperCode, params.originCode);
        e->PlPen1();
    });
    for (int floor = 1; floor <= kFloors; ++floor) {
        // A placed floor with turn 0 is left out too; the turns stored by placing start at 1 for
        // orientation index 0.
        if (sheet(floor, kSheetPlaced) != 1 || sheet(floor, kSheetTurn) == 0) continue;
        if (!drawing.DrawElemNext.inBounds(floor)) continue;
        step([&] {
            DrawElemPlot(drawing, floor,
                         detailPlacementFor(sheet, floor, params.paperCode, drawing.ModuleMm),
                         plotter, {false, true, false});
        });
    }
    step([&] { e->PlEnd(); });
    // Checked once after all steps: if any was left, the partial text is dropped instead of
    // returned.
    if (step.left()) return std::nullopt;
    return text;
}

void HSOutPrep(OutputWindow& w) {
    App& app = w.app;
    vb::Steps step(app.reporter());
    const bool loaded = w.readDrawingCopy(step);
    step([&] {
        // The layout is dimensioned even when the drawing was not read, because HSSheetDsp below
        // reads it either way.
        if (loaded)
            prepareDetailSheet(app.s.SheetLayout, w.drawing);
        else
            app.s.SheetLayout.ReDim({{0, 18}, {0, 12}});
    });
    step([&] { HSSheetDsp(w); });
}

void HSSheetDsp(OutputWindow& w) {
    drawDetailSheet(w.preview, w.app.s.SheetLayout, w.paperFactor());
    const auto list = detailDrawingList(w.app.s.SheetLayout);
    // Cleared first so that entries beyond the end of the new list do not keep old text.
    w.c.drawingList.fill({});
    std::copy(list.begin(), list.end(), w.c.drawingList.begin());
    w.host.refresh();
}

void HSSakuzu(OutputWindow& w) {
    w.host.pumpEvents();
    switch (w.app.s.InputItem) {
        case 1:
            return placeDetailFloor(w, w.c.orientationIndex + 1);
        case 2:
            return removeDetailFloors(w);
        case 3:
            return runDetailPlot(w);
        default:
            return;
    }
}

void addDetailPlotMode(OutputModeTable& table) {
    table[kModePlotDetail] = {HSOutPrep, HSSakuzu, HSSheetDsp};
}

}  // namespace brak
