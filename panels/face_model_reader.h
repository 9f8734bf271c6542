// Reading a three-dimensional face model from a DXF file in text form: the file as group code
// and value pairs, the count and corner extents of its 3DFACE entities (the first pass), and
// the faces with their corners and colours for the model views (the second pass). Outside
// input: lines are bounded, nothing is sized by the file, numbers a Single cannot hold are
// skipped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "core/codes.h"

namespace brak {

// The lines of a DXF file: a line ends at LF, CR LF or CR. A line longer than kMaxDxfLine is
// cut there (the rest of it is passed over).
constexpr size_t kMaxDxfLine = 2048;
class DxfLineSource {
  public:
    virtual ~DxfLineSource() = default;
    // The next line; false at the end of the file.
    virtual bool next(std::string& line) = 0;
};

class DxfBufferLines : public DxfLineSource {
  public:
    explicit DxfBufferLines(std::string_view data) : d_(data) {}
    bool next(std::string& line) override;

  private:
    std::string_view d_;
    size_t pos_ = 0;
};

class DxfStreamLines : public DxfLineSource {
  public:
    explicit DxfStreamLines(std::istream& in) : in_(in) {}
    bool next(std::string& line) override;

  private:
    std::istream& in_;
};

// One group: its code (the number at the start of the code line; a code line without one is
// 0) and its value line as it stands.
struct DxfPair {
    double code = 0;
    std::string value;
    // The value as a number: the leading number of the line, 0 without one.
    double number() const;
    // The value without the blanks around it (entity, table and layer names).
    std::string_view word() const;
};
bool nextDxfPair(DxfLineSource& lines, DxfPair& pair);

// What the reader and the drawing pass ask between pairs: false stops the reading.
using DxfPoll = std::function<bool()>;

// The running result of the first pass. An axis has extremes once a corner gave it a value.
struct FaceModelScan {
    int32_t faceCount = 0;
    std::array<bool, 3> seen{};
    std::array<float, 3> min{}, max{};  // X, Y, Z
};
enum class FaceScanEnd { Done, Stopped, TooManyFaces };

// The first pass: every 3DFACE entity with a group 10 counts one face; its groups 10 to 13,
// 20 to 23 and 30 to 33 widen the extents of X, Y and Z. `progress` is told after each
// coordinate.
FaceScanEnd scanFaceModel(DxfLineSource& lines, FaceModelScan& scan, const DxfPoll& poll = {},
                          const std::function<void(const FaceModelScan&)>& progress = {});

// floor2: the largest multiple of 0.01 not above v, in single precision.
float floor2(float v);

// The colours of DXF colour numbers 10 to 255 (index 0 is number 10).
const std::array<Rgb, 246>& dxfColourTable();
// ColorOf: the colour of a colour-number text; the grey rule is applied when a face is drawn.
Rgb dxfColourOf(double number);
// The grey rule of the face edges: a grey above 128 becomes (128, 128, 128), any other black.
Rgb greyRule(Rgb c);

// One face of the drawing pass: its four corners and the colour its edges are drawn in.
struct ModelFace {
    std::array<double, 4> x{}, y{}, z{};
    Rgb colour{230, 192, 128};
};

// The drawing pass: the layer colours of the LAYER table entries (the first 256), then every
// 3DFACE entity that gave its group 33 handed to `face`. A face's own colour (group 62) is
// kept for the faces after it; while no face has given one, a face takes the colour of its
// layer when the table knows it. Corners a face does not give keep the previous face's.
// Returns false when stopped.
bool drawFaceModel(DxfLineSource& lines, const std::function<void(const ModelFace&)>& face,
                   const DxfPoll& poll = {});

}  // namespace brak
