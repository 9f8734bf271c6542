// A small writer of JW-CAD Windows drawings (.jww) for the tests, the benchmark and the fuzz
// seeds: the object archive as the program writes it, from the format's published description.
// The header with the layer-group and layer states and every setting the format holds, the
// drawing objects in the order they are added (each class named by its first object, later
// ones by their number in the archive's table), the block definitions, and from version 700 on
// the count of pictures kept in the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace jwwtest {

// The archive's bytes: values little-endian, strings with their length before them, objects
// after their class tags.
class Archive {
  public:
    std::string out;

    template <class T>
    void put(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        out.append(b, sizeof(T));
    }
    void u8(uint8_t v) { put(v); }
    void u16(uint16_t v) { put(v); }
    void u32(uint32_t v) { put(v); }
    void f64(double v) { put(v); }
    // A string's length: a byte, or 0xFF and a word, or 0xFF, 0xFFFF and 32 bits. A wide string
    // (`wide`) has the mark 0xFF 0xFFFE, then its length in 16-bit characters; here each byte of
    // `s` becomes one character.
    void str(const std::string& s) {
        if (wide) {
            u8(0xFF);
            u16(0xFFFE);
        }
        if (s.size() < 0xFF) {
            u8(uint8_t(s.size()));
        } else if (s.size() < 0xFFFE) {
            u8(0xFF);
            u16(uint16_t(s.size()));
        } else {
            u8(0xFF);
            u16(0xFFFF);
            u32(uint32_t(s.size()));
        }
        if (!wide) {
            out += s;
            return;
        }
        for (char c : s) u16(static_cast<unsigned char>(c));
    }
    bool wide = false;
    void count(uint32_t n) {
        if (n < 0xFFFF) {
            u16(uint16_t(n));
        } else {
            u16(0xFFFF);
            u32(n);
        }
    }
    // The tag before an object of `name`: the class itself the first time, later its number
    // (classes and objects numbered together from 1). `bigTags` writes every class number in
    // the 32-bit form.
    void tag(const std::string& name, uint16_t schema) {
        auto at = classes_.find(name);
        if (at == classes_.end()) {
            u16(0xFFFF);
            u16(zeroSchema ? 0 : schema);
            u16(uint16_t(name.size()));
            out += name;
            classes_[name] = next_++;
        } else if (at->second < 0x7FFF && !bigTags) {
            u16(uint16_t(0x8000 | at->second));
        } else {
            u16(0x7FFF);
            u32(0x80000000u | at->second);
        }
        ++next_;  // the object
    }
    bool bigTags = false;
    bool zeroSchema = false;  // schema 0 in every class, as some other writers have it

  private:
    std::map<std::string, uint32_t> classes_;
    uint32_t next_ = 1;
};

// The fields every drawing object begins with.
struct Common {
    uint16_t layer = 0, group = 0;
    uint8_t penStyle = 1;
    uint16_t penColor = 1;
    uint16_t flags = 0;
};

class Drawing {
  public:
    using Body = std::function<void(Archive&)>;
    struct Object {
        std::string cls;
        Body body;
    };

    explicit Drawing(uint32_t version = 600, uint32_t sheet = 3) : version(version), sheet(sheet) {
        groupState.fill(2);
        for (auto& g : layerState) g.fill(2);
    }

    uint32_t version, sheet;
    std::string memo = "test drawing";
    std::array<uint32_t, 16> groupState{};
    std::array<std::array<uint32_t, 16>, 16> layerState{};
    std::vector<Object> objects;
    std::vector<Object> definitions;
    bool bigTags = false;      // class numbers in the 32-bit form
    bool zeroSchema = false;   // schema 0 in the class tags
    bool wideStrings = false;  // every string wide, as the program's later editions write them

    // --- objects (each returns the object, for a block definition's members) ---

