// The face model reader and drawing pass over the suite's DXF reader.
#include "panels/face_model_reader.h"

#include <climits>
#include <cmath>

#include "paint/colour_commands.h"

namespace brak {

namespace {

// The model's faces as the walk of the drawing gives them; lines and curves are not faces.
class Faces : public dxf::ShapeSink {
  public:
    // A null work means that no stop can be asked for. The callback answers true to go on and
    // false to end the walk. The work is not owned and has to outlive this object.
    Faces(vb::LongWork* work,
          std::function<bool(const std::array<dxf::Vec3, 4>&, int, const dxf::Layer&)> each)
        : work_(work), each_(std::move(each)) {}
    // Both are set when the user stops the work, but ended alone when the callback has had enough.
    // The passes read stopped afterwards to tell the two apart.
    bool stopped = false, ended = false;

    void line(dxf::Vec3, dxf::Vec3) override {}
    void curve(dxf::Vec3, dxf::Vec3, dxf::Vec3, double, double) override {}
    // The window's events before each face: a stop asked for ends the walk there.
    void face(const std::array<dxf::Vec3, 4>& corners, int colour,
              const dxf::Layer& layer) override {
        // A face that still arrives after the end is dropped, so the callback is not called again
        // once it has answered false.
        if (ended) return;
        if (work_ && !work_->report()) {
            stopped = ended = true;
            return;
        }
        if (!each_(corners, colour, layer)) ended = true;
    }
    bool element() override { return !ended; }
    // Inside a long element without faces too.
    bool poll() override {
        // Once the walk has ended, or without a work, report is not called and the answer is
        // simply whether the walk may go on.
        if (ended || !work_ || work_->report()) return !ended;
        stopped = ended = true;
        return false;
    }

  private:
    vb::LongWork* work_;
    std::function<bool(const std::array<dxf::Vec3, 4>&, int, const dxf::Layer&)> each_;
};

// Every face in the model, within the walk's budget of work; layers off or frozen count too,
// as they always have.
dxf::WalkOptions faceWalk(long long budget) {
    dxf::WalkOptions o;
    o.honourLayers = false;
    o.tolerance = INFINITY;
    o.budget = budget;
    return o;
}

// A corner may be finite as a double and still too large for a float, 1e39 for example, so both
// forms are tested. Both passes skip faces by this same test, which keeps the first pass's count
// usable as the second pass's limit.
bool singles(const std::array<dxf::Vec3, 4>& c) {
    for (const dxf::Vec3& p : c)
        for (double v : {p.x, p.y, p.z})
            if (!std::isfinite(v) || !std::isfinite(float(v))) return false;
    return true;
}

}  // namespace

bool readFaceModelFile(std::string_view bytes, dxf::Drawing& drawing, vb::LongWork* work) {
    // Reading that ends for a reason other than a stop still returns true; a file that ended early
    // shows up later as scan.partial.
    return dxf::read(bytes, drawing, work) != dxf::ReadEnd::Stopped;
}

// The scan is not cleared here: counts and extents are added to what it already holds, so a new
// model needs a fresh one.
FaceScanEnd scanFaceModel(const dxf::Drawing& drawing, FaceModelScan& scan, vb::LongWork* work,
                          const std::function<void(const FaceModelScan&)>& progress,
                          long long budget) {
    bool tooMany = false;
    Faces faces(work, [&](const std::array<dxf::Vec3, 4>& corners, int, const dxf::Layer&) {
        // Answering true passes over this face and lets the walk continue.
        if (!singles(corners)) return true;
        // Tested before counting, so a model with exactly 32767 faces is accepted and the next
        // face ends the walk with the count still at 32767.
        if (scan.faceCount == kMaxModelFaces) {
            tooMany = true;
            return false;
        }
        ++scan.faceCount;
        for (const dxf::Vec3& p : corners) {
            const float v[3] = {float(p.x), float(p.y), float(p.z)};
            for (size_t a = 0; a < 3; ++a) {
                // The first value sets both extremes. Starting from the initial zeros instead
                // would give a model lying between 5 and 8 a minimum of 0.
                if (!scan.seen[a]) {
                    scan.seen[a] = true;
                    scan.min[a] = scan.max[a] = v[a];
                } else {
                    scan.min[a] = std::min(scan.min[a], v[a]);
                    scan.max[a] = std::max(scan.max[a], v[a]);
                }
            }
        }
        if (progress) progress(scan);
        return true;
    });
    const dxf::WalkNotes notes = dxf::walk(drawing, faces, faceWalk(budget));
    // Both flags are set before the result is chosen, so they are filled in for a stopped or
    // oversized model as well.
    scan.partial = drawing.endedEarly || notes.leftOut;
    scan.cut = notes.end == dxf::WalkEnd::TooLarge || notes.tooLong;
    if (tooMany) return FaceScanEnd::TooManyFaces;
    return faces.stopped ? FaceScanEnd::Stopped : FaceScanEnd::Done;
}

float floor2(float v) {
    // Worked in double, and rounding goes down for negatives too: -1.234 gives -1.24. The float
    // nearest 2.3 lies slightly below it, so it gives 2.29.
    return float(std::floor(double(v) * 100) / 100);
}

const std::array<Rgb, 246>& dxfColourTable() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the program.
    static const std::array<Rgb, 246> table = [] {
        std::array<Rgb, 246> t{};
        // Numbers 10 to 249: 24 hues 15 degrees apart, ten shades each (even numbers the hue
        // growing darker, odd numbers its paler tints); 250 to 255 greys.
        static constexpr double kValue[5] = {1.0, 0.686, 0.5, 0.3, 0.15};
        for (int n = 10; n <= 249; ++n) {
            // The tens digits choose the hue and the last digit the shade. Number 95 has hue (9 -
            // 1) * 15 = 120 degrees, value kValue[2] = 0.5 and, being odd, saturation 0.5.
            const double hue = (n / 10 - 1) * 15.0;
            const int d = n % 10;
            const double value = kValue[d / 2];
            const double saturation = d % 2 == 0 ? 1.0 : 0.5;
            const QRgb c = pennwyl::fromHsv(hue, saturation, value);
            t[size_t(n - 10)] = {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))};
        }
        static constexpr uint8_t kGreys[6] = {80, 110, 145, 170, 200, 233};
        for (int k = 0; k < 6; ++k) t[size_t(240 + k)] = {kGreys[k], kGreys[k], kGreys[k]};
        // The rows the program has always shown so.
        t[11 - 10] = {255, 213, 234};
        // These single rows have to come after the loops, which would otherwise overwrite them.
        t[12 - 10] = {175, 0, 0};
        t[14 - 10] = {128, 0, 0};
        t[130 - 10] = {128, 255, 255};
        t[210 - 10] = {255, 128, 255};
        t[230 - 10] = {255, 0, 255};
        t[237 - 10] = {192, 192, 192};
        t[248 - 10] = {0, 0, 0};
        return t;
    }();
    return table;
}

