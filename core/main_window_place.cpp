// ZKMA.siz: reading, fitting to the screen and writing the main window's place.
#include "core/main_window_place.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "common/files.h"
#include "common/vb_format.h"
#include "common/vb_text.h"
#include "common/vb_types.h"

namespace brak {

namespace {

// Whether a line is a plain decimal number with blanks around it: a sign, digits with a
// point, an exponent ("E" or "D"). Checked in one pass, whatever the length of the line.
bool plainNumberLine(std::string_view t) {
    size_t i = 0, n = t.size();
    auto blanks = [&] {
        while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
    };
    auto digits = [&] {
        size_t from = i;
        while (i < n && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    blanks();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    bool whole = digits();
    bool fraction = false;
    if (i < n && t[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (!whole && !fraction) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    blanks();
    return i == n;
}

// One line as a whole number: blanks around a plain decimal number; anything else, and a
// number too large for a double, is unset.
std::optional<int> lineValue(const std::string& line) {
    if (!plainNumberLine(line)) return std::nullopt;
    std::string t;
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '+') t += (c == 'd' || c == 'D') ? 'e' : c;
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    v = vb::roundHalfEven(v);
    if (!std::isfinite(v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int>(v);
}

constexpr PixelRect kDesignPlace{630 / kTwipsPerPixel, 2280 / kTwipsPerPixel, 8985 / kTwipsPerPixel,
                                 6780 / kTwipsPerPixel};

}  // namespace

SavedWindowPlace parseWindowPlace(const std::string& bytes) {
    SavedWindowPlace p;
    vb::TextReader in(bytes);
    std::optional<int>* fields[5] = {&p.state, &p.top, &p.left, &p.height, &p.width};
    for (int i = 0; i < 5; ++i) {
        if (in.eof()) break;
        *fields[i] = lineValue(in.lineInput());
    }
    if (p.state && (*p.state < 0 || *p.state > 2)) p.state.reset();
    if (p.height && *p.height <= 0) p.height.reset();
    if (p.width && *p.width <= 0) p.width.reset();
    return p;
}

SavedWindowPlace readWindowPlace(const std::string& appDir) {
    try {
        std::optional<vb::fs::path> path = vb::resolveFile(appDir, "ZKMA.siz");
        if (!path) return {};
        return parseWindowPlace(vb::readWholeFile(*path, 64 * 1024));
    } catch (...) {
        return {};
    }
}

WindowPlacement placeWindow(const SavedWindowPlace& saved, const PixelRect& available) {
    WindowPlacement w;
    w.maximized = saved.state && *saved.state == 2;
    PixelRect r = kDesignPlace;
    if (available.width > 0 && available.height > 0) {
        // A first start takes most of the screen, so that the drawing window is large; the
        // size the user leaves is kept from then on.
        r.width = std::max(r.width, available.width * 9 / 10);
        r.height = std::max(r.height, available.height * 9 / 10);
        r.x = available.x + (available.width - r.width) / 2;
        r.y = available.y + (available.height - r.height) / 2;
    }
    if (saved.state && *saved.state == 0 && saved.height && saved.width) {
        r.x = saved.left.value_or(0) / kTwipsPerPixel;
        r.y = saved.top.value_or(0) / kTwipsPerPixel;
        r.width = *saved.width / kTwipsPerPixel;
        r.height = *saved.height / kTwipsPerPixel;
    }
    if (available.width > 0 && available.height > 0) {
        r.width = std::clamp(r.width, std::min(120, available.width), available.width);
        r.height = std::clamp(r.height, std::min(80, available.height), available.height);
        r.x = std::clamp(r.x, available.x, available.x + available.width - r.width);
        r.y = std::clamp(r.y, available.y, available.y + available.height - r.height);
    }
    w.rect = r;
    return w;
}

PixelRect fitFrameOnScreen(const PixelRect& client, const FrameMargins& frame,
                           const PixelRect& available, int minWidth, int minHeight) {
    if (available.width <= 0 || available.height <= 0) return client;
    const int dw = frame.left + frame.right, dh = frame.top + frame.bottom;
    PixelRect r = client;
    r.width = std::max(std::min(r.width, available.width - dw), minWidth);
    r.height = std::max(std::min(r.height, available.height - dh), minHeight);
    // The frame's corner on the screen; where the window is larger than the screen even at its
    // least size, its top left stays in view, where the menus and the title are.
    const int fx = std::max(
        available.x, std::min(r.x - frame.left, available.x + available.width - (r.width + dw)));
    const int fy = std::max(
        available.y, std::min(r.y - frame.top, available.y + available.height - (r.height + dh)));
    r.x = fx + frame.left;
    r.y = fy + frame.top;
    return r;
}

PixelRect placeClearOf(int width, int height, const PixelRect& keepClear,
                       const PixelRect& available, int gap) {
    const int left = available.x, top = available.y;
    const int right = available.x + available.width, bottom = available.y + available.height;
    auto along = [](int at, int size, int lo, int hi) {
        return std::max(lo, std::min(at, hi - size));
    };
    const int alignedY = along(keepClear.y, height, top, bottom);
    const int alignedX = along(keepClear.x, width, left, right);
    const int afterX = keepClear.x + keepClear.width + gap;
    const int afterY = keepClear.y + keepClear.height + gap;
    const int beforeX = keepClear.x - gap - width, beforeY = keepClear.y - gap - height;
    if (afterX + width <= right) return {afterX, alignedY, width, height};
    if (afterY + height <= bottom) return {alignedX, afterY, width, height};
    if (beforeX >= left) return {beforeX, alignedY, width, height};
    if (beforeY >= top) return {alignedX, beforeY, width, height};
    return {std::max(left, right - width), along(afterY, height, top, bottom), width, height};
}

std::string windowPlaceText(int state, double top, double left, double height, double width) {
    vb::TextWriter out;
    out.print({state});
    out.print({static_cast<float>(top)});
    out.print({static_cast<float>(left)});
    out.print({static_cast<float>(height)});
    out.print({static_cast<float>(width)});
    return out.bytes();
}

bool writeWindowPlace(const std::string& appDir, int state, double top, double left, double height,
                      double width) {
    try {
        vb::safeSave(vb::filePath(appDir, "ZKMA.siz"),
                     windowPlaceText(state, top, left, height, width));
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace brak
