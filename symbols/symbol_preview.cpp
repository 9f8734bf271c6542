// The registered-symbol picker's list and its four-turn preview.
#include "symbols/symbol_preview.h"

#include "common/steps.h"
#include "common/vb_error.h"
#include "render/primitives.h"
#include "symbols/preview_members.h"

namespace brak {

namespace {

constexpr int kFrameColour = 14;  // light yellow

// Scales box q for a frame of size `size`: the larger side and a margin of 20 by 15.
Canvas& scaledBox(const PreviewBoxes& boxes, int q, FrameSize size) {
    Canvas& c = *boxes[static_cast<size_t>(q)];
    const double m = size.dx > size.dy ? size.dx : size.dy;
    c.setScale({-20, -15, m + 40, m + 30});
    return c;
}

// Pass p draws into box p; the last pass, back at the stored orientation, into box 0.
int boxOfPass(int p) {
    return p == 4 ? 0 : p;
}

double tenth(vb::Integer v) {
    return v / 10.0;
}

void drawPlanPasses(App& app, SymbolRows& rows, FrameSize& size, const PreviewBoxes& boxes,
                    vb::Steps& steps) {
    const double w = WallHalfWidth(app.s);
    const int module = app.s.ModuleMm;
    for (int p = 1; p <= 4 && !steps.left(); ++p) {
        steps([&] { KigoTurnPlan(rows, size); });
        Canvas& c = scaledBox(boxes, boxOfPass(p), size);
        steps([&] {
            c.box(tenth(rows.f(1, 1)), tenth(rows.f(2, 1)), tenth(rows.f(3, 1)),
                  tenth(rows.f(4, 1)), planColor(kFrameColour));
        });
        for (int k = 2; k < rows.count; ++k) {
            steps([&] {
                c.setDrawMode(DrawMode::Copy);
                drawPreviewMember(c, rows.f(5, k), tenth(rows.f(1, k)), tenth(rows.f(2, k)),
                                  tenth(rows.f(3, k)), tenth(rows.f(4, k)), rows.f(6, k), w,
                                  module);
            });
        }
    }
}

void drawDraftRow(Canvas& c, const SymbolRows& r, int k) {
    const double x1 = tenth(r.f(1, k)), y1 = tenth(r.f(2, k));
    switch (r.f(7, k)) {
        case 1:
        case 4:
            c.line(x1, y1, tenth(r.f(4, k)), tenth(r.f(5, k)), kDraftPreviewInk);
            break;
        case 2:
            c.box(x1, y1, tenth(r.f(4, k)), tenth(r.f(5, k)), kDraftPreviewInk);
            break;
        case 5:
        case 6:
            c.circle(x1, y1, tenth(r.f(3, k)), kDraftPreviewInk, r.f(4, k) / 1000.0,
                     arcEndAngle(r.f(5, k)), 1.0);
            break;
        default:  // kind 3 is a line kind the preview leaves out
            break;
    }
}

void drawDraftPasses(SymbolRows& rows, FrameSize& size, const PreviewBoxes& boxes,
                     vb::Steps& steps) {
    for (int p = 1; p <= 4 && !steps.left(); ++p) {
        steps([&] { KigoTurnDraft(rows, size); });
        Canvas& c = scaledBox(boxes, boxOfPass(p), size);
        steps([&] {
            c.box(tenth(rows.f(1, 1)), tenth(rows.f(2, 1)), tenth(rows.f(4, 1)),
                  tenth(rows.f(5, 1)), planColor(kFrameColour));
        });
        for (int k = 2; k < rows.count; ++k) steps([&] { drawDraftRow(c, rows, k); });
    }
}

}  // namespace

std::optional<SymbolLibrary> pickerLibrary(int editMode, bool standardDraft) {
    if (editMode == kModePlan) return SymbolLibrary::Plan;
    if (editMode == kModeSymbols)
        return standardDraft ? SymbolLibrary::StandardDraft : SymbolLibrary::FlatDraft;
    return std::nullopt;
}

std::string pickerLibraryLabel(std::optional<SymbolLibrary> lib) {
    if (lib == SymbolLibrary::StandardDraft) return "標準記号";
    if (lib == SymbolLibrary::FlatDraft) return "フラット記号";
    return "";
}

std::vector<std::string> KigoListLoad(App& app, std::optional<SymbolLibrary> lib) {
    std::vector<std::string> entries;
    if (!lib) return entries;
    vb::Steps steps(app.reporter());
    // A missing library reads as one without records: an empty list and no message.
    steps([&] { entries = SymbolLibraryFile::open(app.s.AppDir, *lib).listEntries(); });
    return entries;
}

void KigoPreview(App& app, std::optional<SymbolLibrary> lib, int n, const PreviewBoxes& boxes) {
    for (Canvas* c : boxes) c->cls();
    if (!lib || n < 1 || n > kSymbolCount) return;
    vb::Steps steps(app.reporter());
    SymbolRows rows;
    const bool plan = *lib == SymbolLibrary::Plan;
    steps([&] {
        rows.clear();
        SymbolLibraryFile file = SymbolLibraryFile::open(app.s.AppDir, *lib);
        if (plan)
            file.takePlanRows(n, rows);
        else
            file.takeDraftRows(n, rows);
    });
    if (steps.left()) return;
    if (plan) {
        if (rows.taken() == 0) return;
        FrameSize size;
        steps([&] { size = preparePlanSymbol(rows); });
        drawPlanPasses(app, rows, size, boxes, steps);
    } else {
        FrameSize size;
        steps([&] { size = prepareDraftSymbol(rows, app.s.ModuleMm); });
        drawDraftPasses(rows, size, boxes, steps);
    }
}

void KigoDrawPlan(App& app, SymbolRows rows, FrameSize size, const PreviewBoxes& boxes) {
    vb::Steps steps(app.reporter());
    drawPlanPasses(app, rows, size, boxes, steps);
}

void KigoDrawDraft(App& app, SymbolRows rows, FrameSize size, const PreviewBoxes& boxes) {
    vb::Steps steps(app.reporter());
    drawDraftPasses(rows, size, boxes, steps);
}

}  // namespace brak
