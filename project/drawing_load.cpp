// ZumenRead: the plan set, the elevation or the detailed plan from the set's files. Everything
// is read into a copy of the tables, which replaces them only when the whole load succeeded.
#include "project/drawing_load.h"

#include <optional>

#include "common/cp932.h"
#include "common/steps.h"
#include "common/vb_text.h"
#include "core/helpers.h"
#include "project/drawing_files.h"

namespace brak {

namespace {

// A drawing file that does not hold what its header says.
struct DamagedFile {
    std::string file;
};

std::string trimTrailingBlanks(std::string name) {
    size_t e = name.find_last_not_of(' ');
    if (e == std::string::npos) return name;  // empty or only blanks: unchanged
    name.erase(e + 1);
    return name;
}

std::vector<uint8_t> toBytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A file with no drawing in it (empty, or a header alone) is removed, as nothing refers to it.
// A file cut inside its first records is damaged.
enum class FileState { Missing, NoDrawing, Drawing };

struct OpenedFile {
    FileState state = FileState::Missing;
    vb::RecordFile rec{kRecordBytes};
};

OpenedFile openDrawingFile(const AppState& s, const std::string& ext) {
    OpenedFile o;
    vb::fs::path path = setFilePath(s, ext);
    std::optional<std::string> bytes;
    try {
        bytes = readIfPresent(path, maxFileBytes(ext));
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrLoadFromFile) throw DamagedFile{s.FileName + ext};
        throw;
    }
    if (!bytes) return o;
    if (bytes->size() == 0 || bytes->size() == static_cast<size_t>(kRecordBytes)) {
        vb::fs::remove(path);
        o.state = FileState::NoDrawing;
        return o;
    }
    if (bytes->size() < 2u * kRecordBytes) throw DamagedFile{s.FileName + ext};
    o.rec = vb::RecordFile(toBytes(*bytes), kRecordBytes);
    o.state = FileState::Drawing;
    return o;
}

// Reads runs in file order: each run is the records after the previous SectionEnd up to its
// own. A SectionEnd of 0 is an empty run.
class RunReader {
  public:
    RunReader(const vb::RecordFile& f, std::string name) : f_(f), name_(std::move(name)) {}

    // Calls take(recordIndexInRun, record) for each record of the run.
    template <class F>
    void run(int sectionEnd, F&& take) {
        if (sectionEnd == 0) return;
        if (sectionEnd <= base_ || sectionEnd > f_.recordCount()) throw DamagedFile{name_};
        for (int r = base_ + 1; r <= sectionEnd; ++r) take(r - base_, r);
        base_ = sectionEnd;
    }

  private:
    const vb::RecordFile& f_;
    std::string name_;
    int base_ = 1;
};

bool isTwoPointKind(int u) {
    switch (u) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 11:
        case 18:
            return true;
        default:
            return false;
    }
}

