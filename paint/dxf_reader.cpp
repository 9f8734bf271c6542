// The ASCII DXF reader of the drawing import.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "paint/drawing_import.h"

namespace pennwyl {

namespace {

// The file line by line; a line ends at CR, CR LF or LF (files from other systems end their
// lines with LF alone).
class Lines {
  public:
    explicit Lines(std::string_view d) : d_(d) {}
    bool atEnd() const { return pos_ >= d_.size(); }
    // The next line; nothing past the end of the file.
    std::optional<std::string_view> next() {
        if (atEnd()) return std::nullopt;
        size_t e = pos_;
        while (e < d_.size() && d_[e] != '\r' && d_[e] != '\n') ++e;
        std::string_view line = d_.substr(pos_, e - pos_);
        if (e < d_.size() && d_[e] == '\r') ++e;
        if (e < d_.size() && d_[e] == '\n') ++e;
        pos_ = e;
        return line;
    }

  private:
    std::string_view d_;
    size_t pos_ = 0;
};

struct Pair {
    double code;
    std::string_view value;
    bool endsSection() const { return code == 0 && value == "ENDSEC"; }
};

std::optional<Pair> nextPair(Lines& in) {
    auto code = in.next();
    if (!code) return std::nullopt;
    auto value = in.next();
    if (!value) return std::nullopt;
    return Pair{leadingNumber(*code), *value};
}

// An ARC angle: whole degrees (halves to even) within ±360, then radians as the program has
// always converted them; nothing for an angle beyond a 32-bit count of degrees.
std::optional<double> arcAngle(double degrees) {
    if (!std::isfinite(degrees) || std::abs(degrees) >= 2147483647.0) return std::nullopt;
    const double d = std::fmod(std::nearbyint(degrees), 360.0);
    if (d == 0) return 0.0;
    return double(float(float(d) / 180.0f * 3.14159f));
}

// An entity being collected: kind 0 none, 1 LINE, 2 CIRCLE, 3 ARC; for a LINE x1, y1, x2, y2 in
// a, b, c, d, for a CIRCLE or ARC the centre in a, b and the radius in c, an ARC's angles in
// degrees as read.
struct Entity {
    int kind = 0;
    double a = 0, b = 0, c = 0, d = 0, start = 0, end = 0;
    void store(int code, double v) {
        switch (code) {
            case 10:
                a = v;
                break;
            case 20:
                b = v;
                break;
            case 11:
                if (kind == 1) c = v;
                break;
            case 21:
                if (kind == 1) d = v;
                break;
            case 40:
                if (kind != 1) c = v;
                break;
            case 50:
                if (kind == 3) start = v;
                break;
            case 51:
                if (kind == 3) end = v;
                break;
            default:
                break;
        }
    }
};

// The points that bound a circle, or an arc running counterclockwise from its start to its
// end angle (equal angles: the whole circle), handed to `add`.
template <class Add>
void arcExtent(const Entity& e, Add&& add) {
    const double r = std::abs(e.c);
    auto at = [&](double degrees) {
        const double t = degrees * std::numbers::pi / 180;
        add(e.a + r * std::cos(t), e.b + r * std::sin(t));
    };
    double s = 0, sweep = 360;
    if (e.kind == 3 && std::isfinite(e.start) && std::isfinite(e.end)) {
        s = std::fmod(e.start, 360.0);
        sweep = std::fmod(e.end - e.start, 360.0);
        if (sweep <= 0) sweep += 360;
        at(s);
        at(s + sweep);
    }
    for (int quarter = -4; quarter <= 8; ++quarter) {
        const double q = 90.0 * quarter;
        if (q >= s && q <= s + sweep) at(q);
    }
}

class DxfReader {
  public:
    DxfReader(std::string_view data, DrawingSink& sink) : in_(data), sink_(sink) {}

    // The file as group-code and value pairs, a section at a time. Sections this reader has no
    // use for (CLASSES, OBJECTS, a thumbnail …) are passed over whole: a value line "0" inside
    // one must never be taken for the code of a section's start.
    void run() {
        while (auto p = nextPair(in_)) {
            if (p->code != 0) continue;
            if (p->value == "EOF") return;
            if (p->value != "SECTION") continue;
            auto name = nextPair(in_);
            if (!name) return;
            bool goOn;
            if (name->value == "HEADER")
                goOn = header();
            else if (name->value == "ENTITIES")
                goOn = entities();
            else
                goOn = skip();
            if (!goOn) return;
        }
    }

