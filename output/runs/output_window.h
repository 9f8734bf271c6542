// FormPlot, the output window, as logic: the controls' state, the settings summary, arming a
// drawing for placement, the cross-hair and placement box on the sheet preview, the clicks,
// the run button, leaving the mode and the settings button. Every real action is the run
// procedure of the mode, taken from a table that each output (standard drawings to paper,
// to DXF/SXF, detailed plans) fills with its list preparation and its run.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/canvas.h"
#include "output/runs/output_host.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/glyph_raster.h"

namespace vb {
class Steps;
}

namespace brak {

class OutputWindow;

// The list preparation, the run procedure and the preview drawer of one output mode (90 to
// 93).
struct OutputModeProcs {
    std::function<void(OutputWindow&)> prepare;  // PlotList, HSOutPrep
    std::function<void(OutputWindow&)> run;      // PlotRun, DxfSxfOut, HSSakuzu, HSDxfOut
    std::function<void(OutputWindow&)> redraw;   // SheetDsp, HSSheetDsp
};
using OutputModeTable = std::map<int, OutputModeProcs>;

// What FormPlot's controls hold.
struct PlotControls {
    std::array<std::string, 19> drawingList{};  // Combo2, entry i - 1 is sheet row i
    int drawingIndex = -1;                      // Combo2.ListIndex
    bool orientationShown = true;               // Combo1(0) "横方向", "縦方向"
    int orientationIndex = 0;
    std::vector<std::string> scaleList;  // Combo1(1)
    int scaleIndex = 1;
    int wallStyleIndex = 0;  // Combo3(0) "標準", "白抜", "塗潰"
    int roofIndex = 0;       // Combo3(1) "なし", "付き"
    bool planTypeEnabled = true;
    bool placeSelected = false;   // Option1(0) "図面配置"
    bool removeSelected = false;  // Option1(1) "配置解除"
    std::string runCaption = "作図開始";
    std::string endCaption = "作図終了";
    std::array<std::string, 5> summary{};  // Label1(0) … Label1(4)
    std::array<bool, 5> summaryShown{true, true, true, true, true};
};

class OutputWindow {
  public:
    // `preview` is the sheet preview Picture3.
    OutputWindow(App& app, OutputHost& host, Canvas& preview, const OutputModeTable& modes);

    App& app;
    OutputHost& host;
    Canvas& preview;
    PlotControls c;
    // The drawing set as the outputs read it: a copy loaded afresh by the list preparation
    // (and line-end adjusted for the standard drawings), never the open drawing.
    AppState drawing;
    // Character strokes of the run, rendered once per character.
    GlyphCache glyphs;

    bool isPaperMode() const;     // 90, 92
    bool isStandardMode() const;  // 90, 91
    // The paper factor of the chosen paper (DwgParam(1,2)).
    double paperFactor() const;

    // Events.
    void Form_Load();
    void Combo2_Click();
    void Combo1_Click();
    void Option1_Click(int index);
    void Picture3_MouseMove(double x, double y);
    void Picture3_MouseDown(double x, double y);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // The settings dialog closed: the settings and the sheet afresh.
    void settingsClosed();
    // The window is about to close: false keeps it open.
    bool Form_Unload();

    // Public members.
    void Prset();
    void Croff();
    // Placing a drawing on the sheet ends: the cursor put away, the sheet shown again by `show`,
    // a beep.
    void endPlacing(void (*show)(OutputWindow&));
    // For a plot, the cursor moved before a placement is stored, so that the placement box
    // lies within the plotted window of the paper. A drawing larger than the window is placed
    // against its top-left corner, and the user is told that it runs off.
    void keepPlacementOnSheet();
    // The plan set read afresh into `drawing`, the window's copy, as one step of `step`; whether
    // it was read (the copy is left as it was when not).
    bool readDrawingCopy(vb::Steps& step);
    void MENUX();
    void PlotMsg();
    // The list preparation, the run procedure and the preview drawer of the mode.
    void prepare();
    void run();
    void redraw();

    // The wall style of the plans as the lists choose it (planStyleOf).
    int planStyle() const;
    // The preview box of standard row `row` where it lies: all the plot draws for it.
    SheetRect drawnExtent(int row);

  private:
    void crossFigure();
    const OutputModeTable& modes_;
    // The placement box about the cursor, when it is the drawing's plotted extent.
    std::optional<SheetRect> cursorBox_;
};

// PlotList: the plan set read afresh into the window's copy, its openings lengthened at free
// ends, the sheet table built from the drawing files' headers, and the preview drawn.
void PlotList(OutputWindow& w);
// SheetDsp of the standard drawings, with the drawing list refilled.
void SheetDsp(OutputWindow& w);
// PlotRun: place, remove or run by InputItem.
void PlotRun(OutputWindow& w);

// The output table of this subsystem: mode 90, standard drawings to paper.
void addStandardPlotMode(OutputModeTable& table);

}  // namespace brak
