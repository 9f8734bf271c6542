// The fittings and rooms list: rows, the .S3 file, the grid and its unit switch, the load.
#include "schedules/fittings_list.h"

#include <cmath>
#include <filesystem>

#include "common/files.h"
#include "common/vb_format.h"
#include "common/vb_text.h"
#include "common/vb_types.h"
#include "core/element_attributes.h"
#include "plan/fitting_setting.h"
#include "project/drawing_files.h"
#include "schedules/finish_areas.h"

namespace brak {

namespace {

// The kind word of an opening: "出窓" for the bay-window variant, then the word of its kind.
std::string kindText(int code, int attribute) {
    // The hundreds digit of the code picks the variant and the last two digits the kind, so 302
    // becomes 出窓 followed by the word of kind 2.
    std::string kind = (code / 100) % 10 == 3 ? "出窓" : "";
    switch (code % 100) {
        case 2:
            // The thousands digit of the attribute is the number of panels: 4012 gives 4枚引違.
            // back() takes the last character, so a minus sign would not get into the text.
            kind += std::to_string((attribute % 10000) / 1000).back();
            kind += "枚引違";
            break;
        case 4:
            kind += attribute / 10000 < 2 ? "ドア" : "両開ドア";
            break;
        case 5:
            kind += "片引戸";
            break;
        case 6:
            kind += "ﾌｨｯｸｽ";
            break;
        case 7:
            kind += "ｼｬｯﾀｰ";
            break;
        case 11:
            kind += "折戸";
            break;
    }
    return kind;
}

// The opening's length in canvas units, rounded half to even.
int openingLength(const AppState& s, int f, int k) {
    const Single x1 = Single(s.PlanElem(1, f, k)) / 10, y1 = Single(s.PlanElem(2, f, k)) / 10;
    const Single x2 = Single(s.PlanElem(3, f, k)) / 10, y2 = Single(s.PlanElem(4, f, k)) / 10;
    Single len;
    if (x2 == x1)
        len = std::fabs(y1 - y2);
    else if (y2 == y1)
        len = std::fabs(x1 - x2);
    else
        len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    return static_cast<int>(std::nearbyint(static_cast<double>(len)));
}

int floorsOf(const AppState& s) {
    return s.PlanSetting(9);
}

std::string mmCell(double v) {
    return vb::Format(v, "#,###") + "mm";
}

// The numeric value of a size cell: its digits and points only; none gives 0.
float cellSize(const std::string& cell) {
    // Dropping everything else also removes the thousands comma, so "1,820mm" reads as 1820, while
    // a bare "mm" leaves no digits. A minus sign would be lost too.
    std::string digits;
    for (char c : cell)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    return digits.empty() ? 0.0f : static_cast<float>(vb::Val(digits));
}

}  // namespace

AccessoryWords accessoryWords(int set) {
    AccessoryWords w;
    const std::string code = fittingSetCode(set);
    // The code is five digits, one per accessory group: "10100" gives 網戸 and 手摺り. Any other length
    // returns both texts empty, which also guards the indexing below.
    if (code.size() != 5 || code == "00000") return w;
    if (code[0] == '1') w.accessories += "網戸 ";
    if (code[1] == '1') w.accessories += "面格子 ";
    if (code[2] == '1') w.accessories += "手摺り ";
    const int shutter = code[3] - '0';
    if (shutter >= 1 && shutter <= 4)
        w.accessories += "雨戸";
    else if (shutter == 5)
        w.accessories += "連結雨戸";
    else if (shutter == 6)
        w.accessories += "ｼｬｯﾀｰ雨戸";
    if (code[4] == '9') w.name = "玄関袖";
    return w;
}

std::vector<FittingRow> listFittings(const AppState& s, const FittingLibrary& names) {
    std::vector<FittingRow> rows;
    const int floors = floorsOf(s);
    for (int f = 1; f <= floors && f <= 5; ++f) {
        int number = 1;
        for (int k = 1; k < s.PlanElemNext(1, f); ++k) {
            const int c = s.PlanElem(5, f, k);
            if (!attr::isOpeningKind(c % 100)) continue;
            FittingRow r;
            r.floor = f;
            r.number = number++;
            // A module is 96 canvas units long, so with a ModuleMm of 910 an opening of 192 units
            // is 910 / 96 * 192 = 1820 mm wide.
            r.width = static_cast<int>(std::nearbyint(s.ModuleMm / 96.0 * openingLength(s, f, k)));
            const int attribute = s.PlanElem(6, f, k);
            const int h = s.PlanElem(7, f, k);
            const int n = attribute % 100;
            // The stored height separates the classes: 2 and up is outside, negative is inside
            // with both heights stored negated, and 0 or 1 is undecided and leaves both heights at
            // 0.
            if (h >= 2) {
                r.cls = "外部";
                r.height = h;
                r.inner = s.PlanElem(8, f, k);
                // For an outside fitting, 81 to 99 are registered names and 1 to 44 accessory
                // sets; 0 and 45 to 80 find no name here and fall back to the kind word below.
                if (n >= 81 && n <= 99) {
                    r.name = names.listName(n);
                } else if (n >= 1 && n <= 44) {
                    AccessoryWords w = accessoryWords(n);
                    r.accessories = w.accessories;
                    r.name = w.name;
                }
            } else if (h < 0) {
                r.cls = "内部";
                r.height = -h;
                r.inner = -s.PlanElem(8, f, k);
                if (n >= 1 && n <= 80) r.name = names.listName(n);
            } else {
                r.cls = "未定";
            }
            r.kind = kindText(c, attribute);
            // An accessory set without a name of its own is listed under its kind. Height 0 leaves
            // the name empty, whereas the undecided height 1 still gets the kind word.
            if (r.name.empty() && h != 0) r.name = r.kind;
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

std::string fittingsListFileText(const std::vector<FittingRow>& rows) {
    vb::TextWriter w;
    for (const FittingRow& r : rows)
        w.write(
            {r.floor, r.number, r.kind, r.cls, r.name, r.width, r.height, r.inner, r.accessories});
    return w.bytes();
}

const std::array<const char*, 9>& fittingsGridCaptions() {
    static const std::array<const char*, 9> k{
        "階", "No", "種類", "分類", "  名    称", "建具巾", "建具高", "内  法", "  付  属  品"};
    return k;
}

FittingsGrid fittingsGrid(const std::vector<FittingRow>& rows) {
    FittingsGrid g;
    for (const FittingRow& r : rows) {
        // Cells 5 to 7 must stay the three sizes, since the reading back below and switchListUnit
        // address them by number. ListSize has to keep the same row order.
        g.rows.push_back({std::to_string(r.floor), std::to_string(r.number), r.kind, r.cls, r.name,
                          mmCell(r.width), mmCell(r.height), mmCell(r.inner), r.accessories});
    }
    g.ListUnit = kListMm;
    for (const auto& cells : g.rows)
        g.ListSize.push_back({cellSize(cells[5]), cellSize(cells[6]), cellSize(cells[7])});
    return g;
}

std::string sizeCellText(float v, int unit) {
    switch (unit) {
        case kListShaku:
            // 1820 / 303 = 6.007 shows as 6.0尺. Zero is tested apart because this mask would print
            // 0.0; the mm mask leaves a zero blank by itself.
            return v != 0 ? vb::Format(v / 303.0f, "#0.0") + "尺" : "尺";
        case kListMetre:
            return v != 0 ? vb::Format(v / 1000.0f, "##0.000") + "ｍ" : "ｍ";
        default:
            return vb::Format(v, "##,####") + "mm";
    }
}

void switchListUnit(FittingsGrid& grid) {
    // The cycle mm, 尺, ｍ rests on the unit codes being 0, 1 and 2. The cells are formatted from
    // ListSize and not from the text shown, so rounding to 0.1尺 is not carried into the next unit.
    grid.ListUnit = (grid.ListUnit + 1) % 3;
    for (size_t r = 0; r < grid.rows.size(); ++r)
        for (int c = 5; c <= 7; ++c)
            grid.rows[r][static_cast<size_t>(c)] =
                sizeCellText(grid.ListSize[r][static_cast<size_t>(c - 5)], grid.ListUnit);
}

std::string unitButtonCaption(int unit) {
    return unit == kListShaku ? "ｍ表示" : unit == kListMetre ? "mm表示" : "尺表示";
}

void HirosuLoad(App& app, FittingsGrid& grid) {
    AppState& s = app.s;
    // A names file that cannot be read leaves every name empty, as a missing one does.
    FittingLibrary names{vb::RecordFile(256)};
    try {
        names = FittingLibrary::open(s.AppDir);
    } catch (const vb::VbError&) {
    }
    const std::vector<FittingRow> rows = listFittings(s, names);
    grid = fittingsGrid(rows);
    // The name is checked after the grid is filled and before the lock is taken, so a bad name
    // still leaves the list in the grid and no file written.
    if (!vb::isValidSetName(s.FileName)) vb::throwError(vb::kErrBadFileName);
    const std::string folder = s.EnvSetting(1);
    // The two lists of the set are written in one turn of its data folder.
    DataFolderLock lock(s, DataFolderLock::Mode::Exclusive);
    // If this save throws, RoomAreaBuild does not run, so .S4 and the order of the rooms stay as
    // they were.
    vb::safeSave(vb::filePath(folder, s.FileName + ".S3"), fittingsListFileText(rows));
    RoomAreaBuild(app);
}

}  // namespace brak
