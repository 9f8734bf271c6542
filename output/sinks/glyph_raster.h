// Characters of the drawing text as strokes: one character at a time is drawn black on white
// into a small offscreen picture in the pinned IPA Gothic face, read back into a grid of
// cells, and the runs of set cells along rows, columns and both diagonals become strokes, so
// that any plotter can draw kanji.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace brak {

// The cell count less one: the grid is (N + 1) × (N + 1) = 16 × 16 pixels, the 240-twip box at
// 96 dots per inch.
constexpr int kGlyphCell = 15;

// M(c, r) for columns and rows 1 to N + 1; the cells around them read as 0.
struct GlyphGrid {
    std::array<std::array<uint8_t, kGlyphCell + 4>, kGlyphCell + 4> cells{};
    int at(int c, int r) const {
        if (c < 0 || r < 0 || c >= static_cast<int>(cells.size()) ||
            r >= static_cast<int>(cells.size()))
            return 0;
        return cells[static_cast<size_t>(c)][static_cast<size_t>(r)];
    }
    void set(int c, int r, int v) {
        cells[static_cast<size_t>(c)][static_cast<size_t>(r)] = static_cast<uint8_t>(v);
    }
};

// One stroke from cell (c1, r1) to cell (c2, r2).
struct GlyphRun {
    int c1, r1, c2, r2;
    bool operator==(const GlyphRun&) const = default;
};

// The runs of a grid: the horizontal pass (row by row), the vertical pass, the falling
// diagonals, the rising diagonals. Lone cells give no stroke.
std::vector<GlyphRun> glyphRuns(const GlyphGrid& m);

// The character drawn with its cell's top-left corner at the picture's corner, 12 points at
// 96 dots per inch, without antialiasing; a cell is set where the pixel is not exactly white.
GlyphGrid renderGlyph(const QString& character);

// The character of a stored code in the system code page: single-byte codes below 256,
// double-byte Shift_JIS codes as lead byte × 256 + trail byte (a negative field stands for
// the codes from &H8000). Empty when the code is no character.
QString characterOfCode(uint16_t code);

// Runs per code, rendered once per plot run.
class GlyphCache {
  public:
    const std::vector<GlyphRun>& runs(uint16_t code);

  private:
    std::map<uint16_t, std::vector<GlyphRun>> runs_;
};

}  // namespace brak
