// The lines a floor's plan is drawn with in the plot and in the DXF export, back in plan
// coordinates (canvas units), for the tests that check the walls' faces and ends on them.
#pragma once

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/app.h"
#include "output/renderers/dxf_dum_plan.h"
#include "output/renderers/plan_plot.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/drawing_figures.h"
#include "output/sinks/dxf_dum.h"
#include "output/sinks/plot_placement.h"
#include "support/one_floor_sheet.h"

namespace plan_lines {

using namespace brak;

inline void startGui() {
    static int argc = 1;
    static char name[] = "test_corpus";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// A drawn line in canvas units, absolute plan coordinates.
struct Line {
    double x1, y1, x2, y2;
};

// Collects the plot's segments and, with `fillEdges`, the edges of its filled quadrilaterals.
struct LineSink : DrawingFigureSink {
    explicit LineSink(bool fillEdges = true) : fillEdges(fillEdges) {}
    bool fillEdges;
    std::vector<Line> lines;
    std::vector<Line> dashed;  // the segments drawn in a dashed line type
    bool inDash = false;
    std::vector<std::array<float, 8>> fills;
    double ox = 0, oy = 0;
    void place(const Placement& p) override { ox = p.extMinX / 10.0, oy = p.extMinY / 10.0; }
    void segment(double x1, double y1, double x2, double y2, bool) override {
        lines.push_back({x1 + ox, y1 + oy, x2 + ox, y2 + oy});
        if (inDash) dashed.push_back(lines.back());
    }
    void filledQuad(const std::array<double, 8>& q, double, double) override {
        std::array<float, 8> a{};
        for (size_t k = 0; k < 8; k += 2)
            a[k] = float(q[k]) + float(ox), a[k + 1] = float(q[k + 1]) + float(oy);
        fills.push_back(a);
        if (!fillEdges) return;
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            lines.push_back(
                {a[size_t(2 * k)], a[size_t(2 * k + 1)], a[size_t(2 * n)], a[size_t(2 * n + 1)]});
        }
    }
    void arc(double, double, double, int, int, bool) override {}
    void character(double, double, uint16_t) override {}
    void figure(int, int, int, bool) override {}
    void lineType(LineType t) override { inDash = t != LineType::Solid; }
    void PlPen1() override {}
};

// The sheet table with floor f alone placed unturned at 1/100 on A3 (stored extents from 0).
inline VbArray<Integer> sheetFor(int f) {
    return testing_support::oneFloorSheet(f, 8000);
}

// Floor f of `drawn` (a set whose walls are laid as drawn) plotted in wall style `style` into
// `sink`; false when the plot stopped on an error.
inline bool plotInto(App& app, AppState& drawn, int f, int style, LineSink& sink) {
    return PlotDraw(drawn, sheetFor(f), {style, 3}, sink, app.reporter());
}

// The line records of floor f of `drawn` in the export, back in plan coordinates (only the
// dotted ones with `dotted`); false when the export stopped on an error.
inline bool exportInto(App& app, AppState& drawn, int f, int style, std::vector<Line>& out,
                       bool dotted = false) {
    const VbArray<Integer> sheet = sheetFor(f);
    DxfDumWriter dum;
    const bool ok = DxfDumMake(drawn, sheet, {style, 3}, dum, app.reporter());
    const Placement p = placementFor(sheet, f, 3, drawn.ModuleMm);
    const ExportSheet e = exportSheet(3);
    auto x = [&](double X) { return ((X + e.hx) / 10 - p.orgX) / p.plotK + p.extMinX / 10.0; };
    auto y = [&](double Y) { return (p.orgY - (Y + e.hy) / 10) / p.plotK + p.extMinY / 10.0; };
    out.clear();
    for (const DxfDumRecord& r : readStandardDxfDum(dum.bytes()))
        if (dotted ? r.kind == kDumDotted
                   : (r.kind == kDumLine || r.kind == kDumDotted || r.kind == kDumDashDot ||
                      r.kind == kDumLine2))
            out.push_back({x(r.v[0]), y(r.v[1]), x(r.v[2]), y(r.v[3])});
    return ok;
}

// The distance of (px, py) from a line.
inline double toSegment(double px, double py, const Line& l) {
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1, len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((px - l.x1) * dx + (py - l.y1) * dy) / len2;
    t = std::max(0.0, std::min(1.0, t));
    return std::hypot(px - l.x1 - t * dx, py - l.y1 - t * dy);
}

}  // namespace plan_lines
