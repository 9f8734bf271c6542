// The symbol tool window's logic.
#include "plan/kigo_palette.h"

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "core/palette_tools.h"
#include "core/view.h"
#include "render/views.h"

namespace brak {

namespace {

// The tool and rubber band of Option1(k) for k other than 0, 1 and 8.
struct ToolArm {
    int item, style;
};
// Indexed directly by k. The zero rows only keep the positions right, since kigoToolClick handles
// 0, 1 and 8 before it looks here.
constexpr ToolArm kFixedTools[10] = {{0, 0},
                                     {0, 0},
                                     {kKigoText, kPickNone},
                                     {kKigoDimensionLine, kPickThreePoint},
                                     {kKigoDimensionFigures, kPickLine},
                                     {kKigoPointDelete, kPickNone},
                                     {kKigoRangeDelete, kPickRect},
                                     {kKigoCutOut, kPickRect},
                                     {0, 0},
                                     {kItemBitmapRegion, kPickRect}};

void arm(App& app, int item, int style) {
    armTool(app, item, style);
}

// Loads the chosen symbol (its placement box follows the cursor) and arms its placement.
void loadSymbol(App& app, KigoWindowState& w) {
    AppState& s = app.s;
    // Called while InputItem and PickStyle still describe the old tool, whose rubber band has to
    // go.
    Croff(app);
    // The load item is set only for the callback, which finds its tool in InputItem. Placement
    // takes over straight afterwards, so the next click places the symbol instead of loading it
    // again.
    s.InputItem = kKigoSymbolLoad;
    if (w.kigoInput) w.kigoInput(app);
    s.InputItem = kKigoSymbolPlace;
    s.PickStyle = kPickPlacementBox;
    s.PickPhase = 0;
}

}  // namespace

const std::array<const char*, 10>& kigoToolCaptions() {
    static const std::array<const char*, 10> kCaptions{
        "装飾線入力",   "ハッチング入力", "文字入力", "寸法線入力",   "寸法文字入力",
        "削除（一点）", "削除（範囲）",   "面切取り", "登録記号入力", "BMPﾌｧｲﾙ作成"};
    return kCaptions;
}

const std::array<const char*, 3>& kigoBitmapSizes() {
    static const std::array<const char*, 3> kSizes{"600 X 424", "1000 X 707", "1500 X 1061"};
    return kSizes;
}

// Puts the window and the application state on the same starting point: the solid line, waiting
// for its first pick, with no symbol chosen and a turn of 0.
void kigoFormLoad(App& app, KigoWindowState& w) {
    AppState& s = app.s;
    paletteOpened(app, kModeSymbols);
    s.CgPanelMode = 0;
    drawingWindowState(app).bitmapSizeIndex = 1;
    if (s.CrossShown == 1) Croff(app);
    s.PickStyle = kPickLine;
    s.InputItem = kKigoSolidLine;
    s.PickPhase = 0;
    w.tool = w.lineKind = w.hatch = 0;
    w.palette.symbolCaption.clear();
    w.palette.angleCaption = vb::Format(0, "##0");
    KigoPrompt(app);  // the first tool's instruction at once, before the pointer moves
}

void kigoFormUnload(App& app) {
    // A mode change closes the palette without a question; the main window asks on its own
    // close.
    paletteClosed(app, kModeSymbols);
}

void kigoToolClick(App& app, KigoWindowState& w, int k) {
    AppState& s = app.s;
    // Done first, while InputItem still names the zoom window; arming a tool below replaces that
    // value.
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    w.tool = k;
    if (k == 0) {
        // Line kinds share their numbers with the tools, so the kind serves directly as InputItem.
        const int item = w.lineKind;
        arm(app, item, lineKindPickStyle(item));
    } else if (k == 1) {
        // The hatch tools are consecutive: hatch 2 arms item 8.
        arm(app, kKigoHatchFirst + w.hatch, kPickRect);
    } else if (k == 8) {
        // The picker opens only if no symbol has been chosen yet; the load follows in either case.
        if (w.palette.symbolCaption.empty()) kigoSymbolLabelClick(app, w);
        loadSymbol(app, w);
    } else if (k >= 2 && k <= 9) {
        arm(app, kFixedTools[k].item, kFixedTools[k].style);
    }
    KigoPrompt(app);
}

void kigoLineKindClick(App& app, KigoWindowState& w, int k) {
    AppState& s = app.s;
    w.lineKind = k;
    const int style = lineKindPickStyle(k);
    // Choosing the active kind again skips this block and so keeps a pick in progress.
    if (k != s.InputItem) {
        Croff(app);
        // The circle tool stores PickX(2) as its radius, so a value left by another tool must not
        // remain there.
        if (style == kPickCircle) s.PickX(2) = 0;
        s.PickStyle = style;
        s.PickPhase = 0;
        s.InputItem = k;
    }
    // Option1(0) selected: its own handling when it was not, else the new kind's prompt.
    if (w.tool != 0)
        kigoToolClick(app, w, 0);
    else
        KigoPrompt(app);
}

void kigoHatchClick(App& app, KigoWindowState& w, int k) {
    AppState& s = app.s;
    w.hatch = k;
    if (kKigoHatchFirst + k != s.InputItem) {
        Croff(app);
        s.PickStyle = kPickRect;
        s.PickPhase = 0;
        s.InputItem = kKigoHatchFirst + k;
    }
    // Selects the hatching row if another one was active. The item is already set by then, so this
    // mainly brings the row and the prompt into line.
    if (w.tool != 1) kigoToolClick(app, w, 1);
}

void kigoLibraryClick(App& app, KigoWindowState& w, int k) {
    w.palette.standardSymbols = k == 0;
    // The old caption names a symbol of the library chosen before, so it is emptied before the
    // picker opens on the new one.
    w.palette.symbolCaption.clear();
    kigoSymbolLabelClick(app, w);
    loadSymbol(app, w);
}

void kigoSymbolLabelClick(App& app, KigoWindowState& w) {
    if (w.openSymbolPicker) w.openSymbolPicker(app, w);
}

void kigoPanelCheckClick(App& app, bool checked) {
    // Set before the redraw, so that the plan is drawn with the new setting.
    app.s.KigoPanelCheck = checked ? 1 : 0;
    PlanRedraw(app);
}

void kigoCgButton(App& app, KigoWindowState& w) {
    // The rubber band is erased even when no window opener has been set.
    Croff(app);
    if (w.openCgWindow) w.openCgWindow(app);
}

void kigoSpacingFocus(App& app) {
    hatchSpacingFocus(app);
}

bool kigoSpacingLeft(App& app, KigoWindowState& w) {
    return hatchSpacingLeft(app, w.palette.hatchSpacing);
}

}  // namespace brak
