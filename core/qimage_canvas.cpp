// The canvas over a QImage: the picture, its parts drawn and measured, what changed of it, its
// clear, its points read and pictures drawn over it. Its figures are drawn by its primitives
// (canvas_primitives.cpp), its text (canvas_text.cpp) and its fill (canvas_fill.cpp).
#include "core/qimage_canvas.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/large_buffer.h"
#include "core/canvas_pixels.h"

namespace brak {

using namespace canvas_pixels;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;

// A white picture whose rows are an odd number of cache lines apart. With a stride of a power
// of two times a line (1600 pixels are 100 lines) the pixels of a column share a few cache
// sets and a vertical line misses the cache at every row.
QImage newPicture(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    constexpr size_t kLine = 64;
    size_t lines = (size_t(width) * sizeof(QRgb) + kLine - 1) / kLine;
    if (lines % 2 == 0) ++lines;
    const size_t stride = lines * kLine, bytes = stride * size_t(height);
    // A large picture lies in huge pages where the system offers them: a redraw writes all
    // over it, and in small pages the drawing window's picture spans over fifteen hundred, far
    // more than the processor's nearest table of page addresses holds.
    auto* data = static_cast<uchar*>(bytes >= vb::kLargeBuffer ? vb::allocateLarge(bytes)
                                                               : std::aligned_alloc(kLine, bytes));
    if (!data) return QImage();
    std::memset(data, 0xFF, bytes);
    return QImage(
        data, width, height, qsizetype(stride), QImage::Format_RGB32, [](void* p) { std::free(p); },
        data);
}

QRect toRect(int x0, int y0, int x1, int y1) {
    return x0 > x1 || y0 > y1 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

}  // namespace

bool QImageCanvas::draws(const PixelBox& b) {
    if (measuring_) {
        measured_ = measured_.x0 > measured_.x1
                        ? b
                        : PixelBox{std::min(measured_.x0, b.x0), std::min(measured_.y0, b.y0),
                                   std::max(measured_.x1, b.x1), std::max(measured_.y1, b.y1)};
        if (!measuresDrawn_) return false;
    }
    return b.x1 >= part_.x0 && b.x0 <= part_.x1 && b.y1 >= part_.y0 && b.y0 <= part_.y1;
}

void QImageCanvas::drawOnly(const QRect& part) {
    const QRect r = part & QRect(0, 0, pw_, ph_);
    part_ = r.isEmpty() ? PixelBox{} : PixelBox{r.left(), r.top(), r.right(), r.bottom()};
    exact_ = true;
    wanted_ = QRect();
}

void QImageCanvas::drawWhole() {
    part_ = {0, 0, pw_ - 1, ph_ - 1};
    exact_ = true;
    wanted_ = QRect();
}

void QImageCanvas::startMeasuring(bool drawn) {
    measuring_ = true;
    measuresDrawn_ = drawn;
    measured_ = {};
    kept_ = {scale_, fore_, fill_, fillStyle_, width_, style_, mode_, font_, cx_, cy_};
}

QRect QImageCanvas::takeMeasure() {
    const QRect r = toRect(std::max(measured_.x0, 0), std::max(measured_.y0, 0),
                           std::min(measured_.x1, pw_ - 1), std::min(measured_.y1, ph_ - 1));
    measured_ = {};
    return r;
}

QRect QImageCanvas::stopMeasuring() {
    measuring_ = false;
    if (measuresDrawn_) return takeMeasure();
    scale_ = kept_.scale;
    fore_ = kept_.fore;
    fill_ = kept_.fill;
    fillStyle_ = kept_.fillStyle;
    width_ = kept_.width;
    style_ = kept_.style;
    mode_ = kept_.mode;
    font_ = kept_.font;
    cx_ = kept_.cx;
    cy_ = kept_.cy;
    return takeMeasure();
}

bool QImageCanvas::clipsAway(double x1, double y1, double x2, double y2) {
    if (!measuring_ && !partSet()) return false;
    const PixelBox b = reach(toPixelX(x1), toPixelY(y1), toPixelX(x2), toPixelY(y2), width_ + 2);
    if (!draws(b)) return true;
    // Within the part, the figure is drawn as in the whole picture; across its edge, the part
    // that holds it is wanted.
    if (b.x0 < part_.x0 || b.y0 < part_.y0 || b.x1 > part_.x1 || b.y1 > part_.y1)
        wanted_ |= toRect(b.x0, b.y0, b.x1, b.y1) & QRect(0, 0, pw_, ph_);
    return false;
}

QImageCanvas::QImageCanvas(int width, int height)
    : image_(newPicture(width, height)), pw_(image_.width()), ph_(image_.height()) {
    scale_ = {0, 0, double(pw_), double(ph_)};
    part_ = {0, 0, pw_ - 1, ph_ - 1};
}

QImageCanvas::~QImageCanvas() = default;

void QImageCanvas::setPixelSize(int width, int height) {
    settle();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == pw_ && height == ph_) return;
    QImage next = newPicture(width, height);
    int w = std::min(width, pw_), h = std::min(height, ph_);
    for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), w,
                    reinterpret_cast<QRgb*>(next.scanLine(y)));
    image_ = std::move(next);
    pixels_ = nullptr;
    pw_ = image_.width();
    ph_ = image_.height();
    part_ = {0, 0, pw_ - 1, ph_ - 1};
    marks_.clear();
    ++drawings_;
    changed();
}

