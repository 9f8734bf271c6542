// The detailed-plan symbol picker's list and previews.
#include "symbols/detail_symbol_preview.h"

#include <algorithm>

#include "common/steps.h"

namespace brak {

namespace {

constexpr Rgb kFrameInk{128, 0, 128}, kMarkerInk{255, 0, 0}, kInk{0, 0, 0};

void drawTurned(const std::vector<HsSymbolRow>& rows, int rotation, Canvas& c) {
    // The reference point goes along as a point element, so that it turns with the drawing.
    std::vector<HsSymbolRow> withMarker = rows;
    withMarker.push_back({rows[1][0], rows[1][1], rows[1][0], rows[1][1], 1});
    HsSymbolShape shape = hsSymbolShape(withMarker);
    hsSymbolTurn(shape, rotation);
    const int S = std::max(shape.W, shape.H);
    c.setScale({-2, -2, double(S + 4), double(S + 4)});
    c.setDrawMode(DrawMode::Copy);
    const auto& region = shape.rows[0];
    c.box(region[0] / 10, region[1] / 10, region[2] / 10, region[3] / 10, kFrameInk);
    const auto& marker = shape.rows.back();
    c.circle(marker[0] / 10, marker[1] / 10, 1, kMarkerInk);
    for (size_t k = 2; k + 1 < shape.rows.size(); ++k) {
        const auto& r = shape.rows[k];
        if (r[4] < 1000) {
            c.line(r[0] / 10, r[1] / 10, r[2] / 10, r[3] / 10, kInk);
        } else if (rows[k][3] == 0) {
            // The picker shows every arc that starts at 0 as a full circle.
            c.circle(r[0] / 10, r[1] / 10, r[2] / 10, kInk);
        } else {
            const HsTurnedArc a = hsTurnArc(rows[k][3], rows[k][4], rotation);
            c.circle(r[0] / 10, r[1] / 10, r[2] / 10, kInk, a.start / 1000.0,
                     (a.kind - 1005) / 1000.0);
        }
    }
}

}  // namespace

std::vector<std::string> HsKigoListLoad(App& app) {
    std::vector<std::string> entries;
    vb::Steps steps(app.reporter());
    steps([&] { entries = HsSymbolLibrary::open(app.s.AppDir).listEntries(); });
    return entries;
}

void hsDrawPreview(const std::vector<HsSymbolRow>& rows, const PreviewBoxes& boxes) {
    std::vector<HsSymbolRow> all = rows;
    while (all.size() < 2) all.push_back({0, 0, 0, 0, 0});
    for (int k = 0; k < 4; ++k) {
        if (!boxes[size_t(k)]) continue;
        boxes[size_t(k)]->cls();
        drawTurned(all, 90 * k, *boxes[size_t(k)]);
    }
}

void HsKigoPreview(App& app, int n, const PreviewBoxes& boxes) {
    vb::Steps steps(app.reporter());
    std::vector<HsSymbolRow> rows;
    if (!steps([&] {
            const HsSymbolLibrary lib = HsSymbolLibrary::open(app.s.AppDir);
            if (lib.holdsSymbol(n)) rows = lib.rows(n);
        }))
        return;
    steps([&] { hsDrawPreview(rows, boxes); });
}

}  // namespace brak
