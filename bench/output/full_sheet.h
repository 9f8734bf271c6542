// The full sheet of the output benchmarks: five floor plans with every table at its limit
// (3000 plan elements of every kind, 4500 drafting elements with characters, figures and arcs,
// 1000 rooms, 500 roof lines) and four elevation faces of 1500 elements saved in the set's
// elevation file, every drawing placed on A1 at 1/200; and the same sheet at a tenth of every
// table, so that the growth with the size shows.
#pragma once

#include <unistd.h>
#include <filesystem>
#include <random>

#include "common/files.h"
#include "output/runs/sheet_layout.h"
#include "project/drawing_save.h"
#include "support/test_app.h"

namespace bench_output {

using namespace brak;

namespace fs = std::filesystem;

inline const int kKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 16, 17, 18, 301, 304};
inline const uint16_t kCharacters[] = {0x976D, 0x9861, 0x8CBA, 0x8AD6, 0x9153, 0x8FB0,
                                       0x8B8F, 0x9CCE, 0x8EBA, 0x91E4, 0x8C9B, 0x8AD4,
                                       0x0041, 0x0042, 0x00B1, 0x8B40};

// Every table of the floor filled to `tenths` tenths of its limit.
inline void fillFloor(AppState& s, int fl, int tenths) {
    int i = 1;
    // Elements on a 20 × 15 module grid (960 stored tenths a module), ends in order.
    for (int n = 0; i <= kPlanElemLimit * tenths / 10; ++n) {
        const int kind = kKinds[n % (sizeof kKinds / sizeof *kKinds)];
        const int gx = (n / 15) % 20, gy = n % 15;
        const int x = gx * 480, y = gy * 480;
        const bool vertical = (n / 7) % 2 == 1;
        const int x2 = vertical ? x : x + 480, y2 = vertical ? y + 480 : y;
        int f[9] = {x, y, x2, y2, kind, 0, 0, 0, 0};
        if (kind % 100 == 2)
            f[5] = 2000 + (n % 3) * 1000 + (n % 2 ? 5 : 0), f[6] = 2000, f[7] = 1800;
        if (kind % 100 == 4) f[5] = (n % 3) * 10000 + (n % 2) * 1000;
        if (kind >= 12 && kind <= 17) f[2] = f[3] = 0, f[5] = 300, f[6] = 250;
        if (kind == 3 || kind == 9) f[2] = f[3] = 0;
        for (int k = 0; k < 9; ++k) s.PlanElem(k + 1, fl, i) = f[k];
        s.PlanElemNext(1, fl) = ++i;
    }
    for (int k = 1; k <= kKigoElemLimit * tenths / 10; ++k) {
        const int x = (k * 37) % 9600, y = (k * 53) % 7200;
        int f[8] = {x, y, x + 240, y + 120, 1 + k % 7, 0, 0, 0};
        switch (k % 6) {
            case 0:
                f[4] = 9, f[2] = 0, f[3] = 0;
                break;
            case 1:
                f[4] = 10, f[2] = (k % 2) * 10 + 5, f[3] = 91;
                break;
            case 2:
                f[4] = 1005 + 3142, f[2] = 120, f[3] = 0;
                break;
            default:
                break;
        }
        for (int j = 0; j < 8; ++j) s.KigoElem(j + 1, fl, k) = f[j];
        if (f[4] == 9) s.KigoElem(4, fl, k) = vb::Integer::fromBits(kCharacters[k % 16]);
        s.KigoElemNext(1, fl) = k + 1;
    }
    for (int r = 1; r <= kRoomElemLimit * tenths / 10; ++r) {
        const int x = (r % 20) * 480, y = ((r / 20) % 15) * 480;
        const int v[8] = {x, y, x + 480, y + 480, r % 3 == 0 ? 2 : 3, 0, 0, 0};
        for (int k = 0; k < 8; ++k) s.RoomElem(k + 1, fl, r) = v[k];
        s.RoomElemNext(fl) = r + 1;
    }
}

struct FullSheet {
    fs::path dir;
    testing_support::TestApp t;
    AppState drawing;
    explicit FullSheet(int tenths)
        : dir(fs::temp_directory_path() /
              ("brak-bench-plot-" + std::to_string(::getpid()) + "-" + std::to_string(tenths))) {
        fs::create_directories(dir / "DATA3");
        t.s().AppDir = dir.string() + "/";
        t.s().EnvSetting(1) = (dir / "DATA3").string() + "/";
        t.s().FileName = "BENCH1";
        AppState& s = t.s();
        emptyPlanTables(s);
        s.PlanSetting(7) = 1;
        s.PlanSetting(8) = 105;
        s.PlanSetting(9) = 5;
        for (int fl = 1; fl <= kFloors; ++fl) fillFloor(s, fl, tenths);
        const int roofLines = 500 * tenths / 10, faceElements = 1500 * tenths / 10;
        s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
        for (int i = 1; i < roofLines; ++i) {
            const int v[10] = {i * 19, 0, 0, i * 19, 7200, 0, 1, 1 + i % 5, 0, 0};
            for (int f = 0; f < 10; ++f) s.YaneLine(1, f + 1, i) = v[f];
        }
        s.YaneCount(1, 1, 1) = roofLines;
        // Four faces of 1500 elements, saved so that the run reads them.
        s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, 1500}});
        for (int face = 1; face <= kFaces; ++face) {
            for (int e = 1; e <= faceElements; ++e) {
                const int x = (e * 41) % 9600, y = (e * 29) % 6000;
                int f[5] = {x, y, x + 480, y + 240, 1 + e % 6};
                if (e % 10 == 7) f[1] = 6000, f[3] = 6120;  // tile bands 12 units high
                if (e % 10 == 8) f[4] = 11, f[2] = 0, f[3] = 0x41 + e % 26;
                if (e % 10 == 9) f[4] = 12, f[2] = 3, f[3] = 182;
                if (e % 10 == 0) f[4] = 7284, f[2] = 100;
                for (int k = 0; k < 5; ++k) s.DrawElem(face, k + 1, e) = f[k];
            }
            s.DrawElemNext(face) = faceElements + 1;
        }
        s.ReqCode = kReqSaveElevation;
        ZumenSave(t.app);
        drawing = s;
        // Every drawing placed on A1 at 1/200.
        VbArray<Integer>& sheet = t.s().SheetLayout;
        sheet.ReDim({{0, 18}, {0, 12}});
        for (int row = 1; row <= 9; ++row) {
            sheet(row, kSheetX) = 140 + ((row - 1) % 5) * 80;
            sheet(row, kSheetY) = row <= 5 ? 70 : 220;
            sheet(row, kSheetTurn) = row % 2 ? 1 : 2;
            sheet(row, kSheetScale) = 4;
            sheet(row, kSheetMaxX) = 9600;
            sheet(row, kSheetMaxY) = 7200;
            sheet(row, kSheetPresent) = 1;
            sheet(row, kSheetPlaced) = 1;
        }
    }
    ~FullSheet() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// The sheet at the limits (10 tenths) or at a tenth of them (1).
inline FullSheet& sheet(int tenths) {
    static FullSheet full(10);
    if (tenths == 10) return full;
    static FullSheet tenth(1);
    return tenth;
}

}  // namespace bench_output
