// Small shared routines.
#include "core/helpers.h"

namespace brak {

namespace {

// Strips only the half-width blank, so tabs and line ends stay; a text of nothing but blanks comes
// back empty.
std::string trimBlanks(std::string_view t) {
    size_t b = t.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    size_t e = t.find_last_not_of(' ');
    return std::string(t.substr(b, e - b + 1));
}

}  // namespace

void JisToSjis(vb::Integer& code) {
    unsigned v = code.bits();
    int j1 = static_cast<int>(v >> 8), j2 = static_cast<int>(v & 0xFF);
    int base, offset;
    if (j1 >= 0x21 && j1 <= 0x27) {
        base = 0x81;
        offset = 0x21;
    } else if (j1 >= 0x30 && j1 <= 0x5E) {
        base = 0x88;
        offset = 0x2F;
    } else if (j1 >= 0x5F && j1 <= 0x7C) {
        base = 0xE0;
        offset = 0x5F;
    } else {
        return;
    }
    int s1 = base + (j1 - offset) / 2;
    // Two JIS rows share one lead byte: the first takes trail bytes up to 0x9E, leaving out 0x7F
    // (0x5F gives 0x7E, 0x60 gives 0x80), the second those from 0x9F. Code 0x3021 gives lead 0x88
    // + 1 / 2 = 0x88 and trail 0x21 + 0x7E = 0x9F, so 0x889F.
    int s2 = (j1 - offset) % 2 == 0 ? (j2 < 0x60 ? j2 + 0x1F : j2 + 0x20) : j2 + 0x7E;
    code = vb::Integer::fromBits(static_cast<uint16_t>((s1 << 8) + (s2 & 0xFF)));
}

std::string StrZTrim(std::string_view text) {
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    return trimBlanks(text);
}

std::string PathParent(std::string_view path) {
    size_t p = path.find_last_of("\\/");
    // Position counted from 1 must be greater than 2.
    if (p != std::string_view::npos && p + 1 > 2) return trimBlanks(path.substr(0, p));
    // "/a" and "a/b" come back whole, while "/a/b" gives "/a".
    return trimBlanks(path);
}

}  // namespace brak
