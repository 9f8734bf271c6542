// The DXF reader: group-code pairs in ASCII or binary form, the sections, the layer table, the
// block definitions, the multiline styles and the entities in their stored form; and the walk
// of the model space with blocks placed, within its budget of work.
#include "common/dxf_reader.h"

#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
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

    // The value types of the code ranges the format defines; every other code, as the format's
    // strings and the markers 100 to 102, holds a text ended by a zero byte.
    enum class Type { Text, Real, Int16, Int32, Int64, Bool, Chunk };
    static Type typeOf(int c) {
        if (c >= 10 && c <= 59) return Type::Real;
        if (c >= 60 && c <= 79) return Type::Int16;
        if (c >= 90 && c <= 99) return Type::Int32;
        if (c >= 110 && c <= 149) return Type::Real;
        if (c >= 160 && c <= 169) return Type::Int64;
        if (c >= 170 && c <= 179) return Type::Int16;
        if (c >= 210 && c <= 239) return Type::Real;
        if (c >= 270 && c <= 289) return Type::Int16;
        if (c >= 290 && c <= 299) return Type::Bool;
        if (c >= 310 && c <= 319) return Type::Chunk;
        if (c >= 370 && c <= 389) return Type::Int16;
        if (c >= 400 && c <= 409) return Type::Int16;
        if (c >= 420 && c <= 429) return Type::Int32;
        if (c >= 440 && c <= 459) return Type::Int32;
        if (c >= 460 && c <= 469) return Type::Real;
        if (c == 1004) return Type::Chunk;
        if (c >= 1010 && c <= 1059) return Type::Real;
        if (c >= 1060 && c <= 1070) return Type::Int16;
        if (c == 1071) return Type::Int32;
        return Type::Text;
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

// --- The drawing's tables ---

namespace {

// Names are told apart by their first kMaxName bytes; the tables keep at most this many
// entries (a drawing has some hundreds), so that a file of names alone cannot fill the memory.
constexpr size_t kMaxName = 1024;
constexpr size_t kMaxLayers = size_t(1) << 16, kMaxBlocks = size_t(1) << 18,
                 kMaxStyles = size_t(1) << 12, kMaxStyleElements = 64;

template <class T>
int indexOf(std::unordered_map<std::string, int>& index, std::vector<T>& table, size_t bound,
            std::string_view name) {
    std::string key = upperAscii(std::string(name.substr(0, kMaxName)));
    if (auto at = index.find(key); at != index.end()) return at->second;
    if (table.size() >= bound) return -1;
    const int i = int(table.size());
    table.emplace_back();
    table.back().name = std::string(name.substr(0, kMaxName));
    index.emplace(std::move(key), i);
    return i;
}

}  // namespace

int Drawing::layerIndex(std::string_view name) {
    const int i = indexOf(layerIndex_, layers, kMaxLayers, name);
    if (i >= 0) return i;
    // Past the bound every new name shares one more layer, shown as a layer no table names.
    endedEarly = true;
    return indexOf(layerIndex_, layers, kMaxLayers + 1, "\x01");
}

int Drawing::blockIndex(std::string_view name) {
    const int i = indexOf(blockIndex_, blocks, kMaxBlocks, name);
    if (i < 0) endedEarly = true;
    return i;
}

int Drawing::mlineStyleIndex(std::string_view name) {
    const int i = indexOf(styleIndex_, mlineStyles, kMaxStyles, name);
    if (i < 0) endedEarly = true;
    return i;
}

size_t Drawing::heldBytes() const {
    // A map entry and a table entry each: the key, the name and the nodes around them.
    constexpr size_t kEntry = 128;
    size_t n = store.size() + modelSpace.size() * sizeof(Span);
    for (const Layer& l : layers) n += kEntry + 2 * l.name.size();
    for (const Block& b : blocks) n += kEntry + 2 * b.name.size();
    for (const MLineStyle& s : mlineStyles)
        n += kEntry + 2 * s.name.size() + s.offsets.size() * sizeof(double);
    return n + mlineStyleByHandle.size() * 32;
}

// --- The stored entities ---
//
// Each entity is stored as its kind (code 0, one byte) and the pairs the walk uses, each as
// one byte of its code and its value: a number of the real ranges in 8 bytes, any other in 4
// (a layer, a block or a style by its number in the drawing's tables); a VERTEX of a POLYLINE
// follows its polyline as the mark 1 and its own pairs; an MLINE's style handle is code 5 in
// 8 bytes. No stored pair takes twice the bytes of its text in the file.

namespace {

constexpr uint8_t kKindMark = 0, kVertexMark = 1, kHandleCode = 5;

bool realCode(int c) {
    return (c >= 10 && c <= 59) || (c >= 210 && c <= 239);
}

// The bytes of a stored value after its code.
size_t valueBytes(uint8_t c) {
    if (c == kKindMark) return 1;
    if (c == kVertexMark) return 0;
    if (c == kHandleCode || realCode(c)) return 8;
    return 4;
}

struct Item {
    uint8_t code = 0;
    double real = 0;
    int32_t integer = 0;
    uint64_t handle = 0;
};

// The pairs of one stored entity, from `at` up to the next entity or `end`.
class Cursor {
  public:
    Cursor(const std::vector<uint8_t>& s, size_t at, size_t end) : s_(s), pos_(at), end_(end) {}
    size_t pos() const { return pos_; }
    bool next(Item& it) {
        if (pos_ >= end_ || s_[pos_] == kKindMark) return false;
        it.code = s_[pos_++];
        const uint8_t* v = s_.data() + pos_;
        if (it.code == kHandleCode) {
            std::memcpy(&it.handle, v, 8);
        } else if (realCode(it.code)) {
            std::memcpy(&it.real, v, 8);
        } else if (it.code != kVertexMark) {
            std::memcpy(&it.integer, v, 4);
            it.real = it.integer;
        }
        pos_ += valueBytes(it.code);
        return true;
    }

  private:
    const std::vector<uint8_t>& s_;
    size_t pos_, end_;
};

}  // namespace

// --- The sections ---

namespace {

class Reader {
  public:
    Reader(std::string_view data, Drawing& d, const std::function<bool()>& poll)
        : in_(data), d_(d), poll_(poll) {
        // The stored form never takes twice the file's bytes: the room is taken once (its pages
        // become memory only as they are written), and nothing is ever moved.
        d_.store.reserve(2 * data.size() + 4096);
    }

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
                if (!modelSpace(p)) break;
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
                more = next(p) && modelSpace(p);
            else if (name == "OBJECTS")
                more = objects(p);
            else
                more = skip(p);
            if (!more) {
                if (!stopped_) d_.endedEarly = true;
                break;
            }
            // `p` holds the section's end mark (or the file's, for a writer that left ENDSEC out).
            if (p.is(0, "EOF") || !next(p)) break;
        }
        if (stopped_) return ReadEnd::Stopped;
        return sections ? ReadEnd::Read : ReadEnd::NotDxf;
    }

  private:
    bool next(Pair& p) {
        if (stopped_ || full_) return false;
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
        raw = raw.substr(0, kMaxName);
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

    // Header variables: the extent, the version, the code page and the arrowheads' size.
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
                d_.version = std::string(p.text.substr(0, 16));
            } else if (variable == "$DWGCODEPAGE" && p.code == 3) {
                d_.codePage = std::string(p.text.substr(0, 32));
            } else if (variable == "$DIMASZ" && p.code == 40) {
                d_.arrowSize = p.number();
            } else if (variable == "$DIMSCALE" && p.code == 40) {
                d_.dimensionScale = p.number();
            }
        }
    }

    bool skip(Pair& p) {
        while (true) {
            if (!next(p)) return false;
            if (endsSection(p)) return true;
        }
    }

    // The pairs of one table entry or object, up to the next one (left in `p`).
    template <class F>
    bool record(Pair& p, const F& each) {
        while (true) {
            if (!next(p)) return false;
            if (p.code == 0) return true;
            each(p);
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
            const bool whole = record(p, [&](const Pair& q) {
                if (q.code == 2) layerName = name(q.text);
                if (q.code == 62) colour = q.integer();
                if (q.code == 70) flags = q.integer();
            });
            if (!whole) return false;
            if (layerName) {
                Layer& l = d_.layers[size_t(d_.layerIndex(*layerName))];
                l.colour = colour;
                l.flags = flags;
                l.inTable = true;
            }
        }
    }

    // The MLINESTYLE objects; every other object is passed over.
    bool objects(Pair& p) {
        if (!next(p)) return false;
        while (true) {
            if (endsSection(p)) return true;
            if (!p.is(0, "MLINESTYLE")) {
                if (!next(p)) return false;
                continue;
            }
            MLineStyle s;
            std::optional<std::string> styleName;
            std::optional<uint64_t> handle;
            const bool whole = record(p, [&](const Pair& q) {
                if (q.code == 2) styleName = name(q.text);
                if (q.code == 5) handle = handleOf(q.text);
                if (q.code == 70) s.flags = q.integer();
                if (q.code == 49 && s.offsets.size() < kMaxStyleElements)
                    s.offsets.push_back(q.number());
            });
            if (!whole) return false;
            const int i = styleName ? d_.mlineStyleIndex(*styleName) : -1;
            if (i < 0 || d_.mlineStyles[size_t(i)].defined) continue;
            s.name = d_.mlineStyles[size_t(i)].name;
            s.defined = true;
            d_.mlineStyles[size_t(i)] = std::move(s);
            if (handle && d_.mlineStyleByHandle.size() < kMaxStyles)
                d_.mlineStyleByHandle.emplace(*handle, i);
        }
    }

    static std::optional<uint64_t> handleOf(std::string_view t) {
        uint64_t h = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), h, 16);
        if (r.ec != std::errc() || t.empty()) return std::nullopt;
        return h;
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
            const bool whole = record(p, [&](const Pair& q) {
                if (q.code == 2) blockName = name(q.text);
                if (q.code == 10) base.x = q.number();
                if (q.code == 20) base.y = q.number();
                if (q.code == 30) base.z = q.number();
            });
            if (!whole) return false;
            Span list;
            // The entities up to ENDBLK; `p` then holds what follows it.
            if (!entities(p, list, true)) return false;
            const int i = blockName ? d_.blockIndex(*blockName) : -1;
            if (i < 0) continue;
            Block& b = d_.blocks[size_t(i)];
            if (!b.defined) {  // the first of two definitions of one name
                b.defined = true;
                b.base = base;
                b.entities = list;
            }
        }
    }

    // An ENTITIES section's entities (or those standing without one) in the model space; those
    // read before a reading that ended inside the section are kept.
    bool modelSpace(Pair& p) {
        Span s;
        const bool whole = entities(p, s, false);
        if (s.end > s.begin) d_.modelSpace.push_back(s);
        return whole;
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
            {"HELIX", Kind::Spline},  // its spline part, the helix part passed over
            {"SOLID", Kind::Solid},
            {"TRACE", Kind::Trace},
            {"3DFACE", Kind::Face},
            {"INSERT", Kind::Insert},
            {"DIMENSION", Kind::Dimension},
            {"ARC_DIMENSION", Kind::Dimension},
            {"LARGE_RADIAL_DIMENSION", Kind::Dimension},
            {"XLINE", Kind::XLine},
            {"RAY", Kind::Ray},
            {"LEADER", Kind::Leader},
            {"MESH", Kind::Mesh},
            {"MLINE", Kind::MLine},
            {"3DLINE", Kind::Line}};
        for (const auto& [name, kind] : kKinds)
            if (n == name) return kind;
        return Kind::Other;
    }

    // The entities from the pair in `p` to the section's end (or, in a block, to ENDBLK, whose
    // pairs are passed over) into the store; `p` is left at the pair that ended them. A
    // POLYLINE takes the VERTEX entities after it up to its SEQEND; attributes after an INSERT
    // are passed over. When the file ends inside an entity, that entity is not kept.
    bool entities(Pair& p, Span& span, bool inBlock) {
        span.begin = span.end = d_.store.size();
        bool openPolyline = false;
        // `span.end` is the end of the last whole entity: a polyline is whole once something
        // other than its vertices follows it.
        auto ended = [&] {
            d_.store.resize(span.end);
            return false;
        };
        while (true) {
            if (endsSection(p) || p.is(0, "EOF")) {
                span.end = d_.store.size();
                return true;
            }
            if (p.code != 0) {
                if (!next(p)) return ended();
                continue;
            }
            if (inBlock && p.text == "ENDBLK") {
                span.end = d_.store.size();
                do {
                    if (!next(p)) return false;
                } while (p.code != 0);
                return true;
            }
            if (p.text == "VERTEX" && openPolyline) {
                put(kVertexMark);
                if (!pairs(p, Kind::Polyline, true)) return ended();
                continue;
            }
            openPolyline = false;
            span.end = d_.store.size();
            const Kind kind = kindOf(p.text);
            if (kind == Kind::Other) {
                do {
                    if (!next(p)) return ended();
                } while (p.code != 0);
                continue;
            }
            put(kKindMark, uint8_t(kind));
            if (!pairs(p, kind, false)) return ended();
            openPolyline = kind == Kind::Polyline;
            if (!openPolyline) span.end = d_.store.size();
        }
    }

    // Whether the walk uses code `c` of an entity of kind `k` (of a VERTEX, with `vertex`).
    static bool kept(Kind k, int c, bool vertex) {
        if (c < 0 || c > 255) return c == 340 && k == Kind::MLine && !vertex;
        // One table for all: asked for every pair of the file.
        static const auto table = [] {
            std::array<std::array<bool, 256>, 2 * (size_t(Kind::MLine) + 1)> t{};
            for (size_t kind = 0; kind <= size_t(Kind::MLine); ++kind)
                for (int code = 0; code < 256; ++code)
                    for (int v = 0; v < 2; ++v)
                        t[2 * kind + size_t(v)][size_t(code)] = uses(Kind(kind), code, v);
            return t;
        }();
        return table[2 * size_t(k) + (vertex ? 1 : 0)][size_t(c)];
    }
    static bool uses(Kind k, int c, bool vertex) {
        auto among = [c](std::initializer_list<int> codes) {
            return std::find(codes.begin(), codes.end(), c) != codes.end();
        };
        if (vertex) return among({10, 20, 30, 42, 70, 71, 72, 73, 74});
        if (among({8, 62, 67, 210, 220, 230})) return true;
        const bool corners = c >= 10 && c <= 33 && c % 10 <= 3;
        switch (k) {
            case Kind::Line:
            case Kind::XLine:
            case Kind::Ray:
                return among({10, 20, 30, 11, 21, 31});
            case Kind::Circle:
                return among({10, 20, 30, 40});
            case Kind::Arc:
                return among({10, 20, 30, 40, 50, 51});
            case Kind::Ellipse:
                return among({10, 20, 30, 11, 21, 31, 40, 41, 42});
            case Kind::LwPolyline:
                return among({10, 20, 38, 42, 70});
            case Kind::Polyline:
                return among({10, 20, 30, 70, 71, 72});
            case Kind::Spline:
                return among({10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 40, 41, 70, 71});
            case Kind::Solid:
            case Kind::Trace:
            case Kind::Face:
                return corners || c == 70;
            case Kind::Insert:
                return among({2, 10, 20, 30, 41, 42, 43, 44, 45, 50, 70, 71});
            case Kind::Dimension:
                return c == 2;
            case Kind::Leader:
                return among({10, 20, 30, 71, 72});
            case Kind::Mesh:
                return among({10, 20, 30, 90, 92, 93});
            case Kind::MLine:
                return corners || among({2, 40, 41, 70, 71, 72, 73, 74});
            case Kind::Other:
                break;
        }
        return false;
    }

    // One entity's (or VERTEX's) pairs up to the next entity's start, left in `p`; those the
    // walk uses are stored.
    bool pairs(Pair& p, Kind k, bool vertex) {
        long faceValues = 0;     // a MESH's face list: the values after its code 93
        bool helixPart = false;  // a HELIX's own values after its spline's, which reuse codes
        while (true) {
            if (!next(p)) return false;
            const int c = p.code;
            if (c == 0) return true;
            if (c == 100 && k == Kind::Spline && p.text == "AcDbHelix") helixPart = true;
            if (helixPart || !kept(k, c, vertex)) continue;
            if (c == 8) {
                // Entities after one another are mostly on one layer.
                if (p.text != lastLayerName_ || lastLayer_ < 0) {
                    lastLayerName_ = std::string(p.text.substr(0, kMaxName));
                    lastLayer_ = d_.layerIndex(name(p.text));
                }
                putInt(8, lastLayer_);
            } else if (c == 2) {
                const int i = k == Kind::MLine ? d_.mlineStyleIndex(name(p.text))
                                               : d_.blockIndex(name(p.text));
                if (i >= 0) putInt(2, i);
            } else if (c == 340) {
                if (auto h = handleOf(p.text)) putHandle(*h);
            } else if (k == Kind::Mesh && (c == 90 || c == 93)) {
                if (c == 93) faceValues = std::max(0, p.integer());
                if (c == 90 && faceValues-- <= 0) continue;
                putInt(uint8_t(c), p.integer());
            } else if (realCode(c)) {
                putReal(uint8_t(c), p.number());
            } else {
                putInt(uint8_t(c), p.integer());
            }
            if (full_) return false;
        }
    }

    // The store's room is fixed; should it ever run out, the reading ends there.
    bool room(size_t n) {
        if (d_.store.size() + n <= d_.store.capacity()) return true;
        full_ = true;
        return false;
    }
    void put(uint8_t code) {
        if (room(1)) d_.store.push_back(code);
    }
    void put(uint8_t code, uint8_t v) {
        if (!room(2)) return;
        d_.store.push_back(code);
        d_.store.push_back(v);
    }
    template <class T>
    void putValue(uint8_t code, T v) {
        if (!room(1 + sizeof(T))) return;
        uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        d_.store.push_back(code);
        for (uint8_t x : b) d_.store.push_back(x);
    }
    void putReal(uint8_t code, double v) { putValue(code, v); }
    void putInt(uint8_t code, int32_t v) { putValue(code, v); }
    void putHandle(uint64_t h) { putValue(kHandleCode, h); }

    PairSource in_;
    Drawing& d_;
    const std::function<bool()>& poll_;
    long pairs_ = 0;
    bool stopped_ = false, full_ = false;
    std::string lastLayerName_;
    int lastLayer_ = -1;
};

}  // namespace

