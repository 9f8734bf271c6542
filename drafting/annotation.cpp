// Text codes and dimension layout.
#include "drafting/annotation.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/cp932.h"
#include "common/vb_types.h"

namespace brak::drafting {

namespace {

// The byte length of the UTF-8 sequence that starts with `lead`.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

EncodedText encodeText(const std::string& utf8) {
    EncodedText out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = std::min(utf8Length(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        const std::string ch = utf8.substr(i, n);
        i += n;
        if (ch == " " || ch == "\u3000") {
            out.chars.push_back({ch == " " ? 0x20 : int(int16_t(0x8140)), true});
            continue;
        }
        vb::Cp932Encoded e = vb::encodeCp932(ch);
        if (!e.ok() || e.bytes.empty()) {
            out.unencodable += ch;
            continue;
        }
        const auto b0 = static_cast<unsigned char>(e.bytes[0]);
        const int code =
            e.bytes.size() == 1
                ? b0
                : int(int16_t(uint16_t(b0 << 8 | static_cast<unsigned char>(e.bytes[1]))));
        out.chars.push_back({code, false});
    }
    return out;
}

DimensionLayout dimensionLayout(Point p1, Point p2, Point cursor) {
    DimensionLayout d;
    d.line = orderedEnds({p1.x, p1.y, p2.x, p2.y});
    const Segment& l = d.line;
    if (l.x1 != l.x2) {
        d.direction = 2;
        d.length = l.x2 - l.x1;
        d.extension1 = {l.x1, l.y1, l.x1, cursor.y};
        d.extension2 = {l.x2, l.y1, l.x2, cursor.y};
        d.anchor = {vb::CInt((l.x1 + l.x2) / 2.0), l.y1};
    } else {
        d.direction = 1;
        d.length = l.y2 - l.y1;
        d.extension1 = {l.x1, l.y1, cursor.x, l.y1};
        d.extension2 = {l.x1, l.y2, cursor.x, l.y2};
        d.anchor = {l.x1, vb::CInt((l.y1 + l.y2) / 2.0)};
    }
    return d;
}

long long dimensionMillimetres(int length, int moduleMm) {
    return static_cast<long long>(std::floor(length / 48.0 * (moduleMm / 2.0) / 10.0));
}

DimensionFields dimensionFields(long long value, int direction) {
    const long long last5 = std::llabs(value) % 100000;
    return {int(10 * direction + last5 % 10), int(last5 / 10)};
}

std::optional<PlacedDimension> dimensionPlacedWith(int hit, int lowest, int highest,
                                                   const std::function<StoredElement(int)>& at,
                                                   const DimensionCodes& codes) {
    auto is = [](const StoredElement& e, int code) { return e.code == code || e.code == 0; };
    auto segment = [](const StoredElement& e) { return Segment{e.f1, e.f2, e.f3, e.f4}; };
    // The group starts with the end marks two before the line.
    for (int first = hit - 5; first <= hit - 2; ++first) {
        if (first < lowest || first + 4 > highest) continue;
        const StoredElement m1 = at(first), m2 = at(first + 1), line = at(first + 2);
        const StoredElement e1 = at(first + 3), e2 = at(first + 4);
        auto mark = [&](const StoredElement& m) {
            return is(m, codes.circle) && m.f3 == codes.markRadius && m.f4 == 0;
        };
        if (!mark(m1) || !mark(m2) || !is(line, codes.line) || !is(e1, codes.line) ||
            !is(e2, codes.line))
            continue;
        const Point p1{m1.f1, m1.f2}, p2{m2.f1, m2.f2};
        if (p1 == p2 || segment(line) != Segment{p1.x, p1.y, p2.x, p2.y}) continue;
        // The cursor's place across the dimension, from the first extension line's far end.
        const Segment ext1 = segment(e1);
        const Point far =
            ext1.x1 == p1.x && ext1.y1 == p1.y ? Point{ext1.x2, ext1.y2} : Point{ext1.x1, ext1.y1};
        const DimensionLayout d = dimensionLayout(p1, p2, far);
        if (d.line != segment(line) || orderedEnds(d.extension1) != ext1 ||
            orderedEnds(d.extension2) != segment(e2))
            continue;
        PlacedDimension placed{first, first + 4};
        if (first + 5 <= highest) {
            const StoredElement fig = at(first + 5);
            if (is(fig, codes.figures) && fig.f1 == d.anchor.x && fig.f2 == d.anchor.y &&
                fig.f3 / 10 == d.direction)
                placed.last = first + 5;
        }
        if (hit <= placed.last) return placed;
    }
    return std::nullopt;
}

int figureDirection(Point position, Point towards) {
    return std::abs(towards.x - position.x) > std::abs(towards.y - position.y) ? 2 : 1;
}

}  // namespace brak::drafting
