// The conversion run of the detailed plans to DXF or SXF.
#include "output/runs/detail_dxf_run.h"

#include "output/runs/detail_plot.h"
#include "output/runs/dxf_export_run.h"
#include "output/sinks/dxf_writer.h"
#include "output/sinks/sxf_writer.h"
#include "project/drawing_load.h"

namespace brak {

namespace {

void runDetailExport(OutputWindow& w) {
    App& app = w.app;
    AppState& s = app.s;
    ExportRunSteps run;
    run.nameLetter = 'H';
    run.anythingPlaced = [&] { return anyDetailFloorPlaced(s.SheetLayout); };
    run.records = [&](vb::Steps& step, std::string& bytes) {
        // The run's own copy of the window's set (its module), with the detailed plan loaded
        // into it: after the run no detailed plan is held anywhere.
        AppState d = w.drawing;
        bool loaded = false;
        step([&] { loaded = DetailLoad(app, d); });
        if (step.left() || !loaded) return false;
        const int paper = s.DwgParam(1, 2);
        const ExportSheet e = detailExportSheet(paper);
        step([&] {
            bytes = hsDumBytes(d, s.SheetLayout, {w.paperFactor(), e.hx, e.hy, paper, d.ModuleMm});
        });
        return !step.left();
    };
    run.file = [&](std::string_view dum, int format, const std::string& name,
                   const std::tm& written, const vb::ContentWriter& write) {
        write(detailExportFile(readDetailDxfDum(dum), format, s.SxfLineWidth, s.DwgParam(1, 2),
                               name, written));
    };
    runDxfSxfExport(w, run);
}

}  // namespace

ExportSheet detailExportSheet(int paperCode) {
    if (paperCode < 1 || paperCode > 4) return {0, 0};
    return exportSheet(paperCode);
}

std::string detailExportFile(std::vector<HsDumRecord> records, int format, int lineWidth,
                             int paperCode, const std::string& fileName, const std::tm& written) {
    const ExportSheet e = detailExportSheet(paperCode);
    // Every line of the sheet is written once.
    leaveOutRepeats(records);
    if (format == 1) return dxfFileBytes(records, e.hx, e.hy, {TextSlot::DirectionCode});
    SxfParams p;
    p.format = format;
    p.lineWidth = lineWidth;
    p.hx = e.hx;
    p.hy = e.hy;
    p.paperCode = paperCode;
    p.fileName = fileName;
    p.written = written;
    p.rules = detailSxfRules();
    return sxfFileBytes(records, p);
}

void HSDxfOut(OutputWindow& w) {
    w.host.pumpEvents();
    switch (w.app.s.InputItem) {
        case 1:
            // Floors go onto the export's sheet as they are, never turned.
            return placeDetailFloor(w, 1);
        case 2:
            return removeDetailFloors(w);
        case 3:
            return runDetailExport(w);
        default:
            return;
    }
}

void addDetailDxfMode(OutputModeTable& table) {
    table[kModeDxfDetail] = {HSOutPrep, HSDxfOut, HSSheetDsp};
}

}  // namespace brak
