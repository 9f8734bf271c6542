// The JW-CAD Windows reader of the drawing import (.jww). The file is an object archive: the
// header ("JwwData.", the data version, the memo, the sheet code, the layer-group and layer
// states …), the list of drawing objects in drawing order, then the list of block definitions.
// Each object comes after a tag that names its class: the class's name the first time, later
// its number in the archive's table. The objects' fields grow with the data version.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "common/long_work.h"
#include "paint/drawing_import.h"
#include "paint/jw_cad_bytes.h"

namespace pennwyl {

namespace {

using jwcad::Bytes;

// The data versions whose layouts this reader knows (the program's 2.30 to 7.xx and later).
constexpr uint32_t kOldestVersion = 230, kNewestVersion = 700;
// Blocks placed inside blocks: deeper placements are not drawn (a definition that places itself
// would never end).
constexpr int kMaxNesting = 16;
constexpr int kNoReach = 1 << 30;
// The reader's own work in the units of dxf::workBudget: a block's member placed, an element
// handed to the surface. With the surface's work they end a reading at its budget, so that a
// few definitions placing each other many times cannot keep it busy for ever.
constexpr long long kMemberWork = 10, kElementWork = 10;
// Archive tags.
constexpr uint16_t kNullTag = 0, kNewClassTag = 0xFFFF, kClassTag = 0x8000, kBigTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000;

enum class Kind { Line, Arc, Point, Text, Dimension, Solid, Block, Definition };

// The drawing classes by name; any other name is a layout this reader does not know.
constexpr std::pair<std::string_view, Kind> kClasses[] = {
    {"CDataSen", Kind::Line},    {"CDataEnko", Kind::Arc},         {"CDataTen", Kind::Point},
    {"CDataMoji", Kind::Text},   {"CDataSunpou", Kind::Dimension}, {"CDataSolid", Kind::Solid},
    {"CDataBlock", Kind::Block}, {"CDataList", Kind::Definition}};

std::optional<Kind> classKind(std::string_view name) {
    for (const auto& [n, k] : kClasses)
        if (n == name) return k;
    return std::nullopt;
}

// An element this reader draws, in the coordinates of the list that holds it.
struct Element {
    enum Type { Line, Arc, Block } type = Line;
    // Line: x1, y1, x2, y2. Arc: centre x, y, radius, start, sweep, tilt, flatness.
    // Block: base point x, y, scale x, y, rotation.
    std::array<double, 7> v{};
    bool whole = false;       // an arc: the whole circle or ellipse
    uint32_t definition = 0;  // a block: its definition's number
};

struct Definition {
    uint32_t number = 0;
    std::vector<Element> members;
    // The fewest placements below this one that lead to a line or an arc among the members;
    // kNoReach when none does.
    int reach = 0;
};

// x' = a x + b y + e, y' = c x + d y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    void apply(double& x, double& y) const {
        const double nx = a * x + b * y + e;
        y = c * x + d * y + f;
        x = nx;
    }
    void turn(double& x, double& y) const {
        const double nx = a * x + b * y;
        y = c * x + d * y;
        x = nx;
    }
    Affine then(const Affine& inner) const {  // this ∘ inner
        return {a * inner.a + b * inner.c,     a * inner.b + b * inner.d,
                c * inner.a + d * inner.c,     c * inner.b + d * inner.d,
                a * inner.e + b * inner.f + e, c * inner.e + d * inner.f + f};
    }
};

// A placed block: scaled about its base point, turned, moved to it.
Affine placement(const Element& block) {
    const double sx = block.v[2], sy = block.v[3], cs = std::cos(block.v[4]),
                 sn = std::sin(block.v[4]);
    return {cs * sx, -sn * sy, sn * sx, cs * sy, block.v[0], block.v[1]};
}

bool finite(const Element& e) {
    for (double x : e.v)
        if (!std::isfinite(x)) return false;
    return true;
}

// The archive read front to back. A read past the end, or of a tag or class that does not fit,
// leaves it failed; every later read then gives zero, and the reading ends at the next check.
class Archive {
  public:
    Archive(std::string_view data, size_t at) : in_(data), pos_(at) {}

    bool ok() const { return ok_; }
    // A class the reader does not know, or more classes than it keeps, failed the archive.
    bool unknownClass() const { return unknown_; }
    size_t pos() const { return pos_; }
    void fail() { ok_ = false; }