ReadEnd read(std::string_view bytes, Drawing& out, const std::function<bool()>& poll) {
    out = Drawing{};
    out.bytes = bytes.size();
    return Reader(bytes, out, poll).run();
}

// --- The walk ---

ArcSweep arcSweep(double a0, double a1) {
    constexpr double k = std::numbers::pi / 180;
    double s = std::fmod(a0, 360.0), e = std::fmod(a1, 360.0);
    if (s < 0) s += 360;
    if (e < 0) e += 360;
    double sweep = e - s;
    if (sweep <= 0) sweep += 360;
    return {s * k, sweep * k};
}

void ShapeSink::arc(const Transform& t, Vec3 c, double r, double a0, double a1, bool whole) {
    const ArcSweep s = whole ? ArcSweep{0, 2 * std::numbers::pi} : arcSweep(a0, a1);
    curve(t.point(c), t.vector({r, 0, 0}), t.vector({0, r, 0}), s.start, s.sweep);
}

namespace {

// The walk's work, in units of about a nanosecond: an entity read from the store (and a unit
// for each four of its bytes), a block placed, an entity's object coordinates set up, a line or
// curve handed on, a point of a curve flattened (the halving itself, and the point computed: a
// spline's 7 for each of its degree's terms squared, a cubic's through fit points a few), a
// point laid out.
constexpr long long kEntityWork = 45, kPlacementWork = 50, kObjectCoordinatesWork = 110,
                    kPrimitiveWork = 25, kCubicWork = 20, kFlattenWork = 80, kPointWork = 4;
// A bulge below this stands for an arc of a radius more than 250 times its chord: flat.
constexpr double kFlatBulge = 1e-3;
// A file may cost 18 units a byte, and at least what 50 MB may at 20; its reading takes about 8
// of them, the walk the rest.
constexpr long long kAllowedPerByte = 18, kLeastAllowed = 1'000'000'000, kReadingPerByte = 8;

}  // namespace

