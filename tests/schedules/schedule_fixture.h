// A drawing set in memory for the schedule tests: a fresh application object whose program and
// data folders are temporary, with helpers to add openings and rooms and to read the files.
#pragma once

#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "common/cp932.h"
#include "common/files.h"
#include "support/test_app.h"

namespace schedules_test {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "test_schedules";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

struct SetInMemory {
    QTemporaryDir dir;
    std::string appDir = dir.path().toStdString() + "/";
    std::string dataDir = appDir + "data/";
    testing_support::TestApp t{appDir};
    brak::App& app = t.app;
    brak::AppState& s = t.s();

    explicit SetInMemory(int floors = 2) {
        std::filesystem::create_directories(dataDir);
        brak::emptyPlanTables(s);
        s.PlanSetting(9) = floors;
        s.ModuleMm = 1820;
        s.FileName = "TEST1";
        s.EnvSetting(1) = dataDir;
    }
    // A plan element of floor f: end points in stored units, code and fields 6 to 8.
    int element(int f, int x1, int y1, int x2, int y2, int code, int a6 = 0, int a7 = 0,
                int a8 = 0) {
        const int n = s.PlanElemNext(1, f);
        const int v[8] = {x1, y1, x2, y2, code, a6, a7, a8};
        for (int k = 1; k <= 8; ++k) s.PlanElem(k, f, n) = v[k - 1];
        s.PlanElemNext(1, f) = n + 1;
        return n;
    }
    // A room of floor f: corners, kind, label code (plus 10000 for a triangle), third corner.
    int room(int f, int kind, int x1, int y1, int x2, int y2, int label = 0, int x3 = 0,
             int y3 = 0) {
        const int n = s.RoomElemNext(f);
        const int v[8] = {x1, y1, x2, y2, kind, x3, y3, label};
        for (int k = 1; k <= 8; ++k) s.RoomElem(k, f, n) = v[k - 1];
        s.RoomElemNext(f) = n + 1;
        return n;
    }
    std::string file(const std::string& name) const { return vb::readWholeFile(dataDir + name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(dataDir + name); }
    int beeps() const { return t.fakes.messages.beeps; }
};

// CP932 text of UTF-8 lines, each ended by CR LF.
inline std::string lines(std::initializer_list<const char*> ls) {
    std::string out;
    for (const char* l : ls) out += vb::toCp932(l) + "\r\n";
    return out;
}

}  // namespace schedules_test
