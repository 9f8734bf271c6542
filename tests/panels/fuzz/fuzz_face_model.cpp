// libFuzzer target: any byte string as a DXF face model, through both passes of the model
// import as its window runs them: the count and extents, then the faces with their colours
// drawn into the seven views, within the fuzz targets' budget.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "panels/face_model_reader.h"
#include "panels/model_import.h"
#include "support/fuzz_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const long long budget = fuzzsupport::drawingBudget(size);
    dxf::Drawing drawing;
    brak::readFaceModelFile(text, drawing);
    brak::FaceModelScan scan;
    const brak::FaceScanEnd end = brak::scanFaceModel(drawing, scan, {}, {}, budget);
    if (scan.faceCount < 0 || scan.faceCount > brak::kMaxModelFaces) std::abort();
    for (size_t a = 0; a < 3; ++a)
        if (scan.seen[a] && !(scan.min[a] <= scan.max[a])) std::abort();
    if (end != brak::FaceScanEnd::Done || scan.faceCount == 0) return 0;
    // The window draws a model whose sizes a Single holds.
    for (size_t a = 0; a < 3; ++a)
        if (!std::isfinite(brak::floor2(scan.max[a]) - brak::floor2(scan.min[a]))) return 0;
    brak::ModelImport m;
    m.FaceCount = scan.faceCount;
    m.XMin = scan.min[0], m.XMax = scan.max[0];
    m.YMin = scan.min[1], m.YMax = scan.max[1];
    m.ZMin = scan.min[2], m.ZMax = scan.max[2];
    if (!brak::DXFdsp(m, drawing, {}, budget)) std::abort();  // nothing stops it
    for (const auto& view : m.views)
        if (view.isNull()) std::abort();
    return 0;
}