  private:
    // The header's extent, when it is usable: every value there, finite, within ±1e19, and
    // min below max on both axes. Writers that leave it out, or at its "not computed" values
    // (1e20 and −1e20), get the extent of the elements instead, when the entities come.
    bool header() {
        double v[4] = {0, 0, 0, 0};  // xmin, ymin, xmax, ymax
        bool seen[4] = {false, false, false, false};
        int selector = 0;
        while (true) {
            auto p = nextPair(in_);
            if (!p) return false;
            if (p->endsSection()) break;
            if (!p->value.empty() && p->value[0] == '$') {
                selector = p->value == "$EXTMIN" ? 1 : p->value == "$EXTMAX" ? 2 : 0;
            } else if (selector > 0 && (p->code == 10 || p->code == 20)) {
                const int i = (selector - 1) * 2 + (p->code == 20 ? 1 : 0);
                v[i] = leadingNumber(p->value);
                seen[i] = true;
            }
        }
        for (int i = 0; i < 4; ++i)
            if (!seen[i] || !std::isfinite(v[i]) || std::abs(v[i]) > 1e19) return true;
        if (v[0] >= v[2] || v[1] >= v[3]) return true;
        mapped_ = sink_.mapping(v[0], v[3], v[2], v[1], true);
        return mapped_;
    }

    bool skip() {
        while (true) {
            auto p = nextPair(in_);
            if (!p) return false;
            if (p->endsSection()) return true;
        }
    }

    // The LINE, CIRCLE and ARC entities of the section from `in`, each handed to `element`
    // once its pairs are read (when the next entity begins or the section ends); false when the
    // file ends inside the section or `element` says stop.
    template <class Element>
    static bool walkEntities(Lines& in, Element&& element) {
        Entity e;
        while (true) {
            auto p = nextPair(in);
            if (!p) return false;
            if (p->endsSection()) return e.kind == 0 || element(e);
            if (p->code == 0) {
                if (e.kind > 0 && !element(e)) return false;
                e = Entity{};
                e.kind = p->value == "LINE"     ? 1
                         : p->value == "CIRCLE" ? 2
                         : p->value == "ARC"    ? 3
                                                : 0;
                continue;
            }
            if (e.kind == 0) continue;
            // Group codes are small whole numbers; anything else (1e28 included) is no code
            // this reader knows.
            if (!(p->code >= 0 && p->code <= 1071)) continue;
            const int code = int(p->code);
            if (p->code != code) continue;
            e.store(code, leadingNumber(p->value));
        }
    }

    // Without a usable header extent, the extent of the elements: a first pass over the
    // section, the reading position left where it was.
    bool mapByElements() {
        Lines ahead = in_;
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        auto add = [&](double x, double y) {
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        };
        walkEntities(ahead, [&](const Entity& e) {
            if (e.kind == 1) {
                add(e.a, e.b);
                add(e.c, e.d);
            } else {
                arcExtent(e, add);
            }
            return true;
        });
        mapped_ = x0 < x1 && y0 < y1 && sink_.mapping(x0, y1, x1, y0, true);
        return mapped_;
    }

    bool entities() {
        if (!mapped_ && !mapByElements()) return false;
        return walkEntities(in_, [&](const Entity& e) { return draw(e); });
    }

    // The pending element; false when the reading is to stop.
    bool draw(const Entity& e) {
        if (e.kind == 1) {
            sink_.line(e.a, e.b, e.c, e.d);
        } else if (e.kind == 2) {
            sink_.arc(e.a, e.b, e.c, 1, 0, 0);
        } else {
            auto s = arcAngle(e.start), t = arcAngle(e.end);
            if (!s || !t) return true;  // skipped
            sink_.arc(e.a, e.b, e.c, 1, *s, *t);
        }
        return !sink_.drawn(++count_);
    }

    Lines in_;
    DrawingSink& sink_;
    bool mapped_ = false;
    long count_ = 0;
};

}  // namespace

void readDxf(std::string_view data, DrawingSink& sink) {
    DxfReader(data, sink).run();
}

}  // namespace pennwyl
