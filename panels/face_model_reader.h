// Reading a three-dimensional face model from a DXF file through the suite's DXF reader: the
// count and corner extents of its faces (the first pass), and the faces with their corners and
// colours for the model views (the second pass). The faces are those of the model space:
// 3DFACE entities, polyface meshes and polygon meshes, each once for every placement of the
// block that holds it, at that placement.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/dxf_reader.h"
#include "common/long_work.h"
#include "core/codes.h"

namespace brak {

// The most faces a model may have.
constexpr int32_t kMaxModelFaces = 32767;

// The running result of the first pass. An axis has extremes once a corner gave it a value.
struct FaceModelScan {
    int32_t faceCount = 0;
    std::array<bool, 3> seen{};
    std::array<float, 3> min{}, max{};  // X, Y, Z
    // Only part of the model was taken in: the file ended inside a section, or elements that
    // reach no finite place were left out (`partial`); the walk's budget of work ran out, or an
    // element had more points than the reader lays out (`cut`).
    bool partial = false, cut = false;
};
enum class FaceScanEnd { Done, Stopped, TooManyFaces };

// The reading and the passes are steps of `work`, when given: its report is asked every few
// thousand pairs of the file and before each face, and a stop ends them.

// The file's bytes read into `drawing`; false when it is stopped.
bool readFaceModelFile(std::string_view bytes, dxf::Drawing& drawing, vb::LongWork* work = nullptr);

// The first pass: every face counts one, and its four corners widen the extents of X, Y and Z.
// `progress` is told after each face. A face with a corner no Single holds is left out. Each
// pass walks the drawing within `budget` (dxf::WalkOptions).
FaceScanEnd scanFaceModel(const dxf::Drawing& drawing, FaceModelScan& scan,
                          vb::LongWork* work = nullptr,
                          const std::function<void(const FaceModelScan&)>& progress = {},
                          long long budget = 0);

// floor2: the largest multiple of 0.01 not above v, in single precision.
float floor2(float v);

// The colours of DXF colour numbers 10 to 255 (index 0 is number 10).
const std::array<Rgb, 246>& dxfColourTable();
// ColorOf: the colour of a colour number; the grey rule is applied when a face is drawn.
Rgb dxfColourOf(double number);
// The grey rule of the face edges: a grey above 128 becomes (128, 128, 128), any other black.
Rgb greyRule(Rgb c);

// One face of the drawing pass: its four corners and the colour its edges are drawn in.
struct ModelFace {
    std::array<double, 4> x{}, y{}, z{};
    Rgb colour{230, 192, 128};
};

// The drawing pass: every face of the first pass handed to `face`. A face's own colour (group
// 62) is kept for the faces after it; while no face has given one, a face takes the colour of
// its layer when the layer table knows it. The walk ends after `faceLimit` faces (the first
// pass's count), so what follows the last face costs nothing again. Returns false when stopped.
bool drawFaceModel(const dxf::Drawing& drawing, const std::function<void(const ModelFace&)>& face,
                   vb::LongWork* work = nullptr, long long budget = 0,
                   int32_t faceLimit = kMaxModelFaces);

}  // namespace brak
