// Building drawing sets as a user enters them: every wall, opening, column, room, stair, fitting
// and roof goes through the drawing window's click road (pointer moves snapped to the pitch,
// picks collected by the tool's pick style, the edit mode's click handler) with the tools chosen
// through the tool windows' logic, on the drawing window's grid (the whole view's snap points,
// 48 canvas units apart). The test houses and the house corpus share it. The older helpers that
// put pieces straight into the tables stay for the stored test sets made with them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/services.h"
#include "core/app.h"
#include "core/click_dispatch.h"
#include "core/recording_canvas.h"
#include "core/view.h"
#include "plan/fitting_setting.h"
#include "plan/heim_palette.h"
#include "plan/heya_palette.h"
#include "plan/roof_input.h"
#include "plan/roof_palette.h"
#include "plan/room_allocation.h"
#include "plan/tategu_palette.h"
#include "tools/common/console_services.h"

namespace tools {

struct PlanPiece {
    int x1, y1, x2, y2, code, attr = 0, height = 0, head = 0;
};
struct RoomPiece {
    int x1, y1, x2, y2, kind;
};

inline void putElement(brak::AppState& s, int floor, const PlanPiece& e) {
    const int n = s.PlanElemNext(1, floor);
    const int v[8] = {e.x1, e.y1, e.x2, e.y2, e.code, e.attr, e.height, e.head};
    for (int f = 1; f <= 8; ++f) s.PlanElem(f, floor, n) = v[f - 1];
    s.PlanElemNext(1, floor) = n + 1;
}
inline void putElements(brak::AppState& s, int floor, std::initializer_list<PlanPiece> elems) {
    for (const PlanPiece& e : elems) putElement(s, floor, e);
}
inline void putRoom(brak::AppState& s, int floor, const RoomPiece& r) {
    const int n = s.RoomElemNext(floor);
    const int v[8] = {r.x1, r.y1, r.x2, r.y2, r.kind, 0, 0, 0};
    for (int f = 1; f <= 8; ++f) s.RoomElem(f, floor, n) = v[f - 1];
    s.RoomElemNext(floor) = n + 1;
}

inline void putRooms(brak::AppState& s, int floor, std::initializer_list<RoomPiece> rooms) {
    for (const RoomPiece& r : rooms) putRoom(s, floor, r);
}

// The tables of a new set named `name` in `folder`, ready for plan pieces and roofs.
inline void startSet(brak::AppState& s, const std::string& appDir, const std::string& folder,
                     const std::string& name, int floors) {
    brak::setupStartupTables(s, appDir);
    brak::emptyPlanTables(s);
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, brak::kYaneLineMax}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
    s.EnvSetting(1) = folder;
    s.FileName = name;
    s.PlanSetting(9) = floors;
    s.EditMode = brak::kModeRoof;
    brak::YaneAryInit(s);
}

// A roof over the walls of a rectangle (canvas units) on `floor`: its eave range, then a bulk
// roof of `bulkKind` (0 hip, 1 gable along x, 2 gable along y) dragged from corner to corner of
// that range, with the floor's eave height in the height boxes and an eave projection of
// 910 mm, which the range lays out at the set's module, the tile lines down the slopes
// (`tileDirection` 0) or along the eaves (1). False, and said on the error stream, when the roof
// editor refused the roof or built only part of it.
inline bool drawRoof(brak::App& app, int floor, int bulkKind, float x1, float y1, float x2,
                     float y2, int tileDirection = 0) {
    brak::AppState& s = app.s;
    brak::YanePalette palette;
    const std::string eave = std::to_string(int(s.PlanSetting(floor + 1)));
    palette.text = {eave, "910", "4.0", eave};
    palette.bulkKind = bulkKind;
    palette.tileDirection = tileDirection;
    s.CurFloor = floor;
    auto rectangle = [&](int item, float ax, float ay, float bx, float by) {
        s.InputItem = item;
        s.PickStyle = brak::kPickRect;
        s.PickX(1) = ax;
        s.PickY(1) = ay;
        s.CursorX = bx;
        s.CursorY = by;
        s.PickPhase = 1;
        brak::YaneInput(app, palette);
        s.PickPhase = 0;
    };
    rectangle(brak::kYaneEaveRange, x1, y1, x2, y2);
    const int range = s.Roof.DrawElemNext(2), groups = s.YaneCount(1, 1, 3);
    if (range >= 1 && range <= s.Roof.YaneWork.UBound(2)) {
        const auto& r = s.Roof.YaneWork;  // stored units, ten to a canvas unit
        rectangle(brak::kYaneBulk, r(1, range) / 10.0f, r(2, range) / 10.0f, r(3, range) / 10.0f,
                  r(4, range) / 10.0f);
    }
    const int built = s.YaneCount(1, 1, 3) - groups, faces = bulkKind == 0 ? 4 : 2;
    if (built == faces) return true;
    std::fprintf(stderr, "%s: floor %d, roof over (%g, %g)-(%g, %g): %d of %d faces built\n",
                 s.FileName.c_str(), floor, double(x1), double(y1), double(x2), double(y2), built,
                 faces);
    return false;
}