    template <class T>
    T get() {
        if (!ok_) return T{};
        auto v = in_.get<T>(pos_);
        if (!v) {
            ok_ = false;
            return T{};
        }
        pos_ += sizeof(T);
        return *v;
    }
    double real() { return get<double>(); }
    void skip(uint64_t n) {
        if (ok_ && in_.has(pos_, n))
            pos_ += n;
        else
            ok_ = false;
    }

    // A list's count: a word, or 0xFFFF and a 32-bit count.
    uint32_t count() {
        const uint16_t w = get<uint16_t>();
        return w == 0xFFFF ? get<uint32_t>() : w;
    }

    // A string: its length in a byte, or 0xFF and a word, or 0xFFFF and a 32-bit length; a
    // wide string has the mark 0xFF 0xFFFE first, and its length counts 16-bit characters.
    void skipString() {
        uint64_t n = length();
        bool wide = false;
        if (n == kWideMark) {
            wide = true;
            n = length();
            if (n == kWideMark) fail();
        }
        skip(wide ? 2 * n : n);
    }

    // The next object's tag: its class, or nothing for a null or an object already read (there
    // is no data to read for those). A class that is not known, or a tag that names no class of
    // the table, fails the archive.
    std::optional<Kind> object() {
        const uint16_t tag = get<uint16_t>();
        if (!ok_) return std::nullopt;
        uint64_t classIndex;
        if (tag == kNewClassTag) {
            get<uint16_t>();  // schema: the data version
            const uint16_t n = get<uint16_t>();
            if (!ok_ || n > 64 || !in_.has(pos_, n)) return failed();
            auto kind = classKind(in_.text(pos_, n));
            pos_ += n;
            if (!kind || used_ == classes_.size()) {
                unknown_ = true;
                return failed();
            }
            classes_[used_++] = {next_++, *kind};
            ++next_;  // the object
            return kind;
        }
        if (tag == kBigTag) {
            const uint32_t big = get<uint32_t>();
            if (!ok_) return std::nullopt;
            if (!(big & kBigClassTag)) return reference(big);
            classIndex = big & ~kBigClassTag;
        } else if (tag & kClassTag) {
            classIndex = tag & ~kClassTag;
        } else {
            return tag == kNullTag ? std::nullopt : reference(tag);
        }
        for (size_t i = 0; i < used_; ++i)
            if (classes_[i].first == classIndex) {
                ++next_;
                return classes_[i].second;
            }
        return failed();
    }

  private:
    static constexpr uint64_t kWideMark = 0xFFFFFFFFFFull;

    uint64_t length() {
        const uint8_t b = get<uint8_t>();
        if (b != 0xFF) return b;
        const uint16_t w = get<uint16_t>();
        if (w == 0xFFFE) return kWideMark;
        if (w != 0xFFFF) return w;
        const uint32_t d = get<uint32_t>();
        if (d == 0xFFFFFFFF) fail();  // a 64-bit length: no drawing holds such a string
        return d;
    }
    std::optional<Kind> failed() {
        ok_ = false;
        return std::nullopt;
    }
    // An object stored earlier: it must have been read already.
    std::optional<Kind> reference(uint64_t index) {
        if (index >= next_) ok_ = false;
        return std::nullopt;
    }

    Bytes in_;
    size_t pos_;
    bool ok_ = true, unknown_ = false;
    // The archive numbers classes and objects together, from 1, in order of first appearance.
    uint64_t next_ = 1;
    std::array<std::pair<uint64_t, Kind>, 16> classes_{};
    size_t used_ = 0;
};

class JwwReader {
  public:
    JwwReader(std::string_view data, DrawingSink& sink, long long budget)
        : data_(data),
          in_(data),
          sink_(sink),
          work_({}, budget > 0 ? budget : dxf::workBudget(data.size())) {}

    ImportNote run() {
        read();
        if (note_ == ImportNote::None && count_ == 0 && !sink_.stopped())
            return ImportNote::NothingToDraw;
        return note_;
    }

  private:
    // A note for the end of the reading: the first one found, unless the budget ran out,
    // which says the most.
    void note(ImportNote n) {
        if (note_ == ImportNote::None || n == ImportNote::TooLarge) note_ = n;
    }

