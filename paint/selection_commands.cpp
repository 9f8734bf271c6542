// The selection commands and the floating content.
#include "paint/selection_commands.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "paint/colour_commands.h"
#include "paint/transforms.h"

namespace pennwyl {

namespace {

// Picture pixels per display pixel.
double pixelsPerDisplay(const CanvasModel& m) {
    // Zoom is a percentage: at 200 one display pixel is half a picture pixel. A zoom of zero or
    // less counts as 1:1.
    return m.view.zoom > 0 ? 100.0 / m.view.zoom : 1.0;
}

// The picture pixel shown at the view's top-left corner.
QPoint viewCorner(const CanvasModel& m) {
    QPointF p = m.toBitmap({0, 0});
    return {int(std::nearbyint(p.x())), int(std::nearbyint(p.y()))};
}

// Setting the top byte makes colours compare by red, green and blue alone. The image must hold
// 32-bit pixels and (x, y) must lie inside it.
QRgb pixelAt(const QImage& img, int x, int y) {
    return reinterpret_cast<const QRgb*>(img.constScanLine(y))[x] | 0xFF000000u;
}

// Every pixel of `region` in `image` that is not `keep` becomes white.
void whitenAllBut(QImage& image, const Region& region, QRgb keep) {
    // The region may reach past the image, so its rows and run ends are clipped before pixels are
    // touched.
    const int w = image.width(), h = image.height();
    region.forEachSpan([&](int y, int x0, int x1) {
        if (y < 0 || y >= h) return;
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x)
            if ((row[x] | 0xFF000000u) != keep) row[x] = kWhite;
    });
}

}  // namespace

// Callers that draw content do so after this call, so that SaveBackground runs while the overlay
// is still without it. They also set their frame type afterwards, because it is reset here.
void setSelection(CanvasModel& m, Region r) {
    m.LEAD1.region = std::move(r);
    m.LEAD1.RgnFrameType = 0;
    m.SaveBackground();
}

// The floating content is discarded, not merged: the overlay turns white and the picture in LeadS
// is not touched. MovingSel and ToolState keep their values.
void CancelRegion(PaintState& s, CanvasModel& m) {
    m.LEAD1.floating = FloatingCopy();
    m.LEAD1.region = Region();
    m.LEAD1.RgnFrameType = 0;
    fillRegion(m.LEAD1.bitmap.pixels, kWhite);
    s.palette.protectArea = false;
    s.palette.protectAreaEnabled = false;
}

// A flood fill by horizontal runs, kept on an explicit stack so that a large area cannot exhaust
// the call stack. Pixels join through their sides, not their corners. A point outside the image
// gives the empty region.
Region colourArea(const QImage& image, QPoint p) {
    if (image.isNull() || !image.rect().contains(p)) return {};
    const int w = image.width(), h = image.height();
    const QRgb c = pixelAt(image, p.x(), p.y());
    std::vector<uint8_t> mask(size_t(w) * size_t(h), 0);
    int left = p.x(), right = p.x(), top = p.y(), bottom = p.y();
    std::vector<QPoint> seeds{p};
    auto same = [&](const QRgb* row, const uint8_t* m, int x) {
        // A pixel already in the mask no longer matches, which is what makes the fill end.
        return !m[x] && (row[x] | 0xFF000000u) == c;
    };
    while (!seeds.empty()) {
        const QPoint s = seeds.back();
        seeds.pop_back();
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(s.y()));
        uint8_t* m = mask.data() + size_t(s.y()) * size_t(w);
        // Another seed may have filled this pixel since it was pushed; such a seed is dropped.
        if (!same(row, m, s.x())) continue;
        int l = s.x(), r = s.x();
        while (l > 0 && same(row, m, l - 1)) --l;
        while (r < w - 1 && same(row, m, r + 1)) ++r;
        std::fill(m + l, m + r + 1, uint8_t(255));
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, s.y());
        bottom = std::max(bottom, s.y());
        // One seed for each run of the colour in the rows above and below.
        for (int ny : {s.y() - 1, s.y() + 1}) {
            if (ny < 0 || ny >= h) continue;
            const auto* nrow = reinterpret_cast<const QRgb*>(image.constScanLine(ny));
            const uint8_t* nm = mask.data() + size_t(ny) * size_t(w);
            bool inRun = false;
            for (int x = l; x <= r; ++x) {
                const bool ok = same(nrow, nm, x);
                // If the colour appears at x = 2, 3 and 6 in the neighbouring row, seeds go to 2
                // and 6. The fill spreads from each to its full run, even beyond l and r.
                if (ok && !inRun) seeds.emplace_back(x, ny);
                inRun = ok;
            }
        }
    }
    // The extremes collected during the fill give the box, so just that part of the full-size mask
    // is copied out.
    const QRect b(QPoint(left, top), QPoint(right, bottom));
    std::vector<uint8_t> inside(size_t(b.width()) * size_t(b.height()));
    for (int y = top; y <= bottom; ++y)
        std::copy_n(mask.begin() + std::ptrdiff_t(size_t(y) * size_t(w) + size_t(left)), b.width(),
                    inside.begin() + std::ptrdiff_t(size_t(y - top) * size_t(b.width())));
    return Region::fromMask(b, std::move(inside));
}

