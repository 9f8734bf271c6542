// The drawing window: controls, their placing, and the events forwarded to the view and
// click-road logic inside the event guard.
#include "core/ui/drawing_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/steps.h"
#include "core/drawing_bitmap.h"

namespace brak {

namespace {

int px(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

}  // namespace

// The canvas picture Picture3: shows the QImage and hands the mouse to the window.
class CanvasView : public QWidget {
  public:
    CanvasView(FormSakuz* form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("Picture3"));
        setMouseTracking(true);
        // A click takes the focus, so a tool window's box checks its value before the click.
        setFocusPolicy(Qt::ClickFocus);
        setCursor(Qt::CrossCursor);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        form_->paintPicture(p, e->rect());
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        form_->pointerAt(e->globalPosition());
        form_->mouseMoved(e->position().x(), e->position().y());
    }
    void wheelEvent(QWheelEvent* e) override { form_->wheelEvent(e); }
    void mousePressEvent(QMouseEvent* e) override {
        int button = e->button() == Qt::LeftButton    ? kButtonLeft
                     : e->button() == Qt::RightButton ? kButtonRight
                                                      : kButtonMiddle;
        form_->pointerAt(e->globalPosition());
        form_->mousePressed(button);
    }
    void leaveEvent(QEvent* e) override {
        form_->pointer_.reset();
        QWidget::leaveEvent(e);
    }

  private:
    FormSakuz* form_;
};

FormSakuz::FormSakuz(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setWindowTitle(QStringLiteral("平面図作成"));
    setObjectName(QStringLiteral("FormSakuz"));

    pictureView_ = new CanvasView(this, this);
    toolbar_ = new QWidget(this);
    toolbar_->setObjectName(QStringLiteral("Picture2"));
    toolbar_->setAutoFillBackground(true);
    command1_ = new QPushButton(QStringLiteral("全  体"), toolbar_);
    command2_ = new QPushButton(QStringLiteral("拡  大"), toolbar_);
    command3_ = new QPushButton(QStringLiteral("再表示"), toolbar_);
    int x = 0;
    for (QPushButton* b : {command1_, command2_, command3_}) {
        b->setGeometry(px(x), 0, px(960), px(250));
        b->setCursor(Qt::ArrowCursor);
        b->setFocusPolicy(Qt::NoFocus);
        x += 960;
    }
    hScroll_ = new QScrollBar(Qt::Horizontal, toolbar_);
    barHolder_ = new QWidget(this);
    barHolder_->setObjectName(QStringLiteral("Picture4"));
    barHolder_->setAutoFillBackground(true);
    vScroll_ = new QScrollBar(Qt::Vertical, barHolder_);
    toolbar_->raise();
    barHolder_->raise();

    connect(command1_, &QPushButton::clicked, this, [this] { wholeView(); });
    connect(command2_, &QPushButton::clicked, this, [this] { zoomWindow(); });
    connect(command3_, &QPushButton::clicked, this, [this] { redisplay(); });
    connect(hScroll_, &QScrollBar::valueChanged, this,
            [this](int v) { guarded([&] { setHorizontalScroll(app_, v); }); });
    connect(vScroll_, &QScrollBar::valueChanged, this,
            [this](int v) { guarded([&] { setVerticalScroll(app_, v); }); });

    // Load: the picture becomes the application's canvas.
    drawingWindowState(app_).host = this;
    // The picture is marked for repainting once for what a redraw or an event draws, with the
    // union of its figures, not once for every figure.
    canvas_.onDirty = [this](const QRect& r) { pictureView_->update(r); };
    app_.canvas = &canvas_;
    drawingWindowLoad(app_);
    resize(px(9000), px(6000));
    viewChanged();
}

FormSakuz::~FormSakuz() {
    canvas_.onDirty = nullptr;
    if (app_.canvas == &canvas_) app_.canvas = nullptr;
    if (app_.drawingWindow) app_.drawingWindow->planPicture.reset();
    if (app_.drawingWindow && app_.drawingWindow->host == this) app_.drawingWindow->host = nullptr;
    while (waitDepth_ > 0) endWait();
}

template <class F>
void FormSakuz::guarded(F&& f) {
    vb::guardEvent(app_.reporter(), std::forward<F>(f));
}

void FormSakuz::DspInit() {
    brak::DspInit(app_);
}
void FormSakuz::ReDsp() {
    brak::ReDsp(app_);
}
void FormSakuz::Croff() {
    brak::Croff(app_);
}
void FormSakuz::BmpSaku() {
    brak::BmpSaku(app_);
}
void FormSakuz::PACALL(std::string& bitmapFile) {
    brak::PACALL(app_, bitmapFile);
}
void FormSakuz::CmdRestore() {
    brak::CmdRestore(app_);
}
void FormSakuz::ZentaiDsp() {
    brak::ZentaiDsp(app_);
}
void FormSakuz::Bai2Dsp() {
    brak::Bai2Dsp(app_);
}

void FormSakuz::SakuzOpen() {
    syncFormSize();
    layoutBars();
    guarded([&] { SakuzOpenView(app_); });
    show();
}

void FormSakuz::wholeView() {
    syncFormSize();
    guarded([&] { wholeViewButton(app_); });
}
void FormSakuz::zoomWindow() {
    guarded([&] { zoomCommand(app_); });
}
void FormSakuz::redisplay() {
    guarded([&] { brak::redisplayButton(app_); });
}

void FormSakuz::mouseMoved(double x, double y) {
    guarded([&] { SakuzTrack(app_, canvas_.pointerX(x), canvas_.pointerY(y)); });
}

void FormSakuz::mousePressed(int button) {
    guarded([&] { SakuzPick(app_, button); });
    followPointer();
}

void FormSakuz::followPointer() {
    // A pick may have closed the drawing, or left the picture to another canvas.
    if (!pointer_ || app_.canvas != &canvas_ || !isVisible()) return;
    const QPointF at = pictureView_->mapFromGlobal(*pointer_);
    if (!QRectF(pictureView_->rect()).contains(at)) return;
    mouseMoved(at.x(), at.y());
}

// While the window waits, the user's input to it is dropped on its way, as to a disabled
// window; its controls keep their look, so that a wait that shows nothing in between (a redraw
// runs without the event loop) does not leave every button and scroll bar to be painted anew.
bool FormSakuz::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride: {
            auto* w = qobject_cast<QWidget*>(watched);
            return w && (w == this || isAncestorOf(w));
        }
        default:
            return false;
    }
}

