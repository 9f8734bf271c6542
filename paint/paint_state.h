// The program-wide state of the paint program: the busy flag, the tool state, the files and
// folders of the dialogs, and the picture's depth and changed flag. One object, owned by the
// program and handed to the main window, the canvas window and the tools.
#pragma once

#include <QRgb>
#include <array>
#include <string>

#include "paint/pattern_tiles.h"

namespace pennwyl {

// CurTool values.
enum Tool : int {
    kToolNone = 0,
    kToolSelect = 1,     // 範囲選択
    kToolLine = 2,       // 装飾線
    kToolHatch = 3,      // ハッチング
    kToolPart = 4,       // 部品呼出
    kToolText = 5,       // 文字入力
    kToolEraser = 6,     // 消しゴム
    kToolColorPick = 7,  // 色吸取
    kToolZoomRange = 8,  // 範囲拡大
};

// ToolState values.
enum PendingObject : int {
    kNothingPending = 0,
    kHatchAreaPending = 1,
    kFloatingPending = 2,
};

// The settings of the tool palette, as its controls set them; the tools read them here.
struct PaletteState {
    // The colour boxes: 0 line, 1 hatch lines, 2 picked colour, 3 and 4 the colouring colours.
    std::array<QRgb, 5> colors{qRgb(10, 10, 10), qRgb(10, 10, 10), qRgb(112, 203, 121),
                               qRgb(0, 0, 64), qRgb(223, 223, 223)};
    int selShape = 0;  // selection-shape list: 0 四角, 1 楕円, 2 多角形, 3 ﾌﾘｰﾊﾝﾄﾞ, 4 自動
    int lineShape = 0;         // line-shape list: 0 直線, 1 四角, 2 楕円, 3 自由線
    int lineWidth = 0;         // the width picture with the border: 0 to 4 (1 to 5 pixels)
    int eraserSize = 2;        // the eraser picture with the border: 0 to 2
    bool paintBehind = false;  // 背面着色
    bool protectArea = false;  // 保護領域
    bool protectAreaEnabled = false;
    bool hatchFrame = false;                            // 枠
    std::string hatchColumns = "10", hatchRows = "10";  // 縦線数, 横線数
    bool colourRunEnabled = true;  // 着色実行: only with the selection tool
    // The colouring setting the swatch holds: ColourStyle, GradientStyle and StyleFlag.
    int colourStyle = 0, gradientStyle = 1002, styleFlag = 0;
};

struct PaintState {
    bool AppFlags0 = false;  // busy between StatusInit and StatusTerm
    int CurTool = kToolSelect;
    int SelShape = 1;
    int HachKind = 3;
    int ToolState = kNothingPending;
    int GrabHandle = 0;
    std::string CurFile, CurFolder;
    std::string PartFile, PatternFile, ImportDxfFile, ImportJwFile;
    std::string DxfFolder, JwFolder;
    int ImportStop = 0;
    // The hatch area's corners or the floating frame, in display positions of the canvas.
    std::array<float, 4> RgnPtX{}, RgnPtY{};
    std::string PaintDir, PartsDir, PatternDir, HelpFile;
    int DspReady = 0;
    int PaintBehind = 0;
    int CurBits = 0;
    int Dirty = 0;
    PaletteState palette;
    bool UndoEnabled = false;   // the main window's 元へ戻す item
    PatternTiles patternTiles;  // PatternFile's tile, as last read
};

// The folder globals from the program folder (without a trailing "/"): the work folder with a
// trailing "/", the parts and pattern folders and the help file; the picture and drawing
// dialogs' starting folders are emptied (they start in the user's documents). The work files of
// the program are written only in this folder.
void setProgramFolders(PaintState& s, const std::string& programFolder);
// Makes the parts and pattern folders when they are missing, so that their dialogs open in
// them.
void makeDefaultFolders(const PaintState& s);

}  // namespace pennwyl
