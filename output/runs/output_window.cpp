// The output window's events, its settings summary and the sheet of the standard drawings.
#include "output/runs/output_window.h"

#include "common/steps.h"
#include "common/vb_types.h"
#include "core/codes.h"
#include "core/menu_states.h"
#include "core/wall_openings.h"
#include "output/runs/line_end_adjust.h"
#include "output/runs/plot_handoff.h"
#include "output/runs/plot_run.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/sheet_extent.h"
#include "project/drawing_load.h"
#include "project/env_settings.h"

namespace brak {

namespace {

constexpr int kCrossColour = 12;
constexpr int kFrameColour = 4;

// The match is exact; an empty, missing or unknown setting gives the fallback, so callers can rely
// on getting one of the listed values.
std::string oneOf(const std::string& v, std::initializer_list<const char*> allowed,
                  const char* fallback) {
    for (const char* a : allowed)
        if (v == a) return v;
    return fallback;
}

}  // namespace

// The copy starts as the open state, and readDrawingCopy replaces it later. The mode table is held
// by reference and must outlive the window.
OutputWindow::OutputWindow(App& a, OutputHost& h, Canvas& p, const OutputModeTable& modes)
    : app(a), host(h), preview(p), drawing(a.s), modes_(modes) {}

bool OutputWindow::isPaperMode() const {
    return app.s.EditMode == kModePlotStandard || app.s.EditMode == kModePlotDetail;
}
bool OutputWindow::isStandardMode() const {
    return app.s.EditMode == kModePlotStandard || app.s.EditMode == kModeDxfStandard;
}
double OutputWindow::paperFactor() const {
    return paperSheetScale(app.s.DwgParam(1, 2));
}

// EditMode must be set before this runs, because captions, scales and summary all depend on it.
// The drawing list stays empty with index -1, so MENUX arms nothing until the mode's preparation
// has filled it.
void OutputWindow::Form_Load() {
    AppState& s = app.s;
    vb::Steps step(app.reporter());
    step([&] {
        s.CloseOk = 0;
        ZMset0(app);
        notifyMain(app);
    });
    step([&] {
        c.orientationShown = isPaperMode();
        c.orientationIndex = 0;
        c.runCaption = isPaperMode() ? "作図開始" : "変換開始";
        c.endCaption = isPaperMode() ? "作図終了" : "変換終了";
    });
    step([&] {
        // Index 1 means 1/100 for the standard drawings but 1/50 for the detailed plans; MENUX
        // stores either as 2, its position counted from 1.
        if (isStandardMode()) {
            c.scaleList = {"1/50", "1/100", "1/150", "1/200"};
            c.scaleIndex = 1;
            c.wallStyleIndex = 0;
            c.roofIndex = 0;
            c.planTypeEnabled = true;
        } else {
            c.scaleList = {"1/30", "1/50", "1/75", "1/100", "1/150"};
            c.scaleIndex = 1;
            c.planTypeEnabled = false;
        }
    });
    step([&] {
        c.drawingList.fill({});
        c.drawingIndex = -1;
    });
    step([&] { Prset(); });
    step([&] { preview.setScale(kSheetUserScale); });
    step([&] {
        s.CrossShown = 0;
        s.PickX(1) = 0;
        s.PickY(1) = 0;
        s.InputItem = 0;
    });
    host.refresh();
}

// Turns the settings lines into DwgParam values and summary texts. Items count from 1 and a
// missing one reads as empty, so a plot without any settings gets HP-GL, lower-left origin, 0.1 mm
// steps and A1. A conversion sets just the paper size and leaves the plotter values as they were.
void OutputWindow::Prset() {
    AppState& s = app.s;
    vb::Steps step(app.reporter());
    std::vector<std::string> items;
    step([&] { items = readSettingsItems(s.AppDir); });
    auto item = [&](size_t n) { return n <= items.size() ? items[n - 1] : std::string(); };
    step([&] {
        if (isPaperMode()) {
            const std::string type = oneOf(item(5), {"HP-GL", "GP-GL", "プリンタ"}, "HP-GL");
            // The printer shares value 2 with HP-GL; only GP-GL is 1. For GP-GL the origin
            // parameter is not touched and its summary line is blank.
            s.DwgParam(1, 3) = type == "GP-GL" ? 1 : 2;
            c.summary[0] = type;
            c.summary[2] = "ﾎﾟｰﾄ " + normalizedPlotPort(item(4));
            if (type == "GP-GL") {
                c.summary[1].clear();
            } else {
                const std::string origin = oneOf(item(6), {"左下端", "中央"}, "左下端");
                s.DwgParam(1, 4) = origin == "中央" ? 1 : 2;
                c.summary[1] = "原点 " + origin;
            }
            const std::string step = oneOf(item(7), {"0.1", "0.025"}, "0.1");
            // The value is the number of plotter steps in 0.1 mm: 0.1 / 0.025 = 4.
            s.DwgParam(1, 5) = step == "0.025" ? 4 : 1;
            c.summary[4] = step + "mmｽﾃｯﾌﾟ";
            c.summaryShown = {true, true, true, true, true};
        } else {
            c.summary[0] = item(2);
            c.summaryShown = {true, false, false, true, false};
        }
        const std::string paper = oneOf(item(8), {"A1", "A2", "A3", "A4"}, "A1");
        // oneOf has limited the text to A1 … A4, so the second character exists and "A3" gives 3.
        s.DwgParam(1, 2) = paper[1] - '0';
        c.summary[3] = "用紙  " + paper;
    });
    host.refresh();
}

// Called on mouse moves, so the message is set only when its text changes.
void OutputWindow::PlotMsg() {
    const int item = app.s.InputItem;
    const std::string text = item == 1   ? "図面を配置して下さい。"
                             : item == 2 ? "配置を削除する図面を指示して下さい。"
                                         : "";
    if (app.main.Msg != text) app.setMsg(text);
}

// Draws in the draw mode the caller has set. In NotXor mode a second identical call removes the
// figure, so the cursor, PickStyle, PickX, PickY and cursorBox_ must not change between drawing
// and erasing it.
void OutputWindow::crossFigure() {
    const AppState& s = app.s;
    const UserScale sc = preview.scale();
    const double x = s.CursorX, y = s.CursorY;
    preview.line(sc.left, y, sc.left + sc.width, y, paletteColor(kCrossColour));
    preview.line(x, sc.top, x, sc.top + sc.height, paletteColor(kCrossColour));
    // cursorBox_ holds signed offsets from the cursor, while PickX and PickY hold distances to
    // either side. A 40 by 30 frame with the cursor at (100, 80) gives a box from (100, 50) to
    // (140, 80).
    if (s.PickStyle != kPickPlacementBox) return;
    if (cursorBox_)
        preview.box(x + cursorBox_->left, y + cursorBox_->top, x + cursorBox_->right,
                    y + cursorBox_->bottom, paletteColor(kFrameColour));
    else
        preview.box(x - s.PickX(1), y - s.PickY(1), x + s.PickX(2), y + s.PickY(2),
                    paletteColor(kFrameColour));
}

// Erases the figure if one is shown and returns the preview to Copy mode in either case, because
// Picture3_MouseMove leaves it in NotXor.
void OutputWindow::Croff() {
    preview.setDrawMode(DrawMode::NotXor);
    if (app.s.CrossShown == 1) {
        crossFigure();
        app.s.CrossShown = 0;
    }
    preview.setDrawMode(DrawMode::Copy);
}

// The figure goes first, while PickStyle still says that it includes the box. With InputItem back
// at 0, later moves and clicks on the sheet do nothing until a drawing is armed again.
void OutputWindow::endPlacing(void (*show)(OutputWindow&)) {
    Croff();
    app.s.InputItem = 0;
    app.s.PickStyle = 0;
    c.placeSelected = false;
    show(*this);
    app.beep();
}

// Reads through a temporary App that has its own copy of the state, so neither the open drawing
// nor the window's copy is changed by a failed read. Only a successful result is moved into
// `drawing`.
bool OutputWindow::readDrawingCopy(vb::Steps& step) {
    bool loaded = false;
    step([&] {
        App reader(app.svc);
        reader.s = app.s;
        reader.s.ReqCode = kReqPlanSet;
        loaded = ZumenRead(reader);
        if (loaded) drawing = std::move(reader.s);
    });
    return loaded;
}

void OutputWindow::keepPlacementOnSheet() {
    // A conversion has no plotter window: its sheet grows to hold what lies past the paper.
    if (!isPaperMode()) return;
    AppState& s = app.s;
    // Without an extent box the Pick distances become signed offsets: a 40 by 30 frame runs from
    // -30 to 0 vertically and from 0 to 40 horizontally.
    const SheetRect box =
        cursorBox_ ? *cursorBox_ : SheetRect{-s.PickX(1), -s.PickY(1), s.PickX(2), s.PickY(2)};
    const KeptPlacement k =
        keepBoxOnSheet(box, s.CursorX, s.CursorY, plotAreaOnSheet(s.DwgParam(1, 2)));
    // The figure must already be erased here, as Picture3_MouseDown does, since it could not be
    // removed from its old place once the cursor has moved.
    s.CursorX = static_cast<float>(k.x);
    s.CursorY = static_cast<float>(k.y);
    if (!k.fits)
        app.ask({"図面が用紙からはみ出します。\r\nはみ出した部分は作図されません。", "図面配置",
                 vb::Buttons::Ok, vb::Icon::Exclamation});
}

// Arms the chosen drawing: writes turn and scale to its sheet row, works out the box about the
// cursor and sets InputItem to 1. Callers take a shown figure off first, because the box changes
// here. No choice, or an empty list entry, disarms placing instead.
void OutputWindow::MENUX() {
    AppState& s = app.s;
    const int index = c.drawingIndex;
    if (index < 0 || index >= static_cast<int>(c.drawingList.size()) ||
        c.drawingList[static_cast<size_t>(index)].empty()) {
        s.InputItem = 0;
        s.PickStyle = 0;
        s.PickPhase = 0;
        host.refresh();
        return;
    }
    const int row = index + 1;
    s.SheetLayout(row, kSheetTurn) = isPaperMode() ? c.orientationIndex + 1 : 1;
    s.SheetLayout(row, kSheetScale) = c.scaleIndex + 1;
    // The frame is worked out from the row, so turn and scale have to be stored before this call.
    const SheetFrame f = isStandardMode() ? standardFrame(s.SheetLayout, row, paperFactor())
                                          : detailFrame(s.SheetLayout, row, paperFactor());
    s.PickX(1) = 0;
    s.PickY(1) = static_cast<float>(f.height);
    s.PickX(2) = static_cast<float>(f.width);
    s.PickY(2) = 0;
    // Plotting the standard drawings, the box follows the drawing's plotted extent about the
    // cursor, the frame's lower-left corner.
    cursorBox_.reset();
    // The row is moved for a moment so that the frame's lower-left corner lies at (0, 0); a height
    // of 30 puts its Y at -30. The measured extent is then already relative to the cursor. The old
    // position is put back, so choosing a drawing does not move one already placed.
    if (isStandardMode() && isPaperMode()) {
        const Integer keptX = s.SheetLayout(row, kSheetX), keptY = s.SheetLayout(row, kSheetY);
        s.SheetLayout(row, kSheetX) = 0;
        s.SheetLayout(row, kSheetY) = vb::CInt(-f.height);
        cursorBox_ = drawnExtent(row);
        s.SheetLayout(row, kSheetX) = keptX;
        s.SheetLayout(row, kSheetY) = keptY;
    }
    s.InputItem = 1;
    s.PickStyle = kPickPlacementBox;
    s.PickPhase = 0;
    c.placeSelected = true;
    c.removeSelected = false;
    host.refresh();
}

void OutputWindow::Combo2_Click() {
    if (app.s.CrossShown == 1) Croff();
    MENUX();
}

// A changed orientation or scale matters at once only while placing is armed; otherwise MENUX
// picks it up at the next arming.
void OutputWindow::Combo1_Click() {
    if (!c.placeSelected) return;
    if (app.s.CrossShown == 1) Croff();
    MENUX();
}

// Index 0 arms placing. The other option sets InputItem to 2, which draws no cross-hair and lets
// the next click on the sheet reach the run procedure as a removal.
void OutputWindow::Option1_Click(int index) {
    if (index == 0) {
        c.placeSelected = true;
        c.removeSelected = false;
        if (app.s.CrossShown == 1) Croff();
        MENUX();
        return;
    }
    c.placeSelected = false;
    c.removeSelected = true;
    Croff();
    app.s.InputItem = 2;
    app.s.PickStyle = 0;
    app.s.PickPhase = 0;
    host.refresh();
}

void OutputWindow::Picture3_MouseMove(double x, double y) {
    if (host.hourglass()) return;
    PlotMsg();
    AppState& s = app.s;
    if (s.InputItem != 1) return;
    preview.setDrawMode(DrawMode::NotXor);
    // The old figure is erased with the old cursor before the new position is stored; the other
    // order would leave a trail on the preview.
    if (s.CrossShown == 1) crossFigure();
    s.CursorX = static_cast<float>(x);
    s.CursorY = static_cast<float>(y);
    crossFigure();
    s.CrossShown = 1;
}

void OutputWindow::Picture3_MouseDown(double x, double y) {
    if (host.hourglass() || app.s.InputItem <= 0) return;
    // The figure of the last move goes before the cursor takes the clicked point.
    Croff();
    app.s.CursorX = static_cast<float>(x);
    app.s.CursorY = static_cast<float>(y);
    run();
}

// InputItem 3 tells the mode's run procedure that the button was pressed; clicks on the sheet
// reach the same procedure with 1 or 2.
void OutputWindow::Command1_Click() {
    Croff();
    app.s.InputItem = 3;
    run();
}

void OutputWindow::Command2_Click() {
    Croff();
    const bool paper = isPaperMode();
    vb::Answer a =
        app.ask({std::string(paper ? "作図" : "DXF･SXF変換") + "を終了してよろしいですか？",
                 paper ? "用紙に印刷" : "DXF･SXFファイル変換", vb::Buttons::YesNo});
    if (a != vb::Answer::Yes) return;
    showLauncher(app, true);
    // Set before unloading so that Form_Unload does not ask a second time.
    app.s.CloseOk = 1;
    host.unload();
}

// A refusal returns before anything is changed, so the window carries on in its mode. Once agreed,
// the mode and the input state are cleared before the main window is notified.
bool OutputWindow::Form_Unload() {
    AppState& s = app.s;
    if (s.CloseOk == 0) {
        vb::Answer a = app.ask({"終了してよろしいですか？", "MorvanePro の終了", vb::Buttons::YesNo,
                                vb::Icon::Question, 2});
        if (a != vb::Answer::Yes) return false;
        s.CloseOk = 1;
    }
    ZMset1(app);
    s.EditMode = kModeNone;
    s.InputItem = 0;
    s.PickStyle = 0;
    notifyMain(app);
    return true;
}

// The figure is erased before the question, and the next mouse move draws it again if the user
// cancels. Agreeing only opens the dialog; the sheet is rebuilt in settingsClosed.
void OutputWindow::Command3_Click() {
    Croff();
    vb::Answer a =
        app.ask({"配置した内容は無効になります。", "設定変更確認", vb::Buttons::OkCancel});
    if (a != vb::Answer::Ok) return;
    host.openSettings();
}

// Prset comes first because the preview drawn by the preparation depends on the paper size it
// stores.
void OutputWindow::settingsClosed() {
    host.setWindowsEnabled(true);
    Prset();
    prepare();
}

// A mode without a table entry, or with an empty procedure, does nothing; run and redraw follow
// the same rule.
void OutputWindow::prepare() {
    auto it = modes_.find(app.s.EditMode);
    if (it != modes_.end() && it->second.prepare) it->second.prepare(*this);
}

void OutputWindow::run() {
    auto it = modes_.find(app.s.EditMode);
    if (it != modes_.end() && it->second.run) it->second.run(*this);
}

void OutputWindow::redraw() {
    auto it = modes_.find(app.s.EditMode);
    if (it != modes_.end() && it->second.redraw) it->second.redraw(*this);
}

int OutputWindow::planStyle() const {
    return planStyleOf(c.wallStyleIndex, c.roofIndex, drawing.PlanSetting(7));
}

// Combines the geometry of the window's copy with the placements in the open state's sheet table,
// so both must be current.
SheetRect OutputWindow::drawnExtent(int row) {
    return drawnExtentOnSheet(drawing, app.s.SheetLayout, row, app.s.DwgParam(1, 2), planStyle());
}

void SheetDsp(OutputWindow& w) {
    // A plot shows the plotted window and each drawing's whole plotted extent; a conversion
    // has no plotter window and shows the frames.
    if (w.isPaperMode())
        drawStandardSheet(
            w.preview, w.app.s.SheetLayout, w.paperFactor(),
            [&w](int row) { return w.drawnExtent(row); }, plotAreaOnSheet(w.app.s.DwgParam(1, 2)));
    else
        drawStandardSheet(w.preview, w.app.s.SheetLayout, w.paperFactor());
    const auto list = standardDrawingList(w.app.s.SheetLayout);
    // Cleared first so that no entry of an earlier, longer list remains. The chosen index is kept,
    // and MENUX copes with it pointing to an empty entry.
    w.c.drawingList.fill({});
    std::copy(list.begin(), list.end(), w.c.drawingList.begin());
    w.host.refresh();
}

// The order matters: LineEndAdj compares openings with wall ends, so the walls are laid first, and
// the sheet table is built from the adjusted copy before the preview is drawn.
void PlotList(OutputWindow& w) {
    App& app = w.app;
    vb::Steps step(app.reporter());
    const bool loaded = w.readDrawingCopy(step);
    step([&] {
        // The plot and the exports draw the walls as drawn, stopping at their openings.
        if (!loaded) return;
        layWallsAsDrawn(w.drawing);
        LineEndAdj(w.drawing);
    });
    step([&] {
        // When the read failed the table is emptied, so no drawing or placement of an earlier set
        // is offered.
        if (loaded)
            prepareStandardSheet(app.s.SheetLayout, w.drawing);
        else
            app.s.SheetLayout.ReDim({{0, 18}, {0, 12}});
    });
    step([&] {
        // The plot preview boxes the elevation faces by what they draw.
        if (!loaded || !w.isPaperMode()) return;
        // The rows after the floors are the elevation faces. They are loaded only if at least one
        // is present, and before SheetDsp, which measures them through drawnExtent.
        bool faces = false;
        for (int row = kFloors + 1; row <= kStandardRows; ++row)
            faces = faces || app.s.SheetLayout(row, kSheetPresent) == 1;
        if (faces) ElevLoad(app, w.drawing);
    });
    step([&] { SheetDsp(w); });
}

void addStandardPlotMode(OutputModeTable& table) {
    table[kModePlotStandard] = {PlotList, PlotRun, SheetDsp};
}

}  // namespace brak
