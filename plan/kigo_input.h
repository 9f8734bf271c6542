// The symbol mode's click processor: a completed pick sequence (or the registered-symbol load
// of the tool window) becomes drafting lines, rectangles, circles, arcs, hatching, text,
// dimensions, a placed registered symbol or a CG panel on the current floor, or deletes and
// cuts them out again.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/steps.h"
#include "core/app.h"
#include "drafting/segment.h"

namespace brak {

// Tools of the symbol mode (InputItem in edit mode 3).
enum KigoItem : int {
    kKigoSolidLine = 0,
    kKigoDottedLine = 1,
    kKigoDashDotLine = 2,
    kKigoRectangle = 3,
    kKigoCircle = 4,
    kKigoArc = 5,
    kKigoHatchFirst = 6,  // 6 … 9: the four hatch patterns
    kKigoHatchLast = 9,
    kKigoText = 10,
    kKigoDimensionLine = 11,
    kKigoDimensionFigures = 12,
    kKigoPointDelete = 13,
    kKigoRangeDelete = 14,
    kKigoSymbolPlace = 15,
    kKigoCutOut = 16,
    kKigoCgPanel = 17,
    kKigoPanelRangeDelete = 18,
    kKigoPanelPointDelete = 19,
    kKigoSymbolLoad = 50,
};

// What the symbol tool window (FormKigo) holds that the click processor reads, and the input
// dialogs it opens. The window writes these; the processor never reads widgets.
struct KigoPalette {
    std::string hatchSpacing = "100";  // Text1, millimetres
    std::string symbolCaption;         // Label3: the chosen registered symbol
    std::string angleCaption = "0";    // Label4: its turn in degrees
    bool standardSymbols = true;       // Option4(0) "標準記号", else "フラット記号"
    // The text and dimension dialogs; each hands its answer back through DlgText.
    std::function<void(App&)> mojinShow;
    std::function<void(App&)> sojinShow;
};

// Panel kinds of the CG panel tool window (FormKicg.Option3).
enum CgPaletteKind : int {
    kCgVertical = 0,    // 垂直
    kCgHorizontal = 1,  // 水平
    kCgModel = 2,       // 3DDXF
    kCgColumn = 3,      // 柱縦
    kCgBeam = 4,        // 柱横
    kCgTriangle = 5,    // 水平三角
};

// What the CG panel tool window holds that the click processor reads.
struct CgPaletteChoice {
    int kind = kCgVertical;
    bool transparent = false;        // Check1 "透明パネル"
    std::string width = "25";        // Text1(4): 幅 or 厚み of a panel
    std::string gateWidth = "1";     // Text1(5): the same of a transparent panel
    std::string columnWidth = "90";  // Text1(6): 幅 of a column
    Rgb colour{204, 153, 0};         // Picture2: the column colour
    // Check2(0 … 4) "範囲削除対象": 垂直, 水平, 水平三角, 3DDXF, CG柱.
    std::array<bool, 5> rangeKinds{true, true, true, true, true};
    // Puts the focus on "CGパネル入力" and lets pending events run, so that a height or width
    // being typed is taken first.
    std::function<void()> takeFocus;
};

// The two tool windows of the symbol mode share this state.
struct SymbolModeTools {
    KigoPalette kigo;
    CgPaletteChoice cg;
};

// KigoInput: runs the tool of InputItem on the picks of the drawing window.
void KigoInput(App& app, SymbolModeTools& tools);

// KigoPrompt: the instruction for the current tool and pick phase into the message line.
void KigoPrompt(App& app);
std::string kigoPromptText(int inputItem, int pickPhase, int pickStyle);

// The capacity box of the symbol mode ("確認").
void showKigoFullMessage(App& app);

// The end of the mode's tools that store drafting elements: adds fields 1 to 5 to the current
// floor and draws the element. False when the floor holds its 4500 elements (the box has been
// shown) or the step was left; the caller's tool then ends.
class KigoStorer {
  public:
    KigoStorer(App& app, vb::Steps& steps) : app_(app), steps_(steps) {}
    bool KigoStore(int f1, int f2, int f3, int f4, int code);
    // The ends ordered first (the smaller x first, for equal x the smaller y).
    bool KigoStoreOrdered(drafting::Segment s, int code);
    // Registered-symbol lines: ordered with their two attributes, a box (code 14) also with
    // y1 <= y2; the attributes go into fields 6 and 7.
    bool KigoStoreExt(drafting::Segment s, int code, int e6, int e7);
    // The row the last call stored, 0 when it stored nothing.
    int lastIndex() const { return last_; }

  private:
    App& app_;
    vb::Steps& steps_;
    int last_ = 0;
};

}  // namespace brak
