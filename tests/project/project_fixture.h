// A temporary program folder with a data folder, a fresh application over fakes, and a
// drawing set built in memory that touches every part of the file formats.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "project/drawing_files.h"
#include "support/test_app.h"

namespace project_test {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::random_device rd;
        path = fs::temp_directory_path() /
               ("brak-project-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

// A file's bytes, read whole at once (some are files grown past their format, of 16 MiB).
inline std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
inline void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Whether `name` is one of the lock files of a data folder (the lock file and its turn file).
inline bool isLockFile(const fs::path& folder, const fs::path& name) {
    const fs::path lock = brak::dataFolderLockPath(folder.string());
    return name == lock.filename() || name == vb::FolderLock::turnFile(lock).filename();
}

// Every entry of a folder but its lock files, by name, with its bytes (what is no regular
// file, by its kind).
inline std::map<std::string, std::string> folderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (isLockFile(folder, e.path().filename())) continue;
        const fs::file_type kind = e.symlink_status().type();
        files[e.path().filename().string()] =
            kind == fs::file_type::regular ? slurp(e.path()) : "kind " + std::to_string(int(kind));
    }
    return files;
}

// The hidden files of a data folder other than its lock files: what saves and loads left.
inline std::vector<std::string> leftHiddenFiles(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name[0] == '.' && !isLockFile(folder, name)) out.push_back(name);
    }
    return out;
}

// One world: program folder <tmp>/prog/, data folder <tmp>/prog/DATA3/, set "TEST1".
struct World {
    TempDir tmp;
    std::string appDir = (tmp.path / "prog").string() + "/";
    std::string dataDir = appDir + "DATA3/";
    testing_support::TestApp t{appDir};
    brak::App& app = t.app;
    brak::AppState& s = t.app.s;

    World() {
        fs::create_directories(dataDir);
        s.EnvSetting(1) = dataDir;
        s.FileName = "TEST1";
        // 2026-05-04 12:00 local time
        std::tm tm{};
        tm.tm_year = 126, tm.tm_mon = 4, tm.tm_mday = 4, tm.tm_hour = 12;
        t.fakes.clock.t = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }
    fs::path file(const std::string& ext) const { return fs::path(dataDir) / ("TEST1" + ext); }
};

inline void setPlan(brak::AppState& s, int floor, int i, std::initializer_list<int> f) {
    int k = 1;
    for (int v : f) s.PlanElem(k++, floor, i) = v;
    if (s.PlanElemNext(1, floor) <= i) s.PlanElemNext(1, floor) = i + 1;
}

// Several floors, a run crossing the 14-slot boundary, deleted elements, labelled rooms,
// roof lines and faces, panels.
inline void buildFixtureSet(brak::AppState& s) {
    emptyPlanTables(s);
    s.PlanSetting(9) = 3;
    s.ModuleMm = 1910;
    s.PlanSetting(10) = 1910;
    s.PlanSetting(11) = 7;
    s.FloorArea(1) = 62.25f;
    s.FloorArea(2) = 40.125f;
    // Floor 1: 20 elements, two deleted in the middle.
    for (int i = 1; i <= 20; ++i) setPlan(s, 1, i, {i * 48, 0, i * 48, 960, 1, 105, 0, 0, i});
    s.PlanElem(5, 1, 5) = 0;
    s.PlanElem(5, 1, 11) = 200;                                  // code Mod 100 = 0: deleted
    setPlan(s, 1, 21, {480, 480, 480, 480, 3, 105, 105, 0, 0});  // a column
    // Floor 2: exactly 14 elements.
    for (int i = 1; i <= 14; ++i) setPlan(s, 2, i, {0, i * 96, 1920, i * 96, 301, 105, 0, 0, 0});
    // Drafting elements on floor 1 (a glyph with a Shift_JIS code), none on floor 2.
    int k = 1;
    auto kigo = [&](int fl, std::initializer_list<int> f) {
        int j = 1;
        for (int v : f) s.KigoElem(j++, fl, k) = v;
        s.KigoElemNext(1, fl) = k + 1;
        ++k;
    };
    kigo(1, {-100, -50, 2000, 1500, 1, 0, 3, 0});
    kigo(1, {100, 100, 0, 0, 9, 0, 0, 0});
    s.KigoElem(4, 1, 2) = vb::Integer::fromBits(0x82A0);
    k = 1;
    kigo(3, {10, 10, 20, 20, 0, 0, 0, 0});  // deleted
    kigo(3, {30, 30, 40, 40, 2, 0, 0, 0});
    // Rooms with labels, already in kind and label order.
    auto room = [&](int fl, int i, int kind, int label) {
        int v[8] = {i * 10, 0, i * 10 + 96, 96, kind, 0, 0, label};
        for (int j = 0; j < 8; ++j) s.RoomElem(j + 1, fl, i) = v[j];
        s.RoomElemNext(fl) = i + 1;
    };
    room(1, 1, 2, 0);
    room(1, 2, 2, 12);
    room(1, 3, 3, 11);
    room(1, 4, 3, 10023);
    room(1, 5, 22, 0);
    // Roof: 13 lines (two records), 3 faces.
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 500}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1500}});
    for (int i = 1; i <= 13; ++i)
        for (int f = 1; f <= 10; ++f) s.YaneLine(1, f, i) = f == 7 ? 1 + i % 3 : i * 10 + f;
    s.YaneCount(1, 1, 1) = 14;
    for (int i = 1; i <= 3; ++i)
        for (int f = 1; f <= 9; ++f) s.YaneFace(1, f, i) = f == 7 ? 2 : i * 100 + f;
    s.YaneCount(1, 1, 2) = 4;
    s.YaneCount(1, 1, 3) = 5;
    s.YaneParam = 1.2f;
    // Panels on floor 1 and 3; one texture in the program folder.
    auto panel = [&](int fl, int p, int kind, int f10, const std::string& path) {
        for (int f = 1; f <= 8; ++f) s.CgPanel(f, fl, p) = static_cast<float>(f * 10 + p) + 0.5f;
        s.CgPanel(9, fl, p) = static_cast<float>(kind);
        s.CgPanel(10, fl, p) = static_cast<float>(f10);
        s.CgPanelFile(fl, p) = path;
        s.CgPanelNext(fl) = p;
    };
    panel(1, 1, 1, 12, s.AppDir + "CG部品/外壁/壁08-1.bmp");
    panel(1, 2, 5, 25, "/elsewhere/model.dxf");
    panel(3, 1, 7, 0, "");
}

}  // namespace project_test
