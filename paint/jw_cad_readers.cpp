// The JW-CAD readers of the drawing import: DOS files (.jwc) by their header fields and fixed
// records, Windows files (.jww) by a scan for the class names of line and arc objects.
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "paint/drawing_import.h"

namespace pennwyl {

namespace {

// Little-endian values at offsets of the file; nothing when they reach past its end.
class Bytes {
  public:
    explicit Bytes(std::string_view d) : d_(d) {}
    size_t size() const { return d_.size(); }
    bool has(size_t at, size_t n) const { return at <= d_.size() && n <= d_.size() - at; }
    std::string_view text(size_t at, size_t n) const {
        return at >= d_.size() ? std::string_view() : d_.substr(at, n);
    }
    template <class T>
    std::optional<T> get(size_t at) const {
        if (!has(at, sizeof(T))) return std::nullopt;
        unsigned char b[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(d_[at + i]);
        T v;
        std::memcpy(&v, b, sizeof(T));  // the files and this machine are little-endian
        return v;
    }

  private:
    std::string_view d_;
};

// The A0 to A4 sheets, landscape; any other code is A4.
void sheetSize(double code, double& w, double& h) {
    static const double sheets[5][2] = {
        {1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    w = 297, h = 210;
    for (int i = 0; i < 5; ++i)
        if (code == i) w = sheets[i][0], h = sheets[i][1];
}

// Degrees to radians as the program has always converted them (0 stays 0). A negative angle
// keeps its sign, which draws the line from the centre.
double radians(double degrees) {
    return degrees == 0 ? 0.0 : double(float(float(degrees) / 180.0f * 3.14159f));
}

// Whole degrees within ±360 (the remainder keeps the sign); nothing beyond 32 bits.
std::optional<double> wholeDegrees(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return double(int32_t(r) % 360);
}

// --- DOS files ---

// The header text: up to 32 fields, each of the characters above the blank between commas.
std::vector<std::string> headerFields(std::string_view text) {
    std::vector<std::string> fields(1);
    for (char ch : text) {
        if (ch == ',') {
            if (fields.size() == 32) break;
            fields.emplace_back();
        } else if (static_cast<unsigned char>(ch) > 0x20) {
            fields.back() += ch;
        }
    }
    return fields;
}

// Field `n` (from 1) when it is not empty and the text had at least n fields.
std::optional<double> field(const std::vector<std::string>& f, size_t n) {
    if (f.size() < n || f[n - 1].empty()) return std::nullopt;
    return leadingNumber(f[n - 1]);
}

// The loop bound of a record count: the count rounded to 16 bits; nothing when it does not fit.
std::optional<int> recordCount(std::optional<double> v) {
    if (!v) return 0;
    const double r = std::nearbyint(*v);
    if (r > 32767 || r < -32768) return std::nullopt;
    return int(r);
}

}  // namespace

void readJwc(std::string_view data, DrawingSink& sink) {
    if (sink.stopped()) return;
    const Bytes in(data);
    const size_t e = in.get<uint8_t>(22).value_or(0) == 'f' ? 32 : 0;
    const std::vector<std::string> fields = headerFields(in.text(200, 200));
    const std::optional<int> lines = recordCount(field(fields, 1));
    const std::optional<int> arcs = recordCount(field(fields, 2));
    double width, height;
    sheetSize(field(fields, 12).value_or(-1), width, height);
    if (auto w = field(fields, 31)) {
        const double k = *w / width;
        width *= k;
        height *= k;
    }
    if (!sink.mapping(0, height, width, 0, false)) return;
    const size_t tableAt = 2117 + e;
    if (!in.has(tableAt, 256)) return;
    const std::string_view table = in.text(tableAt, 256);
    auto shown = [&](uint8_t selector) { return table[selector] != 0; };
    size_t R = 2389 + e;
    long count = 0;
    if (!lines) return;  // a count beyond 16 bits: no record of this kind or after it
    for (int n = 1; n <= *lines; ++n, R += 22) {
        if (!in.has(R, 22)) return;
        if (shown(*in.get<uint8_t>(R + 18))) {
            const double x1 = *in.get<float>(R), y1 = *in.get<float>(R + 4),
                         x2 = *in.get<float>(R + 8), y2 = *in.get<float>(R + 12);
            if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)) {
                sink.line(x1, y1, x2, y2);
                if (sink.drawn(++count)) return;
            }
        }
        if (sink.stopped()) return;
    }
    if (!arcs) return;
    for (int n = 1; n <= *arcs; ++n, R += 32) {
        if (!in.has(R, 32)) return;
        if (shown(*in.get<uint8_t>(R + 28))) {
            const double cx = *in.get<float>(R), cy = *in.get<float>(R + 4),
                         r = *in.get<float>(R + 8);
            const int f = *in.get<int16_t>(R + 12);
            double a1 = *in.get<int32_t>(R + 14), a2 = *in.get<int32_t>(R + 18),
                   a3 = *in.get<int32_t>(R + 22);
            double k = f == 0 ? 0 : float(f) / 10000.0f;
            if (k < 1) k += 1;
            for (double* a : {&a1, &a2, &a3})
                if (*a != 0) *a = std::nearbyint(*a / 65536);
            // A flatness of −10000 gives no ratio; an element with a value that is not a number
            // is left out.
            if (k != 0 && std::isfinite(cx) && std::isfinite(cy) && std::isfinite(r)) {
                if (a1 == 0 && a2 == 0) {
                    sink.arc(cx, cy, r, 1 / k, 0, 0);
                } else {
                    const double s = radians(double(int32_t(a1 + a3) % 360));
                    const double t = radians(double(int32_t(a2 + a3) % 360));
                    sink.arc(cx, cy, r, 1 / k, s, t);
                }
                if (sink.drawn(++count)) return;
            }
        }
        if (sink.stopped()) return;
    }
}

namespace {

// --- Windows files ---

constexpr size_t kLineRecord = 49, kArcRecord = 77;
constexpr int kMaxRunRecords = 32767;

enum class Run { Ended, Stop };

class JwwReader {
  public:
    JwwReader(std::string_view data, DrawingSink& sink) : in_(data), sink_(sink) {}