void FormSakuz::beginWait() {
    if (waitDepth_++ == 0) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        qApp->installEventFilter(this);
    }
}

void FormSakuz::endWait() {
    if (waitDepth_ > 0 && --waitDepth_ == 0) {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
}

// The figures that follow the pointer are painted over the picture with the not-XOR pen, each
// pixel of a figure inverted once, as they would be drawn into it: they are drawn into the
// picture inside the area painted alone, the area is painted, and drawing them again there gives
// the picture back bit for bit.
void FormSakuz::paintPicture(QPainter& p, const QRect& area) {
    // What a redraw left undrawn is drawn where it is painted; the figures drawn for the
    // painting are not a change to be painted again.
    const std::function<void(const QRect&)> onDirty = std::move(canvas_.onDirty);
    canvas_.onDirty = nullptr;
    guarded([&] { canvas_.drawIn(area); });
    const DrawingWindowState& w = drawingWindowState(app_);
    // While a part of the picture is being drawn (a message box of its redraw is up), the
    // figures are off the picture, as the part redraw took them away.
    const bool figures = w.figuresCanvas == &canvas_ && !w.figures.empty() && !canvas_.partDrawn();
    if (figures) {
        auto toggle = [&] {
            for (const PointerFigure& f : w.figures) drawPointerFigure(canvas_, f);
        };
        const DrawMode mode = canvas_.drawMode();
        canvas_.drawOnly(area);
        toggle();
        p.drawImage(area.topLeft(), canvas_.imageAsDrawn(), area);
        toggle();
        canvas_.drawWhole();
        canvas_.setDrawMode(mode);
    } else {
        p.drawImage(area.topLeft(), canvas_.imageAsDrawn(), area);
    }
    // What was drawn until now is painted: the next figure reports its area afresh.
    canvas_.takeDirty();
    canvas_.onDirty = onDirty;
}

// The part of the picture inside the window (the toolbar and the vertical bar lie over its
// edges), and a margin around it.
QRect FormSakuz::seenPart(const Canvas* canvas) const {
    if (canvas != &canvas_) return {};
    constexpr int kMargin = 16;
    const QRect shown = (rect() & pictureView_->geometry()).translated(-pictureView_->pos());
    return shown.isEmpty() ? QRect() : shown.adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

// The pixels a figure may reach, two more around them.
void FormSakuz::pointerFigureChanged(const PointerFigure& f) {
    auto at = [&](double x, double y) { return QPointF(canvas_.toPixelX(x), canvas_.toPixelY(y)); };
    auto spanned = [&](QPointF a, QPointF b) {
        auto bound = [](double v) { return int(std::clamp(v, -1e6, 1e6)); };
        return QRect(QPoint(bound(std::min(a.x(), b.x())) - 2, bound(std::min(a.y(), b.y())) - 2),
                     QPoint(bound(std::max(a.x(), b.x())) + 2, bound(std::max(a.y(), b.y())) + 2));
    };
    switch (f.kind) {
        case PointerFigure::Line:
            pictureView_->update(spanned(at(f.x1, f.y1), at(f.x2, f.y2)));
            break;
        case PointerFigure::Box: {
            const QPointF a = at(f.x1, f.y1), b = at(f.x2, f.y1), c = at(f.x2, f.y2),
                          d = at(f.x1, f.y2);
            QRegion sides;
            for (auto [u, v] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}}) sides += spanned(u, v);
            pictureView_->update(sides);
            break;
        }
        case PointerFigure::Circle: {
            const double r = std::fabs(f.x2 * canvas_.pixelWidth() / canvas_.scale().width);
            const QPointF c = at(f.x1, f.y1), d(r, r);
            pictureView_->update(spanned(c - d, c + d));
            break;
        }
    }
}

