// Helpers of the rendering tests: a test world and the recorded calls of one kind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_app.h"

namespace render_test {

inline std::vector<std::string> only(const std::vector<std::string>& calls,
                                     const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

inline std::vector<std::string> drawing(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c != "cls" && c.find("#cccccc") == std::string::npos) out.push_back(c);
    return out;
}

// A world with the default module (1820 mm) and walls (105 mm), plan tables empty.
struct World : testing_support::TestApp {
    World() {
        brak::emptyPlanTables(s());
        s().PlanSetting(8) = 105;
        s().PlanSetting(9) = 2;
        s().ModuleMm = 1820;
        s().CurFloor = 1;
    }
    brak::Canvas& c() { return canvas; }
    std::vector<std::string>& calls() { return canvas.calls; }
    // Adds a plan element on the floor and returns its index.
    int plan(int x1, int y1, int x2, int y2, int code, int a = 0, int b = 0, int floor = 1) {
        int i = s().PlanElemNext(1, floor);
        int v[] = {x1, y1, x2, y2, code, a, b};
        for (int k = 0; k < 7; ++k) s().PlanElem(k + 1, floor, i) = v[k];
        s().PlanElemNext(1, floor) = i + 1;
        return i;
    }
    int kigo(int f1, int f2, int f3, int f4, int code, int floor = 1) {
        int i = s().KigoElemNext(1, floor);
        int v[] = {f1, f2, f3, f4, code};
        for (int k = 0; k < 5; ++k) s().KigoElem(k + 1, floor, i) = v[k];
        s().KigoElemNext(1, floor) = i + 1;
        return i;
    }
    int room(std::vector<int> f, int floor = 1) {
        int i = s().RoomElemNext(floor);
        for (size_t k = 0; k < f.size(); ++k) s().RoomElem(int(k) + 1, floor, i) = f[k];
        s().RoomElemNext(floor) = i + 1;
        return i;
    }
};

}  // namespace render_test
