// HSEdit, the click handler of edit mode 20 (the detailed-plan editor): the picks of the drawing
// window in stored units, the tool of InputItem, and the one add step through which every new
// element is counted against the 5000 a floor, stored on CurFloor and drawn at once.
#pragma once

#include <functional>
#include <string>

#include "common/steps.h"
#include "core/app.h"
#include "detail/element_table.h"
#include "drafting/segment.h"

namespace brak {

// Tools of edit mode 20 (InputItem).
enum HsTool : int {
    kHsGuideBox = 0,
    kHsGuideLine = 1,
    kHsGuideCircle = 2,
    kHsLineSolid = 3,
    kHsLineDotted = 4,
    kHsLineDashDot = 5,
    kHsRectangle = 6,
    kHsCircle = 7,
    kHsArc = 8,
    kHsHatchFirst = 9,  // 9 horizontal, 10 vertical, 11 falling, 12 rising
    kHsHatchLast = 12,
    kHsText = 13,
    kHsDimensionLine = 14,
    kHsDimensionFigures = 15,
    kHsPointDelete = 16,
    kHsRangeDelete = 17,
    kHsCutOut = 18,
    kHsSymbolPlace = 19,
    kHsSymbolLoad = 50,
};

// What the editor reads of its palette (FormHSsk), and the two input dialogs it opens.
struct HsPalette {
    std::string spacing = "100";     // Text1, hatching spacing in millimetres
    std::string symbolCaption;       // Label3: the chosen symbol's list entry
    std::string angleCaption = "0";  // Label4: its turn in degrees
    bool replaceCopy = true;         // Check1 "置換複写する"
    // MojinShow and SojinShow: each hands its answer back through DlgText.
    std::function<void(App&)> mojinShow;
    std::function<void(App&)> sojinShow;
};

// The add step: HsElemStore keeps the fields as given, HsElemAdd orders a line's ends first
// (the smaller x first, for equal x the smaller y). False when the floor already holds its
// 5000 elements (the message has been shown) or the step was left: the whole click then ends.
class HsStorer {
  public:
    HsStorer(App& app, vb::Steps& steps) : app_(app), steps_(steps) {}
    bool HsElemStore(const HsElem& e);
    bool HsElemAdd(drafting::Segment s, int kind);

  private:
    App& app_;
    vb::Steps& steps_;
};

// "データの最大容量に達しました。" titled "詳細図作成".
void showHsFullMessage(App& app);

// HSEdit: the command of InputItem on the picks the drawing window collected.
void HSEdit(App& app, HsPalette& palette);

// Stored units of a drawing-window coordinate: × 10, rounded half to even.
int hsStored(double canvasUnits);

}  // namespace brak
