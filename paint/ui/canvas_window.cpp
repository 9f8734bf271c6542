// The canvas window.
#include "paint/ui/canvas_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "paint/frame_texts.h"
#include "paint/image_files.h"
#include "paint/imaging_errors.h"
#include "paint/tool_drawing.h"
#include "paint/ui/main_window.h"
#include "paint/ui/palette_window.h"

namespace pennwyl {

namespace {

const QColor kCanvasBackground(239, 250, 255);

}  // namespace

TkpSaku::TkpSaku(PaintState& s, MDIPForm& frame, QWidget* parent)
    : QWidget(parent), model(s), s_(s), frame_(frame) {
    setObjectName("TkpSaku");
    setWindowTitle(QStringLiteral("Viewer"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kCanvasBackground);
    setPalette(pal);
    view_ = new CanvasView(*this);
    HScroll1 = new QScrollBar(Qt::Horizontal);
    VScroll1 = new QScrollBar(Qt::Vertical);
    HScroll1->setObjectName("HScroll1");
    VScroll1->setObjectName("VScroll1");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(view_, 0, 0);
    grid->addWidget(VScroll1, 0, 1);
    grid->addWidget(HScroll1, 1, 0);
    auto scrolled = [this](Qt::Orientation o, int v) {
        if (model.scrollTo(o, v)) DspRst();
    };
    connect(HScroll1, &QScrollBar::valueChanged, this,
            [scrolled](int v) { scrolled(Qt::Horizontal, v); });
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [scrolled](int v) { scrolled(Qt::Vertical, v); });
    model.onChanged = [this] { repaint(); };
}

TkpSaku::~TkpSaku() = default;

int TkpSaku::InitTheForm(const std::string& title, const std::string& file, int page) {
    model.ImageFileName.clear();
    if (!file.empty()) {
        model.ImageFileName = file;
        (void)page;  // BMP and JPEG files hold one page
        ImageInfo info;
        if (int e = readImageInfo(file, info)) {
            frame_.messages().show({fileInfoErrorText(file, e), "エラー: イメージ情報",
                                    vb::Buttons::Ok, vb::Icon::None, 1});
            return kImgFailure;
        }
    }
    model.ZoomPercent = 100;
    model.caption = title;
    setWindowTitle(QString::fromStdString(title));
    frame_.canvasOpened();
    return 0;
}

QSize TkpSaku::clientSize() const {
    return view_->size();
}

void TkpSaku::applyBars() {
    s_.DspReady = 0;
    auto apply = [](QScrollBar* bar, const ScrollBar& b) {
        QSignalBlocker block(bar);
        bar->setRange(b.min, b.max);
        bar->setPageStep(b.largeChange);
        bar->setSingleStep(std::max(1, b.smallChange));
        bar->setValue(b.value);
    };
    apply(HScroll1, model.HScroll1);
    apply(VScroll1, model.VScroll1);
}

void TkpSaku::ScrInit() {
    model.ScrInit(clientSize());
    applyBars();
}

void TkpSaku::DspRst() {
    s_.DspReady = 0;
    const int kept = overlayPointer;
    overlayPointer = kPointerWait;
    view_->overlayChanged();
    view_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    overlayPointer = kept;
    s_.DspReady = 1;
}

void TkpSaku::repaint() {
    view_->overlayChanged();
    view_->update();
}

void TkpSaku::ViewNormal() {
    if (isMinimized()) return;
    model.ViewNormal(clientSize());
    applyBars();
    CheckViewMenu();
    frame_.StatusDsp();
}

void TkpSaku::ViewFit() {
    model.ViewFit(clientSize());
    applyBars();
    frame_.StatusDsp();
    CheckViewMenu();
}

void TkpSaku::CheckViewMenu() {
    frame_.checkViewItems(model.view.sizeMode);
}

void TkpSaku::DatRest() {
    model.DatRest();
    ScrInit();
    DspRst();
    frame_.refreshUndoItem();
}

bool TkpSaku::queryClose() {
    if (s_.AppFlags0 || !mayDiscard("現在の画像を保存せず閉じてよろしいですか？")) return false;
    s_.Dirty = 0;
    return true;
}

bool TkpSaku::mayDiscard(const std::string& question) {
    // A placed text, hatch or part not yet pasted is a change as a stroke is.
    if (s_.Dirty != 1 && !model.holdsUnfixedWork()) return true;
    vb::Answer a =
        frame_.messages().show({question, "未保存確認", vb::Buttons::YesNo, vb::Icon::None, 2});
    return a == vb::Answer::Yes;
}

void TkpSaku::unload() {
    model.freeAll();
    // A hatch area or floating part goes with the layers: the next picture starts with nothing
    // pending, so its tools open their objects again.
    s_.ToolState = kNothingPending;
    frame_.canvasClosed();
}

bool TkpSaku::pointerIsWait() const {
    QCursor* c = QApplication::overrideCursor();
    return (c && c->shape() == Qt::WaitCursor) || overlayPointer == kPointerWait;
}

void TkpSaku::setPointer(int shape) {
    Qt::CursorShape c = Qt::ArrowCursor;
    switch (shape) {
        case kPointerMove:
            c = Qt::SizeAllCursor;
            break;
        case kPointerCross:
            c = Qt::CrossCursor;
            break;
        case kPointerWait:
            c = Qt::WaitCursor;
            break;
        case kPointerSizeNESW:
            c = Qt::SizeBDiagCursor;
            break;
        case kPointerSizeNWSE:
            c = Qt::SizeFDiagCursor;
            break;
        case kPointerSizeNS:
            c = Qt::SizeVerCursor;
            break;
        case kPointerSizeWE:
            c = Qt::SizeHorCursor;
            break;
        default:
            break;
    }
    view_->setCursor(c);
}

void TkpSaku::paletteChanged() {
    frame_.palette()->refresh();
}

void TkpSaku::viewChanged() {
    ScrInit();
    CheckViewMenu();
    frame_.StatusDsp();
}

bool TkpSaku::protectAreaChecked() const {
    return s_.palette.protectArea;
}

void TkpSaku::showSelectionPopup() {
    frame_.ppmenu();
}

void TkpSaku::showViewPopup() {
    frame_.ppmenu8();
}

void TkpSaku::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!model.LeadS.hasBitmap()) return;
    if (model.ZoomPercent == 0) ViewFit();
    ScrInit();
    s_.DspReady = 1;
}

