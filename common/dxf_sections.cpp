// The reading of a DXF file's sections into a drawing: the header's variables, the layer table,
// the block definitions, the multiline styles and the entities, each kept in the store's compact
// form with only the pairs the walk uses; names from the code page the header names.
#include <iconv.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "common/cp932.h"
#include "common/dxf_pairs.h"
#include "common/dxf_reader.h"
#include "common/dxf_store.h"

namespace dxf {

using namespace detail;

namespace {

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

class Reader {
  public:
    Reader(std::string_view data, Drawing& d, vb::LongWork* work) : in_(data), d_(d), work_(work) {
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
        if (work_ && !work_->step(4096)) {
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
    vb::LongWork* work_;
    bool stopped_ = false, full_ = false;
    std::string lastLayerName_;
    int lastLayer_ = -1;
};

}  // namespace

ReadEnd read(std::string_view bytes, Drawing& out, vb::LongWork* work) {
    out = Drawing{};
    out.bytes = bytes.size();
    return Reader(bytes, out, work).run();
}

}  // namespace dxf
