// The roof editor's click handler (edit mode 4): a completed pick becomes eave ranges, eave
// lines, guide lines and snap points, a roof face from an outline or a whole hip or gable roof
// from a rectangle, the settings of a picked line, or a deleted roof face; every stored roof
// line then has the kinds of all roof lines judged again. Also the prompt of the roof tools.
#pragma once

#include <array>
#include <string>

#include "core/app.h"

namespace brak {

// What the roof tool window holds that the click handler reads at every click, and the value
// boxes the content display writes. The tool window writes these; the handler never reads
// widgets.
struct YanePalette {
    // Text1(0) wall-plate or eave-tip height, Text1(1) eave projection, Text1(2) pitch in 寸,
    // Text1(3) ridge height; heights above the foundation top in mm.
    std::array<std::string, 4> text{"3000", "910", "4.0", "3000"};
    int tileDirection = 0;  // Combo1: 0 垂直 (down the slope), 1 水平 (along the eave)
    int roofBase = 0;       // Combo2: 0 軒基準, 1 棟基準, 2 軒先基準, 3 陸屋根
    int bulkKind = 0;       // Combo3: 0 寄せ棟, 1 切妻横分割, 2 切妻縦分割
    // Label3(0) to Label3(5): name, Ｈ１, Ｈ２, pitch, eave height, eave projection.
    std::array<std::string, 6> value{"", "0", "0", "0.0", "0", "0"};
    bool kindChangeEnabled = false;  // Command1 "種類変更"
};

// Input items of the roof tools.
enum YaneItem : int {
    kYaneEaveRange = 0,
    kYaneEaveLine = 1,
    kYaneGuideLine = 2,
    kYaneEaveBased = 3,
    kYaneRidgeBased = 4,
    kYaneEaveTipBased = 5,
    kYaneFlat = 6,
    kYaneShowLine = 7,
    kYaneDeleteFace = 8,
    kYaneBulk = 9,
};

// Roof-line kinds (field 7 Mod 100 of a roof line).
enum YaneKind : int {
    kYaneFascia = 1,     // 鼻隠し
    kYaneVerge = 2,      // 破風
    kYaneRidge = 3,      // 棟
    kYaneHip = 4,        // 隅棟
    kYaneValley = 5,     // 入隅
    kYaneWall = 6,       // 壁付
    kYaneWallRising = 7  // 昇壁付
};

// The most roof lines and tile lines the tables take.
constexpr int kYaneLineMax = 500;
constexpr int kYaneFaceMax = 1499;

// YaneInput: one click of the roof editor.
void YaneInput(App& app, YanePalette& palette);

// YaneMsg: the instruction for the current tool and pick phase into the message line.
void YaneMsg(App& app);
std::string yanePromptText(int inputItem, int pickStyle, int pickPhase);

// Name of a roof-line kind as the content display and the kind dialog show it.
std::string yaneKindName(int kind);

// The roof-line kind pass: the kind of every roof line judged again from the rooms beside it
// and the lines that touch its ends.
void YaneLineSeiri(AppState& s);
// The pack after a deletion: roof groups renumbered without gaps, deleted entries removed.
void YaneAryPack(AppState& s);

// Height code of a height in mm above ground, and back.
int yaneHeightCode(double heightMm, int moduleMm);
int yaneHeightOfCode(int code, int moduleMm);

}  // namespace brak