long long workBudget(size_t bytes) {
    const long long b = (long long)std::min(bytes, size_t(1) << 40);
    return std::max(kLeastAllowed, kAllowedPerByte * b) - kReadingPerByte * b;
}

namespace {

struct Vertex {
    Vec3 p;
    double bulge = 0;
    int flags = 0;
    std::array<int, 4> index{};  // a polyface face record's vertex numbers (71 to 74)
};

// An entity as stored: the values it gives, the format's defaults for those it leaves out, and
// where in the store its lists are (vertices, control points, knots, a mesh's faces …).
struct Entity {
    Kind kind = Kind::Other;
    bool paperSpace = false;
    int layer = 0;     // into Drawing::layers
    int colour = 256;  // group 62: 256 by layer, 0 by block
    bool ownColour = false;
    int flags = 0;  // group 70 (an MLINE's 71, a LEADER's path type 72)
    Vec3 extrusion{0, 0, 1};
    // LINE 10, 11; CIRCLE, ARC, ELLIPSE the centre and the major axis's end; SOLID, TRACE,
    // 3DFACE the corners; INSERT the insertion point; POLYLINE the elevation point; XLINE and
    // RAY the base point and the direction.
    std::array<Vec3, 4> p{};
    bool fourth = false;  // a corner 13 was given
    // CIRCLE, ARC: the radius (40) and angles in degrees (50, 51); ELLIPSE the axis ratio (40)
    // and the parameters (41, 42); LWPOLYLINE the elevation (38); MLINE the scale (40).
    double r = 0, a0 = 0, a1 = 0, elevation = 0;
    // INSERT: scale (41 to 43), rotation in degrees (50), columns, rows (70, 71) and their
    // spacing (44, 45). POLYLINE: the mesh's M and N (71, 72). SPLINE: the degree (71). MLINE:
    // the justification (70, in m). LEADER: its arrowhead flag (71, in m).
    std::array<double, 3> scale{1, 1, 1};
    double rotation = 0, columnSpacing = 0, rowSpacing = 0;
    int columns = 1, rows = 1, m = 0, n = 0, degree = 3;
    int block = -1;  // INSERT, DIMENSION: into Drawing::blocks; MLINE: into its styles
    std::optional<uint64_t> handle;          // MLINE: its style's handle
    size_t body = 0, vertices = 0, end = 0;  // its pairs; a POLYLINE's first VERTEX; its end
};

// The vertices of a LWPOLYLINE (each from its code 10 on) or of a POLYLINE (each after a
// VERTEX mark), one at a time.
class Vertices {
  public:
    Vertices(const Drawing& d, size_t at, size_t end, bool marked)
        : c_(d.store, at, end), marked_(marked) {}
    bool next(Vertex& out) {
        Item it;
        while (c_.next(it)) {
            if (marked_ ? it.code == kVertexMark : it.code == 10) {
                const bool had = have_;
                if (had) out = cur_;
                cur_ = Vertex{};
                have_ = true;
                apply(it);
                if (had) return true;
            } else if (have_) {
                apply(it);
            }
        }
        if (!have_) return false;
        out = cur_;
        have_ = false;
        return true;
    }