void readPlanFile(AppState& s) {
    for (int f = 1; f <= kFloors; ++f) {
        s.PlanElemNext(1, f) = 1;
        s.KigoElemNext(1, f) = 1;
        s.RoomElemNext(f) = 1;
        s.FloorArea(f) = 0;
    }
    OpenedFile o = openDrawingFile(s, ".M1");
    if (o.state != FileState::Drawing) return;
    const vb::RecordFile& f = o.rec;
    const std::string name = s.FileName + ".M1";
    int ends[3][6];
    for (int sec = 0; sec < 3; ++sec)
        for (int fl = 0; fl < 6; ++fl) ends[sec][fl] = f.value(1, 9 * sec + 1 + fl);
    for (int fl = 1; fl <= kFloors; ++fl)
        s.FloorArea(fl) = decodeFloorArea(f.value(1, 27 + fl), f.value(1, 36 + fl));
    int module = f.value(1, 46);
    s.ModuleMm = (module < 1800 || module > 2010) ? 1820 : module;
    for (int i = 1; i <= 8; ++i) s.PlanSetting(i) = f.value(1, 54 + i);
    for (int i = 9; i <= 11; ++i) s.PlanSetting(i) = f.value(1, 55 + i);
    if (s.PlanSetting(9) < 1 || s.PlanSetting(9) > 5) s.PlanSetting(9) = 3;
    s.PlanSetting(10) = s.ModuleMm;

    s.PlanElem.ReDim({{1, 9}, {1, kFloors}, {0, kPlanElemBound}});
    s.KigoElem.ReDim({{1, 8}, {1, kFloors}, {0, kKigoElemBound}});
    s.RoomElem.ReDim({{1, 8}, {1, kFloors}, {0, kRoomElemBound}});

    const int n = s.PlanSetting(9);
    RunReader runs(f, name);
    auto field = [&](int rec, int slot, int fld) { return f.value(rec, valueA(slot, fld)); };
    for (int fl = 1; fl <= n; ++fl)
        runs.run(ends[0][fl - 1], [&](int, int rec) {
            for (int sl = 1; sl <= kSlotsA; ++sl) {
                int code = field(rec, sl, 5);
                if (std::abs(code) < 1) continue;
                int u = code % 100;
                if (isTwoPointKind(u) && field(rec, sl, 1) == field(rec, sl, 3) &&
                    field(rec, sl, 2) == field(rec, sl, 4))
                    continue;
                if (u <= 0) continue;
                int at = s.PlanElemNext(1, fl);
                if (at > kPlanElemBound) throw DamagedFile{name};
                for (int k = 1; k <= 9; ++k) s.PlanElem(k, fl, at) = field(rec, sl, k);
                s.PlanElemNext(1, fl) = at + 1;
            }
        });
    for (int fl = 1; fl <= n; ++fl)
        runs.run(ends[1][fl - 1], [&](int, int rec) {
            for (int sl = 1; sl <= kSlotsA; ++sl) {
                int code = field(rec, sl, 5);
                if (std::abs(code) < 1) continue;
                int at = s.KigoElemNext(1, fl);
                if (at > kKigoElemBound) throw DamagedFile{name};
                for (int k = 1; k <= 8; ++k) s.KigoElem(k, fl, at) = field(rec, sl, k);
                if (code == 9) JisToSjis(s.KigoElem(4, fl, at));
                s.KigoElemNext(1, fl) = at + 1;
            }
        });
    for (int fl = 1; fl <= n; ++fl)
        runs.run(ends[2][fl - 1], [&](int, int rec) {
            for (int sl = 1; sl <= kSlotsA; ++sl) {
                if (std::abs(field(rec, sl, 5)) < 1) continue;
                int at = s.RoomElemNext(fl);
                if (at > kRoomElemBound) throw DamagedFile{name};
                for (int k = 1; k <= 8; ++k) s.RoomElem(k, fl, at) = field(rec, sl, k);
                s.RoomElemNext(fl) = at + 1;
            }
        });
}

void readRoofFile(AppState& s) {
    for (int k = 1; k <= kFaces; ++k) s.DrawElemNext(k) = 1;
    s.DrawElem.ReDim({{1, 4}, {1, kFloors}, {1, 2}});
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, kYaneLineBound}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, kYaneFaceBound}});
    s.YaneCount(1, 1, 1) = 1;
    s.YaneCount(1, 1, 2) = 1;
    s.YaneParam = 0;
    OpenedFile o = openDrawingFile(s, ".M2");
    if (o.state == FileState::Drawing) {
        const vb::RecordFile& f = o.rec;
        const std::string name = s.FileName + ".M2";
        int lineEnd = f.value(1, 2), faceEnd = f.value(1, 3);
        s.YaneParam = static_cast<float>(f.value(1, 4)) / 10.0f;
        int third = f.value(1, 5);
        s.YaneCount(1, 1, 3) = third < 1 ? 1 : third;
        RunReader runs(f, name);
        auto readSection = [&](int end, VbArray<Integer>& table, int bound, int counter) {
            int count = 0;
            runs.run(end, [&](int i, int rec) {
                for (int a = 1; a <= kSlotsA; ++a) {
                    if (f.value(rec, valueA(a, 7)) <= 0) continue;
                    int at = (i - 1) * kSlotsA + a;
                    if (at > bound) throw DamagedFile{name};
                    for (int k = 1; k <= 9; ++k) table(1, k, at) = f.value(rec, valueA(a, k));
                    ++count;
                }
            });
            s.YaneCount(1, 1, counter) = count + 1;
        };
        readSection(lineEnd, s.YaneLine, kYaneLineBound, 1);
        readSection(faceEnd, s.YaneFace, kYaneFaceBound, 2);
    }
    if (s.YaneParam < 0.5f) s.YaneParam = 0.5f;
}

