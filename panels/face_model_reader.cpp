// The 3DFACE model reader and drawing pass.
#include "panels/face_model_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "common/vb_format.h"
#include "paint/colour_commands.h"

namespace brak {

namespace {

// The value of a coordinate: nothing when it is no number a Single can hold (a line without a
// number is 0, as the classic number reading has it).
bool coordinate(const DxfPair& p, float& out) {
    bool overflow = false;
    const double v = vb::Val(p.value, &overflow);
    const float f = float(v);
    if (overflow || !std::isfinite(v) || !std::isfinite(f)) return false;
    out = f;
    return true;
}

// The axis of a corner group: 0 X for 10 to 13, 1 Y for 20 to 23, 2 Z for 30 to 33; the corner
// 0 to 3 in `corner`. -1 for another code.
int cornerAxis(double code, int& corner) {
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 4; ++k)
            if (code == 10 * (axis + 1) + k) {
                corner = k;
                return axis;
            }
    return -1;
}

bool isEntityStart(const DxfPair& p) {
    return p.code == 0;
}

}  // namespace

bool DxfBufferLines::next(std::string& line) {
    line.clear();
    if (pos_ >= d_.size()) return false;
    // The line ends at the first CR or LF: the LF is looked for first, the CR only before it.
    const char* begin = d_.data() + pos_;
    const size_t rest = d_.size() - pos_;
    const void* lf = std::memchr(begin, '\n', rest);
    const size_t lfAt = lf ? size_t(static_cast<const char*>(lf) - begin) : rest;
    const void* cr = std::memchr(begin, '\r', lfAt);
    size_t e = pos_ + (cr ? size_t(static_cast<const char*>(cr) - begin) : lfAt);
    line.assign(d_.substr(pos_, std::min(e - pos_, kMaxDxfLine)));
    if (e < d_.size() && d_[e] == '\r') ++e;
    if (e < d_.size() && d_[e] == '\n') ++e;
    pos_ = e;
    return true;
}

bool DxfStreamLines::next(std::string& line) {
    line.clear();
    int c = in_.get();
    if (c == std::char_traits<char>::eof()) return false;
    while (c != std::char_traits<char>::eof() && c != '\r' && c != '\n') {
        if (line.size() < kMaxDxfLine) line.push_back(char(c));
        c = in_.get();
    }
    if (c == '\r' && in_.peek() == '\n') in_.get();
    return true;
}

double DxfPair::number() const {
    bool overflow = false;
    const double v = vb::Val(value, &overflow);
    return overflow ? 0 : v;
}

std::string_view DxfPair::word() const {
    std::string_view w = value;
    while (!w.empty() && (w.front() == ' ' || w.front() == '\t')) w.remove_prefix(1);
    while (!w.empty() && (w.back() == ' ' || w.back() == '\t')) w.remove_suffix(1);
    return w;
}

bool nextDxfPair(DxfLineSource& lines, DxfPair& pair) {
    std::string code;
    if (!lines.next(code)) return false;
    bool overflow = false;
    pair.code = vb::Val(code, &overflow);
    if (overflow) pair.code = -1;
    return lines.next(pair.value);
}

FaceScanEnd scanFaceModel(DxfLineSource& lines, FaceModelScan& scan, const DxfPoll& poll,
                          const std::function<void(const FaceModelScan&)>& progress) {
    DxfPair p;
    bool inFace = false;
    while (nextDxfPair(lines, p)) {
        if (poll && !poll()) return FaceScanEnd::Stopped;
        if (isEntityStart(p)) {
            inFace = p.word() == "3DFACE";
            continue;
        }
        if (!inFace) continue;
        int corner = 0;
        const int axis = cornerAxis(p.code, corner);
        if (axis < 0) continue;
        if (p.code == 10) {
            if (scan.faceCount == std::numeric_limits<int32_t>::max())
                return FaceScanEnd::TooManyFaces;
            ++scan.faceCount;
        }
        float w = 0;
        if (!coordinate(p, w)) continue;
        const size_t a = size_t(axis);
        if (!scan.seen[a]) {
            scan.seen[a] = true;
            scan.min[a] = scan.max[a] = w;
        } else {
            if (w < scan.min[a]) scan.min[a] = w;
            if (w > scan.max[a]) scan.max[a] = w;
        }
        if (progress) progress(scan);
    }
    return FaceScanEnd::Done;
}

