// The elevation palette's logic.
#include "elevation/ritu_palette.h"

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "core/palette_tools.h"

namespace brak {

namespace {

// What a tool button puts into force: the input item and the pick style that goes with it.
struct ToolArm {
    int item, style;
};
// Option1(2 … 10).
constexpr ToolArm kFixedTools[11] = {{0, 0},
                                     {0, 0},
                                     {kRituTilesItem, kPickRect},
                                     {kRituRaftersItem, kPickRect},
                                     {kRituWindowMoveItem, kPickRect},
                                     {kRituTextItem, kPickNone},
                                     {kRituDimensionLineItem, kPickThreePoint},
                                     {kRituDimensionFigureItem, kPickLine},
                                     {kRituDeleteOneItem, kPickNone},
                                     {kRituDeleteRangeItem, kPickRect},
                                     {kRituCutOutItem, kPickRect}};

// Index 11 lies past the end of kFixedTools, so rituToolClick must handle this tool in a branch of
// its own.
constexpr int kSymbolTool = 11;

// A command chosen anew starts at its first pick; a change of the line kind that keeps the
// rubber band keeps the picks.
void arm(App& app, int item, int style) {
    armTool(app, item, style, KeepPicks::SameItemAndBand);
}

}  // namespace

// Indexed by the same tool number that rituToolClick takes, so the order must follow kFixedTools:
// caption 4, 窓上下移動, belongs to kRituWindowMoveItem.
const std::array<const char*, 12>& rituToolCaptions() {
    static const std::array<const char*, 12> kCaptions{
        "装飾線入力",   "ハッチング入力", "タイル入力", "垂木入力",
        "窓上下移動",   "文字入力",       "寸法線入力", "寸法文字入力",
        "削除（一点）", "削除（範囲）",   "面切取り",   "登録記号入力"};
    return kCaptions;
}

void rituFormLoad(App& app, RituWindowState& w) {
    AppState& s = app.s;
    s.InputItem = kRituSolidLineItem;
    s.PickPhase = 0;
    s.PickStyle = kPickLine;
    w.tool = w.lineKind = w.hatch = 0;
    // An empty caption means no symbol is chosen yet, which makes the symbol tool open the picker
    // when it is clicked.
    w.palette.symbolCaption.clear();
}

void rituToolClick(App& app, RituWindowState& w, int k) {
    AppState& s = app.s;
    // This comes before the branches because they compare against InputItem, which must no longer
    // be the zoom window's.
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    w.tool = k;
    if (k == 0) {
        // The line kind number serves directly as the input item.
        arm(app, w.lineKind, lineKindPickStyle(w.lineKind));
    } else if (k == 1) {
        const int item = kRituHatchFirst + w.hatch;
        // Clicking the tool already in force does not arm it again, so picks under way stay.
        if (item != s.InputItem) arm(app, item, kPickRect);
    } else if (k >= 2 && k <= 10) {
        const ToolArm t = kFixedTools[k];
        if (t.item != s.InputItem) arm(app, t.item, t.style);
    } else if (k == kSymbolTool) {
        // The tool is already 11 at this point, so the label click sets it to -1 before calling
        // the picker.
        if (w.palette.symbolCaption.empty()) rituSymbolLabelClick(app, w);
        Croff(app);
        // RituEdit acts on the current input item, so the load item has to be set before the call.
        s.InputItem = kRituSymbolLoadItem;
        RituEdit(app, w.palette);
        // If RituEdit has itself moved on to placing, its pick style and phase are kept; otherwise
        // placing starts here at the first pick.
        if (s.InputItem != kRituSymbolPlaceItem) {
            s.InputItem = kRituSymbolPlaceItem;
            s.PickStyle = kPickPlacementBox;
            s.PickPhase = 0;
        }
    }
    RituMsg(app);
}

void rituLineKindClick(App& app, RituWindowState& w, int k) {
    AppState& s = app.s;
    w.lineKind = k;
    const int style = lineKindPickStyle(k);
    if (k != s.InputItem) {
        // Picks survive only between kinds that share a pick style; a different style starts again
        // at phase 0.
        if (style != s.PickStyle) {
            Croff(app);
            s.PickStyle = style;
            s.PickPhase = 0;
        }
        s.InputItem = k;
    }
    // rituToolClick ends with RituMsg, so either path refreshes the prompt once.
    if (w.tool != 0)
        rituToolClick(app, w, 0);
    else
        RituMsg(app);
}

void rituHatchClick(App& app, RituWindowState& w, int k) {
    AppState& s = app.s;
    w.hatch = k;
    if (kRituHatchFirst + k != s.InputItem) arm(app, kRituHatchFirst + k, kPickRect);
    if (w.tool != 1)
        rituToolClick(app, w, 1);
    else
        RituMsg(app);
}

void rituSymbolLabelClick(App& app, RituWindowState& w) {
    if (w.tool == kSymbolTool) w.tool = -1;  // Option1(11) not selected while the picker is up
    // With no picker attached, the click opens nothing.
    if (w.openSymbolPicker) w.openSymbolPicker(app, w);
}

void rituSpacingFocus(App& app) {
    hatchSpacingFocus(app);
}

bool rituSpacingLeft(App& app, RituWindowState& w) {
    return hatchSpacingLeft(app, w.palette.hatchSpacing);
}

// Builds the prompt from its arguments alone; item 7 at phase 0 gives ◎表示領域の対角の始点を指示して下さい｡
std::string rituMsgText(int item, int phase, int style) {
    // Any phase other than 0 or 1 takes the third text, so two-pick tools repeat their second one
    // there.
    auto step = [phase](const char* p0, const char* p1, const char* p2) {
        return std::string(phase == 0 ? p0 : phase == 1 ? p1 : p2);
    };
    std::string text;
    if (item == 3 || (item >= 6 && item <= 11)) {
        text = "表示領域の対角の" + step("始点", "終点", "終点");
    } else if (item == 4) {
        text = "円の" + step("中心点", "外周点", "外周点");
    } else if (item == 5) {
        text = "円弧の" + step("始点", "終点", "中間点");
    } else if (item == 12) {
        // Item 12 has two stages told apart by pick style, not phase: first the window's corners,
        // then the new position.
        text = style == kPickRect ? "上下移動させる窓の対角の" + step("始点", "終点", "終点")
                                  : std::string("上下移動させる領域の上端の移動位置");
    } else if (item == 13) {
        text = "文字を表示させる左側の下端";
    } else if (item == 14) {
        text = step("寸法線の始点", "寸法線の終点", "引出線を延ばす位置");
    } else if (item == 15) {
        text = "寸法の表示" + step("位置の中心の下端", "方向", "方向");
    } else if (item == 16) {
        text = "削除する線";
    } else if (item == 17) {
        text = "面切り取り領域の対角の" + step("始点", "終点", "終点");
    } else if (item == 19) {
        text = "削除する範囲の対角の" + step("始点", "終点", "終点");
    } else {
        text = "線の" + step("始点", "終点", "終点");
    }
    return "◎" + text + "を指示して下さい｡";
}

// Reads the state as it stands, so call it after item, phase and style are set.
void RituMsg(App& app) {
    app.setMsg(rituMsgText(app.s.InputItem, app.s.PickPhase, app.s.PickStyle));
}

}  // namespace brak