    Object line(double x1, double y1, double x2, double y2, Common c = {}) {
        return {"CDataSen", [=, this](Archive& a) {
                    common(a, c);
                    a.f64(x1), a.f64(y1), a.f64(x2), a.f64(y2);
                }};
    }
    Object arc(double cx, double cy, double r, double start, double sweep, double tilt, double flat,
               bool whole, Common c = {}) {
        return {"CDataEnko", [=, this](Archive& a) {
                    common(a, c);
                    a.f64(cx), a.f64(cy), a.f64(r), a.f64(start), a.f64(sweep), a.f64(tilt);
                    a.f64(flat);
                    a.u32(whole ? 1 : 0);
                }};
    }
    Object circle(double cx, double cy, double r, Common c = {}) {
        return arc(cx, cy, r, 0, 2 * 3.141592653589793, 0, 1, true, c);
    }
    Object text(double x, double y, const std::string& s, Common c = {}) {
        return {"CDataMoji", [=, this](Archive& a) { textBody(a, c, x, y, s); }};
    }
    // A point; `marker` gives it the marker fields (code, angle, scale).
    Object point(double x, double y, bool marker = false, Common c = {}) {
        return {"CDataTen", [=, this](Archive& a) { pointBody(a, c, x, y, marker); }};
    }
    // A solid; colour 10 carries its own RGB colour.
    Object solid(double x, double y, uint16_t colour = 10, Common c = {}) {
        c.penColor = colour;
        return {"CDataSolid", [=, this](Archive& a) {
                    common(a, c);
                    for (int i = 0; i < 4; ++i) a.f64(x + i), a.f64(y + i);
                    if (colour == 10) a.u32(0x00FF8040);
                }};
    }
    // A dimension: its line from (x1, y1) to (x2, y2), the value text, and from 4.20 on the
    // extension lines and the four points.
    Object dimension(double x1, double y1, double x2, double y2, Common c = {}) {
        return {"CDataSunpou", [=, this](Archive& a) {
                    common(a, c);
                    common(a, c);
                    a.f64(x1), a.f64(y1), a.f64(x2), a.f64(y2);
                    textBody(a, c, x1, y1 + 2, "1,000");
                    if (version >= 420) {
                        a.u16(0);
                        for (int i = 0; i < 2; ++i) {
                            common(a, c);
                            a.f64(x1 + i), a.f64(y1 - 5), a.f64(x1 + i), a.f64(y1);
                        }
                        for (int i = 0; i < 4; ++i) pointBody(a, c, x1 + i, y1, i == 3);
                    }
                }};
    }
    // A placed block: definition `number` at (x, y), scaled and turned (radians).
    Object block(uint32_t number, double x, double y, double sx, double sy, double angle,
                 Common c = {}) {
        return {"CDataBlock", [=, this](Archive& a) {
                    common(a, c);
                    a.f64(x), a.f64(y), a.f64(sx), a.f64(sy), a.f64(angle);
                    a.u32(number);
                }};
    }

    void add(Object o) { objects.push_back(std::move(o)); }
    void define(uint32_t number, const std::string& name, std::vector<Object> members) {
        definitions.push_back({"CDataList", [=, this](Archive& a) {
                                   common(a, Common{});
                                   a.u32(number);
                                   a.u32(1);           // referred to
                                   a.u32(0x5F5E1000);  // time of definition
                                   a.str(name);
                                   a.count(uint32_t(members.size()));
                                   for (const Object& m : members) {
                                       a.tag(m.cls, uint16_t(version));
                                       m.body(a);
                                   }
                               }});
    }

    std::string bytes() const {
        Archive a;
        a.bigTags = bigTags;
        a.zeroSchema = zeroSchema;
        a.wide = wideStrings;
        a.out = "JwwData.";
        a.u32(version);
        header(a);
        a.count(uint32_t(objects.size()));
        for (const Object& o : objects) {
            a.tag(o.cls, uint16_t(version));
            o.body(a);
        }
        a.count(uint32_t(definitions.size()));
        for (const Object& d : definitions) {
            a.tag(d.cls, uint16_t(version));
            d.body(a);
        }
        if (version >= 700) a.u32(0);  // no pictures kept in the file
        return a.out;
    }

    // The offset of layer j of group g's state (after a memo shorter than 255 bytes).
    size_t layerStateOffset(size_t g, size_t j) const { return 41 + memo.size() + 148 * g + 8 * j; }

  private:
    void common(Archive& a, const Common& c) const {
        a.u32(0);
        a.u8(c.penStyle);
        a.u16(c.penColor);
        if (version >= 351) a.u16(1);
        a.u16(c.layer);
        a.u16(c.group);
        a.u16(c.flags);
    }
    void textBody(Archive& a, Common c, double x, double y, const std::string& s) const {
        common(a, c);
        a.f64(x), a.f64(y), a.f64(x + 10), a.f64(y);
        a.u32(1);
        a.f64(2.5), a.f64(2.5), a.f64(0), a.f64(0);
        a.str("ＭＳ ゴシック");
        a.str(s);
    }
    void pointBody(Archive& a, Common c, double x, double y, bool marker) const {
        c.penStyle = marker ? 100 : 1;
        common(a, c);
        a.f64(x), a.f64(y);
        a.u32(0);
        if (marker) a.u32(3), a.f64(0.5), a.f64(1);
    }

