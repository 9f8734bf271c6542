// The commands on the canvas's selection and its floating content, without windows: setting
// and cancelling the selection, the automatic area of one colour, lifting, dragging and
// dropping the selection, pasting the overlay in front of or behind the picture, erasing
// inside the selection, the clipboard copy and paste, the part frame, the region transforms
// (flip, mirror, rotate, shear, resize) and the resize of the whole picture.
//
// Floating content is what the overlay holds inside the selection (pure white is
// transparent); the picture changes only when it is pasted.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>

#include "paint/canvas_model.h"
#include "paint/paint_state.h"

namespace pennwyl {

// The overlay's selection becomes `r`, its outline hidden; the background store keeps the
// overlay's pixels under it (they come back when the content placed there is lifted).
void setSelection(CanvasModel& m, Region r);
// CancelRegion: no floating copy, no selection, the overlay all white; 保護領域 unticked and
// disabled.
void CancelRegion(PaintState& s, CanvasModel& m);

// The 4-connected area of the colour at `p` around `p`.
Region colourArea(const QImage& image, QPoint p);
// The automatic selection at the picture pixel `p`: the overlay becomes all white and holds
// the area as its selection, outline shown.
void selectColourArea(PaintState& s, CanvasModel& m, QPoint p);

// The lifted selection (20.111): `pos` is the press's display position.
void liftSelection(CanvasModel& m, QPointF pos);
void dragSelection(CanvasModel& m, QPointF pos);
// Puts the lifted copy down inside the picture, keeps what lay under it in the background
// store and shows the outline; with a floating part the part frame follows.
void dropSelection(PaintState& s, CanvasModel& m);

// FloCopy / FloCopy2: the overlay's non-white pixels into the picture (behind: only where the
// picture is pure white). False, and nothing happens, without a selection.
bool FloCopy(CanvasModel& m);
bool FloCopy2(CanvasModel& m);
// FloCut: the picture white inside the selection, the overlay all white, the selection kept.
bool FloCut(CanvasModel& m);
// FloCutB: inside the selection every pixel of the picture that is not black becomes white.
bool FloCutB(CanvasModel& m);
// 描画面の全消去 and 黒以外の全消去 (after their questions).
void clearPicture(CanvasModel& m);
void clearAllButBlack(CanvasModel& m);
// 範囲の作業面クリア: the overlay white inside the selection.
void clearOverlayInSelection(CanvasModel& m);

// CrCopy: the selection's bounding rectangle with the selected pixels (white around them), as
// it goes to the clipboard; with the selection tool the picture's pixels, with another tool
// the floating content. Null without a selection.
QImage CrCopy(const PaintState& s, CanvasModel& m);
// CrRest: `picture` floats at the view's top-left corner in a rectangular selection with the
// part frame (ToolState 2); the caller selects the parts tool and redisplays. False when
// `picture` is null (nothing changes then but the cancelled selection).
bool CrRest(PaintState& s, CanvasModel& m, const QImage& picture);
// The floating part: `picture` at the view's top-left corner with its frame (ToolState 2).
void placePart(PaintState& s, CanvasModel& m, const QImage& picture);
// The rectangle `source` of `picture` placed at the view's top-left corner as the selection,
// outline shown (the text tool's placing).
void placeAtViewCorner(CanvasModel& m, const QImage& picture, const QRect& source);
// The part frame (RgnPtX/Y 0 to 2) from the selection at the current view.
void partFrameFromRegion(PaintState& s, const CanvasModel& m);

// The region transforms: the selection's content (with the selection tool, the picture's
// pixels under it; otherwise the floating content) turned, sheared, flipped or mirrored about
// the selection's centre, or resized from its top-left corner (from the part frame while a
// part floats). Angles in hundredths of a degree, clockwise. Nothing without a selection.
void FlipRegion(PaintState& s, CanvasModel& m);
void ReverseRegion(PaintState& s, CanvasModel& m);
void RotateRegion(PaintState& s, CanvasModel& m, int angle, bool grow);
void ShearRegion(PaintState& s, CanvasModel& m, int angle, bool horizontal);
void ResizeRegion(PaintState& s, CanvasModel& m, int width, int height, int flag);

// The whole picture and the overlay resized; an undo step. False when the size cannot be made.
bool resizePicture(CanvasModel& m, int width, int height, bool resample);
// ｶﾗｰ階調 on both shown layers; an undo step. CurBits follows.
void colourResolution(PaintState& s, CanvasModel& m, int bits, int palette, int dither);

}  // namespace pennwyl
