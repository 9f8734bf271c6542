// libFuzzer target: any byte string as a DXF face model, through both passes of the model
// import: the count and extents, then the faces with their colours.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "panels/face_model_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dxf::Drawing drawing;
    brak::readFaceModelFile(text, drawing);
    brak::FaceModelScan scan;
    brak::scanFaceModel(drawing, scan);
    if (scan.faceCount < 0 || scan.faceCount > brak::kMaxModelFaces) std::abort();
    for (size_t a = 0; a < 3; ++a)
        if (scan.seen[a] && !(scan.min[a] <= scan.max[a])) std::abort();
    brak::drawFaceModel(drawing, [](const brak::ModelFace& f) {
        if (f.colour == brak::Rgb{1, 2, 3}) std::abort();  // never a colour of the rules
    });
    return 0;
}
