// Drawing-set selection and new-set settings, without windows.
#include "project/set_selection.h"

#include "common/files.h"
#include "common/folder_path.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "core/helpers.h"
#include "core/menu_states.h"
#include "project/env_settings.h"
#include "project/set_management.h"

namespace brak {

// Lists a folder's sets page by page, takes the user's choice into the application state, and
// checks and stores the settings of a new set. The selection keeps its own folder and page;
// PickY(2) holds the page offset and PickPhase the selected row. EnvSetting(1) is only lent to the
// listing, and takes the selected folder for good when a set is chosen or a new one begun. A new
// set starts with an empty FileName, which keeps the set menus off until the settings' final check
// stores a name.
void showSetChosenState(App& app) {
    if (app.s.EditMode == kModeNone) {
        // What needs a set follows whether one is open: after 新規作成 the name is empty until
        // the new-set settings give one, and nothing may then start on a set that is not there.
        setSetMenus(app, !app.s.FileName.empty());
        app.main.visible["Picture3"] = true;
    }
    if (app.onMainStateChanged) app.onMainStateChanged();
}

bool isProgramFolder(const AppState& s, const std::string& folder) {
    if (folder.empty() || s.AppDir.empty()) return false;
    std::error_code ec;
    const vb::fs::path a = vb::fromStoredPath(folder), b = vb::fromStoredPath(s.AppDir);
    // equivalent recognises one folder under two spellings or through a link, but needs both to
    // exist. Otherwise it gives false here and the texts are compared, a final slash making no
    // difference.
    if (vb::fs::equivalent(a, b, ec)) return true;
    return vb::withTrailingSlash(folder) == vb::withTrailingSlash(s.AppDir);
}

// True means refused and already reported, so callers just return, without a message of their own.
bool refuseProgramFolder(App& app, const std::string& folder, const char* title) {
    if (!isProgramFolder(app.s, folder)) return false;
    app.ask(
        {"プログラムのフォルダには図面を保存できません。\r\n図面を保存するフォルダを選んで下さい。",
         title, vb::Buttons::Ok, vb::Icon::Exclamation});
    return true;
}

void SetSelection::open() {
    // Must come before setFolder, which lists the page at this offset at once.
    app_.s.PickY(2) = 0;
    std::string dir = app_.s.EnvSetting(1);
    std::error_code ec;
    if (dir.empty() || !vb::fs::is_directory(vb::fromStoredPath(dir), ec)) {
        // A data folder that has gone: the default one, made when it is not there, and never
        // the program folder itself, where a set would lie among the program's own files.
        const std::string fallback = defaultWorkFolder();
        // An empty setting stays empty while the fallback is listed; only a folder that was set
        // and has gone is replaced.
        if (!dir.empty()) app_.s.EnvSetting(1) = fallback;
        dir = fallback;
    }
    setFolder(vb::withTrailingSlash(dir));
}

void SetSelection::setFolder(const std::string& folder) {
    folder_ = folder;
    refresh();
}

namespace {

bool isFolder(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && vb::fs::is_directory(vb::fromStoredPath(folder), ec);
}

}  // namespace

void SetSelection::typeFolder(const std::string& folder) {
    if (isFolder(folder)) {
        setFolder(folder);
        return;
    }
    // The text is kept even though it is no folder, so that confirmFolder can judge it later. The
    // blank page makes every row count as empty, so no set of the former folder can be chosen or
    // deleted under the new text.
    folder_ = folder;
    page_ = IndexPage{};
}

bool SetSelection::confirmFolder() {
    if (isFolder(folder_)) return true;
    refresh();  // the listing reports why the folder cannot be read
    return false;
}

// IdxShow takes its folder from EnvSetting(1), so the listed folder is put there for the call and
// the old one put back. A listing that was left may have filled part of the page, hence the second
// clearing.
bool SetSelection::refresh() {
    page_ = IndexPage{};
    const std::string saved = app_.s.EnvSetting(1);
    app_.s.EnvSetting(1) = folder_;
    bool ok = IdxShow(app_, page_);
    app_.s.EnvSetting(1) = saved;
    if (!ok) page_ = IndexPage{};
    return ok;
}

// Neither index is checked: row must be 0 to 11 and column 0 to 10.
std::string SetSelection::cell(int row, int column) const {
    if (!page_.hasIndex && column == 5) return "/  /";
    return page_.rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void SetSelection::nextPage() {
    int offset = static_cast<int>(app_.s.PickY(2));
    // With 30 entries the offsets are 0, 12 and 24; at 24 the test 36 < 30 fails and it beeps.
    // Exactly 12 entries give one page, never an empty second one.
    if (offset + 12 < page_.count) {
        app_.s.PickY(2) = static_cast<float>(offset + 12);
        refresh();
    } else {
        app_.beep();
    }
}

void SetSelection::previousPage() {
    int offset = static_cast<int>(app_.s.PickY(2));
    if (offset > 0) {
        // max keeps an offset that is no multiple of 12 from going negative: 5 leads to 0.
        app_.s.PickY(2) = static_cast<float>(std::max(0, offset - 12));
        refresh();
    } else {
        app_.beep();
    }
}

bool SetSelection::selectedRowEmpty() const {
    int r = app_.s.PickPhase;
    // The range test must stand first, as it guards the array access. Column 1 is the name, and a
    // row without one holds no set.
    return r < 0 || r >= kIndexRows || page_.rows[static_cast<size_t>(r)][1].empty();
}

void SetSelection::warnEmptyRow() {
    app_.ask({"保存されている位置を選んで下さい。", "ファイル選択", vb::Buttons::Ok,
              vb::Icon::Exclamation});
}

// Every check comes before the first write to the state, so StayOpen leaves the set chosen earlier
// as it was.
SetSelection::Outcome SetSelection::choose() {
    if (selectedRowEmpty()) {
        warnEmptyRow();
        return Outcome::StayOpen;
    }
    const auto& row = page_.rows[static_cast<size_t>(app_.s.PickPhase)];
    std::string name = StrZTrim(row[1]);
    if (refuseProgramFolder(app_, folder_, "ファイル選択")) return Outcome::StayOpen;
    if (!vb::isValidSetName(name)) {
        app_.ask({"ファイル名「" + name + "」は使えません。", "ファイル選択", vb::Buttons::Ok,
                  vb::Icon::Exclamation});
        return Outcome::StayOpen;
    }
    app_.s.EnvSetting(1) = folder_;
    app_.s.FileName = name;
    // Cuts the last two bytes, the unit, off the module cell: "1820mm" gives "1820". A shorter
    // cell gives an empty text.
    std::string module = row[4].size() >= 2 ? row[4].substr(0, row[4].size() - 2) : std::string();
    app_.s.ModuleMm = vb::CInt(vb::Val(module));
    app_.s.ReqCode = kReqPlanSet;
    // PickPhase was the row number until now, so it may be reset only after the row has been
    // looked up.
    app_.s.PickPhase = 0;
    app_.s.CurFloor = 1;
    app_.main.Label2_5.clear();
    showSetChosenState(app_);
    return Outcome::Chosen;
}

SetSelection::Outcome SetSelection::newSet() {
    if (refuseProgramFolder(app_, folder_, "ファイル選択")) return Outcome::StayOpen;
    std::vector<std::string> items;
    vb::Steps steps(app_.reporter());
    // If the settings cannot be read, items stays empty and the new set still starts, with the
    // module newSetModule gives for an empty list.
    steps([&] { items = readSettingsItems(app_.s.AppDir); });
    app_.s.ModuleMm = newSetModule(items);
    app_.s.EnvSetting(1) = folder_;
    app_.s.FileName.clear();
    showSetChosenState(app_);
    return Outcome::NewSet;
}

SetSelection::Outcome SetSelection::cancel() {
    // Without a set the main window comes back as after the start, what needs a set disabled.
    showSetChosenState(app_);
    return Outcome::Cancelled;
}

void SetSelection::bulkDelete() {
    if (selectedRowEmpty()) {
        warnEmptyRow();
        return;
    }
    const std::string shown = page_.rows[static_cast<size_t>(app_.s.PickPhase)][1];
    if (app_.ask({shown + "の全てを削除します。", "ファイル一括削除", vb::Buttons::OkCancel,
                  vb::Icon::None}) != vb::Answer::Ok)
        return;
    // The trimmed name goes to the delete, while the question above shows the cell as listed.
    std::string name = StrZTrim(shown);
    if (!ZumenErase(app_, folder_, name)) {
        app_.ask({"ファイル名「" + name + "」は使えません。", "ファイル一括削除", vb::Buttons::Ok,
                  vb::Icon::Exclamation});
        return;
    }
    // ZumenErase also returns true when it stopped part way, so the page is read again rather than
    // the row simply blanked.
    refresh();
}

namespace kihon {

// Passes ASCII letters and digits only; the bytes of a multi-byte character give 0. cleanName lets
// more through, such as half-width katakana.
char nameKey(char c) {
    if (c == '\\' || c == '.') return 0;
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
    return 0;
}

std::string cleanName(const std::string& utf8) {
    // Work on code points: the half-width katakana are one character each.
    std::u32string cps;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // The second condition stops at the end of the text when the last character is cut short.
        for (int k = 1; k < len && i + static_cast<size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        cps.push_back(cp);
        i += static_cast<size_t>(len);
    }
    // The cut comes before the filter, so dropped characters use up places: "ab cdefg" is cut to
    // "ab cde" and gives "ABCDE".
    if (cps.size() > 6) cps.resize(6);
    std::string out;
    for (char32_t cp : cps) {
        if (cp >= 'a' && cp <= 'z') cp = cp - 'a' + 'A';
        if (!(cp >= U'.' && cp <= U'\uFF9F') || cp == ' ') continue;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // Three bytes are enough, since nothing above U+FF9F gets here. U+FF71 becomes EF BD
            // B1.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// Both limits are included. v is not set for an empty text, so callers use it only after true.
bool inRange(const std::string& text, double lo, double hi, double& v) {
    if (text.empty()) return false;
    v = vb::Val(text);
    return v >= lo && v <= hi;
}

}  // namespace

bool leaveModule(AppState& s, const std::string& text) {
    double v;
    if (!inRange(text, 1800, 2010, v)) return false;
    s.ModuleMm = vb::CInt(v);
    return true;
}

bool leaveWallThickness(AppState& s, const std::string& text) {
    double v;
    if (!inRange(text, 50, 400, v)) return false;
    s.PlanSetting(8) = v;
    return true;
}

bool leaveFoundation(AppState& s, const std::string& text) {
    double v;
    if (!inRange(text, -5000, 5000, v)) return false;
    s.PlanSetting(1) = v;
    return true;
}

// Floor i is kept in PlanSetting(i + 2), so the slot below it is i + 1, which for i = 0 is the
// foundation in PlanSetting(1).
bool leaveEaveHeight(AppState& s, int i, const std::string& text) {
    double v = vb::Val(text);
    if (v < s.PlanSetting(i + 1) || v > 32767) return false;
    s.PlanSetting(i + 2) = v;
    // Works upwards so that a raise carries on. With 3000, 6000, 9000 and 7000 entered for the
    // lowest floor, the second becomes 7000 and the third stays at 9000.
    for (int j = i + 1; j <= 4; ++j)
        if (s.PlanSetting(j + 2) < s.PlanSetting(j + 1))
            s.PlanSetting(j + 2) = static_cast<int>(s.PlanSetting(j + 1));
    return true;
}

// Brings each value into the range its field check accepts, so the dialog does not open on
// settings it would refuse itself.
void repairOnOpen(AppState& s) {
    if (s.ModuleMm < 1800 || s.ModuleMm > 2010) s.ModuleMm = 1820;
    if (s.PlanSetting(8) < 50 || s.PlanSetting(8) > 400) s.PlanSetting(8) = 105;
    if (s.PlanSetting(9) < 1 || s.PlanSetting(9) > 5) s.PlanSetting(9) = 3;
    if (s.PlanSetting(1) < -5000 || s.PlanSetting(1) > 5000) s.PlanSetting(1) = 500;
    if (s.PlanSetting(7) < 1 || s.PlanSetting(7) > 6) s.PlanSetting(7) = 1;
    bool allZero = true;
    for (int i = 2; i <= 6; ++i) allZero = allZero && s.PlanSetting(i) == 0;
    // With no heights at all the floors get 3000, 6000, 9000, 12000 and 15000. If only the lowest
    // is missing, the next line fills that one alone.
    if (allZero)
        for (int i = 2; i <= 6; ++i) s.PlanSetting(i) = (i - 1) * 3000;
    if (s.PlanSetting(2) == 0) s.PlanSetting(2) = 3000;
    // Must run from the bottom up: 3000, 2000, 2500 becomes 3000, 3000, 3000, each compared with
    // the already repaired one below.
    for (int i = 3; i <= 6; ++i)
        if (s.PlanSetting(i) < s.PlanSetting(i - 1))
            s.PlanSetting(i) = static_cast<int>(s.PlanSetting(i - 1));
}

bool setFilesExist(const std::string& folder, const std::string& name) {
    for (const char* ext : {".M1", ".M2", ".M3", ".HS", ".CGK"})
        if (vb::resolveFile(folder, name + ext)) return true;
    return false;
}

// The state is written only after all checks and the overwrite question, so false leaves the
// current set untouched.
bool decide(App& app, const std::string& name, const std::string& folder, int structureIndex) {
    std::string trimmed = StrZTrim(name);
    if (trimmed.empty() || !vb::isValidSetName(trimmed)) {
        app.ask({"ファイル名を6文字以内で入れて下さい。", "基本設定", vb::Buttons::Ok,
                 vb::Icon::Exclamation});
        return false;
    }
    std::string dir = folder;
    // The final slash lets dir be compared with EnvSetting(1) as plain text below; without it the
    // open set could be taken for another one.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (refuseProgramFolder(app, dir, "基本設定")) return false;
    // Another set of that name in the folder would be overwritten by the next save: ask first.
    bool sameSet = trimmed == app.s.FileName && dir == app.s.EnvSetting(1);
    if (!sameSet && setFilesExist(dir, trimmed)) {
        vb::MessageRequest q{"同じ名前の図面が既にあります。上書きしてもよろしいですか？",
                             "基本設定", vb::Buttons::YesNo, vb::Icon::Exclamation, 2};
        if (app.ask(q) != vb::Answer::Yes) return false;
    }
    app.s.EnvSetting(1) = dir;
    app.s.FileName = trimmed;
    // The list index counts from 0 and the stored structure from 1, in line with the range of 1 to
    // 6 in repairOnOpen.
    app.s.PlanSetting(7) = structureIndex + 1;
    app.s.CurFloor = 1;
    return true;
}

std::string promptFor(const std::string& control, int floorIndex) {
    if (control == "Text1") return "ﾌｧｲﾙ名を半角で６文字以内で入れて下さい。";
    if (control == "Text2") return "モジュール(1800～2010mm)を入れて下さい。";
    if (control == "Combo2") return "建物の構造を選択して下さい。";
    if (control == "Combo1") return "作成する階数を選択して下さい。";
    if (control == "Text3") return "壁厚(50～400mm)を入れて下さい。";
    if (control == "Text4") return "基礎の高さ(0～5000mm)を入れて下さい。";
    if (control == "Text5")
        return std::to_string(floorIndex + 1).insert(0, 1, ' ') +
               "階の桁高（基礎上端から）を入れて下さい。";
    return "";
}

}  // namespace kihon

}  // namespace brak
