// The ASCII DXF reader of the drawing import.
#include <cmath>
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
    bool header() {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        int selector = 0;
        while (true) {
            auto p = nextPair(in_);
            if (!p) return false;
            if (p->endsSection()) break;
            if (!p->value.empty() && p->value[0] == '$') {
                selector = p->value == "$EXTMIN" ? 1 : p->value == "$EXTMAX" ? 2 : 0;
            } else if (p->code == 10) {
                if (selector == 1) xmin = leadingNumber(p->value);
                if (selector == 2) xmax = leadingNumber(p->value);
            } else if (p->code == 20) {
                if (selector == 1) ymin = leadingNumber(p->value);
                if (selector == 2) ymax = leadingNumber(p->value);
            }
        }
        mapped_ = sink_.mapping(xmin, ymax, xmax, ymin, true);
        return mapped_;
    }

    bool skip() {
        while (true) {
            auto p = nextPair(in_);
            if (!p) return false;
            if (p->endsSection()) return true;
        }
    }

    bool entities() {
        // Without a header there is no mapping: nothing can be placed on the surface.
        if (!mapped_) return false;
        int kind = 0;
        while (true) {
            auto p = nextPair(in_);
            if (!p) return false;
            if (p->endsSection()) return kind == 0 || draw(kind);
            if (p->code == 0) {
                if (kind > 0 && !draw(kind)) return false;
                kind = p->value == "LINE"     ? 1
                       : p->value == "CIRCLE" ? 2
                       : p->value == "ARC"    ? 3
                                              : 0;
                a_ = b_ = c_ = d_ = start_ = end_ = 0;
                continue;
            }
            if (kind == 0) continue;
            const double v = leadingNumber(p->value);
            // Group codes are small whole numbers; anything else (1e28 included) is no code
            // this reader knows.
            if (!(p->code >= 0 && p->code <= 1071)) continue;
            const int code = int(p->code);
            if (p->code != code) continue;
            switch (code) {
                case 10:
                    a_ = v;
                    break;
                case 20:
                    b_ = v;
                    break;
                case 11:
                    if (kind == 1) c_ = v;
                    break;
                case 21:
                    if (kind == 1) d_ = v;
                    break;
                case 40:
                    if (kind != 1) c_ = v;
                    break;
                case 50:
                    if (kind == 3) start_ = v;
                    break;
                case 51:
                    if (kind == 3) end_ = v;
                    break;
                default:
                    break;
            }
        }
    }

    // The pending element; false when the reading is to stop.
    bool draw(int kind) {
        if (kind == 1) {
            sink_.line(a_, b_, c_, d_);
        } else if (kind == 2) {
            sink_.arc(a_, b_, c_, 1, 0, 0);
        } else {
            auto s = arcAngle(start_), e = arcAngle(end_);
            if (!s || !e) return true;  // skipped
            sink_.arc(a_, b_, c_, 1, *s, *e);
        }
        return !sink_.drawn(++count_);
    }

    Lines in_;
    DrawingSink& sink_;
    bool mapped_ = false;
    long count_ = 0;
    double a_ = 0, b_ = 0, c_ = 0, d_ = 0, start_ = 0, end_ = 0;
};

}  // namespace

void readDxf(std::string_view data, DrawingSink& sink) {
    DxfReader(data, sink).run();
}

}  // namespace pennwyl