    // Everything the header holds, in its order; the fields of later versions only there.
    void header(Archive& a) const {
        a.str(memo);
        a.u32(sheet);
        a.u32(0);  // write group
        for (size_t g = 0; g < 16; ++g) {
            a.u32(groupState[g]);
            a.u32(0);   // write layer
            a.f64(50);  // scale
            a.u32(0);   // protection
            for (size_t j = 0; j < 16; ++j) a.u32(layerState[g][j]), a.u32(0);
        }
        for (int i = 0; i < 14; ++i) a.u32(0);
        for (int i = 0; i < 5; ++i) a.u32(0);  // dimension settings
        a.u32(0);
        a.u32(0);  // widest line drawn
        a.f64(0), a.f64(0), a.f64(1);
        a.u32(0);
        a.u32(0);  // scale marks
        a.f64(0), a.f64(0), a.f64(0), a.f64(0), a.f64(0);
        for (int g = 0; g < 16; ++g)
            for (int j = 0; j < 16; ++j) a.str(g == 0 && j < 3 ? "壁" : "");
        for (int g = 0; g < 16; ++g) a.str(g == 0 ? "1階" : "");
        a.f64(0), a.f64(35), a.u32(0), a.f64(0);  // sun shadows
        if (version >= 300) a.f64(0), a.f64(10);  // sky factor
        a.u32(0);
        for (int i = 0; i < 6; ++i) a.f64(i == 0 || i == 3 ? 1 : 0);  // views
        for (int n = 0; n < (version >= 300 ? 8 : 4); ++n) {
            a.f64(1), a.f64(0), a.f64(0);
            if (version >= 300) a.u32(0);
        }
        if (version >= 300) {
            for (int i = 0; i < 3; ++i) a.f64(0);
            a.u32(0);
            for (int i = 0; i < 3; ++i) a.f64(0);
            a.u32(0);
        }
        for (int i = 0; i < 11; ++i) a.f64(1);  // parallel lines
        for (int i = 0; i < 10; ++i) a.u32(i), a.u32(1);
        for (int i = 0; i < 10; ++i) a.u32(i), a.u32(1), a.f64(0.3);
        for (int i = 0; i < 8; ++i) a.u32(0xFFFF0000), a.u32(8), a.u32(1), a.u32(1);
        for (int i = 0; i < 5; ++i) a.u32(0), a.u32(1), a.u32(1), a.u32(1), a.u32(1);
        for (int i = 0; i < 4; ++i) a.u32(0), a.u32(8), a.u32(1), a.u32(1);
        for (int i = 0; i < 11; ++i) a.u32(0);  // drawing and printing settings
        a.u32(0);                               // drawing time
        a.u32(0);
        for (int i = 0; i < 3; ++i) a.u32(0);
        for (int i = 0; i < 5; ++i) a.f64(0);  // 2.5D views
        for (int i = 0; i < 4; ++i) a.f64(0);  // last lengths and radius
        a.u32(0), a.u32(0);                    // solid colour
        if (version >= 420) {
            for (int n = 0; n <= 256; ++n) a.u32(0), a.u32(1);
            for (int n = 0; n <= 256; ++n) {
                a.str("");
                a.u32(0), a.u32(1), a.f64(0.3);
            }
            for (int n = 0; n <= 32; ++n) a.u32(0), a.u32(8), a.u32(1), a.u32(1);
            for (int n = 0; n <= 32; ++n) {
                a.str("");
                a.u32(0);
                for (int j = 1; j <= 10; ++j) a.f64(0);
            }
        }
        for (int i = 1; i <= 10; ++i) a.f64(2), a.f64(2), a.f64(0), a.u32(1);  // text kinds
        a.f64(2), a.f64(2), a.f64(0), a.u32(1), a.u32(1);
        a.f64(1), a.f64(10);
        a.u32(0);
        for (int i = 0; i < 6; ++i) a.f64(0);
    }
};

}  // namespace jwwtest
