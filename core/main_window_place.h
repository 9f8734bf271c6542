// The main window's place on the screen, kept in ZKMA.siz in the program folder: window state,
// Top, Left, Height and Width in twips, one number a line. Read leniently (32-bit values, a
// missing or unreadable value stays unset) and fitted to the screen, so that a file written on
// a wider screen or damaged by hand never puts the window out of reach.
#pragma once

#include <optional>
#include <string>

namespace brak {

constexpr int kTwipsPerPixel = 15;

struct SavedWindowPlace {
    std::optional<int> state;                     // 0 normal, 1 minimized, 2 maximized
    std::optional<int> top, left, height, width;  // twips
};

// Reads the five values; each must be 0 to 2 (state) or greater than 0 (height, width).
SavedWindowPlace parseWindowPlace(const std::string& bytes);
// Reads ZKMA.siz from the program folder; a missing or unreadable file gives nothing set.
SavedWindowPlace readWindowPlace(const std::string& appDir);

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlacement {
    bool maximized = false;  // the saved state was 2; the saved geometry is not applied
    PixelRect rect;          // where a normal window goes, in pixels, inside the screen
};

// The window's place for a saved state on a screen of `available` pixels: the saved geometry
// when the state is normal and both sizes are set, else nine tenths of the screen in its middle
// (at least the design size, 8985 × 6780 twips); either way shrunk to the screen and moved
// onto it.
WindowPlacement placeWindow(const SavedWindowPlace& saved, const PixelRect& available);

// The frame a window manager puts round a window: its widths on each side, in pixels.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The window's inside (`client`, in pixels) moved and shrunk, no smaller than `minWidth` ×
// `minHeight`, so that the whole window with its frame lies on the screen `available`: a place
// kept from a larger screen, or a frame that the window manager adds only once the window is
// shown, never leaves a part of it below or beside the screen.
PixelRect fitFrameOnScreen(const PixelRect& client, const FrameMargins& frame,
                           const PixelRect& available, int minWidth = 0, int minHeight = 0);

// Where a window of `width` × `height` pixels (its frame included) goes on the screen
// `available` so that it covers nothing of `keepClear`, `gap` pixels away from it: right of it,
// else below it, else left of it, else above it, aligned with its top or left edge as far as the
// screen allows; when no side has room, the screen's right end, as far from it as it goes.
PixelRect placeClearOf(int width, int height, const PixelRect& keepClear,
                       const PixelRect& available, int gap = 8);

// The file text for a window state and geometry in twips (numeric print form, CRLF).
std::string windowPlaceText(int state, double top, double left, double height, double width);
// Writes ZKMA.siz safely; false when it cannot be written.
bool writeWindowPlace(const std::string& appDir, int state, double top, double left, double height,
                      double width);

}  // namespace brak