    void read() {
        // The memo's length and the sheet code come first: the sheet is mapped even for a file
        // whose layout is not known.
        // A file whose header cannot be read, or of a version whose layout the reader does not
        // know, is no drawing it can read.
        Archive head(data_, 12);
        head.skipString();
        const size_t memoEnd = head.pos();
        const uint32_t sheet = head.get<uint32_t>();
        if (!head.ok()) return note(ImportNote::NotADrawing);
        double width, height;
        jwcad::sheetSize(sheet, width, height);
        if (!sink_.mapping(-width / 2, height / 2, width / 2, -height / 2, false)) return;
        version_ = in_.get<uint32_t>(8).value_or(0);
        if (in_.text(0, 8) != "JwwData." || version_ < kOldestVersion || version_ > kNewestVersion)
            return note(ImportNote::NotADrawing);
        if (!readLayers(memoEnd + 4)) return note(ImportNote::NotADrawing);
        auto list = listStart(memoEnd + 8 + 16 * kGroupBytes);
        if (!list) return;
        // An archive that ends, or fails, before its lists do was taken in part.
        Archive ar(data_, *list);
        const bool listRead = drawingList(ar);
        if (ar.unknownClass() || (!listRead && !sink_.stopped())) note(ImportNote::UnknownContent);
        if (!listRead || placements_.empty()) return;
        const bool definitionsRead = definitions(ar);
        if (ar.unknownClass() || (!definitionsRead && !sink_.stopped()))
            note(ImportNote::UnknownContent);
        std::stable_sort(defs_.begin(), defs_.end(), [](const Definition& a, const Definition& b) {
            return a.number < b.number;
        });
        if (!reaches()) return;
        for (const Element& block : placements_)
            if (!place(block, Affine{}, 1)) return;
    }

    static constexpr size_t kGroupBytes = 148;

    // The group and layer states after the memo and sheet code (at `at`: the write group, then
    // 16 group records of 148 bytes: state, write layer, scale, protection, and the 16 layers'
    // state and protection). A layer is drawn when its state and its group's are not 0.
    bool readLayers(size_t at) {
        for (size_t g = 0; g < 16; ++g) {
            const size_t group = at + 4 + kGroupBytes * g;
            auto groupState = in_.get<uint32_t>(group);
            if (!groupState) return false;
            for (size_t j = 0; j < 16; ++j) {
                auto state = in_.get<uint32_t>(group + 20 + 8 * j);
                if (!state) return false;
                shown_[g * 16 + j] = *groupState != 0 && *state != 0;
            }
        }
        return true;
    }

    // The drawing list: its count just before the first new-class tag of a drawing class after
    // the header's layer table. The tag's schema is not looked at: the program writes its data
    // version there, other writers 0.
    std::optional<size_t> listStart(size_t from) const {
        for (size_t p = from; in_.has(p, 6); ++p) {
            if (in_.get<uint16_t>(p) != kNewClassTag) continue;
            const uint16_t n = *in_.get<uint16_t>(p + 4);
            auto kind = n <= 64 && in_.has(p + 6, n) ? classKind(in_.text(p + 6, n)) : std::nullopt;
            if (!kind) continue;
            if (*kind == Kind::Definition) return std::nullopt;  // no drawing objects at all
            // A count of 0xFFFF or more is 0xFFFF and 32 bits; a smaller one a word, at least 1
            // before an object.
            if (p >= from + 6 && in_.get<uint16_t>(p - 6) == 0xFFFF &&
                *in_.get<uint32_t>(p - 4) >= 0xFFFF)
                return p - 6;
            const uint16_t n16 = p >= from + 2 ? *in_.get<uint16_t>(p - 2) : 0;
            if (n16 != 0 && n16 != 0xFFFF) return p - 2;
        }
        return std::nullopt;
    }

    // The fields every drawing object begins with; the layer and group of the object.
    struct Common {
        uint8_t penStyle = 0;
        uint16_t penColor = 0, layer = 0, group = 0;
    };
    Common common(Archive& ar) const {
        Common c;
        ar.get<uint32_t>();  // curve attribute
        c.penStyle = ar.get<uint8_t>();
        c.penColor = ar.get<uint16_t>();
        if (version_ >= 351) ar.get<uint16_t>();  // pen width
        c.layer = ar.get<uint16_t>();
        c.group = ar.get<uint16_t>();
        ar.get<uint16_t>();  // attribute flags
        return c;
    }
    void reals(Archive& ar, Element& e, size_t n) const {
        for (size_t i = 0; i < n; ++i) e.v[i] = ar.real();
    }
    void line(Archive& ar, Element& e) const {
        common(ar);
        e.type = Element::Line;
        reals(ar, e, 4);
    }
    void point(Archive& ar) const {
        const Common c = common(ar);
        ar.skip(2 * 8 + 4);                         // x, y, temporary point
        if (c.penStyle == 100) ar.skip(4 + 8 + 8);  // marker code, angle, scale
    }
    void text(Archive& ar) const {
        common(ar);
        ar.skip(4 * 8 + 4 + 4 * 8);  // ends, kind, size, spacing, angle
        ar.skipString();             // font
        ar.skipString();             // the text (a picture's name and place, for a picture)
    }