void readPanelList(AppState& s) {
    for (int fl = 1; fl <= kFloors; ++fl) s.CgPanelNext(fl) = 0;
    s.CgPanel.ReDim({{1, 10}, {1, kFloors}, {0, kCgPanelMax}});
    s.CgPanelFile.ReDim({{1, kFloors}, {0, kCgPanelMax}});
    const std::string name = s.FileName + ".CGK";
    std::optional<std::string> bytes;
    try {
        bytes = readIfPresent(setFilePath(s, ".CGK"), maxFileBytes(".CGK"));
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrLoadFromFile) throw DamagedFile{name};
        throw;
    }
    if (!bytes) return;
    vb::TextReader in(*bytes);
    try {
        while (!in.eof()) {
            double floorV = in.inputNumber();
            double v = in.inputNumber();
            float p[9];
            for (int k = 1; k <= 8; ++k) p[k] = static_cast<float>(in.inputNumber());
            std::string path = in.inputString();
            int fl = vb::checkedStore<int16_t>(floorV);
            if (fl == 0 || v == 0) continue;
            if (fl < 1 || fl > kFloors) throw DamagedFile{name};
            PanelKind pk = unpackPanelKind(v);
            int m = pk.signedMod;
            if (p[6] == 0 && (m == 2 || m == 4 || m == 8)) p[6] = 25;
            int at = s.CgPanelNext(fl) + 1;
            if (at > kCgPanelMax) throw DamagedFile{name};
            for (int k = 1; k <= 8; ++k) s.CgPanel(k, fl, at) = p[k];
            s.CgPanel(9, fl, at) = static_cast<float>(pk.kind);
            s.CgPanel(10, fl, at) =
                static_cast<float>((m != 7 && pk.field10 == 0) ? 25 : pk.field10);
            s.CgPanelFile(fl, at) = loadedPanelPath(path, m, s.AppDir);
            s.CgPanelNext(fl) = at;
        }
    } catch (const vb::VbError&) {
        throw DamagedFile{name};
    }
}

// Elevation (.M3, faces 1-4) or detailed plan (.HS, floors 1-5). Answers whether a drawing
// is stored.
bool readDrawFile(AppState& s, const std::string& ext, bool detail) {
    const int count = detail ? kFloors : kFaces;
    const int bound = detail ? kDetailElemBound : kElevElemBound;
    if (detail) {
        s.DrawElem.ReDim({{1, 5}, {1, 5}, {1, kDetailElemBound}});
        s.DrawElemNext.ReDim({{1, kFloors}});
    } else {
        s.DrawElem.ReDim({{1, 4}, {1, 5}, {1, kElevElemBound}});
    }
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 2}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 2}});
    s.YaneCount(1, 1, 1) = 1;
    s.YaneCount(1, 1, 2) = 1;
    for (int k = 1; k <= kFaces; ++k) s.DrawElemNext(k) = 1;
    OpenedFile o = openDrawingFile(s, ext);
    if (o.state != FileState::Drawing) return false;
    const vb::RecordFile& f = o.rec;
    const std::string name = s.FileName + ext;
    int ends[5] = {f.value(1, 2), f.value(1, 3), f.value(1, 4), f.value(1, 5),
                   detail ? f.value(1, 7) : 0};
    s.DwgParam(1, 1) = f.value(1, 6);
    s.DwgParam(1, 2) = f.value(1, 8);
    bool exists = false;
    RunReader runs(f, name);
    for (int k = 1; k <= count; ++k) {
        int taken = 0;
        runs.run(ends[k - 1], [&](int i, int rec) {
            for (int e = 1; e <= kSlotsB; ++e) {
                if (f.value(rec, valueB(e, 5)) <= 0) continue;
                int at = (i - 1) * kSlotsB + e;
                if (at > bound) throw DamagedFile{name};
                for (int fl = 1; fl <= 5; ++fl) s.DrawElem(k, fl, at) = f.value(rec, valueB(e, fl));
                if (f.value(rec, valueB(e, 5)) == 11) JisToSjis(s.DrawElem(k, 4, at));
                ++taken;
            }
        });
        if (ends[k - 1] != 0) exists = true;
        s.DrawElemNext(k) = taken + 1;
    }
    return exists;
}

}  // namespace

std::string damagedFileMessage(const std::string& fileName) {
    return "図面ファイル「" + fileName + "」が壊れているため読み込めません。";
}

bool ZumenRead(App& app) {
    app.s.FileName = trimTrailingBlanks(app.s.FileName);
    const int req = app.s.ReqCode;
    if (req != kReqPlanSet && req != kReqElevation && req != kReqDetail) return true;
    AppState staged = app.s;
    bool exists = false;
    vb::Steps steps(app.reporter());
    std::optional<std::string> damaged;
    bool done = steps([&] {
        try {
            if (req == kReqPlanSet) {
                readPlanFile(staged);
                readRoofFile(staged);
                readPanelList(staged);
            } else {
                exists =
                    readDrawFile(staged, req == kReqElevation ? ".M3" : ".HS", req == kReqDetail);
            }
        } catch (const DamagedFile& d) {
            damaged = d.file;
        }
    });
    if (damaged) {
        app.ask({damagedFileMessage(*damaged), "図面読込", vb::Buttons::Ok, vb::Icon::Exclamation});
        return false;
    }
    if (!done) return false;
    if (req == kReqPlanSet || !exists) {
        staged.ReqCode = 0;
    } else {
        vb::Answer a =
            app.ask({"新規作成しますか？", req == kReqElevation ? "立面図作成" : "平面詳細図作成",
                     vb::Buttons::YesNo, vb::Icon::None, 2});
        staged.ReqCode = a == vb::Answer::Yes ? 0 : 3;
    }
    app.s = std::move(staged);
    return true;
}

}  // namespace brak
