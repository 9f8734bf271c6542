// The canvas layers, undo, output copy, background store and view.
#include "paint/canvas_model.h"

#include <cmath>

namespace pennwyl {

void CanvasModel::makeOverlay() {
    LEAD1.bitmap = createPicture(LeadS.bitmap.width(), LeadS.bitmap.height(),
                                 s_.CurBits ? s_.CurBits : LeadS.bitmap.bits);
    LEAD1.region = Region();
    LEAD1.floating = FloatingCopy();
}

void CanvasModel::DatBack() {
    LeadB.bitmap = LeadS.bitmap;
    LeadB.bitmap.pixels.detach();
    s_.UndoEnabled = true;
    s_.Dirty = 1;
}

bool CanvasModel::DatRest() {
    bool had = LeadB.hasBitmap();
    if (had) {
        LeadS.bitmap = LeadB.bitmap;
        LeadB.freeBitmap();
        s_.CurBits = LeadS.bitmap.bits;
        if (LEAD1.bitmap.pixels.size() != LeadS.bitmap.pixels.size() ||
            LEAD1.bitmap.bits != LeadS.bitmap.bits) {
            LEAD1.bitmap =
                createPicture(LeadS.bitmap.width(), LeadS.bitmap.height(), LeadS.bitmap.bits);
            LEAD1.region = Region();
            LEAD1.floating = FloatingCopy();
        }
    }
    s_.UndoEnabled = false;
    return had;
}

void CanvasModel::GoSei() {
    LEAD5.bitmap = LeadS.bitmap;
}

void CanvasModel::SaveBackground() {
    QRect b = LEAD1.region.bounds();
    if (b.isEmpty()) return;
    Lead2.bitmap = createPicture(b.width(), b.height(), s_.CurBits ? s_.CurBits : 24);
    if (Lead2.bitmap.isNull()) return;
    copyMasked(Lead2.bitmap.pixels, {0, 0}, LEAD1.bitmap.pixels, b, nullptr, &LEAD1.region);
}

void CanvasModel::RestoreBackground() {
    if (!Lead2.hasBitmap()) return;
    QRect b = LEAD1.region.bounds();
    copyMasked(LEAD1.bitmap.pixels, b.topLeft(), Lead2.bitmap.pixels,
               QRect(0, 0, b.width(), b.height()), &LEAD1.region, nullptr);
}

void CanvasModel::commitPicture(QRect area) {
    conformToDepth(LeadS.bitmap, area);
}

void CanvasModel::ScrInit(QSize client) {
    s_.DspReady = 0;
    scrInit(view, bitmapSize(), client, HScroll1, VScroll1);
}

void CanvasModel::ViewNormal(QSize client) {
    view.sizeMode = kSizeNormal;
    view.area = QRect(QPoint(0, 0), client);
    view.dstLeft = view.dstTop = 0;
    ScrInit(client);
    ZoomPercent = int(std::nearbyint(view.zoom));
}

void CanvasModel::ViewFit(QSize client) {
    view.sizeMode = kSizeFit;
    QSize area(std::max(1, client.width() - 20), std::max(1, client.height() - 20));
    view.area = QRect(QPoint(0, 0), area);
    view.zoom = fitZoom(bitmapSize(), area);
    view.dstLeft = view.dstTop = 0;
    ScrInit(client);
    ZoomPercent = int(std::nearbyint(view.zoom));
}

bool CanvasModel::scrollTo(Qt::Orientation bar, int value) {
    if (s_.DspReady == 0) return false;
    double& offset = bar == Qt::Horizontal ? view.dstLeft : view.dstTop;
    const double before = offset;
    offset = -value;
    (bar == Qt::Horizontal ? HScroll1 : VScroll1).value = value;
    const double moved = offset - before;
    if (moved == 0) return false;
    // A hatch frame on the canvas moves with the picture.
    if (s_.ToolState == kHatchAreaPending) {
        auto& pts = bar == Qt::Horizontal ? s_.RgnPtX : s_.RgnPtY;
        for (float& p : pts) p += float(moved);
    }
    return true;
}

bool CanvasModel::holdsUnfixedWork() const {
    if (s_.ToolState != kNothingPending) return true;
    if (!LEAD1.hasRgn() || !LEAD1.hasBitmap()) return false;
    const QImage& overlay = LEAD1.bitmap.pixels;
    const QRect r = LEAD1.region.bounds() & overlay.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            if ((row[x] | 0xFF000000u) != kWhite) return true;
    }
    return false;
}

void CanvasModel::freeAll() {
    for (Layer* l : {&LeadS, &LeadB, &LEAD1, &Lead2, &Lead3, &Lead4, &LEAD5}) {
        l->freeBitmap();
        l->region = Region();
        l->floating = FloatingCopy();
    }
}

}  // namespace pennwyl
