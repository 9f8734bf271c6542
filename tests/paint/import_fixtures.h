// Drawing files for the import's tests and benchmarks: JW-CAD DOS files built from the
// format's offsets, files of many circles round the sheet in the three formats, and a DXF plan
// of about 1 MB as CAD programs write it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "jww_writer.h"
#include "support/dxf_writer.h"

namespace importfixtures {

struct Bytes {
    std::string d;
    explicit Bytes(size_t n) : d(n, '\0') {}
    template <class T>
    void put(size_t at, T v) {
        if (d.size() < at + sizeof(T)) d.resize(at + sizeof(T), '\0');
        std::memcpy(d.data() + at, &v, sizeof(T));
    }
    void text(size_t at, const std::string& t) {
        if (d.size() < at + t.size()) d.resize(at + t.size(), '\0');
        std::memcpy(d.data() + at, t.data(), t.size());
    }
};

// A DOS file with the header text, every selector shown, and the records appended.
inline Bytes jwc(const std::string& header, bool fEdition = false) {
    const size_t e = fEdition ? 32 : 0;
    Bytes b(2389 + e);
    if (fEdition) b.put<uint8_t>(22, 'f');
    b.text(200, header + std::string(200 - header.size(), ' '));
    for (size_t i = 0; i < 256; ++i) b.put<uint8_t>(2117 + e + i, 1);
    return b;
}

inline void jwcLine(Bytes& b, float x1, float y1, float x2, float y2, uint8_t selector = 0) {
    const size_t R = b.d.size();
    b.put(R, x1), b.put(R + 4, y1), b.put(R + 8, x2), b.put(R + 12, y2);
    b.put<uint8_t>(R + 18, selector);
    b.put<uint8_t>(R + 21, 0);
}

inline void jwcArc(Bytes& b, float cx, float cy, float r, int16_t flat, int32_t a1, int32_t a2,
                   int32_t a3) {
    const size_t R = b.d.size();
    b.put(R, cx), b.put(R + 4, cy), b.put(R + 8, r), b.put(R + 12, flat);
    b.put(R + 14, a1), b.put(R + 18, a2), b.put(R + 22, a3);
    b.put<uint8_t>(R + 28, 0);
    b.put<uint8_t>(R + 31, 0);
}

// Nineteen in twenty of the circles lie round the whole sheet, the twentieth crosses it in a
// flat cap.
inline std::string dxfCirclesPastTheSheet() {
    dxftest::Writer w;
    w.header({}, true, {0, 0}, {420, 297}).section("ENTITIES");
    for (int i = 0; i < 20000; ++i) {
        if (i % 20)
            w.circle({210.0 + i % 40, 148.5}, 300 + i % 50);
        else
            w.circle({210, -5000}, 5000.0 + 10 + i % 100);
    }
    w.endsec().eof();
    return w.ascii();
}

inline std::string jwwCirclesPastTheSheet() {
    jwwtest::Drawing d(600);
    for (int i = 0; i < 10000; ++i)
        d.add(i % 20 ? d.circle(i % 40, 0, 300 + i % 50) : d.circle(0, -3000, 2900 + i % 100));
    return d.bytes();
}

inline std::string jwcArcsPastTheSheet() {
    Bytes b = jwc("0,32767,,,,,,,,,,3");
    for (int i = 0; i < 32767; ++i) {
        if (i % 20)
            jwcArc(b, 210.0f + i % 40, 148.5f, 300.0f + i % 50, 0, 10 * 65536, 350 * 65536, 0);
        else
            jwcArc(b, 210, -3000, 3000.0f + i % 100, 0, 60 * 65536, 120 * 65536, 0);
    }
    return b.d;
}

// A plan of about 1 MB as a CAD program writes it: layers, a door block placed at every
// room, walls as closed LWPOLYLINEs, lines, arcs, circles, texts and dimensions' lines.
inline std::string dxfPlan() {
    dxftest::Writer w;
    w.header({{"$ACADVER", "AC1015"}, {"$DWGCODEPAGE", "ANSI_932"}});
    w.layers({{"WALL", 7}, {"DOOR", 3}, {"TEXT", 2}, {"HIDDEN", -1}});
    w.section("BLOCKS").block("DOOR").line({0, 0}, {900, 0}, "DOOR");
    w.arc({0, 0}, 900, 0, 90).endblk().endsec();
    w.section("ENTITIES");
    for (int i = 0; w.size() < 1'000'000; ++i) {
        const double x = (i % 40) * 4000.0, y = (i / 40) * 4000.0;
        w.entity("LWPOLYLINE", "WALL").integer(90, 4).integer(70, 1);
        for (auto [px, py] : {std::pair{0.0, 0.0}, {3600.0, 0.0}, {3600.0, 3600.0}, {0.0, 3600.0}})
            w.real(10, x + px).real(20, y + py);
        w.line({x + 1800, y}, {x + 1800, y + 3600}, "WALL");
        w.circle({x + 600, y + 600}, 150, "WALL");
        w.arc({x + 3000, y + 3000}, 300, 180, 270);
        w.insert("DOOR", {.at = {x + 200, y}, .rotation = double(i % 4) * 90}, "DOOR");
        w.text({x + 1000, y + 1000}, "洋室");
        w.line({x, y - 300}, {x + 3600, y - 300}, "HIDDEN");
    }
    w.endsec().eof();
    return w.ascii();
}

}  // namespace importfixtures
