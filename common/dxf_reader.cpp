// The DXF reader: group-code pairs in ASCII or binary form, the sections, the layer table, the
// block definitions and the entities; and the walk of the model space with blocks placed.
#include "common/dxf_reader.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

#include "common/cp932.h"

namespace dxf {

// --- Numbers and transforms ---

double leadingNumber(std::string_view t) {
    // Most values are a plain number alone on their line.
    const size_t lead = !t.empty() && t[0] == '-' ? 1 : 0;
    if (t.size() > lead && t[lead] >= '0' && t[lead] <= '9') {
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return v;
    }
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    size_t start = i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0;
    // An exponent counts only when digits follow it.
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && t[j] >= '0' && t[j] <= '9') {
            while (j < t.size() && t[j] >= '0' && t[j] <= '9') ++j;
            i = j;
        }
    }
    std::string_view number = t.substr(start, i - start);
    if (!number.empty() && number[0] == '+') number.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    if (r.ec != std::errc()) return 0;
    return v;
}

Vec3 Transform::point(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Vec3 Transform::vector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Transform Transform::then(const Transform& in) const {
    Transform r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = j == 3 ? m[i][3] : 0;
            for (int k = 0; k < 3; ++k) s += m[i][k] * in.m[k][j];
            r.m[i][j] = s;
        }
    }
    return r;
}

bool Transform::isIdentity() const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != (i == j ? 1 : 0)) return false;
    return true;
}

namespace {

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double length(Vec3 a) {
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
Vec3 unit(Vec3 a) {
    const double l = length(a);
    return l > 0 && std::isfinite(l) ? a * (1 / l) : Vec3{0, 0, 1};
}
bool finite(Vec3 a) {
    return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}

Transform columns(Vec3 ax, Vec3 ay, Vec3 az, Vec3 t = {}) {
    Transform r;
    const Vec3 c[4] = {ax, ay, az, t};
    for (int j = 0; j < 4; ++j) {
        r.m[0][j] = c[j].x;
        r.m[1][j] = c[j].y;
        r.m[2][j] = c[j].z;
    }
    return r;
}

}  // namespace

Transform objectToWorld(Vec3 extrusion) {
    const Vec3 n = unit(extrusion);
    if (n.x == 0 && n.y == 0 && n.z == 1) return {};
    constexpr double kNear = 1.0 / 64;
    const Vec3 ax = std::abs(n.x) < kNear && std::abs(n.y) < kNear ? unit(cross({0, 1, 0}, n))
                                                                   : unit(cross({0, 0, 1}, n));
    const Vec3 ay = unit(cross(n, ax));
    return columns(ax, ay, n);
}

// --- Pairs ---

namespace {

constexpr int kUnknownCode = -100000;

struct Pair {
    int code = kUnknownCode;
    std::string_view text;  // an ASCII value, or a binary string
    double num = 0;
    bool binaryNumber = false;
    double number() const { return binaryNumber ? num : leadingNumber(text); }
    int integer() const {
        const double v = number();
        if (!std::isfinite(v) || std::abs(v) > 2e9) return 0;
        return int(v);
    }
    bool is(int c, std::string_view t) const { return code == c && text == t; }
};

constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

class PairSource {
  public:
    explicit PairSource(std::string_view d) : d_(d) {
        if (d_.substr(0, kBinarySentinel.size()) == kBinarySentinel) {
            binary_ = true;
            pos_ = kBinarySentinel.size();
            // Files of R13 and later give every code in two bytes: the first, 0, is followed by a
            // second 0, where a one-byte code would be followed by the text "SECTION".
            wideCodes_ = d_.size() > pos_ + 1 && d_[pos_ + 1] == 0;
        }
    }
    bool binary() const { return binary_; }

    bool next(Pair& p) { return binary_ ? nextBinary(p) : nextAscii(p); }

  private:
    // The next line: up to a CR or an LF (most lines of a DXF file are a few characters long).
    std::optional<std::string_view> line() {
        if (pos_ >= d_.size()) return std::nullopt;
        const char* begin = d_.data() + pos_;
        const char* end = d_.data() + d_.size();
        const char* q = begin;
        while (q != end && *q != '\n' && *q != '\r') ++q;
        const size_t n = size_t(q - begin);
        std::string_view l = d_.substr(pos_, n);
        size_t e = pos_ + n;
        if (e < d_.size() && d_[e] == '\r') ++e;
        if (e < d_.size() && d_[e] == '\n') ++e;
        pos_ = e;
        return l;
    }

    static int codeOf(std::string_view l) {
        size_t i = 0;
        while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
        size_t e = l.size();
        while (e > i && (l[e - 1] == ' ' || l[e - 1] == '\t')) --e;
        int v = 0;
        auto r = std::from_chars(l.data() + i, l.data() + e, v);
        if (r.ec != std::errc() || r.ptr != l.data() + e || i == e) return kUnknownCode;
        return v;
    }

    bool nextAscii(Pair& p) {
        auto c = line();
        if (!c) return false;
        auto v = line();
        if (!v) return false;
        p.code = codeOf(*c);
        p.text = *v;
        p.binaryNumber = false;
        return true;
    }