  private:
    void apply(const Item& it) {
        switch (it.code) {
            case 10:
                cur_.p.x = it.real;
                break;
            case 20:
                cur_.p.y = it.real;
                break;
            case 30:
                cur_.p.z = it.real;
                break;
            case 42:
                cur_.bulge = it.real;
                break;
            case 70:
                cur_.flags = it.integer;
                break;
            case 71:
            case 72:
            case 73:
            case 74:
                cur_.index[size_t(it.code - 71)] = it.integer;
                break;
            default:
                break;
        }
    }
    Cursor c_;
    bool marked_, have_ = false;
    Vertex cur_;
};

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

// The sink through the budget: the walk's own work and the sink's are counted, every few
// thousand calls the sink is polled, and what reaches no finite place, or lies beyond kFar, is
// left out and noted.
class Budgeted {
  public:
    Budgeted(ShapeSink& sink, long long budget, WalkNotes& notes)
        : sink_(sink), budget_(budget), notes_(notes) {}

    bool going() const { return !over_ && !stopped_; }
    bool over() const { return over_; }
    long handed() const { return handed_; }  // lines, curves and faces handed on
    void stop() { stopped_ = true; }
    long long spent() const { return used_ + sink_.work(); }

    // The walk's own work; false once the budget is spent or the sink asked to stop.
    bool spend(long long w) {
        if (!going()) return false;
        used_ += w;
        if (used_ + sink_.work() > budget_) {
            over_ = true;
            return false;
        }
        if ((++calls_ & 4095) == 0 && !sink_.poll()) {
            stopped_ = true;
            return false;
        }
        return true;
    }

    // Whether a point lies where a drawing can be; if not, it is noted.
    bool placed(Vec3 p) {
        if (finite(p) && std::abs(p.x) <= kFar && std::abs(p.y) <= kFar && std::abs(p.z) <= kFar)
            return true;
        notes_.leftOut = true;
        ++unplaced_;
        return false;
    }
    long unplaced() const { return unplaced_; }  // points that were no place, so far

    void line(Vec3 a, Vec3 b) {
        if (placed(a) && placed(b) && spend(kPrimitiveWork)) ++handed_, sink_.line(a, b);
    }
    void curve(Vec3 c, Vec3 u, Vec3 v, double start, double sweep) {
        if (!std::isfinite(start) || !std::isfinite(sweep)) {
            notes_.leftOut = true;
            return;
        }
        if (placed(c) && placed(u) && placed(v) && spend(kPrimitiveWork))
            ++handed_, sink_.curve(c, u, v, start, sweep);
    }
    void arc(const Transform& t, Vec3 c, double r, double a0, double a1, bool whole) {
        if (!std::isfinite(a0) || !std::isfinite(a1)) {
            notes_.leftOut = true;
            return;
        }
        if (placed(t.point(c)) && placed(t.vector({r, 0, 0})) && placed(t.vector({0, r, 0})) &&
            spend(kPrimitiveWork))
            ++handed_, sink_.arc(t, c, r, a0, a1, whole);
    }
    void endless(Vec3 base, Vec3 direction, bool bothWays) {
        if (placed(base) && placed(direction) && spend(kPrimitiveWork))
            ++handed_, sink_.endless(base, direction, bothWays);
    }
    void face(const std::array<Vec3, 4>& corners, int colour, const Layer& layer) {
        for (const Vec3& p : corners)
            if (!placed(p)) return;
        if (spend(kPrimitiveWork)) ++handed_, sink_.face(corners, colour, layer);
    }
    bool element() { return sink_.element(); }

  private:
    ShapeSink& sink_;
    long long budget_, used_ = 0;
    long calls_ = 0, handed_ = 0, unplaced_ = 0;
    bool over_ = false, stopped_ = false;
    WalkNotes& notes_;
};

class Walker {
  public:
    Walker(const Drawing& d, ShapeSink& sink, const WalkOptions& o)
        : d_(d), sink_(sink, o.budget > 0 ? o.budget : workBudget(d.bytes), notes_), o_(o) {}

    WalkNotes run() {
        for (const Span& s : d_.modelSpace)
            if (!members(s, Transform{}, -1, 0)) break;
        if (sink_.over())
            notes_.end = WalkEnd::TooLarge;
        else if (!sink_.going())
            notes_.end = WalkEnd::Stopped;
        notes_.spent = sink_.spent();
        return notes_;
    }

  private:
    // The layer an entity is drawn on: a block's entity on layer 0 takes its placement's.
    int layerOf(const Entity& e, int outer) const {
        return e.layer == 0 && outer >= 0 ? outer : e.layer;
    }
    bool shown(int layer) const { return !o_.honourLayers || d_.layers[size_t(layer)].shown(); }

    // The entity at `at`: its values (the last of a repeated code). Returns where the next
    // entity starts.
    size_t decode(size_t at, size_t end, Entity& e) const {
        const std::vector<uint8_t>& s = d_.store;
        e = Entity{};
        e.kind = Kind(s[at + 1]);
        if (e.kind == Kind::Ellipse) e.r = 1, e.a1 = 2 * std::numbers::pi;
        if (e.kind == Kind::MLine) e.r = 1;
        if (e.kind == Kind::Leader) e.m = 1;  // with its arrowhead
        e.body = at + 2;
        Cursor c(s, e.body, end);
        Item it;
        bool inVertices = false;
        while (true) {
            const size_t here = c.pos();
            if (!c.next(it)) break;
            if (it.code == kVertexMark) {
                if (!inVertices) e.vertices = here;
                inVertices = true;
            } else if (!inVertices) {
                assign(e, it);
            }
        }
        e.end = c.pos();
        if (!inVertices) e.vertices = e.end;
        return e.end;
    }

