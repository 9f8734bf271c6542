// The roof tool window's logic and the roof-line kind dialog's.
#include "plan/roof_palette.h"

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"

namespace brak {

namespace {

int itemOf(const YaneWindowState& w, int index) {
    if (index == 3) return kYaneEaveBased + w.palette.roofBase;
    if (index >= 4 && index <= 6) return index + 3;
    return index;
}

int roofPickStyleOf(int item) {
    if (item == kYaneEaveRange || item == kYaneBulk) return kPickRect;
    if (item == kYaneEaveLine || item == kYaneGuideLine) return kPickLine;
    if (item >= kYaneEaveBased && item <= kYaneFlat) return kPickPolyline;
    return kPickNone;
}

// The prompt of each number box, written when it takes the focus or refuses a value.
const char* const kBoxPrompts[4] = {
    "基礎上端からの桁高寸法(1500～20000mm)を入れて下さい。",
    "軒出寸法(0～2000mm)を入れて下さい。",
    "勾配寸法(1.0～16.5寸)を入れて下さい。",
    "基礎上端からの棟高寸法(1500～20000mm)を入れて下さい。",
};

}  // namespace

const std::array<const char*, 7>& yaneOptionCaptions() {
    static const std::array<const char*, 7> kCaptions{
        "軒出範囲表示", "軒出線表示", "下書線", "屋根入力", "内容表示", "屋根削除", "一括屋根入力"};
    return kCaptions;
}

const std::vector<std::string>& yaneTileEntries() {
    static const std::vector<std::string> kEntries{"垂直", "水平"};
    return kEntries;
}
const std::vector<std::string>& yaneBaseEntries() {
    static const std::vector<std::string> kEntries{"軒基準", "棟基準", "軒先基準", "陸屋根"};
    return kEntries;
}
const std::vector<std::string>& yaneBulkEntries() {
    static const std::vector<std::string> kEntries{"寄せ棟", "切妻横分割", "切妻縦分割"};
    return kEntries;
}

void yaneFormLoad(App& app, YaneWindowState& w) {
    AppState& s = app.s;
    paletteOpened(app, kModeRoof);
    YanePalette& p = w.palette;
    p.tileDirection = 0;
    p.roofBase = 0;
    p.bulkKind = 0;
    const int eave = s.PlanSetting(s.CurFloor + 1);
    p.text = {vb::Format(eave, "#####"), vb::Format(s.ModuleMm / 2.0, "#####"),
              vb::Format(4, "#0.0"), vb::Format(eave, "####0")};
    p.value = {"",
               vb::Format(0, "####0"),
               vb::Format(0, "####0"),
               vb::Format(0, "#0.0"),
               vb::Format(0, "####0"),
               vb::Format(0, "####0")};
    YaneLabelSet(w);
    w.option = 0;
    p.kindChangeEnabled = false;
    s.DlgCode = 0;
    s.ReqCode = 0;
    if (s.CrossShown == 1) Croff(app);
    s.InputItem = kYaneEaveRange;
    s.PickStyle = kPickRect;
    s.PickPhase = 0;
    YaneMsg(app);  // the prompt of the selected tool
}

void yaneFormUnload(App& app) {
    // The palette closes only with its mode (CloseOk 1): the main window asks its own question.
    paletteClosed(app, kModeRoof);
}

void yaneOptionClick(App& app, YaneWindowState& w, int index) {
    AppState& s = app.s;
    w.option = index;
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    const int item = itemOf(w, index);
    if (item != s.InputItem) {
        Croff(app);
        s.InputItem = item;
        s.PickPhase = 0;
        s.PickStyle = roofPickStyleOf(item);
        yaneDisarmKindChange(app, w.palette);
    }
    YaneMsg(app);
}

void yaneBaseChosen(App& app, YaneWindowState& w, int index) {
    w.palette.roofBase = index;
    YaneLabelSet(w);
    yaneOptionClick(app, w, 3);
}

void YaneLabelSet(YaneWindowState& w) {
    static const char* const kCaptions[4] = {"桁高", "棟高", "軒先", "桁高"};
    const int base = w.palette.roofBase;
    w.heightCaption = base >= 0 && base <= 3 ? kCaptions[base] : "桁高";
    w.ridgeBoxShown = base == 1;
    w.pitchShown = base != 3;
}

void yaneTextFocus(App& app, int index) {
    if (index < 0 || index > 3) return;
    app.setMsg(kBoxPrompts[index]);
    app.beep();
}

bool yaneTextKeyAccepted(int index, int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8 || (index == 2 && keyAscii == '.');
}

bool yaneTextLeft(App& app, YaneWindowState& w, int index) {
    AppState& s = app.s;
    if (index < 0 || index > 3) return false;
    std::string& text = w.palette.text[static_cast<size_t>(index)];
    const double v = vb::Val(text);
    struct Range {
        double lower, upper;
        const char* pattern;
    };
    static const Range kRanges[4] = {
        {1500, 20000, "####0"}, {0, 2000, "####0"}, {1, 16.5, "#0.0"}, {1500, 20000, "####0"}};
    const Range& r = kRanges[index];
    if (v >= r.lower && v <= r.upper) {
        text = vb::Format(v, r.pattern);
        s.PromptText.clear();
        app.setMsg("");
        return false;
    }
    if (index == 1)
        text = vb::Format(s.ModuleMm / 2.0, "####0");
    else if (index == 2)
        text = vb::Format(4, "#0.0");
    else
        text = vb::Format(s.PlanSetting(s.CurFloor + 1), "####0");
    app.setMsg(kBoxPrompts[index]);
    s.PromptText.clear();
    app.beep();
    yaneOptionClick(app, w, 0);
    return true;
}

void yaneHeightsShown(YaneWindowState& w, const std::string& text) {
    w.palette.text[0] = text;
    w.palette.text[3] = text;
}

void yaneDisarmKindChange(App& app, YanePalette& palette) {
    palette.kindChangeEnabled = false;
    app.s.DlgCode = 0;
    app.s.ReqCode = 0;
}

const std::array<const char*, 7>& yaneKindOptionCaptions() {
    static const std::array<const char*, 7> kCaptions{"鼻隠し", "棟",   "壁付き", "破風",
                                                      "隅棟",   "入隅", "昇壁付"};
    return kCaptions;
}

int yaneKindOfOption(int index) {
    static constexpr int kKinds[7] = {kYaneFascia, kYaneRidge,  kYaneWall,      kYaneVerge,
                                      kYaneHip,    kYaneValley, kYaneWallRising};
    return index >= 0 && index < 7 ? kKinds[index] : 0;
}

YaneKindChoice yaneKindChoice(int dlgCode) {
    YaneKindChoice c;
    c.current = yaneKindName(dlgCode);
    auto offer = [&](std::initializer_list<int> options) {
        for (int o : options) c.enabled[static_cast<size_t>(o)] = true;
        c.selected = *options.begin();
    };
    switch (dlgCode) {
        case kYaneFascia:
            offer({1, 2});
            break;
        case kYaneVerge:
            offer({4, 5, 6});
            break;
        case kYaneRidge:
            offer({0, 2});
            break;
        case kYaneHip:
            offer({3, 5, 6});
            break;
        case kYaneValley:
            offer({3, 4, 6});
            break;
        case kYaneWall:
            offer({0, 1});
            break;
        default:
            offer({3, 4, 5});
            break;
    }
    return c;
}

void yaneKindChange(App& app, YanePalette& palette, int index) {
    AppState& s = app.s;
    const int kind = yaneKindOfOption(index);
    const int i = s.ReqCode;
    if (!palette.kindChangeEnabled || kind == 0 || i < 1 || i > s.YaneCount(1, 1, 1) - 1 ||
        s.YaneLine(1, 7, i) == 0)
        return;
    s.DlgCode = kind;
    s.YaneLine(1, 7, i) = s.YaneLine(1, 7, i) / 100 * 100 + kind;
    palette.value[0] = yaneKindName(kind);
}

}  // namespace brak
