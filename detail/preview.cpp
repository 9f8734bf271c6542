// The floor previews of a detailed-plan creation run.
#include "detail/preview.h"

#include "core/codes.h"

namespace brak::hs {

std::array<PreviewBox, kFloors> previewLayout(float mainLeft, float mainTop, float mainWidth,
                                              float mainHeight) {
    const float w = (mainWidth - 1200) / 3, h = (mainHeight - 1200) / 2;
    const float top = mainTop + 60, left = mainLeft + 510;
    return {PreviewBox{left, top, w, h}, PreviewBox{left + w, top, w, h},
            PreviewBox{left + 2 * w, top, w, h}, PreviewBox{left, top + h, w, h},
            PreviewBox{left + w, top + h, w, h}};
}

namespace {

constexpr Rgb kBlackRgb{0, 0, 0};

void styledLine(Canvas* c, DrawStyle style, int x1, int y1, int x2, int y2) {
    if (!c) return;
    c->setDrawMode(DrawMode::Copy);
    c->setDrawStyle(style);
    c->line(x1 / 10.0, y1 / 10.0, x2 / 10.0, y2 / 10.0, kBlackRgb);
}

}  // namespace

void HsLine(Canvas* c, int x1, int y1, int x2, int y2) {
    styledLine(c, DrawStyle::Solid, x1, y1, x2, y2);
}
void HsLineDot(Canvas* c, int x1, int y1, int x2, int y2) {
    styledLine(c, DrawStyle::Dot, x1, y1, x2, y2);
}
void HsLineChain(Canvas* c, int x1, int y1, int x2, int y2) {
    styledLine(c, DrawStyle::DashDot, x1, y1, x2, y2);
}

void HsBox(Canvas* c, int x1, int y1, int x2, int y2) {
    if (!c) return;
    c->setDrawMode(DrawMode::Copy);
    c->setDrawStyle(DrawStyle::Solid);
    c->box(x1 / 10.0, y1 / 10.0, x2 / 10.0, y2 / 10.0, kBlackRgb);
}

void HsArc(Canvas* c, int x, int y, int r, int s, int e) {
    if (!c) return;
    c->setDrawMode(DrawMode::Copy);
    c->setDrawStyle(DrawStyle::Solid);
    c->circle(x / 10.0, y / 10.0, r / 10.0, kBlackRgb, s / 1000.0, previewArcEnd(e));
}

void previewElement(Canvas* c, int x1, int y1, int x2, int y2, int kind) {
    if (kind == 1)
        HsLine(c, x1, y1, x2, y2);
    else if (kind == 2)
        HsLineDot(c, x1, y1, x2, y2);
    else if (kind == 3)
        HsLineChain(c, x1, y1, x2, y2);
    else if (kind == 6)
        HsBox(c, x1, y1, x2, y2);
    else if (kind > 1000)
        HsArc(c, x1, y1, x2, y2, kind);
}

}  // namespace brak::hs