// The colour is looked up in the picture, while the selection lives on the overlay. The overlay is
// whitened first so that the background saved by setSelection is blank.
void selectColourArea(PaintState& s, CanvasModel& m, QPoint p) {
    fillRegion(m.LEAD1.bitmap.pixels, kWhite);
    setSelection(m, colourArea(m.LeadS.bitmap.pixels, p));
    m.LEAD1.RgnFrameType = 2;
    s.palette.protectAreaEnabled = true;
}

void liftSelection(CanvasModel& m, QPointF pos) {
    Layer& o = m.LEAD1;
    o.RgnFrameType = 0;
    m.MoveLastX = pos.x();
    m.MoveLastY = pos.y();
    // The content must be lifted before the background goes back, since both concern the same
    // overlay pixels.
    o.floating = liftFloating(o.bitmap.pixels, o.region);
    // What lay under the selection where it was last put down comes back.
    if (m.Lead2.hasBitmap()) {
        const QRect b = o.region.bounds();
        // Lead2 is read from its own corner (0, 0), whereas the overlay is addressed at the
        // selection's place in the picture.
        copyMasked(o.bitmap.pixels, b.topLeft(), m.Lead2.bitmap.pixels,
                   QRect(QPoint(0, 0), o.floating.pixels.size()), &o.region);
    }
    o.floating.visible = true;
    m.MovingSel = true;
}

// Each call adds the step since the previous one, so MoveLastX and MoveLastY must be refreshed
// every time. At zoom 200 a step of 10 display pixels moves the content by 5. The position may
// stay fractional until dropSelection rounds it.
void dragSelection(CanvasModel& m, QPointF pos) {
    const double k = pixelsPerDisplay(m);
    m.LEAD1.floating.display.translate((pos.x() - m.MoveLastX) * k, (pos.y() - m.MoveLastY) * k);
    m.MoveLastX = pos.x();
    m.MoveLastY = pos.y();
}

void dropSelection(PaintState& s, CanvasModel& m) {
    m.MovingSel = false;
    Layer& o = m.LEAD1;
    FloatingCopy f = std::move(o.floating);
    o.floating = FloatingCopy();
    // With nothing floating, just the MovingSel flag is cleared and the selection stays as it is.
    if (f.isEmpty()) return;
    // Pulled back inside the picture.
    QRectF d = f.display;
    const QSize size = m.bitmapSize();
    // In a picture 100 wide, content 30 wide dropped at 85 would end at 115, so it is moved back
    // to 70.
    if (d.left() < 0)
        d.moveLeft(0);
    else if (d.right() > size.width())
        d.moveLeft(size.width() - d.width());
    if (d.top() < 0)
        d.moveTop(0);
    else if (d.bottom() > size.height())
        d.moveTop(size.height() - d.height());
    const QPoint at(int(std::nearbyint(d.left())), int(std::nearbyint(d.top())));
    // The floating region is relative to its own corner, hence the shift to the drop point.
    // Setting the selection before the pixels are copied keeps the dropped content out of the
    // saved background, which the next lift puts back.
    setSelection(m, f.region.translated(at.x(), at.y()));
    copyMasked(o.bitmap.pixels, at, f.pixels, f.pixels.rect(), &o.region);
    o.RgnFrameType = 2;
    // The part's frame is held in display coordinates and would stay at the old place without
    // this.
    if (s.ToolState == kFloatingPending) partFrameFromRegion(s, m);
}