    void run() {
        const size_t L = in_.size();
        auto n = in_.get<uint8_t>(12);
        if (!n) return;
        auto code = in_.get<uint16_t>(13 + size_t(*n));
        if (!code) return;
        double width, height;
        sheetSize(*code, width, height);
        if (!sink_.mapping(-width / 2, height / 2, width / 2, -height / 2, false)) return;
        for (size_t g = 0; g < 16; ++g)
            for (size_t j = 0; j < 16; ++j) {
                auto state = in_.get<uint8_t>(49 + size_t(*n) + 148 * g + 8 * j);
                if (!state) return;
                layers_[g * 16 + j] = *state != 0;
            }
        for (size_t s = 35; s + 6 <= L;) {
            if (in_.text(s, 5) != "CData") {
                ++s;
                continue;
            }
            const std::string_view name = in_.text(s, 10);
            std::optional<Run> run;
            size_t B = 0;
            if (name.substr(0, 8) == "CDataSen") {
                B = s + 10;
                run = lineRun(B);
            } else if (name.substr(0, 9) == "CDataEnko") {
                B = s + 11;
                run = arcRun(B);
            }
            if (run == Run::Stop || sink_.poll()) return;
            s = run ? B + 1 : s + 1;
        }
    }

  private:
    // The record's layer: drawn or not; nothing (the reading ends) for a layer number beyond
    // the table or a record cut by the end of the file.
    std::optional<bool> layerShown(size_t B) const {
        auto layer = in_.get<uint16_t>(B + 7), group = in_.get<uint16_t>(B + 9);
        if (!layer || !group) return std::nullopt;
        const size_t entry = size_t(*group) * 16 + *layer;
        if (entry > 255) return std::nullopt;
        return layers_[entry];
    }

    bool classNameAt(size_t B) const {
        return in_.text(B, 10).find("CData") != std::string_view::npos;
    }

    std::optional<double> number(size_t at) const {
        auto v = in_.get<double>(at);
        if (!v || !std::isfinite(*v)) return std::nullopt;
        return v;
    }

    // A run of records of `size` bytes from B, each read up to `needed` bytes; B is left at
    // the base where the run ended.
    template <class Draw>
    Run records(size_t& B, size_t size, size_t needed, Draw&& draw) {
        for (int n = 1;; ++n) {
            if (n > kMaxRunRecords) return Run::Stop;
            if (classNameAt(B)) return Run::Ended;
            std::optional<bool> shown = layerShown(B);
            if (!shown) return Run::Stop;
            if (*shown) {
                if (!in_.has(B, needed)) return Run::Stop;
                if (draw(B) && sink_.drawn(++count_)) return Run::Stop;
            }
            if (sink_.stopped()) return Run::Ended;
            if (B + size - 1 >= in_.size()) return Run::Ended;
            B += size;
        }
    }

    Run lineRun(size_t& B) {
        return records(B, kLineRecord, 45, [&](size_t b) {
            auto x1 = number(b + 13), y1 = number(b + 21), x2 = number(b + 29), y2 = number(b + 37);
            if (!x1 || !y1 || !x2 || !y2) return false;
            sink_.line(float(*x1), float(*y1), float(*x2), float(*y2));
            return true;
        });
    }

    Run arcRun(size_t& B) {
        return records(B, kArcRecord, 73, [&](size_t b) {
            auto cx = number(b + 13), cy = number(b + 21), r = number(b + 29),
                 start = number(b + 37), sweep = number(b + 45), tilt = number(b + 53),
                 flat = number(b + 61);
            auto mark = in_.get<int32_t>(b + 69);
            if (!cx || !cy || !r || !start || !sweep || !tilt || !flat || !mark) return false;
            double s = *start, e = *start + *sweep, t = *tilt;
            for (double* a : {&s, &e, &t})
                if (*a != 0) *a = *a / 3.14159 * 180;
            if (s < 0) s += 360;
            if (s < 0) {
                e -= s;
                s = 0;
            }
            if (t < 0) t += 360;
            if (e > 360) e -= 360;
            if (*mark != 0) s = e = 0;
            double k = *flat;
            if (k < 1) k += 1;
            if (k == 0) return false;
            if (s == 0 && e == 0) {
                sink_.arc(*cx, *cy, *r, 1 / k, 0, 0);
                return true;
            }
            auto a = wholeDegrees(s + t), z = wholeDegrees(e + t);
            if (!a || !z) return false;
            sink_.arc(*cx, *cy, *r, 1 / k, radians(*a), radians(*z));
            return true;
        });
    }

    Bytes in_;
    DrawingSink& sink_;
    std::array<bool, 256> layers_{};
    long count_ = 0;
};

}  // namespace

void readJww(std::string_view data, DrawingSink& sink) {
    JwwReader(data, sink).run();
}

}  // namespace pennwyl