    enum class Type { Text, Real, Int16, Int32, Int64, Bool, Chunk, Bad };
    static Type typeOf(int c) {
        if (c >= 0 && c <= 9) return Type::Text;
        if (c >= 10 && c <= 59) return Type::Real;
        if (c >= 60 && c <= 79) return Type::Int16;
        if (c >= 90 && c <= 99) return Type::Int32;
        if (c == 100 || c == 102 || c == 105) return Type::Text;
        if (c >= 110 && c <= 149) return Type::Real;
        if (c >= 160 && c <= 169) return Type::Int64;
        if (c >= 170 && c <= 179) return Type::Int16;
        if (c >= 210 && c <= 239) return Type::Real;
        if (c >= 270 && c <= 289) return Type::Int16;
        if (c >= 290 && c <= 299) return Type::Bool;
        if (c >= 300 && c <= 309) return Type::Text;
        if (c >= 310 && c <= 319) return Type::Chunk;
        if (c >= 320 && c <= 369) return Type::Text;
        if (c >= 370 && c <= 389) return Type::Int16;
        if (c >= 390 && c <= 399) return Type::Text;
        if (c >= 400 && c <= 409) return Type::Int16;
        if (c >= 410 && c <= 419) return Type::Text;
        if (c >= 420 && c <= 429) return Type::Int32;
        if (c >= 430 && c <= 439) return Type::Text;
        if (c >= 440 && c <= 459) return Type::Int32;
        if (c >= 460 && c <= 469) return Type::Real;
        if (c >= 470 && c <= 481) return Type::Text;
        if (c == 999) return Type::Text;
        if (c == 1004) return Type::Chunk;
        if (c >= 1000 && c <= 1009) return Type::Text;
        if (c >= 1010 && c <= 1059) return Type::Real;
        if (c >= 1060 && c <= 1070) return Type::Int16;
        if (c == 1071) return Type::Int32;
        return Type::Bad;
    }

    template <class T>
    bool take(T& v) {
        if (pos_ > d_.size() || d_.size() - pos_ < sizeof(T)) return false;
        std::memcpy(&v, d_.data() + pos_, sizeof(T));  // the format is little-endian, as we are
        pos_ += sizeof(T);
        return true;
    }