// ---- Entering a house through the click road -------------------------------------------------

// A node of the drawing window's grid: the whole view's snap points at the pitch "1/1", 48
// canvas units apart from its left and top edges. Stored element units are ten times these.
constexpr int kGridStep = 48;
inline float gridX(int i) {
    return float(brak::kWholeLeft + kGridStep * i);
}
inline float gridY(int j) {
    return float(brak::kWholeTop + kGridStep * j);
}
inline int storedX(int i) {
    return int(gridX(i) * 10);
}
inline int storedY(int j) {
    return int(gridY(j) * 10);
}

struct GridPoint {
    int i = 0, j = 0;
};

// The questions a user entering a house answers: the fitting confirmations OK, the inner
// shoji's side, the entrance's lowered head, the ridge-tile question and whether the detailed
// plan takes in the drafting elements as asked (the head kept and the elements left out by
// default). Every other box is kept as a line (its questions answered No, so nothing stored is
// changed).
struct BuilderMessages : ConsoleMessages {
    bool shojiTowardsFirst = true;
    bool noshi = true;
    bool lowerEntranceHead = false;
    bool symbolImport = false;  // the detailed plan takes in the drafting elements
    vb::Answer show(const vb::MessageRequest& r) override {
        if (r.title == "平面詳細図新規作成" && r.buttons == vb::Buttons::YesNo) {
            ConsoleMessages::show(r);
            return symbolImport ? vb::Answer::Yes : vb::Answer::No;
        }
        if (r.title == "建具設定" && r.buttons == vb::Buttons::OkCancel) return vb::Answer::Ok;
        if (r.title == "建具設定" && r.text.find("内法高を下げますか") != std::string::npos)
            return lowerEntranceHead ? vb::Answer::Yes : vb::Answer::No;
        if (r.title == "取付け方向") return shojiTowardsFirst ? vb::Answer::Yes : vb::Answer::No;
        if (r.title == "立面図新規作成の屋根確認") return noshi ? vb::Answer::Yes : vb::Answer::No;
        return ConsoleMessages::show(r);
    }
};

// Desktop services of a house being entered (or a road run over it) in a tool or a test.
struct BuilderServices {
    BuilderMessages messages;
    NoLauncher launcher;
    NoDesktop desktop;
    FixedClock clock;
    NoUi ui;
    brak::Services services() { return brak::Services{messages, launcher, desktop, clock, ui}; }
};

// The heights and accessories of an external fitting, as typed into the fittings tool window.
struct ExternalFitting {
    int heightMm = 1800, headMm = 1800;
    std::vector<int> accessories;  // brak::AccessoryBox values, ticked in this order
};

// What a user entered on each floor (1 … 5): the walls, the openings (sliding doors among them)
// and the rooms, one each a time the tool was used.
struct EnteredCounts {
    std::array<int, 6> walls{}, openings{}, rooms{};
};

