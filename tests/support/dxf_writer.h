// A small DXF writer for the tests: group-code pairs as the format defines them, written as
// ASCII (CR LF, LF or CR line ends) or in the binary form (the sentinel, two-byte codes, and
// each value in the type its code range has), with helpers for the sections, tables, blocks and
// the common entities.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace dxftest {

struct Point {
    double x = 0, y = 0, z = 0;
};

class Writer {
  public:
    Writer& pair(int code, const std::string& v) { return add({code, Text, v, 0}); }
    Writer& pair(int code, const char* v) { return add({code, Text, v, 0}); }
    Writer& real(int code, double v) { return add({code, Real, {}, v}); }
    Writer& integer(int code, int v) { return add({code, Integer, {}, double(v)}); }
    // A point: its X under `code`, Y under code + 10, Z under code + 20.
    Writer& point(int code, Point p, bool z = true) {
        real(code, p.x).real(code + 10, p.y);
        return z ? real(code + 20, p.z) : *this;
    }

    Writer& section(const char* name) { return pair(0, "SECTION").pair(2, name); }
    Writer& endsec() { return pair(0, "ENDSEC"); }
    Writer& eof() { return pair(0, "EOF"); }
    Writer& header(const std::vector<std::pair<std::string, std::string>>& texts,
                   bool extent = false, Point min = {}, Point max = {}) {
        section("HEADER");
        for (const auto& [name, value] : texts)
            pair(9, name).pair(name == "$DWGCODEPAGE" ? 3 : 1, value);
        if (extent) pair(9, "$EXTMIN").point(10, min).pair(9, "$EXTMAX").point(10, max);
        return endsec();
    }
    struct LayerEntry {
        std::string name;
        int colour = 7, flags = 0;
    };
    Writer& layers(const std::vector<LayerEntry>& list) {
        section("TABLES").pair(0, "TABLE").pair(2, "LAYER").integer(70, int(list.size()));
        for (const auto& l : list)
            pair(0, "LAYER")
                .pair(2, l.name)
                .integer(70, l.flags)
                .integer(62, l.colour)
                .pair(6, "CONTINUOUS");
        return pair(0, "ENDTAB").endsec();
    }
    Writer& block(const std::string& name, Point base = {}) {
        return pair(0, "BLOCK").pair(8, "0").pair(2, name).integer(70, 0).point(10, base);
    }
    Writer& endblk() { return pair(0, "ENDBLK").pair(8, "0"); }

    Writer& entity(const char* kind, const std::string& layer = "0") {
        return pair(0, kind).pair(8, layer);
    }
    Writer& line(Point a, Point b, const std::string& layer = "0") {
        return entity("LINE", layer).point(10, a).point(11, b);
    }
    Writer& circle(Point c, double r, const std::string& layer = "0") {
        return entity("CIRCLE", layer).point(10, c).real(40, r);
    }
    Writer& arc(Point c, double r, double a0, double a1) {
        return entity("ARC").point(10, c).real(40, r).real(50, a0).real(51, a1);
    }
    struct Placement {
        Point at;
        double sx = 1, sy = 1, rotation = 0;
        int columns = 1, rows = 1;
        double columnSpacing = 0, rowSpacing = 0;
    };
    Writer& insert(const std::string& name, const Placement& p, const std::string& layer = "0") {
        entity("INSERT", layer).pair(2, name).point(10, p.at);
        if (p.sx != 1) real(41, p.sx);
        if (p.sy != 1) real(42, p.sy);
        if (p.rotation != 0) real(50, p.rotation);
        if (p.columns != 1) integer(70, p.columns);
        if (p.rows != 1) integer(71, p.rows);
        if (p.columnSpacing != 0) real(44, p.columnSpacing);
        if (p.rowSpacing != 0) real(45, p.rowSpacing);
        return *this;
    }
    Writer& text(Point at, const std::string& t) {
        return entity("TEXT").point(10, at).real(40, 2.5).pair(1, t);
    }
    Writer& face(Point a, Point b, Point c, Point d, int invisible = 0) {
        entity("3DFACE").point(10, a).point(11, b).point(12, c).point(13, d);
        return invisible ? integer(70, invisible) : *this;
    }

    // The pairs so far, a rough measure of the file's size.
    size_t size() const { return pairs_.size() * 12; }

    std::string ascii(const char* eol = "\r\n") const {
        std::string out;
        for (const Item& p : pairs_) {
            out += std::to_string(p.code) + eol;
            if (p.type == Text) out += p.text;
            if (p.type == Real) out += number(p.number);
            if (p.type == Integer) out += std::to_string(int(p.number));
            out += eol;
        }
        return out;
    }

    // The binary form of R13 and later: each value in the type its code's range has.
    std::string binary() const {
        std::string out("AutoCAD Binary DXF\r\n\x1a\0", 22);
        auto put = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
        for (const Item& p : pairs_) {
            const int16_t c = int16_t(p.code);
            put(&c, 2);
            const Kind kind = kindOf(p.code);
            const double d = p.type == Text ? std::atof(p.text.c_str()) : p.number;
            if (kind == Kind::String || kind == Kind::Chunk) {
                const std::string t = p.type == Text ? p.text : number(p.number);
                if (kind == Kind::Chunk) out += char(uint8_t(t.size()));
                out += t;
                if (kind == Kind::String) out += '\0';
            } else if (kind == Kind::Int16) {
                const int16_t w = int16_t(d);
                put(&w, 2);
            } else if (kind == Kind::Int32) {
                const int32_t w = int32_t(d);
                put(&w, 4);
            } else if (kind == Kind::Int64) {
                const int64_t w = int64_t(d);
                put(&w, 8);
            } else if (kind == Kind::Bool) {
                out += char(d != 0);
            } else {
                put(&d, 8);
            }
        }
        return out;
    }

    // The value type of a code's range, as the format defines them.
    enum class Kind { String, Real, Int16, Int32, Int64, Bool, Chunk };
    static Kind kindOf(int c) {
        auto in = [c](int a, int b) { return c >= a && c <= b; };
        if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059))
            return Kind::Real;
        if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) ||
            in(1060, 1070))
            return Kind::Int16;
        if (in(90, 99) || in(420, 429) || in(440, 459) || c == 1071) return Kind::Int32;
        if (in(160, 169)) return Kind::Int64;
        if (in(290, 299)) return Kind::Bool;
        if (in(310, 319) || c == 1004) return Kind::Chunk;
        return Kind::String;
    }

  private:
    enum Type { Text, Real, Integer };
    struct Item {
        int code;
        Type type;
        std::string text;
        double number;
    };
    Writer& add(Item item) {
        pairs_.push_back(std::move(item));
        return *this;
    }
    static std::string number(double d) {
        char b[40];
        std::snprintf(b, sizeof b, "%.12g", d);
        std::string s = b;
        if (s.find_first_of(".e") == std::string::npos) s += ".0";
        return s;
    }
    std::vector<Item> pairs_;
};

}  // namespace dxftest