    bool nextBinary(Pair& p) {
        int code;
        if (wideCodes_) {
            int16_t c;
            if (!take(c)) return false;
            code = c;
        } else {
            uint8_t c;
            if (!take(c)) return false;
            code = c;
            if (c == 255) {
                int16_t w;
                if (!take(w)) return false;
                code = w;
            }
        }
        p.code = code;
        p.text = {};
        p.binaryNumber = true;
        p.num = 0;
        switch (typeOf(code)) {
            case Type::Text: {
                if (pos_ >= d_.size()) return false;
                const void* z = std::memchr(d_.data() + pos_, 0, d_.size() - pos_);
                if (!z) return false;
                const size_t n = size_t(static_cast<const char*>(z) - (d_.data() + pos_));
                p.text = d_.substr(pos_, n);
                p.binaryNumber = false;
                pos_ += n + 1;
                return true;
            }
            case Type::Real: {
                double v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Int16: {
                int16_t v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Int32: {
                int32_t v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Int64: {
                int64_t v;
                if (!take(v)) return false;
                p.num = double(v);
                return true;
            }
            case Type::Bool: {
                uint8_t v;
                if (!take(v)) return false;
                p.num = v;
                return true;
            }
            case Type::Chunk: {
                uint8_t n;
                if (!take(n) || d_.size() - pos_ < n) return false;
                pos_ += n;
                return true;
            }
            case Type::Bad:
                return false;  // no value of a known size: the pairs cannot be followed
        }
        return false;
    }

    std::string_view d_;
    size_t pos_ = 0;
    bool binary_ = false, wideCodes_ = false;
};

// --- Names in their code page ---

bool plainAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return s.find("\\U+") == std::string_view::npos;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// "\U+XXXX", the writers' form for a character their code page does not hold.
std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 7 <= s.size() && s.substr(i + 1, 2) == "U+") {
            uint32_t c = 0;
            auto r = std::from_chars(s.data() + i + 3, s.data() + i + 7, c, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + i + 7 && c != 0) {
                appendUtf8(out, c);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A single-byte or double-byte Windows code page through iconv; nothing when it has no such
// conversion.
std::optional<std::string> throughIconv(const std::string& page, std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", page.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size(), outLeft = out.size();
    char* o = out.data();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
            if (outLeft < 3) {
                ok = false;
                break;
            }
            // A byte the page does not define: U+FFFD, and on.
            *o++ = char(0xEF), *o++ = char(0xBF), *o++ = char(0xBD);
            outLeft -= 3;
            ++in, --inLeft;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace

int Drawing::layerIndex(std::string_view name) {
    std::string key = upperAscii(std::string(name));
    auto [it, added] = layerIndex_.try_emplace(key, int(layers.size()));
    if (added) {
        layers.emplace_back();
        layers.back().name = std::string(name);
    }
    return it->second;
}

int Drawing::blockIndex(std::string_view name) {
    std::string key = upperAscii(std::string(name));
    auto [it, added] = blockIndex_.try_emplace(key, int(blocks.size()));
    if (added) {
        blocks.emplace_back();
        blocks.back().name = std::string(name);
    }
    return it->second;
}

// --- The sections ---

namespace {

class Reader {
  public:
    Reader(std::string_view data, Drawing& d, const std::function<bool()>& poll)
        : in_(data), d_(d), poll_(poll) {}

    ReadEnd run() {
        d_.binary = in_.binary();
        d_.layerIndex("0");
        bool sections = false;
        Pair p;
        if (!next(p)) return stopped_ ? ReadEnd::Stopped : ReadEnd::NotDxf;
        while (true) {
            if (p.is(0, "EOF")) break;
            // Entities with no section round them, as the smallest writers leave them: read as
            // the ENTITIES section they stand for.
            if (!sections && p.code == 0 && kindOf(p.text) != Kind::Other) {
                sections = true;
                if (!entities(p, d_.entities, false)) break;
                continue;
            }
            if (!p.is(0, "SECTION")) {
                if (!next(p)) break;
                continue;
            }
            sections = true;
            if (!next(p)) {
                d_.endedEarly = true;
                break;
            }
            const std::string_view name = p.code == 2 ? p.text : std::string_view();
            bool more;
            if (name == "HEADER")
                more = header(p);
            else if (name == "TABLES")
                more = tables(p);
            else if (name == "BLOCKS")
                more = blocks(p);
            else if (name == "ENTITIES")
                more = next(p) && entities(p, d_.entities, false);
            else
                more = skip(p);
            if (!more) {
                if (!stopped_) d_.endedEarly = true;
                break;
            }
            // `p` holds the section's end mark.
            if (!next(p)) break;
        }
        if (stopped_) return ReadEnd::Stopped;
        return sections ? ReadEnd::Read : ReadEnd::NotDxf;
    }

  private:
    bool next(Pair& p) {
        if (stopped_) return false;
        if (poll_ && (++pairs_ & 4095) == 0 && !poll_()) {
            stopped_ = true;
            return false;
        }
        return in_.next(p);
    }
    static bool endsSection(const Pair& p) { return p.is(0, "ENDSEC"); }

    // A name in UTF-8: as it stands when it is plain ASCII; else from the code page the header
    // named, or as UTF-8 for the files of 2007 and later.
    std::string name(std::string_view raw) {
        if (plainAscii(raw)) return std::string(raw);
        std::string text;
        const bool utf8 = d_.version >= "AC1021" && d_.version.size() == 6;
        const std::string page = upperAscii(d_.codePage);
        if (utf8 || (page.empty() && d_.binary)) {
            text = std::string(raw);
        } else if (page == "ANSI_932" || page == "DOS932" || page.empty()) {
            // The code page of the drawings this suite is made for, and of those that name none.
            text = vb::fromCp932(raw);
        } else if (page.rfind("ANSI_", 0) == 0) {
            text = throughIconv("CP" + page.substr(5), raw).value_or(std::string(raw));
        } else {
            text = std::string(raw);
        }
        return unescape(text);
    }

    // Header variables: the extent, the version and the code page.
    bool header(Pair& p) {
        std::string_view variable;
        while (true) {
            if (!next(p)) return false;
            if (endsSection(p)) return true;
            if (p.code == 9) {
                variable = p.text;
                continue;
            }
            const int at = variable == "$EXTMIN" ? 0 : variable == "$EXTMAX" ? 2 : -1;
            if (at >= 0 && (p.code == 10 || p.code == 20)) {
                const size_t i = size_t(at + (p.code == 20 ? 1 : 0));
                d_.extent[i] = p.number();
                d_.extentSeen[i] = true;
            } else if (variable == "$ACADVER" && p.code == 1) {
                d_.version = std::string(p.text);
            } else if (variable == "$DWGCODEPAGE" && p.code == 3) {
                d_.codePage = std::string(p.text);
            }
        }
    }

    bool skip(Pair& p) {
        while (true) {
            if (!next(p)) return false;
            if (endsSection(p)) return true;
        }
    }

    // The layer table's entries; the other tables are passed over.
    bool tables(Pair& p) {
        if (!next(p)) return false;
        while (true) {
            if (endsSection(p)) return true;
            if (!p.is(0, "LAYER")) {
                if (!next(p)) return false;
                continue;
            }
            std::optional<std::string> layerName;
            int colour = 7, flags = 0;
            while (true) {
                if (!next(p)) return false;
                if (p.code == 0) break;
                if (p.code == 2) layerName = name(p.text);
                if (p.code == 62) colour = p.integer();
                if (p.code == 70) flags = p.integer();
            }
            if (layerName) {
                Layer& l = d_.layers[size_t(d_.layerIndex(*layerName))];
                l.colour = colour;
                l.flags = flags;
                l.inTable = true;
            }
        }
    }

    // Each BLOCK … ENDBLK with the entities between.
    bool blocks(Pair& p) {
        if (!next(p)) return false;
        while (true) {
            if (endsSection(p)) return true;
            if (!p.is(0, "BLOCK")) {
                if (!next(p)) return false;
                continue;
            }
            std::optional<std::string> blockName;
            Vec3 base;
            while (true) {
                if (!next(p)) return false;
                if (p.code == 0) break;
                if (p.code == 2) blockName = name(p.text);
                if (p.code == 10) base.x = p.number();
                if (p.code == 20) base.y = p.number();
                if (p.code == 30) base.z = p.number();
            }
            std::vector<Entity> list;
            // The entities up to ENDBLK; `p` then holds what follows it.
            if (!entities(p, list, true)) return false;
            if (blockName) {
                Block& b = d_.blocks[size_t(d_.blockIndex(*blockName))];
                if (!b.defined) {  // the first of two definitions of one name
                    b.defined = true;
                    b.base = base;
                    b.entities = std::move(list);
                }
            }
        }
    }

    static Kind kindOf(std::string_view n) {
        static constexpr std::pair<std::string_view, Kind> kKinds[] = {
            {"LINE", Kind::Line},
            {"CIRCLE", Kind::Circle},
            {"ARC", Kind::Arc},
            {"ELLIPSE", Kind::Ellipse},
            {"LWPOLYLINE", Kind::LwPolyline},
            {"POLYLINE", Kind::Polyline},
            {"SPLINE", Kind::Spline},
            {"SOLID", Kind::Solid},
            {"TRACE", Kind::Trace},
            {"3DFACE", Kind::Face},
            {"INSERT", Kind::Insert},
            {"DIMENSION", Kind::Dimension}};
        for (const auto& [name, kind] : kKinds)
            if (n == name) return kind;
        return Kind::Other;
    }

    // The entities from the pair in `p` to the section's end (or, in a block, to ENDBLK,
    // whose pairs are passed over); `p` is left at the pair that ended them. A POLYLINE takes
    // the VERTEX entities after it up to its SEQEND; attributes after an INSERT are passed over.
    bool entities(Pair& p, std::vector<Entity>& list, bool inBlock) {
        bool openPolyline = false;
        while (true) {
            if (endsSection(p)) return true;
            if (p.code != 0) {
                if (!next(p)) return false;
                continue;
            }
            if (inBlock && p.text == "ENDBLK") {
                do {
                    if (!next(p)) return false;
                } while (p.code != 0);
                return true;
            }
            if (p.text == "VERTEX" && openPolyline) {
                Vertex v;
                if (!vertex(p, v)) return false;
                list.back().vertices.push_back(v);
                continue;
            }
            if (p.text == "SEQEND") openPolyline = false;
            const Kind kind = kindOf(p.text);
            if (kind == Kind::Other) {
                do {
                    if (!next(p)) return false;
                } while (p.code != 0);
                continue;
            }
            Entity e;
            e.kind = kind;
            if (!entity(p, e)) return false;
            list.push_back(std::move(e));
            openPolyline = kind == Kind::Polyline;
        }
    }

    bool vertex(Pair& p, Vertex& v) {
        while (true) {
            if (!next(p)) return false;
            if (p.code == 0) return true;
            switch (p.code) {
                case 10:
                    v.p.x = p.number();
                    break;
                case 20:
                    v.p.y = p.number();
                    break;
                case 30:
                    v.p.z = p.number();
                    break;
                case 42:
                    v.bulge = p.number();
                    break;
                case 70:
                    v.flags = p.integer();
                    break;
                case 71:
                case 72:
                case 73:
                case 74:
                    v.index[size_t(p.code - 71)] = p.integer();
                    break;
                default:
                    break;
            }
        }
    }

    // One entity's pairs, up to the next entity's start (left in `p`).
    bool entity(Pair& p, Entity& e) {
        const Kind k = e.kind;
        if (k == Kind::Ellipse) e.r = 1, e.a1 = 2 * std::numbers::pi;
        while (true) {
            if (!next(p)) return false;
            const int c = p.code;
            if (c == 0) return true;
            if (c == 8) {
                // Entities after one another are mostly on one layer.
                if (p.text != lastLayerName_ || lastLayer_ < 0) {
                    lastLayerName_ = std::string(p.text);
                    lastLayer_ = d_.layerIndex(name(p.text));
                }
                e.layer = lastLayer_;
                continue;
            }
            if (c == 62) {
                e.colour = p.integer();
                e.ownColour = true;
                continue;
            }
            if (c == 67) {
                e.paperSpace = p.integer() == 1;
                continue;
            }
            if (c == 210 || c == 220 || c == 230) {
                (c == 210 ? e.extrusion.x : c == 220 ? e.extrusion.y : e.extrusion.z) = p.number();
                continue;
            }
            if (k == Kind::LwPolyline) {
                if (c == 10) {
                    e.vertices.emplace_back();
                    e.vertices.back().p.x = p.number();
                } else if (c == 20 && !e.vertices.empty()) {
                    e.vertices.back().p.y = p.number();
                } else if (c == 42 && !e.vertices.empty()) {
                    e.vertices.back().bulge = p.number();
                } else if (c == 38) {
                    e.elevation = p.number();
                } else if (c == 70) {
                    e.flags = p.integer();
                }
                continue;
            }
            if (k == Kind::Spline) {
                if (c == 10) {
                    e.vertices.emplace_back();
                    e.vertices.back().p.x = p.number();
                } else if ((c == 20 || c == 30) && !e.vertices.empty()) {
                    (c == 20 ? e.vertices.back().p.y : e.vertices.back().p.z) = p.number();
                } else if (c == 11) {
                    e.fit.push_back({p.number(), 0, 0});
                } else if ((c == 21 || c == 31) && !e.fit.empty()) {
                    (c == 21 ? e.fit.back().y : e.fit.back().z) = p.number();
                } else if (c == 40) {
                    e.knots.push_back(p.number());
                } else if (c == 41) {
                    e.weights.push_back(p.number());
                } else if (c == 70) {
                    e.flags = p.integer();
                } else if (c == 71) {
                    e.degree = p.integer();
                }
                continue;
            }
            if (c >= 10 && c <= 33 && c % 10 <= 3) {
                const size_t corner = size_t(c % 10), axis = size_t(c / 10 - 1);
                Vec3& v = e.p[corner];
                (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = p.number();
                if (corner == 3) e.fourth = true;
                continue;
            }
            if (k == Kind::Insert || k == Kind::Dimension) {
                if (c == 2) e.block = d_.blockIndex(name(p.text));
                if (k == Kind::Dimension) continue;
                if (c >= 41 && c <= 43) e.scale[size_t(c - 41)] = p.number();
                if (c == 50) e.rotation = p.number();
                if (c == 70) e.columns = p.integer();
                if (c == 71) e.rows = p.integer();
                if (c == 44) e.columnSpacing = p.number();
                if (c == 45) e.rowSpacing = p.number();
                continue;
            }
            switch (c) {
                case 40:
                    e.r = p.number();
                    break;
                case 41:
                case 50:
                    e.a0 = p.number();
                    break;
                case 42:
                case 51:
                    e.a1 = p.number();
                    break;
                case 70:
                    e.flags = p.integer();
                    break;
                case 71:
                    e.m = p.integer();
                    break;
                case 72:
                    e.n = p.integer();
                    break;
                default:
                    break;
            }
        }
    }

    PairSource in_;
    Drawing& d_;
    const std::function<bool()>& poll_;
    long pairs_ = 0;
    bool stopped_ = false;
    std::string lastLayerName_;
    int lastLayer_ = -1;
};

}  // namespace

ReadEnd read(std::string_view bytes, Drawing& out, const std::function<bool()>& poll) {
    out = Drawing{};
    return Reader(bytes, out, poll).run();
}

// --- The walk ---

void ShapeSink::arc(const Transform& t, Vec3 c, double r, double a0, double a1, bool whole) {
    const double k = std::numbers::pi / 180;
    double sweep = 2 * std::numbers::pi;
    if (!whole) {
        sweep = std::fmod(a1 - a0, 360.0) * k;
        if (sweep <= 0) sweep += 2 * std::numbers::pi;
    }
    curve(t.point(c), t.vector({r, 0, 0}), t.vector({0, r, 0}), whole ? 0 : a0 * k, sweep);
}

namespace {

// A NURBS curve by de Boor's rule: its control points (world), weights and knots.
class Nurbs {
  public:
    Nurbs(std::vector<Vec3> points, std::vector<double> weights, std::vector<double> knots,
          int degree)
        : p_(std::move(points)), w_(std::move(weights)), u_(std::move(knots)), k_(degree) {}

    size_t spanOf(double t) const {
        size_t lo = size_t(k_), hi = p_.size();  // u_[lo] <= t < u_[hi]
        if (t >= u_[hi]) {
            size_t s = hi - 1;
            while (s > size_t(k_) && u_[s] == u_[s + 1]) --s;
            return s;
        }
        while (hi - lo > 1) {
            const size_t mid = (lo + hi) / 2;
            if (t < u_[mid])
                hi = mid;
            else
                lo = mid;
        }
        return lo;
    }

    Vec3 at(double t) const {
        const size_t s = spanOf(t);
        const size_t k = size_t(k_);
        double d[12][4];
        for (size_t j = 0; j <= k; ++j) {
            const size_t i = s - k + j;
            const double w = w_[i];
            d[j][0] = p_[i].x * w, d[j][1] = p_[i].y * w, d[j][2] = p_[i].z * w, d[j][3] = w;
        }
        for (size_t r = 1; r <= k; ++r)
            for (size_t j = k; j >= r; --j) {
                const size_t i = s - k + j;
                const double den = u_[i + k - r + 1] - u_[i];
                const double a = den == 0 ? 0 : (t - u_[i]) / den;
                for (int c = 0; c < 4; ++c) d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
            }
        const double w = d[k][3] == 0 ? 1 : d[k][3];
        return {d[k][0] / w, d[k][1] / w, d[k][2] / w};
    }

    double first() const { return u_[size_t(k_)]; }
    double last() const { return u_[p_.size()]; }
    const std::vector<double>& knots() const { return u_; }

  private:
    std::vector<Vec3> p_;
    std::vector<double> w_, u_;
    int k_;
};

// The distance of p from the segment a–b.
double offSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 d = b - a, q = p - a;
    const double l2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (l2 == 0) return length(q);
    const double t = std::clamp((q.x * d.x + q.y * d.y + q.z * d.z) / l2, 0.0, 1.0);
    return length(q - d * t);
}

// The sink through the budget: every line, curve and face handed on takes one element of it, so
// that neither placements nor a long spline or mesh placed many times keep the walk busy.
class Counted {
  public:
    Counted(ShapeSink& sink, long budget, long& used) : sink_(sink), budget_(budget), used_(used) {}
    bool over = false;
    void line(Vec3 a, Vec3 b) {
        if (take()) sink_.line(a, b);
    }
    void curve(Vec3 c, Vec3 u, Vec3 v, double start, double sweep) {
        if (take()) sink_.curve(c, u, v, start, sweep);
    }
    void arc(const Transform& t, Vec3 c, double r, double a0, double a1, bool whole) {
        if (take()) sink_.arc(t, c, r, a0, a1, whole);
    }
    void face(const std::array<Vec3, 4>& corners, int colour, const Layer& layer) {
        if (take()) sink_.face(corners, colour, layer);
    }
    bool element() { return sink_.element(); }
    bool take() {
        if (over) return false;
        if (++used_ <= budget_) return true;
        over = true;
        return false;
    }

  private:
    ShapeSink& sink_;
    long budget_;
    long& used_;
};

class Walker {
  public:
    Walker(const Drawing& d, ShapeSink& sink, const WalkOptions& o)
        : d_(d), sink_(sink, o.budget, used_), o_(o) {}

    WalkNotes run() {
        for (const Entity& e : d_.entities) {
            if (e.paperSpace) continue;
            if (!entity(e, Transform{}, -1, 0)) break;
        }
        return notes_;
    }

  private:
    bool spend() {
        if (sink_.take()) return true;
        notes_.end = WalkEnd::TooLarge;
        return false;
    }
    bool done() {
        if (sink_.element()) return true;
        notes_.end = WalkEnd::Stopped;
        return false;
    }

    // The layer an entity is drawn on: a block's entity on layer 0 takes its placement's.
    int layerOf(const Entity& e, int outer) const {
        return e.layer == 0 && outer >= 0 ? outer : e.layer;
    }
    bool shown(int layer) const { return !o_.honourLayers || d_.layers[size_t(layer)].shown(); }

    bool entity(const Entity& e, const Transform& t, int outer, int depth) {
        const int layer = layerOf(e, outer);
        if (e.kind == Kind::Insert || e.kind == Kind::Dimension) {
            // A frozen layer hides the whole placement; one switched off hides the members that
            // take its layer.
            if (o_.honourLayers && (d_.layers[size_t(layer)].flags & 1)) return true;
            return place(e, t, layer, depth);
        }
        if (!shown(layer)) return true;
        if (!spend()) return false;
        const bool drawn = draw(e, t, layer);
        if (sink_.over) {
            notes_.end = WalkEnd::TooLarge;
            return false;
        }
        return !drawn || done();
    }

    bool place(const Entity& e, const Transform& t, int layer, int depth) {
        if (e.block < 0) return true;
        const Block& b = d_.blocks[size_t(e.block)];
        if (!b.defined) return true;
        if (std::find(stack_.begin(), stack_.end(), e.block) != stack_.end()) {
            notes_.selfPlacing = true;
            return true;
        }
        if (depth >= kMaxNesting) {
            notes_.tooDeep = true;
            return true;
        }
        Transform at;
        if (e.kind == Kind::Insert) {
            for (double s : e.scale)
                if (!std::isfinite(s)) return true;
            if (!finite(e.p[0]) || !finite(b.base) || !std::isfinite(e.rotation)) return true;
            const double a = e.rotation * std::numbers::pi / 180;
            const double cs = std::cos(a), sn = std::sin(a);
            const Transform ocs = objectToWorld(e.extrusion);
            const Transform turn = columns({cs, sn, 0}, {-sn, cs, 0}, {0, 0, 1}, e.p[0]);
            const Transform scale =
                columns({e.scale[0], 0, 0}, {0, e.scale[1], 0}, {0, 0, e.scale[2]},
                        {-e.scale[0] * b.base.x, -e.scale[1] * b.base.y, -e.scale[2] * b.base.z});
            at = ocs.then(turn);
            // Scaled about the base point, then each copy of the array moved along the turned
            // axes.
            const int columnsN = std::max(1, e.columns), rowsN = std::max(1, e.rows);
            stack_.push_back(e.block);
            for (int r = 0; r < rowsN; ++r)
                for (int c = 0; c < columnsN; ++c) {
                    if (!spend()) return false;
                    Transform move = columns({1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                             {c * e.columnSpacing, r * e.rowSpacing, 0});
                    const Transform m = t.then(at.then(move.then(scale)));
                    for (const Entity& member : b.entities)
                        if (!entity(member, m, layer, depth + 1)) return false;
                }
            stack_.pop_back();
            return true;
        }
        // A dimension's lines are its block's, in place.
        if (!spend()) return false;
        stack_.push_back(e.block);
        for (const Entity& member : b.entities)
            if (!entity(member, t, layer, depth + 1)) return false;
        stack_.pop_back();
        return true;
    }

    void segment(const Transform& t, Vec3 a, Vec3 b) { sink_.line(t.point(a), t.point(b)); }

    // A polyline's segment from a to b in its object coordinates: straight, or the arc its
    // bulge stands for.
    void bulged(const Transform& t, Vec3 a, Vec3 b, double bulge) {
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        if (bulge == 0 || !std::isfinite(bulge) || l == 0) return segment(t, a, b);
        const double theta = 4 * std::atan(bulge);
        const double h = l / 2 * (1 - bulge * bulge) / (2 * bulge);
        const Vec3 c{(a.x + b.x) / 2 - dy / l * h, (a.y + b.y) / 2 + dx / l * h, a.z};
        const double r = std::hypot(a.x - c.x, a.y - c.y);
        const double start = std::atan2(a.y - c.y, a.x - c.x);
        sink_.curve(t.point(c), t.vector({r, 0, 0}), t.vector({0, r, 0}), start, theta);
    }

    // The vertices' outline, open or closed; vertices that are not finite, or that a
    // spline-fit polyline keeps for its frame (flag 16), are left out.
    void outline(const Transform& t, const std::vector<Vertex>& all, bool closed, bool bulges,
                 double z, bool keepZ, bool frames = false) {
        const bool clean = std::all_of(all.begin(), all.end(), [&](const Vertex& x) {
            return finite(x.p) && !(frames && (x.flags & 16));
        });
        std::vector<Vertex> kept;
        if (!clean)
            for (const Vertex& x : all)
                if (finite(x.p) && !(frames && (x.flags & 16))) kept.push_back(x);
        const std::vector<Vertex>& v = clean ? all : kept;
        const size_t n = v.size();
        if (n == 0) return;
        auto at = [&](size_t i) { return Vec3{v[i].p.x, v[i].p.y, keepZ ? v[i].p.z : z}; };
        if (n == 1) return segment(t, at(0), at(0));
        for (size_t i = 0; i + 1 < n || (closed && i < n); ++i) {
            const size_t j = (i + 1) % n;
            if (bulges)
                bulged(t, at(i), at(j), v[i].bulge);
            else
                segment(t, at(i), at(j));
        }
    }

    void face(const std::array<Vec3, 4>& corners, const Entity& e, int layer, int invisible,
              bool isFace = true) {
        for (int i = 0; i < 4; ++i) {
            const Vec3 a = corners[size_t(i)], b = corners[size_t((i + 1) % 4)];
            if (!(invisible & (1 << i)) && (a.x != b.x || a.y != b.y || a.z != b.z))
                sink_.line(a, b);
        }
        if (isFace)
            sink_.face(corners, e.ownColour ? e.colour : kNoColour, d_.layers[size_t(layer)]);
    }

    void polyline(const Entity& e, const Transform& t, int layer) {
        if (e.flags & 64) return polyface(e, t, layer);
        if (e.flags & 16) {
            std::vector<Vertex> v;
            for (const Vertex& x : e.vertices)
                if (finite(x.p)) v.push_back(x);
            return mesh(e, v, t, layer);
        }
        if (e.flags & 8) return outline(t, e.vertices, e.flags & 1, false, 0, true, true);
        outline(t.then(objectToWorld(e.extrusion)), e.vertices, e.flags & 1, true, e.p[0].z, false,
                true);
    }

    // A polygon mesh of M × N vertices (closed in M by flag 1, in N by flag 32).
    void mesh(const Entity& e, const std::vector<Vertex>& v, const Transform& t, int layer) {
        const int64_t m = e.m, n = e.n;
        if (m < 1 || n < 1 || m * n > int64_t(v.size()))
            return outline(t, v, false, false, 0, true);
        const bool closedM = e.flags & 1, closedN = e.flags & 32;
        auto at = [&](int64_t i, int64_t j) { return t.point(v[size_t((i % m) * n + j % n)].p); };
        for (int64_t i = 0; i < m; ++i)
            for (int64_t j = 0; j < n; ++j) {
                if (j + 1 < n || (closedN && n > 2)) sink_.line(at(i, j), at(i, j + 1));
                if (i + 1 < m || (closedM && m > 2)) sink_.line(at(i, j), at(i + 1, j));
                if ((i + 1 < m || closedM) && (j + 1 < n || closedN))
                    sink_.face({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)},
                               e.ownColour ? e.colour : kNoColour, d_.layers[size_t(layer)]);
            }
    }

    // A polyface mesh: its position vertices, then face records naming them from 1; a negative
    // number hides the edge that starts at that corner.
    void polyface(const Entity& e, const Transform& t, int layer) {
        std::vector<Vec3> points;
        for (const Vertex& x : e.vertices)
            if ((x.flags & 64) && finite(x.p)) points.push_back(t.point(x.p));
        for (const Vertex& x : e.vertices) {
            if (!(x.flags & 128) || (x.flags & 64)) continue;
            std::array<Vec3, 4> corners{};
            int n = 0, invisible = 0;
            bool ok = true;
            for (int k = 0; k < 4; ++k) {
                const int i = x.index[size_t(k)];
                if (i == 0) continue;
                const int a = std::abs(i);
                if (a > int(points.size())) {
                    ok = false;
                    break;
                }
                if (i < 0) invisible |= 1 << n;
                corners[size_t(n++)] = points[size_t(a - 1)];
            }
            if (!ok || n < 2) continue;
            if (n == 2) {
                if (!(invisible & 1)) sink_.line(corners[0], corners[1]);
                continue;
            }
            if (n == 3) {
                corners[3] = corners[2];
                // The edge from the third corner back to the first is the fourth's.
                if (invisible & 4) invisible |= 8;
                invisible |= 4;
            }
            face(corners, e, layer, invisible);
        }
    }

    void spline(const Entity& e, const Transform& t) {
        std::vector<Vec3> points;
        for (const Vertex& v : e.vertices) points.push_back(t.point(v.p));
        if (points.size() < 2) {
            std::vector<Vec3> fit;
            for (Vec3 f : e.fit) fit.push_back(t.point(f));
            return throughPoints(fit);
        }
        for (Vec3 p : points)
            if (!finite(p)) return;
        const int degree = std::clamp(e.degree, 1, std::min(11, int(points.size()) - 1));
        std::vector<double> w = e.weights;
        if (w.size() != points.size() ||
            !std::all_of(w.begin(), w.end(), [](double x) { return std::isfinite(x) && x > 0; }))
            w.assign(points.size(), 1);
        std::vector<double> u = e.knots;
        const size_t needed = points.size() + size_t(degree) + 1;
        bool usable = u.size() == needed && std::is_sorted(u.begin(), u.end()) &&
                      std::all_of(u.begin(), u.end(), [](double x) { return std::isfinite(x); }) &&
                      u[size_t(degree)] < u[points.size()];
        if (!usable) {  // knots a writer left out or got wrong: clamped and uniform
            u.assign(needed, 0);
            const size_t inner = points.size() - size_t(degree);
            for (size_t i = 0; i < needed; ++i)
                u[i] = double(std::clamp(int64_t(i) - degree, int64_t(0), int64_t(inner)));
        }
        const Nurbs curve(std::move(points), std::move(w), std::move(u), degree);
        const auto& k = curve.knots();
        Vec3 prev = curve.at(curve.first());
        for (size_t i = size_t(degree); i < k.size() - size_t(degree) - 1; ++i) {
            if (k[i] >= k[i + 1]) continue;
            flatten([&](double s) { return curve.at(s); }, k[i], k[i + 1], prev);
        }
    }

    // Chords along f from s0 to s1 (f(s0) is `prev`), halved until each lies within the
    // tolerance of the curve's middle point, or ten times.
    template <class F>
    void flatten(const F& f, double s0, double s1, Vec3& prev) {
        struct Piece {
            double s0, s1;
            Vec3 a, b;
            int depth;
        };
        std::vector<Piece> todo{{s0, s1, prev, f(s1), 0}};
        while (!todo.empty()) {
            Piece q = todo.back();
            todo.pop_back();
            const double sm = (q.s0 + q.s1) / 2;
            const Vec3 m = f(sm);
            if (q.depth < 2 || (q.depth < 10 && offSegment(m, q.a, q.b) > o_.tolerance)) {
                todo.push_back({sm, q.s1, m, q.b, q.depth + 1});
                todo.push_back({q.s0, sm, q.a, m, q.depth + 1});
                continue;
            }
            sink_.line(q.a, m);
            sink_.line(m, q.b);
            prev = q.b;
        }
    }

    // A spline given by its fit points only: the cubic through them with chord-length
    // parameters and free ends.
    void throughPoints(const std::vector<Vec3>& p) {
        const size_t n = p.size();
        if (n < 2) return;
        for (Vec3 x : p)
            if (!finite(x)) return;
        std::vector<double> s(n, 0);
        for (size_t i = 1; i < n; ++i) s[i] = s[i - 1] + std::max(length(p[i] - p[i - 1]), 1e-12);
        // Second derivatives of the natural cubic, per axis, by the tridiagonal system.
        std::vector<Vec3> m(n);
        if (n > 2) {
            std::vector<double> c(n, 0);
            std::vector<Vec3> d(n);
            for (size_t i = 1; i + 1 < n; ++i) {
                const double h0 = s[i] - s[i - 1], h1 = s[i + 1] - s[i];
                const Vec3 r = ((p[i + 1] - p[i]) * (1 / h1) - (p[i] - p[i - 1]) * (1 / h0)) * 6;
                const double b = 2 * (h0 + h1) - h0 * c[i - 1];
                c[i] = h1 / b;
                d[i] = (r - d[i - 1] * h0) * (1 / b);
            }
            for (size_t i = n - 2; i >= 1; --i) m[i] = d[i] - m[i + 1] * c[i];
        }
        Vec3 prev = p[0];
        for (size_t i = 0; i + 1 < n; ++i) {
            const double h = s[i + 1] - s[i];
            auto f = [&](double x) {
                const double a = (s[i + 1] - x) / h, b = (x - s[i]) / h;
                return p[i] * a + p[i + 1] * b +
                       (m[i] * (a * a * a - a) + m[i + 1] * (b * b * b - b)) * (h * h / 6);
            };
            flatten(f, s[i], s[i + 1], prev);
        }
    }

    // One element; false when there was nothing to draw.
    bool draw(const Entity& e, const Transform& t, int layer) {
        switch (e.kind) {
            case Kind::Line:
                if (!finite(e.p[0]) || !finite(e.p[1])) return false;
                segment(t, e.p[0], e.p[1]);
                return true;
            case Kind::Circle:
            case Kind::Arc:
                if (!finite(e.p[0]) || !std::isfinite(e.r)) return false;
                sink_.arc(t.then(objectToWorld(e.extrusion)), e.p[0], e.r, e.a0, e.a1,
                          e.kind == Kind::Circle);
                return true;
            case Kind::Ellipse: {
                if (!finite(e.p[0]) || !finite(e.p[1]) || !std::isfinite(e.r) ||
                    !std::isfinite(e.a0) || !std::isfinite(e.a1))
                    return false;
                const Vec3 minor = cross(unit(e.extrusion), e.p[1]) * e.r;
                double sweep = std::fmod(e.a1 - e.a0, 2 * std::numbers::pi);
                if (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
                sink_.curve(t.point(e.p[0]), t.vector(e.p[1]), t.vector(minor), e.a0, sweep);
                return true;
            }
            case Kind::LwPolyline:
                outline(t.then(objectToWorld(e.extrusion)), e.vertices, e.flags & 1, true,
                        e.elevation, false);
                return !e.vertices.empty();
            case Kind::Polyline:
                polyline(e, t, layer);
                return !e.vertices.empty();
            case Kind::Spline:
                spline(e, t);
                return true;
            case Kind::Solid:
            case Kind::Trace: {
                // The corners run 1, 2, 4, 3 round the outline.
                const Transform w = t.then(objectToWorld(e.extrusion));
                const Vec3 c3 = e.fourth ? e.p[3] : e.p[2];
                for (const Vec3& x : e.p)
                    if (!finite(x)) return false;
                face({w.point(e.p[0]), w.point(e.p[1]), w.point(c3), w.point(e.p[2])}, e, layer, 0,
                     false);
                return true;
            }
            case Kind::Face: {
                for (const Vec3& x : e.p)
                    if (!finite(x)) return false;
                const Vec3 c3 = e.fourth ? e.p[3] : e.p[2];
                face({t.point(e.p[0]), t.point(e.p[1]), t.point(e.p[2]), t.point(c3)}, e, layer,
                     e.flags & 15);
                return true;
            }
            default:
                return false;
        }
    }

    const Drawing& d_;
    long used_ = 0;
    Counted sink_;
    WalkOptions o_;
    WalkNotes notes_;
    std::vector<int> stack_;
};

}  // namespace

WalkNotes walk(const Drawing& d, ShapeSink& sink, const WalkOptions& options) {
    return Walker(d, sink, options).run();
}

}  // namespace dxf
