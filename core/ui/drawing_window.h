// The drawing window FormSakuz: the toolbar ("全  体", "拡  大", "再表示" and the horizontal
// scroll bar), the vertical scroll bar and the canvas picture. A thin shell: the views and the
// click road are logic (core/view.h, core/click_dispatch.h) working on the App; the window
// forwards its events there and shows what they leave.
#pragma once

#include <QWidget>

#include <optional>

#include <string>

#include "core/app.h"
#include "core/click_dispatch.h"
#include "core/drawing_window_commands.h"
#include "core/seen_picture.h"
#include "core/view.h"

class QPainter;
class QPushButton;
class QScrollBar;

namespace brak {

class FormSakuz : public QWidget, public DrawingWindowCommands, private DrawingWindowHost {
    Q_OBJECT
  public:
    // The Load event: CloseOk 0, CanvasOpen 1; the window's picture becomes app.canvas.
    FormSakuz(App& app, QWidget* parent = nullptr);
    ~FormSakuz() override;

    // Public members other code calls.
    void DspInit() override;
    void ReDsp() override;
    void Croff() override;
    void BmpSaku() override;
    void PACALL(std::string& bitmapFile);
    void CmdRestore();
    // SakuzOpen without placing the window (the main window places it: Top 0, Left 1590
    // twips, Width main − 1780, Height main − 1590): double-size view, then shown.
    void SakuzOpen() override;
    // The views.
    void ZentaiDsp();
    void Bai2Dsp();
    // The toolbar commands: "全  体", "拡  大", "再表示".
    void wholeView();
    void zoomWindow();
    void redisplay();

    // The per-mode click handlers, prompt writers and redraws (the App's dispatcher).
    ClickDispatcher& dispatcher() { return brak::dispatcher(app_); }
    SeenPicture& picture() { return canvas_; }
    // The controls, for the main window and tests.
    QWidget* canvasWidget() const { return pictureView_; }
    QPushButton* wholeButton() const { return command1_; }
    QPushButton* zoomButton() const { return command2_; }
    QPushButton* redisplayButton() const { return command3_; }
    QScrollBar* horizontalBar() const { return hScroll_; }
    QScrollBar* verticalBar() const { return vScroll_; }

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    friend class CanvasView;
    void beginWait() override;
    void endWait() override;
    void viewChanged() override;
    bool paintsPointerFigures(const Canvas* canvas) const override { return canvas == &canvas_; }
    void pointerFigureChanged(const PointerFigure& f) override;
    QRect seenPart(const Canvas* canvas) const override;
    // Paints the picture's pixels in `area`, with the pointer figures over them.
    void paintPicture(QPainter& p, const QRect& area);
    void layoutBars();
    void syncFormSize();
    void mouseMoved(double px, double py);
    void mousePressed(int button);
    // The pointer's place (global), as the last mouse event over the picture gave it.
    void pointerAt(QPointF global) { pointer_ = global; }
    // After a pick or a scroll, what follows the pointer (the prompt, the cross-hair, the rubber
    // band, the readouts) is drawn for where the pointer now stands over the picture, not left
    // where it was until the mouse moves.
    void followPointer();
    template <class F>
    void guarded(F&& f);

    App& app_;
    SeenPicture canvas_;
    QWidget* toolbar_ = nullptr;      // Picture2
    QWidget* barHolder_ = nullptr;    // Picture4
    QWidget* pictureView_ = nullptr;  // Picture3
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QPushButton* command3_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    int waitDepth_ = 0;
    int wheelDown_ = 0, wheelAcross_ = 0;  // parts of a notch turned so far
    std::optional<QPointF> pointer_;
};

}  // namespace brak