// White counts as transparent on the overlay: the region is rebuilt from its pixels that are not
// white, across the whole overlay, and those alone go into the picture. DatBack comes first so
// that it sees the picture before the change, as in the other commands here that alter it.
bool FloCopy(CanvasModel& m) {
    if (!m.LEAD1.hasRgn()) return false;
    m.DatBack();
    Layer& o = m.LEAD1;
    o.region = regionOfColor(o.bitmap.pixels, kWhite, ColorMatch::NotEqual);
    const QRect b = o.region.bounds();
    copyMasked(m.LeadS.bitmap.pixels, b.topLeft(), o.bitmap.pixels, b, nullptr, &o.region);
    m.commitPicture(b);
    return true;
}

bool FloCopy2(CanvasModel& m) {
    if (!m.LEAD1.hasRgn()) return false;
    m.DatBack();
    // A snapshot of the picture before the paste; once the paste is in, the pixels to be kept
    // could no longer be told apart.
    m.Lead4.bitmap = m.LeadS.bitmap;
    m.Lead4.bitmap.pixels.detach();
    Layer& o = m.LEAD1;
    o.region = regionOfColor(o.bitmap.pixels, kWhite, ColorMatch::NotEqual);
    const QRect b = o.region.bounds();
    copyMasked(m.LeadS.bitmap.pixels, b.topLeft(), o.bitmap.pixels, b, nullptr, &o.region);
    // Every pixel the picture had in another colour than white comes back over the paste.
    if (!b.isEmpty()) {
        // The search runs on a cut-out whose coordinates start at 0, so the result is moved back
        // to the picture's. Copying those pixels back leaves the paste visible just where the
        // picture was white.
        const Region kept =
            regionOfColor(m.Lead4.bitmap.pixels.copy(b), kWhite, ColorMatch::NotEqual)
                .translated(b.left(), b.top());
        copyMasked(m.LeadS.bitmap.pixels, b.topLeft(), m.Lead4.bitmap.pixels, b, nullptr, &kept);
    }
    m.Lead4.freeBitmap();
    m.commitPicture(b);
    return true;
}

// The picture is cleared inside the selection, but the overlay is cleared everywhere. The
// selection itself stays.
bool FloCut(CanvasModel& m) {
    if (!m.LEAD1.hasRgn()) return false;
    m.DatBack();
    fillRegion(m.LeadS.bitmap.pixels, kWhite, &m.LEAD1.region);
    fillRegion(m.LEAD1.bitmap.pixels, kWhite);
    return true;
}

// Inside the selection black pixels survive and all other colours turn white. The overlay is not
// changed.
bool FloCutB(CanvasModel& m) {
    if (!m.LEAD1.hasRgn()) return false;
    m.DatBack();
    whitenAllBut(m.LeadS.bitmap.pixels, m.LEAD1.region, kBlack);
    return true;
}

void clearPicture(CanvasModel& m) {
    m.DatBack();
    fillRegion(m.LeadS.bitmap.pixels, kWhite);
}

void clearAllButBlack(CanvasModel& m) {
    m.DatBack();
    whitenAllBut(m.LeadS.bitmap.pixels, Region::rectangle(m.LeadS.bitmap.rect()), kBlack);
}

// Touches the overlay alone, so the picture stays as it is and DatBack is not called.
void clearOverlayInSelection(CanvasModel& m) {
    if (m.LEAD1.hasRgn()) fillRegion(m.LEAD1.bitmap.pixels, kWhite, &m.LEAD1.region);
}

