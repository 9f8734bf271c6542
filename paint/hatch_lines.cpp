// The hatch line generator.
#include "paint/hatch_lines.h"

#include <algorithm>
#include <cmath>

#include "common/vb_format.h"

namespace pennwyl {

int hatchLineCount(const std::string& text) {
    const double n = vb::Val(text);
    const double lines = std::nearbyint(n + 1) - 1;
    // Up to three typed characters: a count beyond them is not a count of this box.
    if (!(lines > 0)) return 0;
    return int(std::min(lines, 999.0));
}

namespace {

QPointF along(QPointF a, QPointF b, double t) {
    return a + t * (b - a);
}

struct Area {
    const HatchCorners& c;
    double b, cStep;  // the steps of the horizontal and the vertical lines
    int H, V;

    void horizontal(std::vector<QLineF>& out) const {
        for (int i = 1; i <= H; ++i)
            out.emplace_back(along(c[0], c[3], i * b), along(c[1], c[2], i * b));
    }
    void vertical(std::vector<QLineF>& out) const {
        for (int i = 1; i <= V; ++i)
            out.emplace_back(along(c[0], c[1], i * cStep), along(c[3], c[2], i * cStep));
    }
    void brick(std::vector<QLineF>& out) const {
        for (int i = 1; i <= V; ++i) {
            QPointF t = along(c[0], c[1], i * cStep), u = along(c[3], c[2], i * cStep);
            for (int j = (i % 2 == 1) ? 0 : 1; j <= H; j += 2)
                out.emplace_back(along(t, u, j * b), along(t, u, (j + 1) * b));
        }
    }
    void falling(std::vector<QLineF>& out) const {
        std::vector<QPointF> S(size_t(H + V + 1)), E(size_t(H + V + 1));
        for (int k = 0; k <= H; ++k) S[size_t(k)] = along(c[3], c[0], (k + 1) * b);
        for (int j = 1; j <= V; ++j) S[size_t(H + j)] = along(c[0], c[1], j * cStep);
        for (int k = 0; k <= V; ++k) E[size_t(k)] = along(c[3], c[2], (k + 1) * cStep);
        for (int j = 1; j <= H; ++j) E[size_t(V + j)] = along(c[2], c[1], j * b);
        for (size_t k = 0; k < S.size(); ++k) out.emplace_back(S[k], E[k]);
    }
    void rising(std::vector<QLineF>& out) const {
        std::vector<QPointF> S(size_t(H + V + 1)), E(size_t(H + V + 1));
        for (int k = 0; k <= V; ++k) S[size_t(k)] = along(c[0], c[1], (k + 1) * cStep);
        for (int j = 1; j <= H; ++j) S[size_t(V + j)] = along(c[1], c[2], j * b);
        for (int k = 0; k <= H; ++k) E[size_t(k)] = along(c[0], c[3], (k + 1) * b);
        for (int j = 1; j <= V; ++j) E[size_t(H + j)] = along(c[3], c[2], j * cStep);
        for (size_t k = 0; k < S.size(); ++k) out.emplace_back(S[k], E[k]);
    }
};

}  // namespace

std::vector<QLineF> HachSet(const HatchCorners& corners, int kind, int rows, int columns) {
    const int H = std::max(0, rows), V = std::max(0, columns);
    const Area a{corners, 1.0 / (H + 1), 1.0 / (V + 1), H, V};
    std::vector<QLineF> out;
    switch (kind) {
        case kHatchHorizontal:
            a.horizontal(out);
            break;
        case kHatchVertical:
            a.vertical(out);
            break;
        case kHatchGrid:
            a.horizontal(out);
            a.vertical(out);
            break;
        case kHatchBrick:
            a.horizontal(out);
            a.brick(out);
            break;
        case kHatchFalling:
            a.falling(out);
            break;
        case kHatchRising:
            a.rising(out);
            break;
        case kHatchCrossed:
            a.falling(out);
            a.rising(out);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace pennwyl
