// The CG panel list of a floor five to a page (Formkici), the change dialog of one panel
// (Formkicisy) and its move dialog (Formkicimv): what each shows and what its buttons write
// into the panel tables. The windows in ui/ show this state and forward their events here.
#pragma once

#include <array>
#include <string>

#include "core/app.h"

namespace brak {

// CgPanelKind: the kinds stored in field 9 of a panel; 0 marks a deleted slot.
enum CgPanelKind : int {
    kPanelDeleted = 0,
    kPanelVertical = 1,       // 垂直
    kPanelHorizontal = 2,     // 水平
    kPanelVerticalClear = 3,  // 垂直透明
    kPanelHorizontalClear = 4,
    kPanelPost = 5,  // 柱縦
    kPanelBeam = 6,  // 柱横
    kPanelModel = 7,
    kPanelTriangle = 8,
};

// The name the list and the change dialog show for a kind; empty outside 1 to 8.
std::string cgPanelKindName(int kind);

// A panel value as a caption shows it: plain decimal of the Single, at most seven significant
// digits, "0.5" and "-0.25" with their leading zero.
std::string panelNumber(double v);

// What a row's picture cell shows.
struct PanelPicture {
    enum Kind { None, Texture, Colour, Model } kind = None;
    std::string path;  // texture, or the model's view bitmap
    Rgb colour{255, 255, 255};
    int rotation = 0;  // model view: the orientation code, 0 to 3 (another code: no turn)
    bool operator==(const PanelPicture&) const = default;
};

// The picture cell of panel `slot` of `floor` by its kind.
PanelPicture panelPictureOf(const AppState& s, int floor, int slot);

// One row of the list: the slot number, the kind name, the eleven value cells X1, Y1, X2, Y2,
// X3, Y3, H1, L1, H2, L2, 幅 (empty where the kind shows nothing) and the picture.
struct PanelRow {
    bool filled = false;  // its "変更" is enabled
    std::string number, kind;
    std::array<std::string, 11> cells{};
    PanelPicture picture;
};
enum PanelCell : int {
    kCellX1,
    kCellY1,
    kCellX2,
    kCellY2,
    kCellX3,
    kCellY3,
    kCellH1,
    kCellL1,
    kCellH2,
    kCellL2,
    kCellWidth
};

struct PanelListPage {
    std::array<PanelRow, 5> rows{};
    bool first = false, previous = false, next = false;  // "先頭", "前へ", "次へ" enabled
};

// CgPanelListShow: the page of base PickPhase on CurFloor.
PanelListPage panelListPage(const AppState& s);
// Form_Load and "先頭", "前へ", "次へ": the page base moved (never below 0).
void panelListFirst(AppState& s);
void panelListPrevious(AppState& s);
void panelListNext(AppState& s);

// What the change dialog shows of panel PickPhase on CurFloor.
struct PanelChangeView {
    int kind = 0;
    std::string number, kindName;
    // Text1(0 … 4): H1, L1, H2, L2, 幅 with their captions ("L1" holds a model's 下端).
    std::array<std::string, 5> boxes{};
    std::array<bool, 5> boxShown{};
    std::array<std::string, 3> corners{};  // Label7(3 … 5)
    bool secondCorner = true, thirdCorner = false;
    PanelPicture picture;  // Colour: Picture2 shown in place of LEAD1
};

// Form_Load: the panel highlighted on the canvas, the boxes filled by kind and, for a texture
// kind, CgWallBmp set to the panel's texture.
PanelChangeView panelChangeLoad(App& app);
// "摘要": the boxes written back by kind; `texture` is the working texture (CgWallBmp) and
// `colour` the swatch. A box whose number does not fit a Single is read as 0.
void panelChangeApply(App& app, const PanelChangeView& v);
// "削除": the question; Yes marks the slot deleted and returns true (the dialog closes).
bool panelChangeDelete(App& app);
// A click on the texture picture of a model: the "変更不可" box; true when the texture may be
// changed.
bool panelTextureChangeAllowed(App& app, const PanelChangeView& v);
// Form_Unload of the change and move dialogs' redraw: PlanRedraw with PickPhase 0 around it;
// `keep` puts the panel slot back afterwards.
void panelRedraw(App& app, bool keep);

// The move dialog's buttons.
enum PanelMoveDirection : int { kMoveUp = 0, kMoveLeft = 1, kMoveRight = 2, kMoveDown = 3 };
// Command1_Click: panel PickPhase moved by the typed millimetres (nothing for 0, a negative or
// no number), then the canvas redrawn.
void panelMove(App& app, int direction, const std::string& distance);

}  // namespace brak