    // One object of `kind`, its tag read. `out` gets the element to draw, if it is one, and
    // whether its layer is shown.
    bool object(Archive& ar, Kind kind, std::optional<Element>& out, bool& shown) {
        Element e;
        Common c;
        switch (kind) {
            case Kind::Line:
                c = common(ar);
                e.type = Element::Line;
                reals(ar, e, 4);
                out = e;
                break;
            case Kind::Arc:
                c = common(ar);
                e.type = Element::Arc;
                reals(ar, e, 7);
                e.whole = ar.get<uint32_t>() != 0;
                out = e;
                break;
            case Kind::Point:
                point(ar);
                break;
            case Kind::Text:
                text(ar);
                break;
            case Kind::Dimension:
                // The dimension line, its value, and from 4.20 on the extension lines and the
                // arrow and reference points.
                c = common(ar);
                line(ar, e);
                text(ar);
                if (version_ >= 420) {
                    ar.get<uint16_t>();  // SXF mode
                    Element extension;
                    line(ar, extension);
                    line(ar, extension);
                    for (int i = 0; i < 4; ++i) point(ar);
                }
                out = e;
                break;
            case Kind::Solid:
                c = common(ar);
                ar.skip(8 * 8);
                if (c.penColor == 10) ar.skip(4);  // its own colour
                break;
            case Kind::Block:
                c = common(ar);
                e.type = Element::Block;
                reals(ar, e, 5);
                e.definition = ar.get<uint32_t>();
                out = e;
                break;
            case Kind::Definition:
                return false;  // only in the definitions' list
        }
        // A group or layer beyond the sixteen the header describes is no layer the reader can
        // show: its elements are left out, and the reading says so.
        if (c.group >= 16 || c.layer >= 16) note(ImportNote::UnknownContent);
        shown = c.group < 16 && c.layer < 16 && shown_[size_t(c.group) * 16 + c.layer];
        return ar.ok();
    }

    // The drawing objects, drawn as they come; placed blocks wait for their definitions.
    bool drawingList(Archive& ar) {
        const uint32_t n = ar.count();
        for (uint32_t i = 0; i < n && ar.ok(); ++i) {
            auto kind = ar.object();
            if (!ar.ok()) return false;
            if (kind) {
                std::optional<Element> e;
                bool shown = false;
                if (!object(ar, *kind, e, shown)) return false;
                if (e && shown) {
                    if (e->type == Element::Block) {
                        placements_.push_back(*e);
                    } else if (!draw(*e, Affine{})) {
                        return false;
                    }
                }
            }
            if ((i & 255) == 255 ? sink_.poll() : sink_.stopped()) return false;
        }
        return ar.ok();
    }

    // The block definitions: each a definition object with its own list of members. A
    // definition cut short is dropped, and the reading of definitions ends there. Whether the
    // list was read whole.
    bool definitions(Archive& ar) {
        const uint32_t n = ar.count();
        for (uint32_t i = 0; i < n && ar.ok(); ++i) {
            auto kind = ar.object();
            if (!ar.ok() || kind != Kind::Definition) return false;
            Definition d;
            common(ar);
            d.number = ar.get<uint32_t>();
            ar.get<uint32_t>();  // referred to
            ar.get<uint32_t>();  // time of definition
            ar.skipString();     // name
            const uint32_t members = ar.count();
            for (uint32_t m = 0; m < members && ar.ok(); ++m) {
                auto member = ar.object();
                if (!member) continue;
                std::optional<Element> e;
                bool shown = false;
                if (!object(ar, *member, e, shown)) return false;
                if (e) d.members.push_back(*e);
            }
            if (!ar.ok() || sink_.stopped()) return false;
            defs_.push_back(std::move(d));
        }
        return ar.ok();
    }