// One user at the drawing window: chooses tools as the tool windows do and clicks on grid nodes.
// The drawing window's picture is a recording canvas over the whole view.
class HouseBuilder {
  public:
    explicit HouseBuilder(brak::App& app) : app_(app), s_(app.s) {
        canvas_.setScale(brak::kWholeArea);
        app_.canvas = &canvas_;
        s_.PitchIndex = 0;
        s_.ViewScale = 1.0f;
    }
    ~HouseBuilder() {
        leaveMode();
        app_.canvas = nullptr;
    }
    HouseBuilder(const HouseBuilder&) = delete;
    HouseBuilder& operator=(const HouseBuilder&) = delete;

    brak::App& app() { return app_; }
    const EnteredCounts& entered() const { return entered_; }

    // From here on a GridPoint counts half grid steps (24 canvas units from the whole view's
    // edges, the snap points of the pitch "1/2"), and every click is taken at that pitch: for a
    // house whose openings lie at half modules.
    void useHalfSteps() {
        step_ = kGridStep / 2;
        s_.PitchIndex = 1;
    }
    // From here on a GridPoint counts steps of the finer pitch of the pitch list's entry `index`
    // (2 "1/4" … 5 "1/24": 12, 8, 4 or 2 canvas units), and every click is taken at that pitch.
    void usePitch(int index) {
        step_ = *brak::snapPitch(index);
        s_.PitchIndex = index;
    }

    // A click near the grid node: the pointer lands a few units above and left of it, and the
    // pitch snaps it to the node (a snap takes the node at or after the pointer).
    void click(float x, float y) {
        // Within one step of the node at the finer pitches.
        const double off = step_ > 8 ? 5.0 : step_ / 2.0;
        brak::SakuzTrack(app_, x - off, y - (step_ > 8 ? 7.0 : off));
        brak::SakuzPick(app_, brak::kButtonLeft);
        if (canvas_.calls.size() > 20000) canvas_.clear();
    }
    void click(GridPoint p) { click(nodeX(p), nodeY(p)); }
    // A click on the middle of the segment between two grid nodes (the pitch is free for it).
    void clickBetween(GridPoint a, GridPoint b) {
        const int keep = s_.PitchIndex;
        s_.PitchIndex = 6;
        brak::SakuzTrack(app_, (nodeX(a) + nodeX(b)) / 2, (nodeY(a) + nodeY(b)) / 2);
        brak::SakuzPick(app_, brak::kButtonLeft);
        s_.PitchIndex = keep;
    }

    // ---- 図面入力 ----
    void planMode(int floor) {
        enter(brak::kModePlan, floor);
        brak::heimFormLoad(app_, heim_);
        brak::dispatcher(app_).setClickHandler(
            brak::kModePlan, [this](brak::App& a) { brak::HeimInput(a, heim_.palette); });
    }
    // A wall of the 壁入力 list entry (0 壁のみ, 1 柱+壁+柱, 2 柱＋壁, 3 垂壁, 4 腰壁, 5 出窓壁,
    // 6 補正外壁, 7 出窓腰壁).
    void wall(int entry, GridPoint a, GridPoint b) {
        twoPicks(1, entry, a, b);
        ++entered_.walls[floor()];
    }
    // A column of the 柱入力 list entry (0 柱 … 9 出窓柱); sized kinds take `sizeMm`.
    void column(int entry, GridPoint p, int sizeMm = 120) {
        heim_.palette.sizeText[0] = heim_.palette.sizeText[1] = std::to_string(sizeMm);
        brak::heimComboClick(app_, heim_, 2, entry);
        click(p);
    }
    // A sliding door of the 引違戸入力 entry (0 ２枚戸, 1 ３枚戸, 2 ４枚戸, 4 … 6 the bay's).
    void slidingDoor(int entry, GridPoint a, GridPoint b) {
        twoPicks(3, entry, a, b);
        ++entered_.openings[floor()];
    }
    // Walls of the 壁入力 entry round the closed outline through `corners`, one a side, each from
    // a corner to the next.
    void wallRing(int entry, const std::vector<GridPoint>& corners) {
        for (size_t k = 0; k < corners.size(); ++k)
            wall(entry, corners[k], corners[(k + 1) % corners.size()]);
    }
    // A bay window entered on a corrected outer wall (補正外壁) from a to b along the main wall,
    // bay walls (出窓壁) from a out to `outA` and from `outB` back to b, and a bay sliding door
    // (出窓２枚戸) across its front from outA to outB.
    void bayOnCorrectedWall(GridPoint a, GridPoint b, GridPoint outA, GridPoint outB) {
        wall(6, a, b);
        wall(5, a, outA);
        wall(5, outB, b);
        slidingDoor(4, outA, outB);
    }
    // The inner shoji on the sliding door between a and b.
    void innerShoji(GridPoint a, GridPoint b, bool towardsFirst) {
        brak::heimComboClick(app_, heim_, 3, 3);
        if (auto* m = builderMessages()) m->shojiTowardsFirst = towardsFirst;
        clickBetween(a, b);
    }
    // An opening of the 建具入力 entry (0 片引戸, 1 折り戸, 2 ドア, 3 両開ﾄﾞｱ, 4 ﾌｨｯｸｽ, 5 ｼｬｯﾀｰ,
    // 6 … 10 the bay's); the kinds with a side take `side`, a point on that side.
    void opening(int entry, GridPoint a, GridPoint b, GridPoint side) {
        brak::heimComboClick(app_, heim_, 4, entry);
        click(a);
        click(b);
        if (s_.PickStyle == brak::kPickThreePoint) click(side);
        ++entered_.openings[floor()];
    }

