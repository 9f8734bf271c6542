// The sheet table of the standard drawings and its preview.
#include "output/runs/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/record_file.h"
#include "common/vb_types.h"
#include "project/drawing_files.h"

namespace brak {

namespace {

constexpr Rgb kFrameFill{102, 162, 210};
constexpr Rgb kGuideGrey{0xCC, 0xCC, 0xCC};
constexpr Rgb kUnplottedGrey{0xC0, 0xC0, 0xC0};
constexpr Rgb kPlotAreaEdge{0xD0, 0x20, 0x20};

// Width and height are rounded separately and exchanged only afterwards, so turning a drawing
// never changes its rounded sizes. A width of 120 at paper factor 1 and scale factor 2 gives 240.
SheetFrame frameOf(const VbArray<Integer>& t, int row, double paperFactor, double scaleFactor) {
    SheetFrame f;
    f.width = vb::CInt(t(row, kSheetWidth) * paperFactor * scaleFactor);
    f.height = vb::CInt(t(row, kSheetHeight) * paperFactor * scaleFactor);
    if (t(row, kSheetTurn) == 2) std::swap(f.width, f.height);
    return f;
}

// Record 1 of a drawing file of the set, or nothing when the file holds no drawing. A file of
// no records or of its header alone is removed, as nothing refers to it; the data folder's
// lock keeps a save from putting a new file in its place between the read and the removal.
std::optional<vb::RecordFile> headerRecord(const AppState& drawing, const std::string& ext) {
    vb::fs::path path = setFilePath(drawing, ext);
    DataFolderLock lock(drawing, DataFolderLock::Mode::Shared);
    std::optional<std::string> bytes = readIfPresent(path, maxFileBytes(ext));
    if (!bytes) return std::nullopt;
    // Only these two exact sizes are removed. A file of another size below two records also counts
    // as holding no drawing but stays on disk.
    if (bytes->size() == 0 || bytes->size() == static_cast<size_t>(kRecordBytes)) {
        // The error code keeps a failed removal from throwing; the answer is nothing either way.
        std::error_code ec;
        vb::fs::remove(path, ec);
        return std::nullopt;
    }
    if (bytes->size() < 2u * kRecordBytes) return std::nullopt;
    return vb::RecordFile(std::vector<uint8_t>(bytes->begin(), bytes->end()), kRecordBytes);
}

// The four values land in neighbouring columns 9 to 12, so `firstValue` must be in the order min
// x, max x, min y, max y. With a module of 1000, mm is 0.5, and an extent of 9600 gives 9600 / 48
// * 0.5 = 100.
void fillRow(VbArray<Integer>& t, int row, const vb::RecordFile& f, int firstValue[4], int module) {
    for (int k = 0; k < 4; ++k) t(row, kSheetMinX + k) = f.value(1, firstValue[k]);
    const double mm = module / 2000.0;
    t(row, kSheetWidth) = vb::CInt((t(row, kSheetMaxX) - t(row, kSheetMinX)) / 48.0 * mm);
    t(row, kSheetHeight) = vb::CInt((t(row, kSheetMaxY) - t(row, kSheetMinY)) / 48.0 * mm);
}

// The rows of one output's sheet: how many, their frames and names.
struct SheetRows {
    // The frame and name functions are what differs between the two outputs; removing and drawing
    // are written once over them.
    int count;
    SheetFrame (*frame)(const VbArray<Integer>&, int, double);
    std::string (*name)(int);
};

// Goes on after a hit, so overlapping drawings under one point are all removed. A frame of 40 by
// 30 at (150, 80) still holds the point (190, 110).
int removeAt(VbArray<Integer>& t, double x, double y, double paperFactor, const SheetRows& rows) {
    int removed = 0;
    for (int row = 1; row <= rows.count; ++row) {
        if (t(row, kSheetPresent) != 1 || t(row, kSheetPlaced) <= 0) continue;
        const int fx = t(row, kSheetX), fy = t(row, kSheetY);
        const SheetFrame f = rows.frame(t, row, paperFactor);
        if (fx <= x && x <= fx + f.width && fy <= y && y <= fy + f.height) {
            t(row, kSheetPlaced) = 0;
            ++removed;
        }
    }
    return removed;
}

// The sheet outside the plotted window greyed, the window outlined.
void drawPlotArea(Canvas& c, const SheetRect& a) {
    // The window is clamped to the sheet for the grey strips, so a window reaching past an edge
    // gets no strip there. The upper and lower strips take the full width, the side strips only
    // the height between them, so none overlap. The outline keeps the unclamped window.
    const UserScale s = c.scale();
    const double L = s.left, T = s.top, R = s.left + s.width, B = s.top + s.height;
    const double l = std::clamp(a.left, L, R), r = std::clamp(a.right, L, R);
    const double t = std::clamp(a.top, T, B), b = std::clamp(a.bottom, T, B);
    if (T < t) c.filledBox(L, T, R, t, kUnplottedGrey);
    if (b < B) c.filledBox(L, b, R, B, kUnplottedGrey);
    if (L < l) c.filledBox(L, t, l, b, kUnplottedGrey);
    if (r < R) c.filledBox(r, t, R, b, kUnplottedGrey);
    c.box(a.left, a.top, a.right, a.bottom, kPlotAreaEdge);
}

// Paints from back to front: plot area, frames, guide lines, names. The rows are walked twice so
// that no later frame or guide line covers a name.
void drawSheet(Canvas& c, const VbArray<Integer>& t, double paperFactor, const SheetRows& rows,
               const std::function<SheetRect(int)>& extent = {},
               const std::optional<SheetRect>& plotArea = {}) {
    c.cls();
    c.setDrawMode(DrawMode::Copy);
    if (plotArea) drawPlotArea(c, *plotArea);
    auto placed = [&](int row) { return t(row, kSheetPresent) == 1 && t(row, kSheetPlaced) == 1; };
    auto frameBox = [&](int row) {
        const double x = t(row, kSheetX), y = t(row, kSheetY);
        const SheetFrame f = rows.frame(t, row, paperFactor);
        // An `extent` function replaces the frame for both the box and the place of the name, so
        // the two stay together.
        return extent ? extent(row) : SheetRect{x, y, x + f.width, y + f.height};
    };
    for (int row = 1; row <= rows.count; ++row) {
        if (!placed(row)) continue;
        const SheetRect b = frameBox(row);
        c.filledBox(b.left, b.top, b.right, b.bottom, kFrameFill);
        c.box(b.left, b.top, b.right, b.bottom, paletteColor(0));
    }
    const UserScale s = c.scale();
    // With the preview's scale of 130, 60, 420, 295 the halves meet at (340, 207.5). The quarter
    // line runs at y 133.75 from x 130 to 445, and from there down to 355.
    const double L = s.left, T = s.top, W = s.width, H = s.height;
    c.setDrawStyle(DrawStyle::Dot);
    c.line(L, T + H / 2, L + W, T + H / 2, kGuideGrey);
    c.line(L + W / 2, T, L + W / 2, T + H, kGuideGrey);
    c.line(L, T + H / 4, L + 3 * W / 4, T + H / 4, kGuideGrey);
    c.line(L + 3 * W / 4, T + H / 4, L + 3 * W / 4, T + H, kGuideGrey);
    c.setDrawStyle(DrawStyle::Solid);
    // The names go over the division lines, which would otherwise cut through their letters.
    FontSpec font;
    font.pointSize = 9;
    c.setFont(font);
    c.setForeColor(paletteColor(0));
    for (int row = 1; row <= rows.count; ++row) {
        if (!placed(row)) continue;
        const SheetRect b = frameBox(row);
        c.setCurrent(b.left, b.top);
        c.print(QString::fromStdString(rows.name(row)));
    }
}

// Entry row - 1 belongs to its row whatever is placed; skipped rows stay empty instead of closing
// up, so an index + 1 is still the sheet row.
template <size_t N>
std::array<std::string, N> drawingList(const VbArray<Integer>& t, std::string (*name)(int)) {
    std::array<std::string, N> list;
    for (int row = 1; row <= int(N); ++row)
        if (t(row, kSheetPresent) != 0 && t(row, kSheetPlaced) != 1)
            list[static_cast<size_t>(row - 1)] = name(row);
    return list;
}

constexpr SheetRows kStandardSheet{kStandardRows, standardFrame, standardRowName};
constexpr SheetRows kDetailSheet{kFloors, detailFrame, detailRowName};

}  // namespace

std::string detailRowName(int row) {
    return row >= 1 && row <= kFloors ? "平詳" + std::to_string(row) + "F" : "";
}

// The placed column is not written here: the rows count as not placed because ReDim starts the
// table afresh. Calling this again therefore drops every placement.
void prepareDetailSheet(VbArray<Integer>& t, const AppState& drawing) {
    t.ReDim({{0, 18}, {0, 12}});
    if (auto detail = headerRecord(drawing, ".HS"))
        for (int fl = 1; fl <= kFloors; ++fl) {
            int v[4];
            for (int k = 0; k < 4; ++k) v[k] = valueB(2 + fl, k + 1);
            fillRow(t, fl, *detail, v, drawing.ModuleMm);
        }
    // Runs with or without a file, so absent floors also get a usable turn, scale and position. An
    // extent so small that its width or height rounds to 0 counts as absent too. Scale 2 is a list
    // position here, 1/50 in detailFrame.
    for (int row = 1; row <= kFloors; ++row) {
        t(row, kSheetTurn) = 1;
        t(row, kSheetPresent) = (t(row, kSheetWidth) != 0 && t(row, kSheetHeight) != 0) ? 1 : 0;
        t(row, kSheetScale) = 2;
        t(row, kSheetX) = 150;
        t(row, kSheetY) = 80;
    }
}

int removeDetailRowsAt(VbArray<Integer>& t, double x, double y, double paperFactor) {
    return removeAt(t, x, y, paperFactor, kDetailSheet);
}

void drawDetailSheet(Canvas& c, const VbArray<Integer>& t, double paperFactor) {
    drawSheet(c, t, paperFactor, kDetailSheet);
}

std::array<std::string, kFloors> detailDrawingList(const VbArray<Integer>& t) {
    return drawingList<kFloors>(t, detailRowName);
}

std::string standardRowName(int row) {
    static const char* const names[kStandardRows] = {"平面1F",  "平面2F",  "平面3F",
                                                     "平面4F",  "平面5F",  "立面1面",
                                                     "立面2面", "立面3面", "立面4面"};
    return row >= 1 && row <= kStandardRows ? names[row - 1] : "";
}

// Code 1 doubles the 1/100 size (1/50), 2 keeps it, 4 halves it (1/200). The code must not be 0,
// as it is the divisor; prepareStandardSheet starts each row at 2.
SheetFrame standardFrame(const VbArray<Integer>& t, int row, double paperFactor) {
    return frameOf(t, row, paperFactor, 2.0 / t(row, kSheetScale));
}

// The scale column holds a list position, not a divisor: position 3 is 1/75, so a width of 90 at
// paper factor 1 becomes 120. A position outside the list is taken as 1/100.
SheetFrame detailFrame(const VbArray<Integer>& t, int row, double paperFactor) {
    static const int denominators[5] = {30, 50, 75, 100, 150};
    int pos = t(row, kSheetScale);
    int d = pos >= 1 && pos <= 5 ? denominators[pos - 1] : 100;
    return frameOf(t, row, paperFactor, 100.0 / d);
}

// The two files are read independently, so a set with plans but no elevations still fills rows 1
// to 5.
void prepareStandardSheet(VbArray<Integer>& t, const AppState& drawing) {
    t.ReDim({{0, 18}, {0, 12}});
    if (auto plan = headerRecord(drawing, ".M1"))
        for (int fl = 1; fl <= kFloors; ++fl) {
            int v[4];
            for (int k = 0; k < 4; ++k) v[k] = valueA(8 + fl, k + 1);
            fillRow(t, fl, *plan, v, drawing.ModuleMm);
        }
    // Faces follow the floors: face 1 goes to row 6, face 4 to row 9.
    if (auto elev = headerRecord(drawing, ".M3"))
        for (int face = 1; face <= kFaces; ++face) {
            int v[4];
            for (int k = 0; k < 4; ++k) v[k] = valueB(2 + face, k + 1);
            fillRow(t, 5 + face, *elev, v, drawing.ModuleMm);
        }
    for (int row = 1; row <= kStandardRows; ++row) {
        t(row, kSheetTurn) = 1;
        t(row, kSheetPresent) = (t(row, kSheetWidth) != 0 && t(row, kSheetHeight) != 0) ? 1 : 0;
        t(row, kSheetScale) = 2;
        t(row, kSheetX) = 150;
        t(row, kSheetY) = 80;
    }
}

// The cursor marks the lower left corner of the frame: cursor (200.4, 180) with height 60 stores
// (200, 120). `row` is not checked here, so the caller keeps it in range; placing a row again
// moves it.
void placeRow(VbArray<Integer>& t, int row, int orientation, int scale, double cursorX,
              double cursorY, double frameHeight) {
    t(row, kSheetTurn) = orientation;
    t(row, kSheetScale) = scale;
    t(row, kSheetX) = vb::CInt(cursorX);
    t(row, kSheetY) = vb::CInt(cursorY - frameHeight);
    t(row, kSheetPlaced) = 1;
}

namespace {

// The whole-unit position in [lo, hi] nearest to v; lo when the range holds none.
double keptWithin(double v, double lo, double hi, bool& fits) {
    // The small tolerance keeps a bound such as 20.0000000001, off by calculation only, from being
    // pushed to 21. A range of 10.2 to 10.8 holds no whole unit: first is 11, last 10, and 11 is
    // returned. `fits` is only ever cleared, so one flag can serve both axes.
    const double first = std::ceil(lo - 1e-9), last = std::floor(hi + 1e-9);
    if (first > last) {
        fits = false;
        return first;
    }
    return std::clamp(std::round(v), first, last);
}

}  // namespace

// The box edges are offsets from the cursor, so taking them off the area's edges gives the range
// for the cursor itself. A box from 0 to 80 in an area from 140 to 540 allows x 140 to 460; a
// cursor at 500 goes to 460.
KeptPlacement keepBoxOnSheet(const SheetRect& b, double x, double y, const SheetRect& area) {
    KeptPlacement k;
    k.x = keptWithin(x, area.left - b.left, area.right - b.right, k.fits);
    k.y = keptWithin(y, area.top - b.top, area.bottom - b.bottom, k.fits);
    return k;
}

int removeRowsAt(VbArray<Integer>& t, double x, double y, double paperFactor) {
    return removeAt(t, x, y, paperFactor, kStandardSheet);
}

void drawStandardSheet(Canvas& c, const VbArray<Integer>& t, double paperFactor,
                       const std::function<SheetRect(int)>& extent,
                       const std::optional<SheetRect>& plotArea) {
    drawSheet(c, t, paperFactor, kStandardSheet, extent, plotArea);
}

std::array<std::string, kStandardRows> standardDrawingList(const VbArray<Integer>& t) {
    return drawingList<kStandardRows>(t, standardRowName);
}

// The Next counters point one past the last entry, hence the - 1, and max keeps an unused counter
// of 0 from wrapping in size_t. Floors above PlanSetting(9) are left out. 100, 20 and 5 entries on
// one placed floor give 125 * 256 = 32000 bytes.
size_t placedPlansOutputGuess(const AppState& drawing, const VbArray<Integer>& sheet) {
    size_t entries = 0;
    for (int f = 1; f <= std::min<int>(kFloors, drawing.PlanSetting(9)); ++f)
        if (sheet.inBounds(f, kSheetPlaced) && sheet(f, kSheetPlaced) != 0)
            entries += size_t(std::max(0, drawing.PlanElemNext(1, f) - 1)) +
                       size_t(std::max(0, drawing.KigoElemNext(1, f) - 1)) +
                       size_t(std::max(0, drawing.RoomElemNext(f) - 1));
    return entries * 256;
}

}  // namespace brak