void FormSakuz::layoutBars() {
    // Picture2 along the top (300 twips), Picture4 down the right (300 twips) below it.
    const int w = width(), h = height();
    const int barH = px(300);
    toolbar_->setGeometry(0, 0, w, barH);
    hScroll_->setGeometry(px(2880), 0, std::max(0, w - px(2920)), px(250));
    barHolder_->setGeometry(w - px(300), barH, px(300), std::max(0, h - barH));
    vScroll_->setGeometry(0, 0, px(250), std::max(0, barHolder_->height() - px(40)));
}

void FormSakuz::viewChanged() {
    const ViewGeometry& g = drawingWindowState(app_).view;
    pictureView_->setGeometry(px(g.picLeft), px(g.picTop), canvas_.pixelWidth(),
                              canvas_.pixelHeight());
    for (auto [bar, model] : {std::pair{hScroll_, &g.h}, std::pair{vScroll_, &g.v}}) {
        QSignalBlocker block(bar);
        bar->setRange(model->min, model->max);
        bar->setPageStep(model->largeChange);
        bar->setValue(model->value);
    }
    pictureView_->update();
}

void FormSakuz::syncFormSize() {
    ViewGeometry& g = drawingWindowState(app_).view;
    g.formWidth = width() * kTwipsPerPixel;
    g.formHeight = height() * kTwipsPerPixel;
}

void FormSakuz::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    syncFormSize();
    layoutBars();
}

// The wheel scrolls the picture with the scroll bars, Shift with it across; it never zooms.
void FormSakuz::wheelEvent(QWheelEvent* e) {
    const QPoint turn = e->angleDelta();
    const bool across = turn.x() != 0 || (e->modifiers() & Qt::ShiftModifier);
    const int eighths = turn.x() != 0 ? turn.x() : turn.y();
    guarded([&] { wheelScroll(app_, eighths, across, across ? wheelAcross_ : wheelDown_); });
    pointer_ = e->globalPosition();
    followPointer();
    e->accept();
}

void FormSakuz::closeEvent(QCloseEvent* e) {
    bool mayClose = false;
    guarded([&] { mayClose = drawingWindowMayClose(app_); });
    if (mayClose)
        e->accept();
    else
        e->ignore();
}

}  // namespace brak