    static void assign(Entity& e, const Item& it) {
        const int c = it.code;
        const double v = it.real;
        switch (c) {
            case 8:
                e.layer = it.integer;
                return;
            case 62:
                e.colour = it.integer;
                e.ownColour = true;
                return;
            case 67:
                e.paperSpace = it.integer == 1;
                return;
            case 210:
            case 220:
            case 230:
                (c == 210 ? e.extrusion.x : c == 220 ? e.extrusion.y : e.extrusion.z) = v;
                return;
            default:
                break;
        }
        switch (e.kind) {
            case Kind::LwPolyline:
                if (c == 38) e.elevation = v;
                if (c == 70) e.flags = it.integer;
                return;
            case Kind::Spline:
                if (c == 70) e.flags = it.integer;
                if (c == 71) e.degree = it.integer;
                if (c < 12 || c > 33 || c % 10 < 2 || c % 10 > 3) return;
                break;  // its start and end tangents, 12 and 13, below
            case Kind::Mesh:
                return;
            case Kind::Leader:
                if (c == 71) e.m = it.integer;
                if (c == 72) e.flags = it.integer;
                return;
            case Kind::MLine:
                if (c == 2) e.block = it.integer;
                if (c == kHandleCode) e.handle = it.handle;
                if (c == 40) e.r = v;
                if (c == 70) e.m = it.integer;
                if (c == 71) e.flags = it.integer;
                return;
            default:
                break;
        }
        if (c >= 10 && c <= 33 && c % 10 <= 3) {
            const size_t corner = size_t(c % 10), axis = size_t(c / 10 - 1);
            Vec3& p = e.p[corner];
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            if (corner == 3) e.fourth = true;
            return;
        }
        if (e.kind == Kind::Insert || e.kind == Kind::Dimension) {
            if (c == 2) e.block = it.integer;
            if (e.kind == Kind::Dimension) return;
            if (c >= 41 && c <= 43) e.scale[size_t(c - 41)] = v;
            if (c == 50) e.rotation = v;
            if (c == 70) e.columns = it.integer;
            if (c == 71) e.rows = it.integer;
            if (c == 44) e.columnSpacing = v;
            if (c == 45) e.rowSpacing = v;
            return;
        }
        switch (c) {
            case 40:
                e.r = v;
                break;
            case 41:
            case 50:
                e.a0 = v;
                break;
            case 42:
            case 51:
                e.a1 = v;
                break;
            case 70:
                e.flags = it.integer;
                break;
            case 71:
                e.m = it.integer;
                break;
            case 72:
                e.n = it.integer;
                break;
            default:
                break;
        }
    }

    // The points an entity lists under `code` (x), `code` + 10 (y) and `code` + 20 (z), through
    // `t`; at most kMaxListed.
    std::vector<Vec3> listed(const Entity& e, int code, const Transform& t) {
        std::vector<Vec3> out;
        Cursor c(d_.store, e.body, e.end);
        Item it;
        while (c.next(it)) {
            if (it.code == code) {
                if (out.size() == kMaxListed) {
                    notes_.tooLong = true;
                    break;
                }
                out.push_back({it.real, 0, 0});
            } else if (!out.empty() && (it.code == code + 10 || it.code == code + 20)) {
                (it.code == code + 10 ? out.back().y : out.back().z) = it.real;
            }
        }
        for (Vec3& p : out) p = t.point(p);
        sink_.spend(kPointWork * (long long)out.size());
        return out;
    }
    // The values an entity lists under `code`, at most kMaxListed.
    std::vector<double> values(const Entity& e, int code) {
        std::vector<double> out;
        Cursor c(d_.store, e.body, e.end);
        Item it;
        while (c.next(it))
            if (it.code == code) {
                if (out.size() == kMaxListed) {
                    notes_.tooLong = true;
                    break;
                }
                out.push_back(it.real);
            }
        return out;
    }

    // `t` after the object coordinates of an extrusion direction, at the work it takes.
    Transform inObjectCoordinates(const Transform& t, Vec3 extrusion) {
        sink_.spend(kObjectCoordinatesWork);
        return t.then(objectToWorld(extrusion));
    }

    // The entities of a stretch of the store, each drawn or placed through `t`.
    bool members(const Span& s, const Transform& t, int layer, int depth) {
        for (size_t at = s.begin; at < s.end;) {
            Entity e;
            const size_t next = decode(at, s.end, e);
            if (!sink_.spend(kEntityWork + (long long)(next - at) / 4)) return false;
            at = next;
            if (depth == 0 && e.paperSpace) continue;
            if (!entity(e, t, layer, depth)) return false;
        }
        return true;
    }

    bool entity(const Entity& e, const Transform& t, int outer, int depth) {
        const int layer = layerOf(e, outer);
        if (e.kind == Kind::Insert || e.kind == Kind::Dimension) {
            // A frozen layer hides the whole placement; one switched off hides the members that
            // take its layer.
            if (o_.honourLayers && (d_.layers[size_t(layer)].flags & 1)) return true;
            return place(e, t, layer, depth);
        }
        if (!shown(layer)) return true;
        // An element counts once it handed the sink something to draw.
        const long before = sink_.handed();
        draw(e, t, layer);
        if (!sink_.going()) return false;
        if (sink_.handed() > before && !sink_.element()) {
            sink_.stop();
            return false;
        }
        return true;
    }

    bool place(const Entity& e, const Transform& t, int layer, int depth) {
        if (e.block < 0 || size_t(e.block) >= d_.blocks.size()) return true;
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
        stack_.push_back(e.block);
        // A dimension's lines are its block's, in place.
        const bool going = e.kind == Kind::Insert ? array(e, b, t, layer, depth)
                                                  : sink_.spend(kPlacementWork) &&
                                                        members(b.entities, t, layer, depth + 1);
        stack_.pop_back();
        return going;
    }

