// Prompts of the symbol mode.
#include "plan/kigo_input.h"

#include "core/click_dispatch.h"

namespace brak {

std::string kigoPromptText(int item, int phase, int style) {
    auto step = [phase](const char* p0, const char* p1, const char* p2) {
        return phase == 0 ? p0 : phase == 1 ? p1 : p2;
    };
    std::string text;
    if (item >= kKigoSolidLine && item <= kKigoDashDotLine) {
        text = std::string("線の") + step("始点", "終点", "終点");
    } else if (item == kKigoRectangle) {
        text = std::string("四角の対角の") + step("始点", "終点", "終点");
    } else if (item == kKigoCircle) {
        text = std::string("円の") + step("中心点", "外周点", "外周点");
    } else if (item == kKigoArc) {
        text = std::string("円弧の") + step("始点", "終点", "中間点");
    } else if (item >= kKigoHatchFirst && item <= kKigoHatchLast) {
        text = std::string("ハッチングする矩形の") + step("始点", "終点", "終点");
    } else if (item == kKigoText) {
        text = "文字を表示する位置の左下端";
    } else if (item == kKigoDimensionLine) {
        text = step("寸法線の始点", "寸法線の終点", "引出線を延ばす位置");
    } else if (item == kKigoDimensionFigures) {
        text = std::string("寸法を表示する") + step("位置の中心の下端", "方向", "方向");
    } else if (item == kKigoSymbolPlace) {
        text = "登録記号を入れる位置";
    } else if (item == kKigoPointDelete) {
        text = "削除する記号";
    } else if (item == kKigoRangeDelete || item == kKigoPanelRangeDelete) {
        text = std::string("削除する領域の対角の") + step("始点", "終点", "終点");
    } else if (item == kKigoCutOut) {
        text = std::string("切り取りする領域の対角の") + step("始点", "終点", "終点");
    } else if (item == kItemBitmapRegion) {
        text = std::string("ＢＭＰファイルにする領域の対角の") + step("始点", "終点", "終点");
    } else if (item == kKigoCgPanel) {
        text = "CGパネルの";
        if (style == kPickNone)
            text += step("始点", "終点", "終点");
        else if (style == kPickPlacementBox)
            text += "配置位置";
        else
            text += step("幅の１点目", "幅の２点目", "終点");
    } else {
        return {};
    }
    return text + "を指示してください。";
}

void KigoPrompt(App& app) {
    app.setMsg(kigoPromptText(app.s.InputItem, app.s.PickPhase, app.s.PickStyle));
}

}  // namespace brak
