// The program-wide state of the paint program: the busy flag, the tool state, the files and
// folders of the dialogs, and the picture's depth and changed flag. One object, owned by the
// program and handed to the main window, the canvas window and the tools.
#pragma once

#include <array>
#include <string>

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
    bool UndoEnabled = false;  // the main window's 元へ戻す item
};

// The folder globals from the program folder (without a trailing "/"): the dialogs' starting
// folders, the work folder with a trailing "/", the parts and pattern folders and the help
// file. The work files of the program are written only in this folder.
void setProgramFolders(PaintState& s, const std::string& programFolder);

}  // namespace pennwyl