    // An INSERT's copies: scaled about the block's base point, turned, moved to the insertion
    // point, and each copy of the array moved along the turned axes.
    bool array(const Entity& e, const Block& b, const Transform& t, int layer, int depth) {
        bool usable = finite(e.p[0]) && finite(b.base) && std::isfinite(e.rotation) &&
                      std::isfinite(e.columnSpacing) && std::isfinite(e.rowSpacing);
        for (double s : e.scale) usable = usable && std::isfinite(s);
        if (!usable) {
            notes_.leftOut = true;
            return true;
        }
        const double a = e.rotation * std::numbers::pi / 180;
        const double cs = std::cos(a), sn = std::sin(a);
        const Transform ocs = objectToWorld(e.extrusion);
        const Transform turn = columns({cs, sn, 0}, {-sn, cs, 0}, {0, 0, 1}, e.p[0]);
        const Transform scale =
            columns({e.scale[0], 0, 0}, {0, e.scale[1], 0}, {0, 0, e.scale[2]},
                    {-e.scale[0] * b.base.x, -e.scale[1] * b.base.y, -e.scale[2] * b.base.z});
        const Transform at = t.then(ocs.then(turn));
        const int columnsN = std::max(1, e.columns), rowsN = std::max(1, e.rows);
        const long handed = sink_.handed(), unplaced = sink_.unplaced();
        for (int r = 0; r < rowsN; ++r)
            for (int c = 0; c < columnsN; ++c) {
                if (!sink_.spend(kPlacementWork)) return false;
                const Transform move = columns({1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                               {c * e.columnSpacing, r * e.rowSpacing, 0});
                if (!members(b.entities, at.then(move.then(scale)), layer, depth + 1)) return false;
                // A first copy that drew nothing, though all its points had a place (its
                // placements refused as loops or too deep, its layers off, nothing in it),
                // stands for every copy: the others would differ only in where they draw it.
                if (r == 0 && c == 0 && sink_.handed() == handed && sink_.unplaced() == unplaced)
                    return true;
            }
        return true;
    }

    void segment(const Transform& t, Vec3 a, Vec3 b) {
        if (&t == &identity_) return sink_.line(a, b);
        sink_.line(t.point(a), t.point(b));
    }

    // A polyline's segment from a to b in its object coordinates: straight, or the arc its
    // bulge stands for. An arc so flat that its radius dwarfs its chord (as offsets and
    // explodes leave them) goes as its chord when it strays from that by no more than the
    // tolerance, else as chords along it: as a curve, its centre would lie far beyond the sheet,
    // where no sink can place it to a pixel.
    void bulged(const Transform& t, Vec3 a, Vec3 b, double bulge) {
        if (bulge == 0 || !std::isfinite(bulge)) return segment(t, a, b);
        const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        if (l == 0) return segment(t, a, b);
        if (std::abs(bulge) < kFlatBulge) {
            // The arc's point over the chord's point a fraction f along it: raised by the arc's
            // height there, (c² − x²) / (√(R² − x²) + R − s) at x from the chord's middle, for
            // half chord c, sagitta s and radius R, to the right of travel for a positive bulge.
            const double c = l / 2, sag = std::abs(bulge) * c, r = (c * c + sag * sag) / (2 * sag);
            const Vec3 side = Vec3{dy / l, -dx / l, 0} * (bulge > 0 ? 1 : -1);
            auto on = [&](double f) {
                const double x = (f - 0.5) * l;
                const double h = (c * c - x * x) / (std::sqrt(r * r - x * x) + r - sag);
                return t.point(a + (b - a) * f + side * h);
            };
            Vec3 from = t.point(a);
            const Vec3 to = t.point(b);
            if (offSegment(on(0.5), from, to) <= o_.tolerance) return sink_.line(from, to);
            return flatten(on, 0, 1, from, kCubicWork);
        }
        const double theta = 4 * std::atan(bulge);
        const double h = l / 2 * (1 - bulge * bulge) / (2 * bulge);
        const Vec3 c{(a.x + b.x) / 2 - dy / l * h, (a.y + b.y) / 2 + dx / l * h, a.z};
        const double r = std::hypot(a.x - c.x, a.y - c.y);
        const double start = std::atan2(a.y - c.y, a.x - c.x);
        sink_.curve(t.point(c), t.vector({r, 0, 0}), t.vector({0, r, 0}), start, theta);
    }

    // The vertices' outline, open or closed, walked one vertex at a time; vertices that are
    // not finite are left out (and noted), and so are those a spline-fit polyline keeps for its
    // frame (flag 16). Whether there was a vertex.
    bool outline(const Transform& placed, Vertices v, bool closed, bool bulges, double z,
                 bool keepZ, bool frames = false) {
        // Most polylines lie as drawn: their points need no transform.
        const Transform& t = placed.isIdentity() ? identity_ : placed;
        auto at = [&](const Vertex& w) { return Vec3{w.p.x, w.p.y, keepZ ? w.p.z : z}; };
        auto link = [&](const Vertex& a, const Vertex& b) {
            if (bulges)
                bulged(t, at(a), at(b), a.bulge);
            else
                segment(t, at(a), at(b));
        };
        Vertex first, prev, x;
        size_t n = 0;
        while (v.next(x) && sink_.going()) {
            if (frames && (x.flags & 16)) continue;
            if (!finite(x.p)) {
                notes_.leftOut = true;
                continue;
            }
            if (n++ == 0)
                first = x;
            else
                link(prev, x);
            prev = x;
        }
        if (n == 1) segment(t, at(first), at(first));
        if (n > 1 && closed) link(prev, first);
        return n > 0;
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

    Vertices vertices(const Entity& e) const { return Vertices(d_, e.vertices, e.end, true); }

    bool polyline(const Entity& e, const Transform& t, int layer) {
        if (e.flags & 64) return polyface(e, t, layer);
        if (e.flags & 16) return mesh(e, t, layer);
        if (e.flags & 8) return outline(t, vertices(e), e.flags & 1, false, 0, true, true);
        return outline(inObjectCoordinates(t, e.extrusion), vertices(e), e.flags & 1, true,
                       e.p[0].z, false, true);
    }

    // A polyline's vertices of flag `flag` (all with 0), through `t`, at most kMaxListed.
    std::vector<Vec3> meshPoints(const Entity& e, const Transform& t, int flag) {
        std::vector<Vec3> points;
        Vertices v = vertices(e);
        for (Vertex x; v.next(x);) {
            if (flag && !(x.flags & flag)) continue;
            if (!finite(x.p)) {
                notes_.leftOut = true;
                continue;
            }
            if (points.size() == kMaxListed) {
                notes_.tooLong = true;
                break;
            }
            points.push_back(t.point(x.p));
        }
        sink_.spend(kPointWork * (long long)points.size());
        return points;
    }

    // A polygon mesh of M × N vertices (closed in M by flag 1, in N by flag 32).
    bool mesh(const Entity& e, const Transform& t, int layer) {
        const std::vector<Vec3> v = meshPoints(e, t, 0);
        const int64_t m = e.m, n = e.n;
        if (m < 1 || n < 1 || m * n > int64_t(v.size())) {
            for (size_t i = 0; i + 1 < v.size(); ++i) sink_.line(v[i], v[i + 1]);
            if (v.size() == 1) sink_.line(v[0], v[0]);
            return !v.empty();
        }
        const bool closedM = e.flags & 1, closedN = e.flags & 32;
        auto at = [&](int64_t i, int64_t j) { return v[size_t((i % m) * n + j % n)]; };
        for (int64_t i = 0; i < m && sink_.going(); ++i)
            for (int64_t j = 0; j < n; ++j) {
                if (j + 1 < n || (closedN && n > 2)) sink_.line(at(i, j), at(i, j + 1));
                if (i + 1 < m || (closedM && m > 2)) sink_.line(at(i, j), at(i + 1, j));
                if ((i + 1 < m || closedM) && (j + 1 < n || closedN))
                    sink_.face({at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)},
                               e.ownColour ? e.colour : kNoColour, d_.layers[size_t(layer)]);
            }
        return true;
    }

    // A polyface mesh: its position vertices, then face records naming them from 1; a negative
    // number hides the edge that starts at that corner.
    bool polyface(const Entity& e, const Transform& t, int layer) {
        const std::vector<Vec3> points = meshPoints(e, t, 64);
        Vertices all = vertices(e);
        bool any = false;
        for (Vertex x; all.next(x) && sink_.going();) {
            any = true;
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
        return any;
    }

    // A MESH: its vertices (10), then its face list (after 93): for each face the number of its
    // corners and their vertex numbers from 0. Its faces' edges are drawn, and each face as a
    // face, one with more than four corners as a fan of triangles.
    bool meshEntity(const Entity& e, const Transform& t, int layer) {
        const std::vector<Vec3> v = listed(e, 10, t);
        const std::vector<double> list = values(e, 90);
        const int colour = e.ownColour ? e.colour : kNoColour;
        for (size_t i = 0; i < list.size() && sink_.going();) {
            const double count = list[i];
            if (!(count >= 1) || count > double(list.size() - i - 1)) break;
            const size_t n = size_t(count);
            std::vector<Vec3> corners;
            for (size_t k = 1; k <= n; ++k) {
                const double index = list[i + k];
                if (index >= 0 && index < double(v.size())) corners.push_back(v[size_t(index)]);
            }
            i += n + 1;
            if (corners.size() != n) continue;
            for (size_t k = 0; k < n && (n > 2 || k == 0); ++k)
                sink_.line(corners[k], corners[(k + 1) % n]);
            if (n == 3 || n == 4)
                sink_.face({corners[0], corners[1], corners[2], corners[n - 1]}, colour,
                           d_.layers[size_t(layer)]);
            for (size_t k = 1; n > 4 && k + 1 < n; ++k)
                sink_.face({corners[0], corners[k], corners[k + 1], corners[k + 1]}, colour,
                           d_.layers[size_t(layer)]);
        }
        return !v.empty();
    }

    // A LEADER: the line through its vertices, or the curve through them for a spline path;
    // and its arrowhead unless it has none (71 = 0), whichever its path: the closed arrow, as
    // long as the drawing's $DIMASZ × $DIMSCALE and a third of that wide, in the leader's plane,
    // its tip at the first vertex, pointing back along the first segment.
    bool leader(const Entity& e, const Transform& t) {
        std::vector<Vec3> v = listed(e, 10, Transform{});
        if (v.size() > 1 && e.m != 0) {
            const double scale = d_.dimensionScale == 0 ? 1 : d_.dimensionScale;
            const double size = d_.arrowSize * scale;
            const Vec3 along = v[1] - v[0], side = cross(unit(e.extrusion), along);
            if (size > 0 && size < kFar && length(along) > 0 && length(side) > 0) {
                const Vec3 back = v[0] + unit(along) * size, wing = unit(side) * (size / 6);
                const Vec3 tip = t.point(v[0]), a = t.point(back + wing), b = t.point(back - wing);
                sink_.line(tip, a);
                sink_.line(a, b);
                sink_.line(b, tip);
            }
        }
        for (Vec3& p : v) p = t.point(p);
        if (e.flags == 1 && v.size() > 2) {
            throughPoints(v);
        } else {
            for (size_t i = 0; i + 1 < v.size(); ++i) sink_.line(v[i], v[i + 1]);
        }
        return v.size() > 1;
    }

    // An MLINE: each of its elements as a line through the points its vertices give it (the
    // vertex moved along its miter by the element's first parameter), the caps and miters its
    // style draws, and each in the style's order of offsets (top the largest).
    bool mline(const Entity& e, const Transform& t) {
        struct Place {
            Vec3 at, direction, miter;
            size_t first = 0;  // its elements' parameters in `offsets`
        };
        std::vector<Place> places;
        std::vector<double> offsets;
        std::vector<size_t> counts;
        Cursor c(d_.store, e.body, e.end);
        bool firstParameter = false;
        for (Item it; c.next(it);) {
            const int code = it.code;
            if (code == 11) {
                if (places.size() == kMaxListed || offsets.size() >= kMaxListed) {
                    notes_.tooLong = true;
                    break;
                }
                places.push_back({{it.real, 0, 0}, {}, {}, offsets.size()});
                counts.push_back(0);
            } else if (places.empty()) {
                continue;
            } else if (code >= 11 && code <= 33 && code % 10 >= 1 && code % 10 <= 3) {
                // 11 to 13 the vertex, its segment's direction and its miter; 2x their y, 3x z.
                Place& p = places.back();
                Vec3& v = code % 10 == 1 ? p.at : code % 10 == 2 ? p.direction : p.miter;
                (code / 10 == 1 ? v.x : code / 10 == 2 ? v.y : v.z) = it.real;
            } else if (code == 74) {
                offsets.push_back(std::numeric_limits<double>::quiet_NaN());
                ++counts.back();
                firstParameter = true;
            } else if (code == 41 && firstParameter) {
                offsets.back() = it.real;
                firstParameter = false;
            }
        }
        const MLineStyle* style = nullptr;
        if (e.block >= 0 && size_t(e.block) < d_.mlineStyles.size() &&
            d_.mlineStyles[size_t(e.block)].defined)
            style = &d_.mlineStyles[size_t(e.block)];
        if (!style && e.handle)
            if (auto h = d_.mlineStyleByHandle.find(*e.handle); h != d_.mlineStyleByHandle.end())
                style = &d_.mlineStyles[size_t(h->second)];
        static const MLineStyle kStandard{"STANDARD", 0, {0.5, -0.5}, true};
        if (!style) style = &kStandard;
        // Its elements: as many as the style has, or as its first vertex gives.
        const size_t elements =
            !counts.empty() && counts[0] > 0 ? counts[0] : style->offsets.size();
        if (places.size() < 2 || elements == 0) return false;
        sink_.spend(kPointWork * (long long)(places.size() * elements));
        const std::vector<double>& styled = style->offsets;
        const double top = styled.empty() ? 0 : *std::max_element(styled.begin(), styled.end());
        const double bottom = styled.empty() ? 0 : *std::min_element(styled.begin(), styled.end());
        const double shift = e.m == 0 ? -top : e.m == 2 ? -bottom : 0;
        // Element k at vertex i, through `t`.
        auto point = [&](size_t i, size_t k) {
            const Place& p = places[i];
            double along = k < counts[i] ? offsets[p.first + k] : NAN;
            if (!std::isfinite(along)) {
                // No parameter: the style's offset, scaled and justified, along the miter.
                const double offset = k < style->offsets.size() ? style->offsets[k] : 0;
                const double sine = length(cross(unit(p.direction), unit(p.miter)));
                along = (offset + shift) * e.r / (sine > 1e-9 ? sine : 1);
            }
            return t.point(p.at + unit(p.miter) * along);
        };
        const bool closed = e.flags & 2;
        const size_t n = places.size();
        for (size_t k = 0; k < elements && sink_.going(); ++k) {
            for (size_t i = 0; i + 1 < n; ++i) sink_.line(point(i, k), point(i + 1, k));
            if (closed) sink_.line(point(n - 1, k), point(0, k));
        }
        // The elements from the lowest offset to the highest.
        std::vector<size_t> order(elements);
        for (size_t k = 0; k < elements; ++k) order[k] = k;
        auto offsetOf = [&](size_t k) {
            if (style->offsets.size() == elements) return style->offsets[k];
            const double v = k < counts[0] ? offsets[places[0].first + k] : 0;
            return std::isfinite(v) ? v : 0;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return offsetOf(a) < offsetOf(b); });
        const size_t lo = order.front(), hi = order.back();
        const int f = style->flags;
        if (f & 2)
            for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
                sink_.line(point(i, hi), point(i, lo));
        if (closed) return true;
        const Vec3 normal = t.vector(unit(e.extrusion));
        // A half circle from a to b, counterclockwise about the extrusion.
        auto halfCircle = [&](Vec3 a, Vec3 b) {
            const Vec3 centre = (a + b) * 0.5, u = a - centre;
            sink_.curve(centre, u, cross(unit(normal), u), 0, std::numbers::pi);
        };
        auto caps = [&](size_t i, int line, int inner, int outer, bool start) {
            if (f & line) sink_.line(point(i, hi), point(i, lo));
            if (f & outer)
                start ? halfCircle(point(i, hi), point(i, lo))
                      : halfCircle(point(i, lo), point(i, hi));
            for (size_t k = 1; (f & inner) && k + 1 < elements - k; ++k) {
                const Vec3 a = point(i, order[elements - 1 - k]), b = point(i, order[k]);
                start ? halfCircle(a, b) : halfCircle(b, a);
            }
        };
        if (!(e.flags & 4)) caps(0, 16, 32, 64, true);
        if (!(e.flags & 8)) caps(n - 1, 256, 512, 1024, false);
        return true;
    }

    bool spline(const Entity& e, const Transform& t) {
        std::vector<Vec3> points = listed(e, 10, t);
        if (points.size() < 2)
            return throughPoints(listed(e, 11, t), t.vector(e.p[2]), t.vector(e.p[3]));
        for (Vec3 p : points)
            if (!finite(p)) {
                notes_.leftOut = true;
                return false;
            }
        const int degree = std::clamp(e.degree, 1, std::min(11, int(points.size()) - 1));
        std::vector<double> w = values(e, 41);
        if (w.size() != points.size() ||
            !std::all_of(w.begin(), w.end(), [](double x) { return std::isfinite(x) && x > 0; }))
            w.assign(points.size(), 1);
        std::vector<double> u = values(e, 40);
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
        const long long cost = 7 * (degree + 1) * (degree + 1);
        Vec3 prev = curve.at(curve.first());
        for (size_t i = size_t(degree); i < k.size() - size_t(degree) - 1 && sink_.going(); ++i) {
            if (k[i] >= k[i + 1]) continue;
            flatten([&](double s) { return curve.at(s); }, k[i], k[i + 1], prev, cost);
        }
        return true;
    }

    // Chords along f from s0 to s1 (f(s0) is `prev`), halved until each lies within the
    // tolerance (or its share of the chord) of the curve's middle point, or ten times; each point
    // computed costs `cost`, and the halving kFlattenWork more.
    template <class F>
    void flatten(const F& f, double s0, double s1, Vec3& prev, long long pointCost) {
        const long long cost = pointCost + kFlattenWork;
        struct Piece {
            double s0, s1;
            Vec3 a, b;
            int depth;
        };
        if (!sink_.spend(cost)) return;
        std::vector<Piece> todo{{s0, s1, prev, f(s1), 0}};
        while (!todo.empty()) {
            Piece q = todo.back();
            todo.pop_back();
            if (!sink_.spend(cost)) return;
            const double sm = (q.s0 + q.s1) / 2;
            const Vec3 m = f(sm);
            const double allowed = std::max(o_.tolerance, o_.chordShare * length(q.b - q.a));
            if (q.depth < 2 || (q.depth < 10 && offSegment(m, q.a, q.b) > allowed)) {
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
    // parameters, leaving along `startTangent` and arriving along `endTangent` where they have
    // a direction, an end without one free.
    bool throughPoints(const std::vector<Vec3>& p, Vec3 startTangent = {}, Vec3 endTangent = {}) {
        const size_t n = p.size();
        if (n < 2) return false;
        for (Vec3 x : p)
            if (!finite(x)) {
                notes_.leftOut = true;
                return false;
            }
        std::vector<double> s(n, 0);
        for (size_t i = 1; i < n; ++i) s[i] = s[i - 1] + std::max(length(p[i] - p[i - 1]), 1e-12);
        // Second derivatives of the cubic, per axis, by the tridiagonal system: row i holds
        // lower[i] m[i−1] + diagonal[i] m[i] + upper[i] m[i+1] = r[i]. A free end has no bend;
        // a given tangent, of unit length along the chords, is the slope at its end.
        auto direction = [](Vec3 d) {
            const double l = length(d);
            return finite(d) && l > 0 && std::isfinite(l) ? std::optional<Vec3>(d * (1 / l))
                                                          : std::nullopt;
        };
        const std::optional<Vec3> d0 = direction(startTangent), d1 = direction(endTangent);
        std::vector<double> lower(n, 0), diagonal(n, 1), upper(n, 0);
        std::vector<Vec3> m(n), r(n);
        auto slope = [&](size_t i) { return (p[i + 1] - p[i]) * (1 / (s[i + 1] - s[i])); };
        for (size_t i = 1; i + 1 < n; ++i) {
            lower[i] = s[i] - s[i - 1], upper[i] = s[i + 1] - s[i];
            diagonal[i] = 2 * (lower[i] + upper[i]);
            r[i] = (slope(i) - slope(i - 1)) * 6;
        }
        if (d0) {
            upper[0] = s[1] - s[0], diagonal[0] = 2 * upper[0];
            r[0] = (slope(0) - *d0) * 6;
        }
        if (d1) {
            lower[n - 1] = s[n - 1] - s[n - 2], diagonal[n - 1] = 2 * lower[n - 1];
            r[n - 1] = (*d1 - slope(n - 2)) * 6;
        }
        for (size_t i = 1; i < n; ++i) {  // forward elimination, then back substitution
            const double k = lower[i] / diagonal[i - 1];
            diagonal[i] -= k * upper[i - 1];
            r[i] = r[i] - r[i - 1] * k;
        }
        m[n - 1] = r[n - 1] * (1 / diagonal[n - 1]);
        for (size_t i = n - 1; i-- > 0;) m[i] = (r[i] - m[i + 1] * upper[i]) * (1 / diagonal[i]);
        Vec3 prev = p[0];
        for (size_t i = 0; i + 1 < n && sink_.going(); ++i) {
            const double h = s[i + 1] - s[i];
            auto f = [&](double x) {
                const double a = (s[i + 1] - x) / h, b = (x - s[i]) / h;
                return p[i] * a + p[i + 1] * b +
                       (m[i] * (a * a * a - a) + m[i + 1] * (b * b * b - b)) * (h * h / 6);
            };
            flatten(f, s[i], s[i + 1], prev, kCubicWork);
        }
        return true;
    }

    // One element; false when there was nothing to draw.
    bool draw(const Entity& e, const Transform& t, int layer) {
        switch (e.kind) {
            case Kind::Line:
                if (!finite(e.p[0]) || !finite(e.p[1])) break;
                segment(t, e.p[0], e.p[1]);
                return true;
            case Kind::Circle:
            case Kind::Arc:
                if (!finite(e.p[0]) || !std::isfinite(e.r)) break;
                sink_.arc(inObjectCoordinates(t, e.extrusion), e.p[0], e.r, e.a0, e.a1,
                          e.kind == Kind::Circle);
                return true;
            case Kind::Ellipse: {
                if (!finite(e.p[0]) || !finite(e.p[1]) || !std::isfinite(e.r) ||
                    !std::isfinite(e.a0) || !std::isfinite(e.a1))
                    break;
                const Vec3 minor = cross(unit(e.extrusion), e.p[1]) * e.r;
                double sweep = std::fmod(e.a1 - e.a0, 2 * std::numbers::pi);
                if (sweep <= 1e-12) sweep += 2 * std::numbers::pi;
                sink_.curve(t.point(e.p[0]), t.vector(e.p[1]), t.vector(minor), e.a0, sweep);
                return true;
            }
            case Kind::LwPolyline:
                return outline(inObjectCoordinates(t, e.extrusion),
                               Vertices(d_, e.body, e.end, false), e.flags & 1, true, e.elevation,
                               false);
            case Kind::Polyline:
                return polyline(e, t, layer);
            case Kind::Spline:
                return spline(e, t);
            case Kind::Solid:
            case Kind::Trace: {
                // The corners run 1, 2, 4, 3 round the outline.
                const Transform w = inObjectCoordinates(t, e.extrusion);
                const Vec3 c3 = e.fourth ? e.p[3] : e.p[2];
                if (!std::all_of(e.p.begin(), e.p.end(), finite)) break;
                face({w.point(e.p[0]), w.point(e.p[1]), w.point(c3), w.point(e.p[2])}, e, layer, 0,
                     false);
                return true;
            }
            case Kind::Face: {
                if (!std::all_of(e.p.begin(), e.p.end(), finite)) break;
                const Vec3 c3 = e.fourth ? e.p[3] : e.p[2];
                face({t.point(e.p[0]), t.point(e.p[1]), t.point(e.p[2]), t.point(c3)}, e, layer,
                     e.flags & 15);
                return true;
            }
            case Kind::XLine:
            case Kind::Ray: {
                const Vec3 d = t.vector(e.p[1]);
                if (!finite(e.p[0]) || !finite(d) || (d.x == 0 && d.y == 0 && d.z == 0)) break;
                sink_.endless(t.point(e.p[0]), d, e.kind == Kind::XLine);
                return true;
            }
            case Kind::Leader:
                return leader(e, t);
            case Kind::Mesh:
                return meshEntity(e, t, layer);
            case Kind::MLine:
                return mline(e, t);
            default:
                return false;
        }
        notes_.leftOut = true;
        return false;
    }

    const Drawing& d_;
    WalkNotes notes_;
    Budgeted sink_;
    WalkOptions o_;
    std::vector<int> stack_;
    const Transform identity_;
};

}  // namespace

WalkNotes walk(const Drawing& d, ShapeSink& sink, const WalkOptions& options) {
    return Walker(d, sink, options).run();
}

}  // namespace dxf