QRgb* QImageCanvas::attachPixels() {
    // bits() gives a picture that someone else holds a copy of (a window painting it) a copy of
    // its own, whose rows may lie another distance apart; a picture held by nobody else keeps
    // its pixels where they were.
    pixels_ = reinterpret_cast<QRgb*>(image_.bits());
    rowPixels_ = size_t(image_.bytesPerLine()) / sizeof(QRgb);
    return pixels_;
}

void QImageCanvas::ensureMarks() {
    marks_.resize(size_t(pw_) * size_t(ph_), 0);
}

double QImageCanvas::fromPixelX(double px) const {
    return scale_.left + px * scale_.width / pw_;
}
double QImageCanvas::fromPixelY(double py) const {
    return scale_.top + py * scale_.height / ph_;
}

int QImageCanvas::drawnPixelX(double x) const {
    return pixelIndex(toPixelX(x));
}
int QImageCanvas::drawnPixelY(double y) const {
    return pixelIndex(toPixelY(y));
}

void QImageCanvas::noteDirty(const PixelBox& box) {
    // Most figures of a redraw lie in what was reported already.
    if (box.x0 >= dirty_.x0 && box.y0 >= dirty_.y0 && box.x1 <= dirty_.x1 && box.y1 <= dirty_.y1)
        return;
    const PixelBox r{std::max(box.x0, part_.x0), std::max(box.y0, part_.y0),
                     std::min(box.x1, part_.x1), std::min(box.y1, part_.y1)};
    if (r.x0 > r.x1 || r.y0 > r.y1) return;
    if (dirty_.x0 > dirty_.x1) {
        dirty_ = r;
    } else {
        if (r.x0 >= dirty_.x0 && r.y0 >= dirty_.y0 && r.x1 <= dirty_.x1 && r.y1 <= dirty_.y1)
            return;
        dirty_ = {std::min(dirty_.x0, r.x0), std::min(dirty_.y0, r.y0), std::max(dirty_.x1, r.x1),
                  std::max(dirty_.y1, r.y1)};
    }
    onDirty(dirtyRect());
}

void QImageCanvas::cls() {
    // White is every byte 0xFF, so the clear is a memset of the whole picture. It is done in
    // pieces of 64 KiB: the C library clears with one string store, and one over the megabytes
    // of a picture leaves it out of the processor's caches, so that every figure after it
    // fetched its pixels from memory (a full redraw of the plan was 10 to 15 % slower).
    static_assert(kWhite == 0xFFFFFFFFu);
    settle();
    cx_ = scale_.left;
    cy_ = scale_.top;
    if (!draws({0, 0, pw_ - 1, ph_ - 1})) return;
    // The pixels before their size: a shared picture may be given a copy of another size.
    uchar* const bits = reinterpret_cast<uchar*>(pixels());
    if (partSet()) {
        const size_t stride = rowPixels_ * sizeof(QRgb);
        for (int y = part_.y0; y <= part_.y1; ++y)
            std::memset(bits + size_t(y) * stride + size_t(part_.x0) * sizeof(QRgb), 0xFF,
                        size_t(part_.x1 - part_.x0 + 1) * sizeof(QRgb));
    } else {
        constexpr size_t kPiece = size_t(64) << 10;
        const size_t total = size_t(image_.sizeInBytes());
        for (size_t start = 0; start < total; start += kPiece)
            std::memset(bits + start, 0xFF, std::min(kPiece, total - start));
    }
    ++drawings_;
    changed();
}

std::optional<Rgb> QImageCanvas::point(double x, double y) const {
    settle();
    double fx = toPixelX(x), fy = toPixelY(y);
    if (!finite({fx, fy})) return std::nullopt;
    int px = pixelIndex(fx), py = pixelIndex(fy);
    if (px < 0 || py < 0 || px >= pw_ || py >= ph_) return std::nullopt;
    if (px < part_.x0 || px > part_.x1 || py < part_.y0 || py > part_.y1) exact_ = false;
    QRgb v = reinterpret_cast<const QRgb*>(image_.constScanLine(py))[px];
    return Rgb{uint8_t(qRed(v)), uint8_t(qGreen(v)), uint8_t(qBlue(v))};
}

void QImageCanvas::drawImage(const QImage& image, double x, double y, double w, double h) {
    settle();
    double x0 = toPixelX(x), y0 = toPixelY(y), x1 = toPixelX(x + w), y1 = toPixelY(y + h);
    if (!finite({x0, y0, x1, y1}) || image.isNull()) return;
    if (!draws(reach(x0, y0, x1, y1, 1))) return;
    // Scaled pictures are drawn whole: a part is not known to give the same pixels.
    if (partSet()) exact_ = false;
    ++drawings_;
    {
        QPainter p(&image_);
        p.drawImage(QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(), image);
    }
    pixels_ = nullptr;  // the painter may have given a shared picture pixels of its own
    changed();
}

}  // namespace brak
