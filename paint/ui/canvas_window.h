// TkpSaku, the canvas window: the picture with its overlay, floating copy and tool previews
// at the view's zoom and offsets, the two scroll bars, and the mouse handed to the tools.
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <string>

#include "paint/canvas_model.h"
#include "paint/canvas_mouse.h"
#include "paint/paint_state.h"

class QScrollBar;

namespace pennwyl {

class MDIPForm;
class CanvasView;

class TkpSaku : public QWidget, public CanvasHost {
    Q_OBJECT
  public:
    TkpSaku(PaintState& s, MDIPForm& frame, QWidget* parent);
    ~TkpSaku() override;

    CanvasModel model;
    CanvasMouse mouse;

    // InitTheForm: 0 when ready; 20000 after the file's header could not be read (its message
    // has been shown).
    int InitTheForm(const std::string& title, const std::string& loadFilename = {},
                    int nPageNumber = 1);
    void DspRst() override;
    void repaint() override;
    void ScrInit();
    void ViewNormal();
    void ViewFit();
    void ViewSnap() {}  // the canvas always fills the frame: nothing to snap
    void CheckViewMenu();
    void DatBack() { model.DatBack(); }
    void DatRest();
    void GoSei() { model.GoSei(); }

    // The close rules: false while busy, or when the user keeps an unsaved picture.
    bool queryClose();
    // Whether the picture may be given up: true when it holds nothing unsaved (no change since
    // it was opened or saved, nothing placed and not pasted), else the user's answer to
    // `question` (titled 未保存確認, いいえ the default).
    bool mayDiscard(const std::string& question);
    // Frees the layers and returns the frame to the no-picture state.
    void unload();

    QSize clientSize() const override;
    CanvasView* view() const { return view_; }
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* VScroll1 = nullptr;
    ToolContext context() { return {s_, model, *this}; }

    // CanvasHost
    bool pointerIsWait() const override;
    void setPointer(int shape) override;
    bool protectAreaChecked() const override;
    void showSelectionPopup() override;
    void showViewPopup() override;
    void paletteChanged() override;
    void viewChanged() override;

    // The overlay's own hourglass (MousePointer 11), kept while a long tool action runs.
    int overlayPointer = kPointerDefault;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void applyBars();
    PaintState& s_;
    MDIPForm& frame_;
    CanvasView* view_ = nullptr;
};

// The shown layers: paints the picture, the overlay (white is transparent), the floating copy
// and the tool previews, and turns the mouse into the frame's events.
class CanvasView : public QWidget {
    Q_OBJECT
  public:
    explicit CanvasView(TkpSaku& canvas);
    // The overlay changed: its see-through copy is made again at the next paint.
    void overlayChanged() { overlayValid_ = false; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    CanvasMouseEvent event(QMouseEvent* e, bool held) const;
    const QImage& seeThroughOverlay();
    void paintOutline(QPainter& p);
    TkpSaku& canvas_;
    Region outlined_;  // the region whose outline is kept
    QPainterPath outline_;
    QImage overlay_;  // null while the overlay is all white
    bool overlayValid_ = false;
};

}  // namespace pennwyl