    // The definition of a number (the first, should two have the same).
    const Definition* definition(uint32_t number) const {
        auto at = std::lower_bound(defs_.begin(), defs_.end(), number,
                                   [](const Definition& d, uint32_t n) { return d.number < n; });
        return at != defs_.end() && at->number == number ? &*at : nullptr;
    }

    // Each definition's reach: none for those with a line or an arc among their members, and
    // from them outward, through the definitions that place them, one placement more at each
    // step (a search through the placements turned round). False when the budget ran out.
    bool reaches() {
        std::vector<std::vector<size_t>> placedBy(defs_.size());
        std::vector<size_t> next;
        long long members = 0;
        for (size_t i = 0; i < defs_.size(); ++i) {
            Definition& d = defs_[i];
            d.reach = kNoReach;
            members += (long long)d.members.size();
            for (const Element& e : d.members) {
                if (e.type != Element::Block) {
                    d.reach = 0;
                } else if (const Definition* inner = definition(e.definition)) {
                    placedBy[size_t(inner - defs_.data())].push_back(i);
                }
            }
            if (d.reach == 0) next.push_back(i);
        }
        if (!spend(2 * kMemberWork * members)) return false;
        for (size_t k = 0; k < next.size(); ++k)
            for (size_t outer : placedBy[next[k]])
                if (defs_[outer].reach == kNoReach) {
                    defs_[outer].reach = defs_[next[k]].reach + 1;
                    next.push_back(outer);
                }
        return true;
    }

    // Whether the work so far is within the budget; if not, the reading says so.
    bool spend(long long w) {
        if (work_.spend(w, sink_.work())) return true;
        note(ImportNote::TooLarge);
        return false;
    }

    // A placed block's members at its place, inside `outer`; false when the reading is to end.
    bool place(const Element& block, const Affine& outer, int depth) {
        const Definition* d = definition(block.definition);
        if (!d || !finite(block)) return true;
        // A placement with no line or arc within the depth the reader follows is not walked:
        // it would cost its whole tree and draw nothing.
        if (d->reach == kNoReach) return true;
        if (depth + d->reach > kMaxNesting) {
            note(ImportNote::TooDeep);
            return true;
        }
        const Affine m = outer.then(placement(block));
        for (const Element& e : d->members) {
            if (!spend(kMemberWork)) return false;
            if (e.type == Element::Block) {
                if (!place(e, m, depth + 1)) return false;
                continue;
            }
            if (!draw(e, m)) return false;
        }
        return true;
    }

    // A line or an arc through `m`; false when the reading is to stop or its budget is spent.
    bool draw(const Element& e, const Affine& m) {
        if (!finite(e)) return true;  // a value that is not a number: left out
        if (e.type == Element::Line) {
            double x1 = e.v[0], y1 = e.v[1], x2 = e.v[2], y2 = e.v[3];
            m.apply(x1, y1);
            m.apply(x2, y2);
            sink_.line(x1, y1, x2, y2);
        } else {
            // The ellipse's own axes: the radius along the tilt, flatness × radius across it.
            const double r = e.v[2], tilt = e.v[5], flat = e.v[6];
            double cx = e.v[0], cy = e.v[1];
            double ux = r * std::cos(tilt), uy = r * std::sin(tilt);
            double vx = -flat * r * std::sin(tilt), vy = flat * r * std::cos(tilt);
            m.apply(cx, cy);
            m.turn(ux, uy);
            m.turn(vx, vy);
            const double start = e.whole ? 0 : e.v[3];
            const double sweep = e.whole ? 2 * std::numbers::pi : e.v[4];
            sink_.ellipse(cx, cy, ux, uy, vx, vy, start, sweep);
        }
        return !sink_.drawn(++count_) && spend(kElementWork);
    }

    std::string_view data_;
    Bytes in_;
    DrawingSink& sink_;
    uint32_t version_ = 0;
    std::array<bool, 256> shown_{};
    std::vector<Element> placements_;
    std::vector<Definition> defs_;
    long count_ = 0;
    vb::LongWork work_;  // the reading's own work, against its budget
    ImportNote note_ = ImportNote::None;
};

}  // namespace

ImportNote readJww(std::string_view data, DrawingSink& sink, long long budget) {
    return JwwReader(data, sink, budget).run();
}

}  // namespace pennwyl