float floor2(float v) {
    return float(std::floor(double(v) * 100) / 100);
}

const std::array<Rgb, 246>& dxfColourTable() {
    static const std::array<Rgb, 246> table = [] {
        std::array<Rgb, 246> t{};
        // Numbers 10 to 249: 24 hues 15 degrees apart, ten shades each (even numbers the hue
        // growing darker, odd numbers its paler tints); 250 to 255 greys.
        static constexpr double kValue[5] = {1.0, 0.686, 0.5, 0.3, 0.15};
        for (int n = 10; n <= 249; ++n) {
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
    if (c >= 10 && c <= 255) return dxfColourTable()[size_t(std::nearbyint(c)) - 10];
    static constexpr Rgb kNumbered[9] = {{128, 128, 128}, {255, 0, 0},     {255, 255, 0},
                                         {0, 255, 0},     {0, 255, 255},   {0, 0, 255},
                                         {255, 0, 255},   {255, 255, 255}, {0, 0, 0}};
    for (int n = 1; n <= 8; ++n)
        if (c == n) return kNumbered[n];
    return kNumbered[0];
}

Rgb greyRule(Rgb c) {
    if (c.r != c.g || c.g != c.b) return c;
    return c.r > 128 ? Rgb{128, 128, 128} : Rgb{0, 0, 0};
}

bool drawFaceModel(DxfLineSource& lines, const std::function<void(const ModelFace&)>& face,
                   const DxfPoll& poll) {
    constexpr size_t kLayers = 256;
    struct Layer {
        std::string name;
        double colour = 0;
    };
    std::vector<Layer> layers;
    layers.reserve(kLayers);
    ModelFace current;
    bool ownColour = false;
    enum { Other, LayerEntry, Face } entity = Other;
    Layer pending;
    bool pendingName = false, pendingColour = false, faceEnded = false;
    auto closeEntity = [&] {
        if (entity == LayerEntry && pendingName && pendingColour && layers.size() < kLayers)
            layers.push_back(pending);
        if (entity == Face && faceEnded && face) {
            ModelFace drawn = current;
            drawn.colour = greyRule(current.colour);
            current.colour = drawn.colour;
            face(drawn);
        }
    };
    DxfPair p;
    while (nextDxfPair(lines, p)) {
        if (poll && !poll()) return false;
        if (isEntityStart(p)) {
            closeEntity();
            const std::string_view w = p.word();
            entity = w == "3DFACE" ? Face : w == "LAYER" ? LayerEntry : Other;
            pending = {};
            pendingName = pendingColour = faceEnded = false;
            continue;
        }
        if (entity == LayerEntry) {
            if (p.code == 2) pending.name = std::string(p.word()), pendingName = true;
            if (p.code == 62) pending.colour = p.number(), pendingColour = true;
            continue;
        }
        if (entity != Face) continue;
        if (p.code == 62) {
            current.colour = dxfColourOf(p.number());
            ownColour = true;
        } else if (p.code == 8) {
            if (ownColour) continue;
            for (const Layer& l : layers) {
                if (l.name != p.word()) continue;
                const double c = std::nearbyint(l.colour);
                if (c < 999) current.colour = dxfColourOf(c);
                break;
            }
        } else {
            int corner = 0;
            const int axis = cornerAxis(p.code, corner);
            float w = 0;
            if (axis < 0 || !coordinate(p, w)) continue;
            std::array<double, 4>& v = axis == 0 ? current.x : axis == 1 ? current.y : current.z;
            v[size_t(corner)] = w;
            if (p.code == 33) faceEnded = true;
        }
    }
    closeEntity();
    return true;
}

}  // namespace brak
