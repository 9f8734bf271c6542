// The canvas of one open picture, without its window: the seven layers, the view and scroll
// bars, and the services every command wraps around its work (one-level undo, the output copy
// for saving and printing, the background store under a floating copy).
//
// Layers: LeadS the picture; LEAD1 the overlay the tools draw on (pure white is transparent;
// it carries the selection region and the floating copy); LeadB the undo copy; Lead2 the
// background store; Lead3 transform work; Lead4 clipboard, paste and part work; LEAD5 the
// output copy. LeadS and LEAD1 always have the same size and depth.
#pragma once

#include <QRect>
#include <functional>
#include <string>

#include "paint/bitmap_ops.h"
#include "paint/paint_state.h"
#include "paint/picture.h"
#include "paint/region.h"
#include "paint/view.h"

namespace pennwyl {

struct Layer {
    Picture bitmap;
    Region region;          // the selection; empty when the layer has none
    FloatingCopy floating;  // the overlay's movable copy
    int RgnFrameType = 0;   // 2 while the region's outline is shown, else 0

    bool hasBitmap() const { return !bitmap.isNull(); }
    bool hasRgn() const { return !region.isEmpty(); }
    void freeBitmap() { bitmap = Picture(); }
};

class CanvasModel {
  public:
    explicit CanvasModel(PaintState& state) : s_(state) {}

    Layer LeadS, LEAD1, LeadB, Lead2, Lead3, Lead4, LEAD5;
    View view;
    ScrollBar HScroll1, VScroll1;
    std::string ImageFileName;
    std::string caption;
    int ZoomPercent = 100;
    bool MovingSel = false;
    // The drag fields of the tools, in display positions.
    double DragX0 = 0, DragY0 = 0, DragX1 = 0, DragY1 = 0, MoveLastX = 0, MoveLastY = 0;

    QSize bitmapSize() const { return LeadS.bitmap.pixels.size(); }

    // The overlay for the picture just loaded or created: the same size, `CurBits` bits, white.
    void makeOverlay();

    // DatBack: keeps the picture as the undo copy; 元へ戻す on; the picture counts as changed.
    void DatBack();
    // DatRest: puts the undo copy back (the view stays); 元へ戻す off. False when there was no
    // copy. An overlay of another size is made anew, so both shown layers stay the same size.
    bool DatRest();
    // GoSei: the output copy of the picture in LEAD5 (the overlay is never part of it).
    void GoSei();
    // SaveBackground / RestoreBackground: the overlay's pixels under the region's bounding
    // rectangle, kept in Lead2 and put back limited to the region.
    void SaveBackground();
    void RestoreBackground();

    // After a change of the picture inside `area`: its pixels are brought to the picture's
    // depth, so an 8- or 16-bit picture shows what it will save.
    void commitPicture(QRect area = {});

    // The view. `client` is the window's client size in pixels.
    void ScrInit(QSize client);
    void ViewNormal(QSize client);
    void ViewFit(QSize client);
    // A scroll bar moved: both layers follow. True when the offset changed (a redisplay is due).
    bool scrollTo(Qt::Orientation bar, int value);
    // Frees every layer (the window's close).
    void freeAll();
    // Whether work laid on the overlay waits to be fixed into the picture: a hatch area laid
    // out, a part or pasted picture floating, or a selection holding drawn pixels (a placed
    // text). Closing then loses it, as it loses an unsaved stroke.
    bool holdsUnfixedWork() const;

    // Display position ↔ picture pixel.
    QPointF toBitmap(QPointF display) const {
        return pennwyl::toBitmap(view, bitmapSize(), display);
    }
    QPointF toDisplay(QPointF pixel) const { return pennwyl::toDisplay(view, bitmapSize(), pixel); }

    // Called when the overlay or the picture changed and the window must repaint.
    std::function<void()> onChanged;
    void changed() {
        if (onChanged) onChanged();
    }

  private:
    PaintState& s_;
};

}  // namespace pennwyl
