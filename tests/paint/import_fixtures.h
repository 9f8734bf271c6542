// Drawing files for the import's tests and benchmarks: JW-CAD DOS files built from the
// format's offsets, files of many circles round the sheet in the three formats, a DXF plan of
// about 1 MB as CAD programs write it, and small files that cost far more to draw than their
// size, or hold far more elements than their size suggests; and a sink that counts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "jww_writer.h"
#include "paint/drawing_import.h"
#include "support/dxf_writer.h"

namespace importfixtures {

// A sink that only counts what it is handed, each line or curve costing `cost` of work (as a
// surface counts its pixels).
struct CountingSink : pennwyl::DrawingSink {
    explicit CountingSink(long long cost = 0) : cost(cost) {}
    long long cost, n = 0;
    bool mapping(double, double, double, double, bool) override { return true; }
    void line(double, double, double, double) override { ++n; }
    void arc(double, double, double, double, double, double) override { ++n; }
    void ellipse(double, double, double, double, double, double, double, double) override { ++n; }
    bool drawn(long) override { return false; }
    bool poll() override { return false; }
    bool stopped() const override { return false; }
    long long work() const override { return n * cost; }
};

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

// --- Files that cost far more than their size ---

// One block placed by an array of `columns` × `rows` copies at one place, on an A3 sheet.
inline std::string dxfArrayOf(const std::function<void(dxftest::Writer&)>& member, int columns,
                              int rows, double sx = 1) {
    dxftest::Writer w;
    w.header({}, true, {0, 0}, {420, 297}).section("BLOCKS").block("B");
    member(w);
    w.endblk().endsec().section("ENTITIES");
    w.insert("B", {.at = {0, 0}, .sx = sx, .columns = columns, .rows = rows});
    w.endsec().eof();
    return w.ascii("\n");
}

// A circle the size of the sheet in a 32 767 × 32 767 array.
inline std::string dxfSheetCircleArray() {
    return dxfArrayOf([](dxftest::Writer& w) { w.circle({210, 148.5}, 148.5); }, 32767, 32767);
}

// The sheet's diagonal in a 32 767 × 32 767 array.
inline std::string dxfSheetDiagonalArray() {
    return dxfArrayOf([](dxftest::Writer& w) { w.line({0, 0}, {420, 297}); }, 32767, 32767);
}

// An arc squeezed to a line by an x scale of 0, in 52 145 rows.
inline std::string dxfSqueezedArcRows() {
    return dxfArrayOf([](dxftest::Writer& w) { w.arc({210, 148.5}, 140, 10, 350); }, 1, 52145, 0);
}

// A spline of degree 11 (or `degree`) with 60 control points across the sheet, or through 60
// fit points, 1000 × 100 times.
inline std::string dxfSplineArray(int degree = 11, bool fitPoints = false) {
    return dxfArrayOf(
        [=](dxftest::Writer& w) {
            w.entity("SPLINE").integer(70, 8).integer(71, degree);
            for (int i = 0; i < 60; ++i)
                w.point(fitPoints ? 11 : 10, {i * 7.0, i % 2 ? 297.0 : 0.0});
        },
        1000, 100);
}

// 10 000 circles the size of the sheet.
inline std::string dxfSheetCircles() {
    dxftest::Writer w;
    w.header({}, true, {0, 0}, {420, 297}).section("ENTITIES");
    for (int i = 0; i < 10000; ++i) w.circle({210.0 + i % 7, 148.5}, 140.0 + i % 9);
    w.endsec().eof();
    return w.ascii("\n");
}

// Five nested blocks placing the next ten times, the innermost a circle the size of the sheet.
inline std::string jwwNestedSheetCircles() {
    jwwtest::Drawing d(600);
    d.define(1, "circle", {d.circle(0, 0, 140)});
    for (uint32_t level = 2; level <= 5; ++level) {
        std::vector<jwwtest::Drawing::Object> ten;
        for (int i = 0; i < 10; ++i) ten.push_back(d.block(level - 1, i * 0.5, 0, 1, 1, 0));
        d.define(level, "level" + std::to_string(level), std::move(ten));
    }
    for (int i = 0; i < 10; ++i) d.add(d.block(5, 0, i * 0.5, 1, 1, 0));
    return d.bytes();
}

// A line at a sane place beside one reaching 1e308, without a header extent.
inline std::string dxfFarLine() {
    dxftest::Writer w;
    w.section("ENTITIES").line({0, 0}, {10, 10}).line({-1e308, 0}, {1e308, 1e308});
    w.endsec().eof();
    return w.ascii();
}

// Files of many elements, written straight into the text (the writer keeps every pair).

// One LWPOLYLINE of `n` vertices of one digit each, a zigzag: ten bytes a vertex.
inline std::string dxfLongPolyline(size_t n) {
    std::string out =
        "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(n) + "\n70\n0\n";
    out.reserve(out.size() + n * 10 + 32);
    for (size_t i = 0; i < n; ++i) {
        const char v[] = {'1', '0', '\n', char('0' + i % 10),        '\n',
                          '2', '0', '\n', char('0' + (i / 10) % 10), '\n'};
        out.append(v, sizeof v);
    }
    return out + "0\nENDSEC\n0\nEOF\n";
}

// A plan's walls and door swings as `n` LINE and ARC entities on a 100 m grid, with CR LF line
// ends and millimetres to three places, about 76 bytes an entity.
inline std::string dxfLinesAndArcs(size_t n) {
    std::string out =
        "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$EXTMIN\r\n10\r\n0.0\r\n20\r\n0.0\r\n9\r\n"
        "$EXTMAX\r\n10\r\n100000.0\r\n20\r\n100000.0\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\n"
        "ENTITIES\r\n";
    out.reserve(out.size() + n * 80);
    char b[160];
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i % 1000) * 100 + 0.125, y = double(i / 1000 % 1000) * 100 + 0.375;
        const int k = i % 3 == 2
                          ? std::snprintf(b, sizeof b,
                                          "0\r\nARC\r\n8\r\n0\r\n10\r\n%.3f\r\n20\r\n%.3f\r\n"
                                          "40\r\n90.0\r\n50\r\n0.0\r\n51\r\n90.0\r\n",
                                          x, y)
                          : std::snprintf(b, sizeof b,
                                          "0\r\nLINE\r\n8\r\n0\r\n10\r\n%.3f\r\n20\r\n%.3f\r\n"
                                          "11\r\n%.3f\r\n21\r\n%.3f\r\n",
                                          x, y, x + (i % 2 ? 0 : 90.0), y + (i % 2 ? 90.0 : 0));
        out.append(b, size_t(k));
    }
    return out + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

}  // namespace importfixtures
