// The detailed-plan palette's logic.
#include "detail/edit_palette.h"

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "core/palette_tools.h"
#include "core/view.h"
#include "detail/detail_view.h"

namespace brak {

namespace {

// The rubber bands of Option1(3 … 8).
constexpr int kFixedStyles[6] = {kPickNone, kPickThreePoint, kPickLine,
                                 kPickNone, kPickRect,       kPickRect};

void arm(App& app, int item, int style) {
    armTool(app, item, style);
}

void HsGuideShapeSet(App& app, HsWindowState& w) {
    switch (w.guideShape) {
        case 0:
            return arm(app, kHsGuideBox, kPickRect);
        case 1:
            return arm(app, kHsGuideLine, kPickLine);
        case 2:
            return arm(app, kHsGuideCircle, kPickCircle);
        default:
            return arm(app, kHsGuideBox, kPickNone);
    }
}

}  // namespace

const char* hsToolCaption(int k) {
    static const char* const kCaptions[10] = {
        "下書線",       "装飾線入力",   "ハッチング入力", "文字入力",   "寸法線入力",
        "寸法文字入力", "削除（一点）", "削除（範囲）",   "面切り取り", "登録記号入力"};
    return k >= 0 && k < 10 ? kCaptions[k] : "";
}

const char* hsGuideShapeEntry(int k) {
    static const char* const kEntries[3] = {"□", "＼", "〇"};
    return k >= 0 && k < 3 ? kEntries[k] : "";
}

std::string hsPromptText(int item, int phase) {
    auto step = [phase](const char* first, const char* second, const char* third) {
        return std::string(phase == 0 ? first : phase == 1 ? second : third);
    };
    switch (item) {
        case kHsGuideBox:
        case kHsRectangle:
        case kHsHatchFirst:
        case kHsHatchFirst + 1:
        case kHsHatchFirst + 2:
        case kHsHatchLast:
            return "表示領域の対角の" + step("始点", "終点", "終点");
        case kHsGuideLine:
        case kHsLineSolid:
        case kHsLineDotted:
        case kHsLineDashDot:
            return "線の" + step("始点", "終点", "終点");
        case kHsGuideCircle:
        case kHsCircle:
            return "円の" + step("中心点", "外周点", "外周点");
        case kHsArc:
            return "円弧の" + step("始点", "終点", "中間点");
        case kHsText:
            return "文字を表示させる左側の下端を";
        case kHsDimensionLine:
            return "寸法線の" + step("始点", "終点", "引出線を延ばす位置");
        case kHsDimensionFigures:
            return "寸法の表示" + step("位置の中心の下端", "方向", "方向");
        case kHsPointDelete:
            return "削除する線";
        case kHsRangeDelete:
            return "削除領域の対角の" + step("始点", "終点", "終点");
        case kHsCutOut:
            return "切取り領域の対角の" + step("始点", "終点", "終点");
        case kHsSymbolPlace:
        case kHsSymbolLoad:
            return "登録記号の表示領域の " + std::to_string(phase + 1) + "点目";
        default:
            return "";
    }
}

void HSMsg(App& app) {
    const std::string text = hsPromptText(app.s.InputItem, app.s.PickPhase);
    app.setMsg(text.empty() ? "" : "◎" + text + "を指示して下さい。");
}

void hsFormLoad(App& app, HsWindowState& w) {
    AppState& s = app.s;
    s.CloseOk = 0;
    paletteOpened(app, kModeDetail);
    w.tool = 0;
    w.guideShape = 0;
    w.lineKind = w.hatch = -1;
    w.palette.symbolCaption.clear();
    w.palette.angleCaption.assign(1, '0');
    w.palette.replaceCopy = true;
    if (s.CrossShown == 1) Croff(app);
}

bool hsFormUnload(App& app) {
    AppState& s = app.s;
    if (s.CloseOk == 0) {
        if (app.ask({"終了してよろしいですか？", "MorvanePro の終了", vb::Buttons::YesNo,
                     vb::Icon::Question, 2}) != vb::Answer::Yes)
            return false;
        s.CloseOk = 1;
    }
    paletteClosed(app, kModeDetail);
    return true;
}

void hsOption1Click(App& app, HsWindowState& w, int index) {
    AppState& s = app.s;
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    w.tool = index;
    if (index == 0) {
        HsGuideShapeSet(app, w);
    } else if (index == 1) {
        const int k = w.lineKind < 0 ? 5 : w.lineKind;
        arm(app, kHsLineSolid + k, lineKindPickStyle(k));
    } else if (index == 2) {
        arm(app, w.hatch < 0 ? kHsHatchLast : kHsHatchFirst + w.hatch, kPickRect);
    } else if (index >= 3 && index <= 8) {
        arm(app, kHsText + index - 3, kFixedStyles[index - 3]);
        if (index == 8) s.PickX(2) = s.PickY(2) = 0;
    } else if (index == 9) {
        if (w.palette.symbolCaption.empty()) hsLabel3Click(app, w);
        if (w.tool != 9) return;  // the picker chose nothing and took the option back
        Croff(app);
        s.InputItem = kHsSymbolLoad;
        HSEdit(app, w.palette);
        if (s.InputItem != kHsSymbolPlace) {
            s.InputItem = kHsSymbolPlace;
            s.PickStyle = kPickPlacementBox;
            s.PickPhase = 0;
        }
    }
    HSMsg(app);
}

void hsOption2Click(App& app, HsWindowState& w, int index) {
    AppState& s = app.s;
    w.lineKind = index;
    const int item = kHsLineSolid + index;
    if (item != s.InputItem) {
        Croff(app);
        s.InputItem = item;
        s.PickStyle = lineKindPickStyle(index);
        s.PickPhase = 0;
        if (index == 4) s.PickX(2) = 0;
    }
    if (w.tool != 1)
        hsOption1Click(app, w, 1);
    else
        HSMsg(app);
}

void hsOption3Click(App& app, HsWindowState& w, int index) {
    w.hatch = index;
    arm(app, kHsHatchFirst + index, kPickRect);
    if (w.tool != 2)
        hsOption1Click(app, w, 2);
    else
        HSMsg(app);
}

void hsCombo1Click(App& app, HsWindowState& w, int index) {
    w.guideShape = index;
    if (w.tool != 0) {
        hsOption1Click(app, w, 0);
        return;
    }
    HsGuideShapeSet(app, w);
    HSMsg(app);
}

void hsLabel3Click(App& app, HsWindowState& w) {
    // The option goes off while the picker is open; the picker selects it again on a choice.
    if (w.tool == 9) w.tool = -1;
    if (w.openSymbolPicker) w.openSymbolPicker(app, w);
}

void hsSpacingFocus(App& app) {
    app.setMsg("線の間隔サイズ(10～500mm)を入れて下さい。");
    app.s.PromptText.clear();
}

bool hsSpacingKeyAccepted(int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8;
}

bool hsSpacingLeft(App& app, HsWindowState& w) {
    double v = vb::Val(w.palette.spacing);
    const bool refused = v < 10 || v > 500;
    if (refused) {
        app.beep();
        v = 50;
    }
    w.palette.spacing = vb::Format(v, "###");
    return refused;
}

void HSOpen(App& app, HsEditorWindows& windows) {
    AppState& s = app.s;
    windows.openEditorWindows();
    s.InputItem = kHsGuideBox;
    s.PickStyle = kPickRect;
    s.PickPhase = 0;
    s.CrossShown = 0;
    s.CurFloor = 1;
    HSDsp(app);
    setFloorLabel(app, hsFloorLabel(s.CurFloor));
}

}  // namespace brak