// The selection tool copies from the picture, other tools from the overlay. The result has the
// size of the selection's bounds, with a depth of 24 when CurBits is 0, and is also left in Lead4.
QImage CrCopy(const PaintState& s, CanvasModel& m) {
    Layer& o = m.LEAD1;
    if (!o.hasRgn()) return {};
    const QRect b = o.region.bounds();
    m.Lead4.bitmap = createPicture(b.width(), b.height(), s.CurBits ? s.CurBits : 24);
    if (m.Lead4.bitmap.isNull()) return {};
    const QImage& from = s.CurTool == kToolSelect ? m.LeadS.bitmap.pixels : o.bitmap.pixels;
    copyMasked(m.Lead4.bitmap.pixels, {0, 0}, from, b, nullptr, &o.region);
    return m.Lead4.bitmap.pixels;
}

// The selection becomes a rectangle of the source's size at the picture pixel in the view's
// corner. It is set before the copy, so the background is saved without the new content.
void placeAtViewCorner(CanvasModel& m, const QImage& picture, const QRect& source) {
    const QPoint at = viewCorner(m);
    setSelection(m, Region::rectangle(QRect(at, source.size())));
    copyMasked(m.LEAD1.bitmap.pixels, at, picture, source, &m.LEAD1.region);
    m.LEAD1.floating = FloatingCopy();
    m.LEAD1.RgnFrameType = 2;
}

// Entry 0 holds the frame's corner, entry 1 its size, both in display pixels, and RgnPtX[2] the
// height divided by the width, 0 for a zero width. At zoom 50 with no view offset, bounds at (100,
// 40) of 200 × 100 give (50, 20), 100 × 50 and 0.5.
void partFrameFromRegion(PaintState& s, const CanvasModel& m) {
    const QRect b = m.LEAD1.region.bounds();
    const double z = m.view.zoom / 100.0;
    s.RgnPtX[0] = float(m.view.dstLeft + b.left() * z);
    s.RgnPtY[0] = float(m.view.dstTop + b.top() * z);
    s.RgnPtX[1] = float(b.width() * z);
    s.RgnPtY[1] = float(b.height() * z);
    s.RgnPtX[2] = s.RgnPtX[1] != 0 ? s.RgnPtY[1] / s.RgnPtX[1] : 0;
}

// The frame is computed last because it is read from the region that placeAtViewCorner has just
// set.
void placePart(PaintState& s, CanvasModel& m, const QImage& picture) {
    s.SelShape = 1;
    placeAtViewCorner(m, picture, picture.rect());
    s.ToolState = kFloatingPending;
    partFrameFromRegion(s, m);
}

// An existing selection is cancelled even when `picture` turns out to be null and false is
// returned. The conversion to 32 bits matters because pixels are read here as QRgb.
bool CrRest(PaintState& s, CanvasModel& m, const QImage& picture) {
    if (m.LEAD1.hasRgn()) CancelRegion(s, m);
    if (picture.isNull()) return false;
    placePart(s, m, picture.convertToFormat(QImage::Format_RGB32));
    FloatingCopy& f = m.LEAD1.floating;
    f = liftFloating(m.LEAD1.bitmap.pixels, m.LEAD1.region);
    f.visible = true;
    m.MovingSel = true;
    return true;
}

namespace {

// The steps every region transform shares: the content lifted off the overlay (with the
// selection tool, the picture's pixels under the selection first), the overlay's background
// put back, the content transformed and placed again as the new selection, centred on the old
// one or at `corner`.
void transformRegion(PaintState& s, CanvasModel& m,
                     const std::function<FloatingCopy(const FloatingCopy&)>& op,
                     std::optional<QPointF> corner = {}) {
    Layer& o = m.LEAD1;
    if (!o.hasRgn()) return;
    o.floating = FloatingCopy();
    const QRect b = o.region.bounds();
    // The lift below reads the overlay, so the picture's pixels are brought there first. The
    // picture itself keeps them.
    if (s.CurTool == kToolSelect)
        copyMasked(o.bitmap.pixels, b.topLeft(), m.LeadS.bitmap.pixels, b, &o.region);
    const FloatingCopy result = op(liftFloating(o.bitmap.pixels, o.region));
    // A transform that yields nothing ends here, before the background is restored, and the
    // selection keeps its shape and place.
    if (result.isEmpty() || result.region.isEmpty()) return;
    // This must precede setSelection, which saves the background anew; otherwise the old content
    // would be saved as part of it.
    m.RestoreBackground();
    o.RgnFrameType = 0;
    QPointF at;
    if (corner) {
        at = *corner;
    } else {
        // Bounds at (10, 10) of 40 × 20 turned into a result of 20 × 40 put the corner at (20, 0),
        // so the centre stays at (30, 20).
        at = QPointF(b.left() + b.width() / 2.0 - result.pixels.width() / 2.0,
                     b.top() + b.height() / 2.0 - result.pixels.height() / 2.0);
    }
    const QPoint p(int(std::nearbyint(at.x())), int(std::nearbyint(at.y())));
    setSelection(m, result.region.translated(p.x(), p.y()));
    copyMasked(o.bitmap.pixels, p, result.pixels, result.pixels.rect(), &o.region);
    o.RgnFrameType = 2;
}

}  // namespace

