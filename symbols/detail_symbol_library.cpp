// Reading the detailed-plan symbol library.
#include "symbols/detail_symbol_library.h"

#include <cmath>

#include "common/cp932.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "symbols/symbol_library.h"

namespace brak {

namespace {
constexpr int kDetailDirectoryRecords = 11;
constexpr int kNamesPerRecord = 9;
constexpr int kNameSlotBytes = 28;
constexpr int kDetailNameBytes = 8;

int nearest(double v) {
    return int(vb::roundHalfEven(v));
}

bool isTwoPoint(double kind) {
    return kind < 1000;
}

// A line's ends in the editor's order: the smaller x first, for equal x the smaller y.
void orderEnds(std::array<double, 5>& r) {
    if (r[0] > r[2]) {
        std::swap(r[0], r[2]);
        std::swap(r[1], r[3]);
    } else if (r[0] == r[2] && r[1] > r[3]) {
        std::swap(r[1], r[3]);
    }
}

}  // namespace

HsSymbolLibrary HsSymbolLibrary::open(const std::string& appDir) {
    bool missing = false;
    return HsSymbolLibrary(readLibraryRecords(appDir, kHsSymbolFileName, missing));
}

std::vector<std::string> HsSymbolLibrary::listEntries() const {
    std::vector<std::string> entries;
    if (file_.recordCount() < kDetailDirectoryRecords) return entries;
    for (int r = 1; r <= kDetailDirectoryRecords; ++r)
        for (int e = 1; e <= kNamesPerRecord; ++e)
            entries.push_back(
                vb::Format((r - 1) * kNamesPerRecord + e, "00") +
                vb::fromCp932(file_.bytesAt(r, (e - 1) * kNameSlotBytes, kDetailNameBytes)));
    return entries;
}

std::vector<HsSymbolRow> HsSymbolLibrary::rows(int n) const {
    std::vector<HsSymbolRow> out;
    if (n < 1 || n > kHsSymbolCount) return out;
    for (int j = 1; j <= 6; ++j) {
        const int rec = kDetailDirectoryRecords + 6 * (n - 1) + j;
        if (!file_.hasRecord(rec)) break;
        for (int slot = 1; slot <= 25; ++slot) {
            HsSymbolRow row;
            for (int k = 0; k < 5; ++k) row[size_t(k)] = file_.value(rec, 5 * (slot - 1) + k + 1);
            if (row[4] >= 1) out.push_back(row);
        }
    }
    return out;
}

HsSymbolShape hsSymbolShape(const std::vector<HsSymbolRow>& rows) {
    HsSymbolShape sym;
    if (rows.size() < 2) return sym;
    for (const HsSymbolRow& r : rows)
        sym.rows.push_back({double(r[0]), double(r[1]), double(r[2]), double(r[3]), double(r[4])});
    const auto& region = sym.rows[0];
    const double x0 = region[0], y0 = region[1];
    sym.W = nearest((region[2] - region[0]) / 10);
    sym.H = nearest((region[3] - region[1]) / 10);
    sym.refx = nearest((sym.rows[1][0] - x0) / 10);
    sym.refy = nearest((sym.rows[1][1] - y0) / 10);
    for (auto& r : sym.rows) {
        r[0] -= x0;
        r[1] -= y0;
        if (isTwoPoint(r[4])) {
            r[2] -= x0;
            r[3] -= y0;
        }
    }
    return sym;
}

void hsSymbolTurn(HsSymbolShape& sym, int rotation) {
    if (sym.rows.size() < 2 || rotation <= 0) return;
    // (x, y) becomes (x·c + y·s, y·c − x·s): (y, −x) at 90 degrees.
    const double s = nearest(std::sin(rotation * 0.017453277));
    const double c = nearest(std::cos(rotation * 0.017453277));
    auto turn = [&](double& x, double& y) {
        const double tx = x * c + y * s, ty = y * c - x * s;
        x = tx;
        y = ty;
    };
    auto& region = sym.rows[0];
    turn(region[0], region[1]);
    turn(region[2], region[3]);
    orderEnds(region);
    if (region[1] > region[3]) std::swap(region[1], region[3]);
    const double x0 = region[0], y0 = region[1];
    sym.W = nearest((region[2] - region[0]) / 10);
    sym.H = nearest((region[3] - region[1]) / 10);
    region[0] -= x0;
    region[1] -= y0;
    region[2] -= x0;
    region[3] -= y0;
    for (size_t k = 2; k < sym.rows.size(); ++k) {
        auto& r = sym.rows[k];
        turn(r[0], r[1]);
        if (isTwoPoint(r[4])) {
            turn(r[2], r[3]);
            orderEnds(r);
            r[2] -= x0;
            r[3] -= y0;
        }
        r[0] -= x0;
        r[1] -= y0;
    }
}

HsTurnedArc hsTurnArc(int start, int kind, int rotation) {
    const int t = nearest(rotation / 90.0 * 1.570795 * 1000);
    int a1 = start + t, a2 = (kind - 1005) + t;
    if (a1 > 6283 || a2 > 6283) {
        a1 -= 6283;
        a2 -= 6283;
    }
    if (a1 < 0) a1 += 6283;
    if (a2 < 0) a2 += 6283;
    return {a1, 1005 + 10 * (a2 / 10)};
}

}  // namespace brak
