// A registered fitting shape drawn into an opening: the shape's frame, the first present row
// of its five library records, is fitted onto the opening's width along the wall and onto its
// height between head and sill; every further row becomes a fitting line of the face.
#include <cmath>

#include "common/steps.h"
#include "elevation/face_pass.h"

namespace brak::elev {

namespace {

constexpr int kLibraryRecordsNeeded = 5;

}  // namespace

void MakePass::RituTateguShape() {
    const int t = PlanAttr % 100;
    if (t < 1 || t > kFittingCount) return;
    const double cx = (double(ElemX1) + ElemX2) / 2, cy = (double(ElemY1) + ElemY2) / 2;
    // The library is read once a pass; a failure to read it is reported like any other, and
    // continuing after it draws no registered shapes.
    if (!fittings) {
        vb::Steps step(app.reporter());
        bool read = step([&] { fittings = FittingLibrary::open(s.AppDir); });
        if (!read) {
            if (step.left()) throw PassLeft{};
            fittings = FittingLibrary(vb::RecordFile(256));
        }
    }
    if (fittings->recordCount() < kLibraryRecordsNeeded) return;
    std::vector<LibraryElement> rows = fittings->shape(t);
    if (rows.empty()) return;
    const LibraryElement frame = rows.front();
    const double fw = frame.x2 - frame.x1, fh = frame.y2 - frame.y1;
    const int fx = Integer(frame.x1 / 2.0 + frame.x2 / 2.0);
    const int fz = Integer(frame.y1 / 2.0 + frame.y2 / 2.0);
    for (LibraryElement& r : rows) {
        r.x1 -= fx, r.x2 -= fx;
        r.y1 -= fz, r.y2 -= fz;
    }
    const double sx = vb::Divide(OpenWidth, fw);
    const double sz = vb::Divide(SillZ - HeadZ, fh);
    const double cz = (SillZ + HeadZ) / 2.0;
    const double ax = vb::Divide(sx * ElemDX, ElemLen), ay = vb::Divide(sx * ElemDY, ElemLen);
    FaceLineKind = 10;
    for (size_t n = 1; n < rows.size(); ++n) {
        const LibraryElement& r = rows[n];
        if (r.y2 < rows.front().y1) continue;
        double x1 = cx + r.x1 * ax, y1 = cy + r.x1 * ay;
        double x2 = cx + r.x2 * ax, y2 = cy + r.x2 * ay;
        double z1 = cz + r.y1 * sz, z2 = cz + r.y2 * sz;
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(z1, z2);
            std::swap(y1, y2);
        }
        if (x1 == x2 && z1 > z2) std::swap(z1, z2);
        RituSegKeep(x1, y1, z1, x2, y2, z2);
    }
}

}  // namespace brak::elev