Rgb dxfColourOf(double c) {
    // The range test comes before rounding, so the index stays within 0 to 245. A NaN fails it and
    // ends at the grey of entry 0.
    if (c >= 10 && c <= 255) return dxfColourTable()[size_t(std::nearbyint(c)) - 10];
    static constexpr Rgb kNumbered[9] = {{128, 128, 128}, {255, 0, 0},     {255, 255, 0},
                                         {0, 255, 0},     {0, 255, 255},   {0, 0, 255},
                                         {255, 0, 255},   {255, 255, 255}, {0, 0, 0}};
    // Only exact whole numbers match: 2 is yellow, while 2.5, 0, 9 and negative numbers get the
    // grey of entry 0.
    for (int n = 1; n <= 8; ++n)
        if (c == n) return kNumbered[n];
    return kNumbered[0];
}

Rgb greyRule(Rgb c) {
    if (c.r != c.g || c.g != c.b) return c;
    return c.r > 128 ? Rgb{128, 128, 128} : Rgb{0, 0, 0};
}

bool drawFaceModel(const dxf::Drawing& drawing, const std::function<void(const ModelFace&)>& face,
                   vb::LongWork* work, long long budget, int32_t faceLimit) {
    Rgb current{230, 192, 128};
    bool ownColour = false;
    int32_t count = 0;
    Faces faces(work,
                [&](const std::array<dxf::Vec3, 4>& corners, int colour, const dxf::Layer& layer) {
                    if (!singles(corners)) return true;
                    // Guards a limit of zero or less, where the first face must not be handed on.
                    // For other limits the test at the end of this callback has already ended the
                    // walk.
                    if (count >= faceLimit) return false;
                    ++count;
                    if (colour != dxf::kNoColour) {
                        current = dxfColourOf(colour);
                        ownColour = true;
                    } else if (!ownColour && layer.inTable && layer.colour < 999) {
                        // A layer that is not in the table, or whose number is 999 or more, leaves
                        // the colour of the face before. For three faces on a layer of colour 2,
                        // where only the second has its own colour 1, the result is yellow, red,
                        // red.
                        current = dxfColourOf(layer.colour);
                    }
                    current = greyRule(current);
                    ModelFace f;
                    for (size_t k = 0; k < 4; ++k) {
                        f.x[k] = float(corners[k].x);
                        f.y[k] = float(corners[k].y);
                        f.z[k] = float(corners[k].z);
                    }
                    f.colour = current;
                    if (face) face(f);
                    return count < faceLimit;
                });
    dxf::walk(drawing, faces, faceWalk(budget));
    // Reaching the face limit counts as success; only a stop gives false.
    return !faces.stopped;
}

}  // namespace brak
