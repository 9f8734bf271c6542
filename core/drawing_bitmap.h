// The drawing bitmap: the drawing (or a picked region of it) drawn at a bitmap's size, saved
// as "無題.bmp" in the BMP folder, and the paint program started on it (BmpSaku, PACALL).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/canvas.h"

namespace brak {

struct ViewGeometry;

constexpr const char* kBitmapFileName = "無題.bmp";

// The bitmap's path: the BMP folder (item 3), else the data folder, with "/" appended when
// needed; the bare name when both are empty.
std::string bitmapPath(const std::string& bmpFolder, const std::string& dataFolder);

struct BitmapSize {
    int width, height;
};
// Sizes of the region tool by list position: 0 600 × 424, 1 1000 × 707, other 1500 × 1061.
BitmapSize regionBitmapSize(int listIndex);
// The region (x1, y1)-(x2, y2) in any order, fitted to the bitmap's proportions by moving
// its right or bottom edge.
UserScale regionBitmapScale(double x1, double y1, double x2, double y2, BitmapSize size);

// The window bitmap: the picture's size (pixels) and scale for what the window shows.
struct WindowBitmap {
    int width, height;
    UserScale scale;
};
WindowBitmap windowBitmapGeometry(const ViewGeometry& view, const UserScale& current);

// The program file of a program started by name (the paint editions "Hurlaven", "Pennwyl",
// the plot printer "GARVINE" …): "Name.EXE" or "Name" in any letter case, looked for in the
// program folder, then in the folders the programs are installed in (in the build tree each
// program lies in its own folder beside the running one's). Nothing when it is in none.
std::optional<std::filesystem::path> findProgram(App& app, const std::string& name);
inline std::optional<std::filesystem::path> findPaintEdition(App& app, const std::string& edition) {
    return findProgram(app, edition);
}

// FormSakuz.BmpSaku: asks, draws the bitmap, saves it and starts the paint program on it.
void BmpSaku(App& app);
// FormSakuz.PACALL: starts the first paint program present (Hurlaven, then Pennwyl) with the
// bitmap's path as its one argument; says so when none can be started.
void PACALL(App& app, const std::string& bitmapFile);

// The message texts of a failed paint launch.
constexpr const char* kPaintMissingText = "ぺいんとプログラムが見つかりません｡";
constexpr const char* kPaintFailedText = "ぺいんとプログラムを起動できません｡";

}  // namespace brak
