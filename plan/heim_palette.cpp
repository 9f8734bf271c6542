// The plan tool window's logic.
#include "plan/heim_palette.h"

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "plan/heim_prompt.h"
#include "render/views.h"

namespace brak {

namespace {

// PickStyle of a tool chosen from a row's list.
int pickStyleOf(int item) {
    if (item == 0) return kPickRect;
    if (item == 2) return kPickCircle;
    if (item == 1 || (item >= 3 && item <= 10)) return kPickLine;
    if (item == 11 || item == 20) return kPickNone;
    if (item >= 12 && item <= 19) return kPickPlacementBox;
    if (item == 24) return kPickNone;
    if (item >= 21 && item <= 27) return kPickLine;
    if (item == 32 || item == 33 || item == 38) return kPickLine;
    return kPickThreePoint;  // the fittings with a side
}

int itemOf(int row, int index) {
    static constexpr int kFirst[5] = {0, 3, 11, 21, 28};
    return kFirst[row] + index;
}

// ColumnKindSet: the column row sets its tool even when it is the active one, and then the
// size rows and the preview box of the column kind.
void ColumnKindSet(App& app, HeimWindowState& w) {
    AppState& s = app.s;
    int item = itemOf(2, w.combo[2]);
    if (item != s.InputItem) {
        Croff(app);
        s.PickPhase = 0;
        s.PickStyle = pickStyleOf(item);
    }
    s.InputItem = item;
    int index = item - 11;
    const double t = s.PlanSetting(8) * 96.0 / s.ModuleMm;
    auto size = [&](int field) {
        return vb::Val(w.palette.sizeText[static_cast<size_t>(field)]) * 96.0 / s.ModuleMm / 2;
    };
    double px = 0, py = 0;
    bool setBox = index >= 1 && index <= 8;
    if (index == 1) {
        px = 1, py = t / 2;
    } else if (index == 2) {
        px = t / 2, py = 1;
    } else if (index == 3 || index == 4 || index == 5 || index == 7) {
        w.sizeCaption = {"縦", "横"};
        w.sizeRowEnabled = {true, true};
        px = size(1), py = size(0);
    } else if (index == 6 || index == 8) {
        w.sizeCaption = {"直径", ""};
        w.sizeRowEnabled = {true, false};
        px = py = size(0);
    }
    if (index == 0 || index == 1 || index == 2 || index == 9) w.sizeRowEnabled = {false, false};
    if (setBox) {
        s.PickX(1) = s.PickX(2) = static_cast<float>(px);
        s.PickY(1) = s.PickY(2) = static_cast<float>(py);
    }
}

// The kind procedures of the other rows (GuideKindSet, WallKindSet, SlideKindSet,
// FittingKindSet): a new tool erases the rubber band and starts at its first pick; choosing the
// active tool again keeps a pick in progress.
void kindSet(App& app, HeimWindowState& w, int row) {
    if (row == 2) return ColumnKindSet(app, w);
    AppState& s = app.s;
    int item = itemOf(row, w.combo[static_cast<size_t>(row)]);
    if (item == s.InputItem) return;
    Croff(app);
    s.PickPhase = 0;
    s.PickStyle = pickStyleOf(item);
    s.InputItem = item;
}

}  // namespace

const std::array<std::vector<std::string>, 5>& heimComboEntries() {
    static const std::array<std::vector<std::string>, 5> kEntries{{
        {"□", "＼", "○"},
        {"壁のみ", "柱+壁+柱", "柱＋壁", "垂壁", "腰壁", "出窓壁", "補正外壁", "出窓腰壁"},
        {"柱", "半柱縦", "半柱横", "H柱縦", "H柱横", "□型柱", "○型柱", "ＲＣ柱", "RC○柱", "出窓柱"},
        {"２枚戸", "３枚戸", "４枚戸", "内障子", "出窓２枚戸", "出窓３枚戸", "出窓４枚戸"},
        {"片引戸", "折り戸", "ドア", "両開ﾄﾞｱ", "ﾌｨｯｸｽ", "ｼｬｯﾀｰ", "出窓片引戸", "出窓折り戸",
         "出窓ドア", "出窓両開ﾄﾞｱ", "出窓ﾌｨｯｸｽ"},
    }};
    return kEntries;
}

const std::array<const char*, 9>& heimOptionCaptions() {
    static const std::array<const char*, 9> kCaptions{
        "下書線",       "壁入力",       "柱入力",       "引違戸入力", "建具入力",
        "登録記号入力", "削除（一点）", "削除（範囲）", "面積算出"};
    return kCaptions;
}

void heimFormLoad(App& app, HeimWindowState& w) {
    AppState& s = app.s;
    paletteOpened(app, kModePlan);
    w.combo = {0, 1, 0, 0, 0};
    w.palette.symbolCaption.clear();
    w.palette.angleCaption.assign(1, '0');
    w.option = 0;
    if (s.CrossShown == 1) Croff(app);
    s.InputItem = 0;
    s.PickPhase = 0;
    s.PickStyle = kPickRect;
}

void heimFormUnload(App& app) {
    // The closing question, when the main window closes, is the main window's; a mode change
    // closes the palette without one.
    paletteClosed(app, kModePlan);
}

void heimOptionClick(App& app, HeimWindowState& w, int k) {
    AppState& s = app.s;
    w.option = k;
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    if (k != 8 && s.InputItem == 42) PlanRedraw(app);
    if (k >= 0 && k <= 4) {
        kindSet(app, w, k);
    } else if (k == 5) {
        if (w.palette.symbolCaption.empty()) heimSymbolLabelClick(app, w);
        Croff(app);
        s.InputItem = kItemSymbolLoad;
        HeimInput(app, w.palette);
        s.InputItem = kItemSymbolPlace;
        s.PickStyle = kPickPlacementBox;
        s.PickPhase = 0;
    } else if (k >= 6 && k <= 8) {
        static constexpr int kItems[3] = {40, 41, 42};
        static constexpr int kStyles[3] = {kPickNone, kPickRect, kPickPolyline};
        int item = kItems[k - 6];
        if (s.InputItem != item) {
            Croff(app);
            s.PickStyle = kStyles[k - 6];
            s.PickPhase = 0;
            s.InputItem = item;
            if (k == 8 && s.FloorArea(s.CurFloor) != 0) {
                vb::MessageRequest q;
                q.text = "現在の面積を初期化しますか？";
                q.title = "面積算出";
                q.buttons = vb::Buttons::YesNo;
                if (app.ask(q) == vb::Answer::Yes) s.FloorArea(s.CurFloor) = 0;
                app.main.Label2_5 = planFloorLabel(app, s.CurFloor);
            }
        }
    }
    HeimPrompt(app);
}

void heimComboClick(App& app, HeimWindowState& w, int row, int index) {
    w.combo[static_cast<size_t>(row)] = index;
    heimOptionClick(app, w, row);
    kindSet(app, w, row);
}

void heimSymbolLabelClick(App& app, HeimWindowState& w) {
    if (w.option == 5) w.option = -1;  // the row is deselected while the picker is open
    if (w.openSymbolPicker) w.openSymbolPicker(app, w);
}

void heimSizeFocus(App& app) {
    app.s.PromptText.clear();
    app.setMsg("柱サイズ(10～999mm)を入れて下さい。");
    app.beep();
}

int heimSizeLeft(App& app, HeimWindowState& w) {
    app.s.PromptText.clear();
    app.setMsg("");
    // Both fields are checked, Text1(0) first; each one in fault beeps and shows "100" again.
    int first = -1;
    for (int i = 0; i < 2; ++i) {
        std::string& t = w.palette.sizeText[static_cast<size_t>(i)];
        double v = vb::Val(t);
        if (t.empty() || v < 10 || v > 999) {
            app.beep();
            t = "100";
            if (first < 0) first = i;
        }
    }
    return first;
}

bool heimSizeKeyAccepted(int keyAscii) {
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 8;
}

void HeimPrompt(App& app) {
    app.setMsg(heimPromptText(app.s.InputItem, app.s.PickPhase));
}

}  // namespace brak