CanvasView::CanvasView(TkpSaku& canvas) : QWidget(&canvas), canvas_(canvas) {
    setObjectName("LEAD1");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

const QImage& CanvasView::seeThroughOverlay() {
    if (!overlayValid_) {
        overlay_ = pennwyl::seeThroughOverlay(canvas_.model.LEAD1.bitmap.pixels);
        overlayValid_ = true;
    }
    return overlay_;
}

void CanvasView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kCanvasBackground);
    const CanvasModel& m = canvas_.model;
    if (!m.LeadS.hasBitmap()) return;
    const QSize size = m.bitmapSize();
    const QRectF target(m.view.area.left() + m.view.dstLeft, m.view.area.top() + m.view.dstTop,
                        m.view.displayedWidth(size), m.view.displayedHeight(size));
    p.setClipRect(m.view.area.isEmpty() ? rect() : m.view.area.intersected(rect()));
    p.drawImage(target, m.LeadS.bitmap.pixels);
    if (m.LEAD1.hasBitmap()) {
        const QImage& ov = seeThroughOverlay();
        if (!ov.isNull()) p.drawImage(target, ov);
    }
    const FloatingCopy& f = m.LEAD1.floating;
    if (f.visible && !f.isEmpty()) {
        QImage pixels = f.pixels.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (!f.region.contains(x, y)) pixels.setPixel(x, y, 0);
        QPointF tl = canvas_.model.toDisplay(f.display.topLeft());
        QPointF br = canvas_.model.toDisplay(f.display.bottomRight());
        p.drawImage(QRectF(tl, br).translated(m.view.area.topLeft()), pixels);
    }
    paintOutline(p);
    p.setClipping(false);
    p.translate(m.view.area.topLeft());
    ToolContext c = canvas_.context();
    canvas_.mouse.paintPreview(p, c);
}

void CanvasView::paintOutline(QPainter& p) {
    const Layer& o = canvas_.model.LEAD1;
    if (o.RgnFrameType != 2 || !o.hasRgn()) return;
    if (!(outlined_ == o.region)) {
        outlined_ = o.region;
        outline_ = regionOutline(o.region);
    }
    const View& v = canvas_.model.view;
    p.save();
    p.translate(v.area.left() + v.dstLeft, v.area.top() + v.dstTop);
    p.scale(v.zoom / 100.0, v.zoom / 100.0);
    QPen light(Qt::white, 0);
    QPen dark(Qt::black, 0, Qt::DashLine);
    p.setPen(light);
    p.drawPath(outline_);
    p.setPen(dark);
    p.drawPath(outline_);
    p.restore();
}

CanvasMouseEvent CanvasView::event(QMouseEvent* e, bool held) const {
    CanvasMouseEvent ev;
    auto code = [](Qt::MouseButtons b) {
        int c = 0;
        if (b & Qt::LeftButton) c |= kLeftButton;
        if (b & Qt::RightButton) c |= kRightButton;
        if (b & Qt::MiddleButton) c |= kMiddleButton;
        return c;
    };
    ev.button = held ? code(e->buttons()) : code(e->button());
    if (e->modifiers() & Qt::ShiftModifier) ev.shift |= kShift;
    if (e->modifiers() & Qt::ControlModifier) ev.shift |= kCtrl;
    ev.pos = e->position() - QPointF(canvas_.model.view.area.topLeft());
    return ev;
}

void CanvasView::mousePressEvent(QMouseEvent* e) {
    ToolContext c = canvas_.context();
    canvas_.mouse.press(c, event(e, false));
}

void CanvasView::mouseMoveEvent(QMouseEvent* e) {
    ToolContext c = canvas_.context();
    canvas_.mouse.move(c, event(e, true));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* e) {
    ToolContext c = canvas_.context();
    canvas_.mouse.release(c, event(e, false));
}

}  // namespace pennwyl
