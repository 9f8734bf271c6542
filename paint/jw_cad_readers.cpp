// The JW-CAD DOS reader of the drawing import (.jwc): the header fields and the fixed line and
// arc records.
#include <cmath>
#include <optional>
#include <vector>

#include "common/long_work.h"
#include "paint/drawing_import.h"
#include "paint/jw_cad_bytes.h"

namespace pennwyl {

using jwcad::Bytes;
using jwcad::sheetSize;

namespace {

// Degrees to radians as the program has always converted them (0 stays 0). A negative angle
// keeps its sign, which draws the line from the centre.
double radians(double degrees) {
    return degrees == 0 ? 0.0 : double(float(float(degrees) / 180.0f * 3.14159f));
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

ImportNote readJwc(std::string_view data, DrawingSink& sink, long long budget) {
    if (sink.stopped()) return ImportNote::None;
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
    if (!sink.mapping(0, height, width, 0, false)) return ImportNote::None;
    const size_t tableAt = 2117 + e;
    if (!in.has(tableAt, 256)) return ImportNote::NotADrawing;  // shorter than its header
    const std::string_view table = in.text(tableAt, 256);
    auto shown = [&](uint8_t selector) { return table[selector] != 0; };
    size_t R = 2389 + e;
    long count = 0;
    // The work budget (the records' own work besides the surface's) ends a drawing too costly.
    vb::LongWork work({}, budget > 0 ? budget : dxf::workBudget(data.size()));
    auto spent = [&] { return !work.spend(10, sink.work()); };  // after each element drawn
    // A count beyond 16 bits reads no record of its kind or after it; a record cut by the end
    // of the file ends the reading. Either takes the drawing in part.
    if (!lines) return ImportNote::UnknownContent;
    for (int n = 1; n <= *lines; ++n, R += 22) {
        if (!in.has(R, 22)) return ImportNote::UnknownContent;
        if (shown(*in.get<uint8_t>(R + 18))) {
            const double x1 = *in.get<float>(R), y1 = *in.get<float>(R + 4),
                         x2 = *in.get<float>(R + 8), y2 = *in.get<float>(R + 12);
            if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2)) {
                sink.line(x1, y1, x2, y2);
                if (sink.drawn(++count)) return ImportNote::None;
                if (spent()) return ImportNote::TooLarge;
            }
        }
        if (sink.stopped()) return ImportNote::None;
    }
    if (!arcs) return ImportNote::UnknownContent;
    for (int n = 1; n <= *arcs; ++n, R += 32) {
        if (!in.has(R, 32)) return ImportNote::UnknownContent;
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
                if (sink.drawn(++count)) return ImportNote::None;
                if (spent()) return ImportNote::TooLarge;
            }
        }
        if (sink.stopped()) return ImportNote::None;
    }
    return count == 0 ? ImportNote::NothingToDraw : ImportNote::None;
}

}  // namespace pennwyl
