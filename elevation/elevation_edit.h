// RituEdit, the elevation editor's click handler: a completed pick sequence of the drawing
// window (or the palette's registered-symbol load) becomes lines, rectangles, circles, arcs,
// hatching, tiles, rafters, text, dimensions or a placed registered symbol on face CurFloor,
// moves the face's windows up or down, or deletes and cuts out its elements.
#pragma once

#include <functional>
#include <string>

#include "common/steps.h"
#include "core/app.h"
#include "drafting/annotation.h"
#include "drafting/segment.h"
#include "elevation/elevation_view.h"

namespace brak {

// Commands of the elevation palette (InputItem in edit mode 5).
enum RituItem : int {
    kRituSolidLineItem = 0,
    kRituDottedLineItem = 1,
    kRituDashDotLineItem = 2,
    kRituRectangleItem = 3,
    kRituCircleItem = 4,
    kRituArcItem = 5,
    kRituHatchFirst = 6,  // 6 … 9: horizontal, vertical, rising and falling lines
    kRituHatchLast = 9,
    kRituTilesItem = 10,
    kRituRaftersItem = 11,
    kRituWindowMoveItem = 12,
    kRituTextItem = 13,
    kRituDimensionLineItem = 14,
    kRituDimensionFigureItem = 15,
    kRituDeleteOneItem = 16,
    kRituCutOutItem = 17,
    kRituSymbolPlaceItem = 18,
    kRituDeleteRangeItem = 19,
    kRituSymbolLoadItem = 50,
};

// At most this many elements a face (index 1500 is never filled).
constexpr int kRituElemLimit = 1499;

// What the elevation palette (FormRitu) holds that the click handler reads, and the input
// dialogs it opens. The palette writes these; the handler never reads widgets.
struct RituPalette {
    std::string hatchSpacing = "100";  // Text1, millimetres
    std::string symbolCaption;         // Label3: the chosen registered symbol
    // The text and dimension dialogs; each hands its answer back through DlgText.
    std::function<void(App&)> mojinShow;
    std::function<void(App&)> sojinShow;
};

// RituEdit: runs the command of InputItem on the picks of the drawing window.
void RituEdit(App& app, RituPalette& palette);

// The capacity box of the elevation editor.
void showRituFullMessage(App& app);

// The end of every command that stores elements: PutElem stores fields 1 to 5 as the next
// element of face CurFloor and draws it; AddElem puts the two ends in order first. False when
// the face is full (the box has been shown) or the step was left: the command then ends.
class RituStorer {
  public:
    RituStorer(App& app, vb::Steps& steps) : app_(app), steps_(steps) {}
    bool PutElem(int x1, int y1, int x2, int y2, int kind);
    bool AddElem(drafting::Segment s, int kind);
    // Whether the face can take one more element.
    bool hasRoom() const;

  private:
    App& app_;
    vb::Steps& steps_;
};

// The elevation element kinds a stored element is hit, lies inside or is cut by, for the
// deletion and cut-out commands (element fields as stored).
struct RituFields {
    int x1, y1, x2, y2, kind;
};
bool rituElementHit(const RituFields& e, int px, int py);
bool rituElementInRange(const RituFields& e, const drafting::Rect& r);

// The kinds the elevation editor stores a dimension line with: end dots of radius 20 (full
// circles), the line and its extension lines solid, the figures as numbers.
inline constexpr drafting::DimensionCodes kRituDimension{kRituCircle, 20, kRituSolid, kRituNumber};

// The commands on their working values: P1 and P2 in element units. A dimension line, an
// extension line or figures that one click deletes take the whole dimension placed with them.
void DelOne(App& app, int px, int py);
void DelRange(App& app, const drafting::Rect& r);
void FaceCut(App& app, RituStorer& add, const drafting::Rect& r);
void KigoPlace(App& app, const RituPalette& palette, RituStorer& add);

}  // namespace brak