    // The elements under the middle of the segment between two grid nodes deleted with 削除（点）.
    void deleteAt(GridPoint a, GridPoint b) {
        brak::heimOptionClick(app_, heim_, 6);
        clickBetween(a, b);
    }
    // Every element wholly inside the rectangle of a and b deleted with 削除（範囲）.
    void deleteWithin(GridPoint a, GridPoint b) {
        brak::heimOptionClick(app_, heim_, 7);
        click(a);
        click(b);
    }

    // ---- 部屋割付設定 ----
    void roomMode(int floor) {
        enter(brak::kModeRooms, floor);
        brak::heyaFormLoad(app_, heya_);
        brak::dispatcher(app_).setClickHandler(
            brak::kModeRooms, [this](brak::App& a) { brak::HeyaInput(a, heya_.palette); });
    }
    // A room of the room-name list entry over the rectangle of two grid nodes.
    void room(int listIndex, GridPoint a, GridPoint b) {
        brak::heyaOptionClick(app_, heya_, 0);
        brak::heyaInputStyleChosen(app_, heya_, false);
        brak::heyaRoomChosen(app_, heya_, listIndex);
        click(a);
        click(b);
        ++entered_.rooms[floor()];
    }
    // A triangular room of the room-name list entry through three grid nodes (三角).
    void triangleRoom(int listIndex, GridPoint a, GridPoint b, GridPoint c) {
        brak::heyaOptionClick(app_, heya_, 0);
        brak::heyaInputStyleChosen(app_, heya_, true);
        brak::heyaRoomChosen(app_, heya_, listIndex);
        click(a);
        click(b);
        click(c);
        ++entered_.rooms[floor()];
    }
    // A stair of kind 0 … 5 (the step-count dialog left at its proposal): its entrance edge from
    // a to b and the third pick across its depth.
    void stair(int kind, GridPoint a, GridPoint b, GridPoint depth) {
        brak::heyaOptionClick(app_, heya_, 1);
        brak::heyaStairKindClick(app_, heya_, kind);
        click(a);
        click(b);
        click(depth);
    }

    // ---- 建具設定 ----
    void fittingMode(int floor) {
        enter(brak::kModeFittings, floor);
        brak::tateguFormLoad(app_, tategu_);
        brak::dispatcher(app_).setClickHandler(
            brak::kModeFittings, [this](brak::App& a) { brak::TateguSet(a, tategu_); });
    }
    // The opening between a and b gets an external fitting.
    void external(GridPoint a, GridPoint b, const ExternalFitting& f) {
        brak::tateguOptionClick(app_, tategu_, brak::kClassExternal);
        tategu_.mm = {std::to_string(f.heightMm), std::to_string(f.headMm)};
        for (int k = 0; k < 7; ++k) {
            if (tategu_.ticked[size_t(k)]) brak::tateguAccessoryPressed(tategu_, k);
            tategu_.ticked[size_t(k)] = false;
        }
        for (int k : f.accessories) {
            if (!tategu_.enabled[size_t(k)]) continue;
            brak::tateguAccessoryPressed(tategu_, k);
            tategu_.ticked[size_t(k)] = true;
        }
        clickBetween(a, b);
    }
    // A registered internal fitting (cls kClassInternal) or entrance door (kClassEntrance) of
    // the library's number, or the entrance side panel (kClassSidePanel).
    void registered(int cls, int number, GridPoint a, GridPoint b, int heightMm = 2000,
                    int headMm = 1800) {
        char caption[12];
        std::snprintf(caption, sizeof caption, "%02d", number);
        if (cls == brak::kClassInternal) tategu_.registered[0] = caption;
        if (cls == brak::kClassEntrance) tategu_.registered[1] = caption;
        brak::tateguOptionClick(app_, tategu_, cls);
        tategu_.mm = {std::to_string(heightMm), std::to_string(headMm)};
        clickBetween(a, b);
    }