void FlipRegion(PaintState& s, CanvasModel& m) {
    transformRegion(s, m, [](const FloatingCopy& f) { return flipped(f); });
}

void ReverseRegion(PaintState& s, CanvasModel& m) {
    transformRegion(s, m, [](const FloatingCopy& f) { return mirrored(f); });
}

void RotateRegion(PaintState& s, CanvasModel& m, int angle, bool grow) {
    transformRegion(s, m, [&](const FloatingCopy& f) { return rotated(f, angle, grow); });
}

void ShearRegion(PaintState& s, CanvasModel& m, int angle, bool horizontal) {
    transformRegion(s, m, [&](const FloatingCopy& f) { return sheared(f, angle, horizontal); });
}

// Unlike the other transforms, this one keeps the top-left corner fixed instead of the centre. A
// `flag` of 1 passes true as the last argument of `resized`; other values pass false.
void ResizeRegion(PaintState& s, CanvasModel& m, int width, int height, int flag) {
    if (!m.LEAD1.hasRgn()) return;
    QPointF corner = m.LEAD1.region.bounds().topLeft();
    if (s.ToolState == kFloatingPending) {
        // While a part floats its frame on the screen gives the corner.
        const double k = pixelsPerDisplay(m);
        // The reverse of partFrameFromRegion: at zoom 50 with no view offset, a frame corner at 50
        // is picture pixel 100.
        corner = QPointF((s.RgnPtX[0] - m.view.dstLeft) * k, (s.RgnPtY[0] - m.view.dstTop) * k);
    }
    transformRegion(
        s, m, [&](const FloatingCopy& f) { return resized(f, width, height, flag == 1); }, corner);
}

// Both images are made before anything changes, so a failure returns false with the model as it
// was and without a DatBack.
bool resizePicture(CanvasModel& m, int width, int height, bool resample) {
    QImage picture = resizedImage(m.LeadS.bitmap.pixels, width, height, resample);
    // The overlay is never resampled, whatever the caller asks: white is its transparent colour,
    // and a shade mixed with white at an edge would count as content.
    QImage overlay = resizedImage(m.LEAD1.bitmap.pixels, width, height, false);
    if (picture.isNull() || overlay.isNull()) return false;
    m.DatBack();
    m.LeadS.bitmap.pixels = picture;
    m.LEAD1.bitmap.pixels = overlay;
    // The selection and the floating copy are in the old size's coordinates, so they are dropped.
    m.LEAD1.region = Region();
    m.LEAD1.floating = FloatingCopy();
    m.commitPicture();
    return true;
}

// An unsupported depth is ignored before DatBack runs. The picture is converted with the chosen
// palette and dithering, while the overlay just conforms to the new depth with its old palette
// removed.
void colourResolution(PaintState& s, CanvasModel& m, int bits, int palette, int dither) {
    if (!isPictureDepth(bits)) return;
    m.DatBack();
    ColorRes(m.LeadS.bitmap, bits, palette, dither);
    // The overlay keeps its white (transparent) and takes the depth.
    m.LEAD1.bitmap.bits = bits;
    m.LEAD1.bitmap.palette.clear();
    conformToDepth(m.LEAD1.bitmap);
    // CrCopy creates its copies with this depth, so it has to follow the picture's.
    s.CurBits = bits;
}

}  // namespace pennwyl
