// Small part and pattern files made byte by byte for the tests: Windows Metafiles, GEM Images
// and Photo CD image packs.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QRgb>
#include <initializer_list>
#include <vector>

namespace part_bytes {

inline void putLe(QByteArray& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

inline void putBe16(QByteArray& b, int v) {
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

// A metafile's records; bytes() puts the headers in front.
struct Metafile {
    QByteArray records;
    int objects = 0;

    void record(int function, std::initializer_list<int> params) {
        putLe(records, uint32_t(3 + params.size()), 4);
        putLe(records, uint32_t(function), 2);
        for (int p : params) putLe(records, uint32_t(p), 2);
    }
    static int lo(QRgb c) { return qRed(c) | (qGreen(c) << 8); }
    static int hi(QRgb c) { return qBlue(c); }
    void windowOrg(int x, int y) { record(0x020B, {y, x}); }
    void windowExt(int x, int y) { record(0x020C, {y, x}); }
    // Pen and brush styles: 0 solid, 5 (pen) or 1 (brush) none.
    void pen(int style, QRgb c) {
        record(0x02FA, {style, 1, 0, lo(c), hi(c)});
        select();
    }
    void brush(int style, QRgb c) {
        record(0x02FC, {style, lo(c), hi(c), 0});
        select();
    }
    void select() { record(0x012D, {objects++}); }
    void rectangle(QRect r) {
        record(0x041B, {r.y() + r.height(), r.x() + r.width(), r.y(), r.x()});
    }
    // A font `height` units high of the face (at most 31 bytes).
    void font(int height, const char* face) {
        QByteArray name(face);
        name.resize(32, '\0');
        putLe(records, uint32_t(3 + 9 + 16), 4);
        putLe(records, 0x02FB, 2);
        for (int v : {-height, 0, 0, 0, 400, 0, 0, 0, 0}) putLe(records, uint32_t(v), 2);
        records.append(name);
        select();
    }
    void text(int x, int y, const char* s) {
        QByteArray t(s);
        if (t.size() % 2) t.append('\0');
        putLe(records, uint32_t(3 + 1 + t.size() / 2 + 2), 4);
        putLe(records, 0x0521, 2);
        putLe(records, uint32_t(qstrlen(s)), 2);
        records.append(t);
        putLe(records, uint32_t(y), 2);
        putLe(records, uint32_t(x), 2);
    }

    // A StretchDIB of a 24-bit bitmap given bottom row first (`header` its header size,
    // 40 for a sound file) over the destination rectangle.
    void bitmap(QRect to, int width, int height, const std::vector<QRgb>& bottomUp,
                uint32_t header = 40) {
        QByteArray dib;
        putLe(dib, header, 4);
        putLe(dib, uint32_t(width), 4);
        putLe(dib, uint32_t(height), 4);
        putLe(dib, 1, 2);
        putLe(dib, 24, 2);
        for (int i = 0; i < 6; ++i) putLe(dib, 0, 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb c =
                    size_t(y * width + x) < bottomUp.size() ? bottomUp[y * width + x] : 0;
                for (int v : {qBlue(c), qGreen(c), qRed(c)}) dib.append(char(v));
            }
            while (dib.size() % 4) dib.append('\0');
        }
        QByteArray params;
        putLe(params, 0x00CC0020, 4);  // copy the source
        for (int v : {0, height, width, 0, 0, to.height(), to.width(), to.y(), to.x()})
            putLe(params, uint32_t(v), 2);
        params += dib;
        putLe(records, uint32_t(3 + params.size() / 2), 4);
        putLe(records, 0x0F43, 2);
        records += params;
    }

    // With a frame, the placeable header (in 1/`inch` inch); with `end`, the end record.
    QByteArray bytes(QRect frame = {}, int inch = 1440, bool end = true) const {
        QByteArray b;
        if (!frame.isNull()) {
            putLe(b, 0x9AC6CDD7, 4);
            putLe(b, 0, 2);
            for (int v : {frame.left(), frame.top(), frame.left() + frame.width(),
                          frame.top() + frame.height()})
                putLe(b, uint32_t(v), 2);
            putLe(b, uint32_t(inch), 2);
            putLe(b, 0, 4);
            uint32_t sum = 0;
            for (int i = 0; i < 10; ++i) sum ^= uint8_t(b[2 * i]) | (uint8_t(b[2 * i + 1]) << 8);
            putLe(b, sum, 2);
        }
        QByteArray body = records;
        if (end) body.append("\x03\x00\x00\x00\x00\x00", 6);
        putLe(b, 1, 2);      // in memory
        putLe(b, 9, 2);      // header words
        putLe(b, 0x300, 2);  // Windows 3
        putLe(b, uint32_t(9 + body.size() / 2), 4);
        putLe(b, uint32_t(objects), 2);
        putLe(b, 8, 4);  // largest record
        putLe(b, 0, 2);
        return b + body;
    }
};

// A GEM Image: the header (with an XIMG palette when one is given) and the packed lines.
inline QByteArray gemImage(int planes, int width, int height, const QByteArray& lines,
                           const std::vector<QRgb>& palette = {}, int patternBytes = 1) {
    QByteArray b;
    const int headerWords = palette.empty() ? 8 : 11 + 3 * int(palette.size());
    for (int v : {1, headerWords, planes, patternBytes, 85, 85, width, height}) putBe16(b, v);
    if (!palette.empty()) {
        b.append("XIMG");
        putBe16(b, 0);
        for (QRgb c : palette)
            for (int v : {qRed(c), qGreen(c), qBlue(c)}) putBe16(b, (v * 1000 + 127) / 255);
    }
    return b + lines;
}

// A Photo CD image pack with its three base layers in neutral grey (luma 100) and the top-left
// 2 × 2 pixels of each red; `turn` is the pack's orientation code. `size` cuts it short.
constexpr int kPcdGreyLuma = 100;
inline QByteArray photoCd(int turn, int size = 0xC0000) {
    QByteArray b(0xC0000, '\0');
    b.replace(0x800, 7, "PCD_IPI");
    b[0xE02] = char(turn);
    struct Layer {
        int offset, width, height;
    };
    for (Layer l : {Layer{0x2000, 192, 128}, Layer{0xB800, 384, 256}, Layer{0x30000, 768, 512}}) {
        for (int pair = 0; pair < l.height / 2; ++pair) {
            const int rows = l.offset + pair * l.width * 3;
            for (int i = 0; i < 2 * l.width; ++i) b[rows + i] = char(kPcdGreyLuma);
            for (int i = 0; i < l.width / 2; ++i) {
                b[rows + 2 * l.width + i] = char(156);
                b[rows + 2 * l.width + l.width / 2 + i] = char(pair == 0 && i == 0 ? 220 : 137);
            }
        }
    }
    b.truncate(size);
    return b;
}

}  // namespace part_bytes
