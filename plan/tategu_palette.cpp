// The fittings tool window's logic.
#include "plan/tategu_palette.h"

#include <vector>

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"

namespace brak {

namespace {

constexpr double kMmPerShaku = 303;

// The boxes each accessory box excludes.
const std::vector<int>& excludedBy(int k) {
    static const std::array<std::vector<int>, 7> kExcluded{{
        {},
        {kHandrail, kShutterLeft, kShutterRight, kShutterLinked, kShutterRoller},
        {kGrille},
        {kGrille, kShutterRight, kShutterLinked, kShutterRoller},
        {kGrille, kShutterLeft, kShutterLinked, kShutterRoller},
        {kGrille, kShutterLeft, kShutterRight, kShutterRoller},
        {kGrille, kShutterLeft, kShutterRight, kShutterLinked},
    }};
    return kExcluded[static_cast<size_t>(k)];
}

void setPair(TateguPalette& p, int k, double mm, double shaku, bool fromMetric) {
    const size_t i = static_cast<size_t>(k);
    if (fromMetric) {
        p.mm[i] = vb::Format(mm, "####0");
        p.shaku[i] = vb::Format(mm / kMmPerShaku, "#0.0");
    } else {
        p.shaku[i] = vb::Format(shaku, "#0.0");
        p.mm[i] = vb::Format(kMmPerShaku * shaku, "####");
    }
    p.shakuPut[i] = p.shaku[i];
    p.mmPut[i] = p.mm[i];
}

}  // namespace

const std::array<const char*, 4>& tateguOptionCaptions() {
    static const std::array<const char*, 4> kCaptions{"外部建具", "内部建具", "玄関戸・勝手口",
                                                      "玄関袖"};
    return kCaptions;
}

const std::array<const char*, 7>& accessoryCaptions() {
    static const std::array<const char*, 7> kCaptions{"網戸",   "面格子",   "手摺り",   "左雨戸",
                                                      "右雨戸", "連結雨戸", "ｼｬｯﾀｰ雨戸"};
    return kCaptions;
}

void TateguMsg(App& app) {
    const char* cls = app.s.InputItem == kClassExternal   ? "外部建具"
                      : app.s.InputItem == kClassInternal ? "選択した内部建具"
                      : app.s.InputItem == kClassEntrance ? "選択した玄関戸・勝手口"
                                                          : "玄関袖";
    app.setMsg(std::string("◎") + cls + "に設定する建具を指示して下さい｡");
}

void tateguFormLoad(App& app, TateguPalette& p) {
    AppState& s = app.s;
    paletteOpened(app, kModeFittings);
    if (s.CrossShown == 1) Croff(app);
    s.InputItem = 0;
    s.PickStyle = kPickNone;
    s.PickPhase = 0;
    p.shaku = p.shakuPut = {"5.9", "5.9"};
    p.mm = p.mmPut = {"1800", "1800"};
    p.registered = {"", ""};
    p.option = 0;
    TateguMsg(app);  // the first class's instruction at once
}

void tateguFormUnload(App& app) {
    // As the other palettes: a mode change closes it without a question.
    paletteClosed(app, kModeFittings);
}

void tateguOptionClick(App& app, TateguPalette& p, int k) {
    AppState& s = app.s;
    p.option = k;
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    if (k == 0) {
        if (s.InputItem > 0) {
            Croff(app);
            s.PickPhase = 0;
            s.PickStyle = kPickNone;
            s.InputItem = 0;
        }
    } else if (k >= 1 && k <= 3 && s.InputItem != k) {
        Croff(app);
        s.InputItem = k;
        s.PickPhase = 0;
        s.PickStyle = kPickNone;
    }
    if ((k == 1 || k == 2) && p.registered[static_cast<size_t>(k - 1)].empty())
        tateguLabelClick(app, p, k - 1);
    TateguMsg(app);
}

void tateguLabelClick(App& app, TateguPalette& p, int k) {
    app.s.InputItem = k + 1;
    if (p.openPicker) p.openPicker(app, p, k);
}

void tateguListClick(App& app, TateguPalette& p) {
    if (p.openFittingsList) p.openFittingsList(app);
}

void tateguHeightFocus(App& app, bool metric) {
    app.s.PromptText.clear();
    app.setMsg(metric ? "寸法(300～5000mm)を入れて下さい。" : "寸法(1.0～16.5尺)を入れて下さい。");
}

bool tateguHeightLeft(App& app, TateguPalette& p, bool metric, int k) {
    const size_t i = static_cast<size_t>(k);
    // Only the user's own text is read back: converting the program's rounded 尺 text would
    // change the height (1800 mm shows as 5.9 尺, which is 1788 mm).
    if (metric ? p.mm[i] == p.mmPut[i] : p.shaku[i] == p.shakuPut[i]) return false;
    double v = vb::Val(metric ? p.mm[i] : p.shaku[i]);
    bool back = false;
    if (metric ? (v < 300 || v > 5000) : (v < 1 || v > 16.5)) {
        v = metric ? 1800 : 5.9;
        back = true;
        app.beep();
    }
    setPair(p, k, v, v, metric);
    // The 内法 height never ends below the fitting height through an edit of the latter.
    if (k == 0 && vb::Val(metric ? p.mm[1] : p.shaku[1]) < v) setPair(p, 1, v, v, metric);
    return back;
}

bool tateguHeightKeyAccepted(bool metric, int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || (!metric && keyAscii == '.');
}

void tateguAccessoryPressed(TateguPalette& p, int k) {
    if (k < 0 || k > 6) return;
    const bool beingTicked = !p.ticked[static_cast<size_t>(k)];
    for (int other : excludedBy(k)) p.enabled[static_cast<size_t>(other)] = !beingTicked;
}

}  // namespace brak