    // ---- 屋根伏図入力 ----
    void roofMode(int floor) {
        enter(brak::kModeRoof, floor);
        brak::yaneFormLoad(app_, yane_);
        brak::dispatcher(app_).setClickHandler(
            brak::kModeRoof, [this](brak::App& a) { brak::YaneInput(a, yane_.palette); });
    }
    // The floor's eave range over the rectangle of the walls, then a bulk roof (0 寄せ棟, 1 切妻
    // 横分割, 2 切妻縦分割) dragged `out` steps outside it: the eave projection the tool window
    // proposes (half the module) is one grid step at every module, two half steps.
    void bulkRoof(int bulkKind, GridPoint a, GridPoint b, int out = 1) {
        brak::yaneOptionClick(app_, yane_, 0);
        click(a);
        click(b);
        bulkRoofDragged(bulkKind, {a.i - out, a.j - out}, {b.i + out, b.j + out});
    }
    // A bulk roof dragged from a to b with no eave range shown first, as a new user draws one.
    void bulkRoofDragged(int bulkKind, GridPoint a, GridPoint b) {
        yane_.palette.bulkKind = bulkKind;
        brak::yaneOptionClick(app_, yane_, 6);
        click(a);
        click(b);
    }
    // A roof face outlined on the eave base: the outline's corners, closed on the first one,
    // then a click on its eave edge (between two grid nodes of it).
    void eaveFace(const std::vector<GridPoint>& outline, GridPoint eaveA, GridPoint eaveB) {
        brak::yaneBaseChosen(app_, yane_, 0);
        for (const GridPoint& p : outline) click(p);
        click(outline.front());
        clickBetween(eaveA, eaveB);
    }
    brak::YanePalette& roofPalette() { return yane_.palette; }

    // Leaves the current mode's tool window.
    void leaveMode() {
        if (s_.EditMode == brak::kModeNone) return;
        brak::Croff(app_);
        brak::dispatcher(app_).setClickHandler(s_.EditMode, nullptr);
        s_.EditMode = brak::kModeNone;
    }

    // The boxes shown so far, when the app's message service is the builder's.
    BuilderMessages* builderMessages() {
        return dynamic_cast<BuilderMessages*>(&app_.svc.messages);
    }

  private:
    size_t floor() const { return size_t(std::clamp(int(s_.CurFloor), 0, 5)); }
    float nodeX(GridPoint p) const { return float(brak::kWholeLeft + step_ * p.i); }
    float nodeY(GridPoint p) const { return float(brak::kWholeTop + step_ * p.j); }
    void enter(int mode, int floor) {
        leaveMode();
        s_.CurFloor = floor;
        s_.EditMode = mode;
        s_.PromptText.clear();
    }
    void twoPicks(int row, int entry, GridPoint a, GridPoint b) {
        brak::heimComboClick(app_, heim_, row, entry);
        click(a);
        click(b);
    }

    brak::App& app_;
    brak::AppState& s_;
    int step_ = kGridStep;
    EnteredCounts entered_;
    brak::RecordingCanvas canvas_{2592, 1824};
    brak::HeimWindowState heim_;
    brak::HeyaWindowState heya_;
    brak::TateguPalette tategu_;
    brak::YaneWindowState yane_;
};

}  // namespace tools
