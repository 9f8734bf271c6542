// Room name lettering: the name of a room kind written into the plan as character glyphs
// (drafting elements of code 9), laid out by the room's shape.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/vb_types.h"
#include "core/codes.h"
#include "plan/room_click.h"

namespace brak {

namespace {

constexpr int kLetterGlyphCode = 9;

// The characters of a name (UTF-8 pieces, one per character).
std::vector<std::string> characters(std::string_view name) {
    std::vector<std::string> out;
    for (size_t i = 0; i < name.size();) {
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(name[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        out.emplace_back(name.substr(i, n));
        i += n;
    }
    return out;
}

// The character's code page 932 code as a signed 16-bit value (double-byte codes negative).
int glyphCode(const std::string& character) {
    const std::string b = vb::toCp932(character);
    const unsigned bits =
        b.size() == 1 ? static_cast<unsigned char>(b[0])
                      : (static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1]);
    return static_cast<int16_t>(static_cast<uint16_t>(bits));
}

// GlyphStore: the glyph with its anchor 74 units above the given point, position index 0.
bool glyphStore(RoomClick& c, int x, int y, const std::string& character) {
    int code = 0;
    if (!c.steps([&] { code = glyphCode(character); })) return !c.ended();
    c.buf = {static_cast<float>(x), static_cast<float>(y + 74), 0, static_cast<float>(code),
             kLetterGlyphCode};
    return c.draftElemStore();
}

struct Centre {
    int cx, cy, hx, hy;
};

Centre centreOf(const RoomClick& c) {
    const int cx = vb::CInt((c.x1 + c.x2) / 2.0), cy = vb::CInt((c.y1 + c.y2) / 2.0);
    return {cx, cy, cx - c.x1, cy - c.y1};
}

void letterPair(RoomClick& c, const std::vector<std::string>& name) {
    const Centre m = centreOf(c);
    if (m.hx < m.hy) {
        if (glyphStore(c, m.cx - 75, m.cy - 76, name[0]))
            glyphStore(c, m.cx - 75, m.cy + 76, name[1]);
    } else {
        if (glyphStore(c, m.cx - 150, m.cy, name[0])) glyphStore(c, m.cx + 2, m.cy, name[1]);
    }
}

// 和室, 洋室 and 台所: two characters side by side, only in a room large enough. The product
// of the picked sides is taken wide (it exceeds 16 bits for any real room), in element units.
void letterSized(RoomClick& c, const std::vector<std::string>& name) {
    const long long dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
    if (dx * dy / 200.0 < 23.1) return;
    const Centre m = centreOf(c);
    if (!glyphStore(c, m.cx - 150, m.cy, name[0])) return;
    int code = 0;
    if (!c.steps([&] { code = glyphCode(name[1]); })) return;
    c.buf = {static_cast<float>(m.cx - 150), static_cast<float>(m.cy + 74), 1,
             static_cast<float>(code), kLetterGlyphCode};
    c.draftElemStore();
}

void letterBalcony(RoomClick& c) {
    static const char* const kChars[4] = {"ベ", "ラ", "ン", "ダ"};
    const Centre m = centreOf(c);
    for (int i = 0; i < 4; ++i) {
        const bool column = m.hx < m.hy;
        const int x = column ? m.cx - 75 : m.cx - 300 + 160 * i;
        const int y = column ? m.cy - 250 + 160 * i : m.cy;
        if (!glyphStore(c, x, y, kChars[i])) return;
    }
}

}  // namespace

void RoomNameLetter(RoomClick& c) {
    if (!c.palette.roomText) return;
    auto info = roomKind(c.kind);
    if (!info) return;
    const std::vector<std::string> name = characters(info->name);
    switch (c.kind) {
        case 1:
        case 5:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14:
        case 15:
        case 16:
        case 17:
            letterPair(c, name);
            break;
        case 2:
        case 3:
        case 4:
            letterSized(c, name);
            break;
        case 18:
            letterBalcony(c);
            break;
        default:
            break;
    }
}

}  // namespace brak
