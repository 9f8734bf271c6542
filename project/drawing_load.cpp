// ZumenRead: the plan set, the elevation or the detailed plan from the set's files. Everything
// is read into a copy of the tables, which replaces them only when the whole load succeeded. A
// file cut short loads up to its last whole record; a copy of it is kept beside it first.
#include "project/drawing_load.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "common/beside.h"
#include "common/cp932.h"
#include "common/error_box.h"
#include "common/steps.h"
#include "common/vb_text.h"
#include "core/drawing_changes.h"
#include "core/helpers.h"
#include "core/wall_openings.h"
#include "project/drawing_files.h"

namespace brak {

namespace {

// A drawing file that cannot be loaded at all (larger than its format, more elements than a
// table holds), or something other than a file in its place (a folder, a FIFO, a device).
struct DamagedFile {
    std::string file;
    bool notRegular = false;
};

// A file that was read only in part: its name and the bytes it held when it was read.
// `remove`: the file holds no drawing and goes once its copy is kept.
struct PartlyRead {
    std::string file;
    vb::fs::path path;
    std::string bytes;
    bool remove = false;
};

// What one load found beside the tables, and, when the files are given in memory, their bytes
// (the folder is then neither read nor changed).
struct LoadNotes {
    std::vector<PartlyRead> partly;
    const SetFileBytes* memory = nullptr;
    // The files of a save cut short that the folder could not have finished: read from
    // the temporaries named here (see takeLoadTurn).
    std::map<std::string, vb::fs::path> committed;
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

// The bytes of a file of the set, or nothing when it is missing; a file larger than its
// format can be is damaged.
std::optional<std::string> readSetFile(const AppState& s, const std::string& ext,
                                       const LoadNotes& notes) {
    if (notes.memory) {
        auto it = notes.memory->find(ext);
        if (it == notes.memory->end()) return std::nullopt;
        if (it->second.size() > maxFileBytes(ext)) throw DamagedFile{s.FileName + ext};
        return it->second;
    }
    try {
        const vb::fs::path path = setFilePath(s, ext);
        const auto committed = notes.committed.find(path.filename().string());
        return readIfPresent(committed == notes.committed.end() ? path : committed->second,
                             maxFileBytes(ext));
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrLoadFromFile) throw DamagedFile{s.FileName + ext};
        if (e.number() == vb::kErrNotRegularFile) throw DamagedFile{s.FileName + ext, true};
        throw;
    }
}

// A file with no drawing in it (missing, or fewer than two whole records) is removed, as
// nothing refers to it. The saver never writes one of fewer than two records, so one that
// holds any bytes at all was cut short: it goes only after a copy of it is kept.
struct OpenedFile {
    bool drawing = false;
    std::string name;
    vb::fs::path path;
    std::string bytes;
    vb::RecordFile rec{kRecordBytes};
};

OpenedFile openDrawingFile(const AppState& s, const std::string& ext, LoadNotes& notes) {
    OpenedFile o;
    o.name = s.FileName + ext;
    o.path = setFilePath(s, ext);
    std::optional<std::string> bytes = readSetFile(s, ext, notes);
    if (!bytes) return o;
    if (bytes->size() < 2u * kRecordBytes) {
        if (!bytes->empty()) {
            notes.partly.push_back({o.name, o.path, std::move(*bytes), true});
        } else if (!notes.memory) {
            // An empty file that cannot go (a folder that cannot be written) holds nothing
            // either way.
            std::error_code ec;
            vb::fs::remove(o.path, ec);
        }
        return o;
    }
    o.rec = vb::RecordFile(toBytes(*bytes), kRecordBytes);
    o.bytes = std::move(*bytes);
    o.drawing = true;
    return o;
}

// Reads the runs of one file in order. A reader keeps B, the last record consumed (the header
// at first); a run reads from B + 1 up to its SectionEnd, never past the last whole record,
// and at least one record when the file has it. A run that ends early or whose SectionEnd
// lies behind B marks the file as read only in part.
class RunReader {
  public:
    // planFile: a SectionEnd of 0 ends the run before any record is read (the plan file);
    // otherwise such a run reads one record and takes nothing from it.
    RunReader(const vb::RecordFile& f, bool planFile) : f_(f), planFile_(planFile) {}

    // Calls take(recordIndexInRun, record) for each record whose slots are taken. Answers
    // whether the run reached its SectionEnd.
    template <class F>
    bool run(int sectionEnd, F&& take) {
        if (sectionEnd != 0 && sectionEnd <= base_) partly_ = true;
        int i = 1;
        bool reached = false;
        for (;;) {
            if (f_.recordCount() < base_ + i) {
                if (sectionEnd != 0) partly_ = true;
                break;
            }
            if (planFile_ && sectionEnd == 0) break;
            if (sectionEnd != 0) take(i, base_ + i);
            if (i >= sectionEnd - base_) {
                reached = true;
                break;
            }
            ++i;
        }
        base_ += i;
        return reached;
    }

    bool partlyRead() const { return partly_; }

  private:
    const vb::RecordFile& f_;
    bool planFile_;
    int base_ = 1;
    bool partly_ = false;
};

// The values of one record, decoded at once; value n counts from 1 as RecordFile::value does.
struct RecordValues {
    std::array<int16_t, kRecordBytes / 2> v;
    RecordValues(const vb::RecordFile& f, int rec) { f.values(rec, v); }
    int operator()(int n) const { return v[static_cast<size_t>(n - 1)]; }
};

void notePartly(const RunReader& runs, OpenedFile& o, LoadNotes& notes) {
    if (runs.partlyRead()) notes.partly.push_back({o.name, o.path, std::move(o.bytes)});
}

// The kinds stored as a segment of a wall's line: walls and what takes a wall's place on it.
bool isTwoPointKind(int u) {
    return isFullWall(u) || takesWallPlace(u);
}

void readPlanFile(AppState& s, LoadNotes& notes) {
    for (int f = 1; f <= kFloors; ++f) {
        s.PlanElemNext(1, f) = 1;
        s.KigoElemNext(1, f) = 1;
        s.RoomElemNext(f) = 1;
        s.FloorArea(f) = 0;
    }
    OpenedFile o = openDrawingFile(s, ".M1", notes);
    if (!o.drawing) return;
    const vb::RecordFile& f = o.rec;
    const std::string& name = o.name;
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
    RunReader runs(f, true);
    for (int fl = 1; fl <= n; ++fl)
        runs.run(ends[0][fl - 1], [&](int, int rec) {
            const RecordValues r(f, rec);
            auto field = [&](int slot, int fld) { return r(valueA(slot, fld)); };
            for (int sl = 1; sl <= kSlotsA; ++sl) {
                int code = field(sl, 5);
                if (std::abs(code) < 1) continue;
                int u = code % 100;
                if (isTwoPointKind(u) && field(sl, 1) == field(sl, 3) &&
                    field(sl, 2) == field(sl, 4))
                    continue;
                if (u <= 0) continue;
                int at = s.PlanElemNext(1, fl);
                if (at > kPlanElemBound) throw DamagedFile{name};
                auto e = s.PlanElem.entry(fl, at);
                for (int k = 1; k <= 9; ++k) e[size_t(k - 1)] = field(sl, k);
                s.PlanElemNext(1, fl) = at + 1;
            }
        });
    for (int fl = 1; fl <= n; ++fl)
        runs.run(ends[1][fl - 1], [&](int, int rec) {
            const RecordValues r(f, rec);
            auto field = [&](int slot, int fld) { return r(valueA(slot, fld)); };
            for (int sl = 1; sl <= kSlotsA; ++sl) {
                int code = field(sl, 5);
                if (std::abs(code) < 1) continue;
                int at = s.KigoElemNext(1, fl);
                if (at > kKigoElemBound) throw DamagedFile{name};
                auto e = s.KigoElem.entry(fl, at);
                for (int k = 1; k <= 8; ++k) e[size_t(k - 1)] = field(sl, k);
                if (code == 9) JisToSjis(s.KigoElem(4, fl, at));
                s.KigoElemNext(1, fl) = at + 1;
            }
        });
    for (int fl = 1; fl <= n; ++fl)
        runs.run(ends[2][fl - 1], [&](int, int rec) {
            const RecordValues r(f, rec);
            auto field = [&](int slot, int fld) { return r(valueA(slot, fld)); };
            for (int sl = 1; sl <= kSlotsA; ++sl) {
                if (std::abs(field(sl, 5)) < 1) continue;
                int at = s.RoomElemNext(fl);
                if (at > kRoomElemBound) throw DamagedFile{name};
                auto e = s.RoomElem.entry(fl, at);
                for (int k = 1; k <= 8; ++k) e[size_t(k - 1)] = field(sl, k);
                s.RoomElemNext(fl) = at + 1;
            }
        });
    notePartly(runs, o, notes);
}

void readRoofFile(AppState& s, LoadNotes& notes) {
    for (int k = 1; k <= kFaces; ++k) s.DrawElemNext(k) = 1;
    s.DrawElem.ReDim({{1, 4}, {1, kFloors}, {1, 2}});
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, kYaneLineBound}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, kYaneFaceBound}});
    s.YaneCount(1, 1, 1) = 1;
    s.YaneCount(1, 1, 2) = 1;
    s.YaneParam = 0;
    OpenedFile o = openDrawingFile(s, ".M2", notes);
    if (o.drawing) {
        const vb::RecordFile& f = o.rec;
        const std::string& name = o.name;
        int lineEnd = f.value(1, 2), faceEnd = f.value(1, 3);
        s.YaneParam = static_cast<float>(f.value(1, 4)) / 10.0f;
        int third = f.value(1, 5);
        s.YaneCount(1, 1, 3) = third < 1 ? 1 : third;
        RunReader runs(f, true);
        auto readSection = [&](int end, VbArray<Integer>& table, int bound, int counter) {
            int count = 0;
            runs.run(end, [&](int i, int rec) {
                const RecordValues r(f, rec);
                for (int a = 1; a <= kSlotsA; ++a) {
                    if (r(valueA(a, 7)) <= 0) continue;
                    int at = (i - 1) * kSlotsA + a;
                    if (at > bound) throw DamagedFile{name};
                    for (int k = 1; k <= 9; ++k) table(1, k, at) = r(valueA(a, k));
                    ++count;
                }
            });
            s.YaneCount(1, 1, counter) = count + 1;
        };
        readSection(lineEnd, s.YaneLine, kYaneLineBound, 1);
        readSection(faceEnd, s.YaneFace, kYaneFaceBound, 2);
        notePartly(runs, o, notes);
    }
    if (s.YaneParam < 0.5f) s.YaneParam = 0.5f;
}

// True when `text` holds nothing but line ends, blanks and the end-of-file mark.
bool onlyBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\x1a") == std::string_view::npos;
}

// One line of the panel list as read, before it is taken into the tables. Its path is one of
// its part's paths: lines after lines hold the same one, which is kept once.
struct PanelLine {
    double floor = 0, kind = 0;
    float p[9] = {};
    size_t path = 0;
};

// Reads the fields of one line, its path into `path`; a field that cannot be read throws
// VbError.
void readPanelFields(vb::TextReader& in, PanelLine& l, std::string& path) {
    l.floor = in.inputNumber();
    // The packed kind and the panel's fields are Singles: a number beyond their range is a
    // read error, as a line that cannot be read is.
    l.kind = in.inputSingle();
    for (int k = 1; k <= 8; ++k) l.p[k] = in.inputSingle();
    in.inputString(path);
    // A list cut inside the last line's path would load the panel with its path cut short.
    if (in.quoteCutAtEnd()) throw vb::VbError(vb::kErrPastEnd);
}

// Takes one line into the tables; false when the list ends at it. A floor number beyond an
// Integer throws VbError(6), as its reading would.
bool takePanelLine(AppState& s, PanelLine& l, const std::string& path) {
    int fl = vb::checkedStore<int16_t>(l.floor);
    if (fl == 0 || l.kind == 0) return true;
    if (fl < 1 || fl > kFloors) return false;
    PanelKind pk = unpackPanelKind(l.kind);
    int m = pk.signedMod;
    float* p = l.p;
    if (p[6] == 0 && (m == 2 || m == 4 || m == 8)) p[6] = 25;
    int at = s.CgPanelNext(fl) + 1;
    if (at > kCgPanelMax) return false;
    const std::span<float> panel = s.CgPanel.entry(fl, at);  // fields 1 to 10
    std::copy_n(p + 1, 8, panel.begin());
    panel[8] = static_cast<float>(pk.kind);
    panel[9] = static_cast<float>((m != 7 && pk.field10 == 0) ? 25 : pk.field10);
    loadPanelPath(s.CgPanelFile(fl, at), path, m, s.AppDir);
    s.CgPanelNext(fl) = at;
    return true;
}

// The lines of one part of a panel list as read from the part's first line, where each starts,
// and how the reading stopped: at the start of a line that could not be read (failed), at the
// end, or exactly at the first line of a later part (handover, that part's index).
struct PanelPart {
    std::vector<PanelLine> lines;
    std::vector<std::string> paths;
    std::vector<size_t> starts;
    size_t stop = 0;
    bool failed = false;
    size_t handover = 0;  // 0: none
};

// Reads the part k that starts at from[k] (offsets in the whole list); `rest` is the list from
// there on.
void readPanelPart(std::string_view rest, const std::vector<size_t>& from, size_t k,
                   PanelPart& part) {
    vb::TextReader in = vb::TextReader::over(rest);
    std::string path;  // the path of the line being read, its room reused
    size_t later = k + 1;
    while (!in.eof()) {
        const size_t at = from[k] + in.position();
        while (later < from.size() && from[later] < at) ++later;
        if (later < from.size() && from[later] == at) {
            part.handover = later;
            part.stop = at;
            return;
        }
        part.stop = at;
        PanelLine l;
        try {
            readPanelFields(in, l, path);
        } catch (const vb::VbError&) {
            part.failed = true;
            return;
        }
        if (part.paths.empty() || part.paths.back() != path) part.paths.push_back(path);
        l.path = part.paths.size() - 1;
        part.lines.push_back(l);
        part.starts.push_back(at);
    }
    part.stop = from[k] + in.position();
}

// The panel list: a line that cannot be read, a floor outside 1 to 5 or a panel beyond the
// table end the list; the panels read before it stay. A line's reading depends only on where
// it starts, so the list is cut into parts at line starts and each part is read from its first
// line (beside the others, on threads of their own, for a large list from the folder). The
// lines are taken in the order of the file: a part whose reading arrives exactly at a later
// part's first line goes on with that part's lines; a part that a reading passed by (a line
// with fields too many or too few shifts it off the line starts) is dropped.
void readPanelList(AppState& s, LoadNotes& notes) {
    for (int fl = 1; fl <= kFloors; ++fl) s.CgPanelNext(fl) = 0;
    s.CgPanel.ReDim({{1, 10}, {1, kFloors}, {0, kCgPanelMax}});
    s.CgPanelFile.ReDim({{1, kFloors}, {0, kCgPanelMax}});
    std::optional<std::string> bytes = readSetFile(s, ".CGK", notes);
    if (!bytes) return;
    constexpr size_t kParts = 8, kThreadedPart = 32 * 1024;
    const std::string_view all(*bytes);
    std::vector<size_t> from{0};
    // A part starts at a line end, where the reading of the line before it stops.
    for (size_t k = 1; k < kParts; ++k) {
        size_t lineEnd = all.find('\n', all.size() * k / kParts);
        if (lineEnd == std::string_view::npos || lineEnd + 1 >= all.size()) break;
        if (lineEnd > 0 && all[lineEnd - 1] == '\r') --lineEnd;
        if (lineEnd > from.back()) from.push_back(lineEnd);
    }
    const bool threaded = !notes.memory && all.size() >= kParts * kThreadedPart;
    std::vector<PanelPart> parts(from.size());
    std::vector<std::unique_ptr<vb::Beside>> reading;
    // The parts read the list's bytes where they lie: every part has ended before the bytes can
    // go into a note, and `reading` goes before `bytes` when a part throws.
    for (size_t k = 0; k < from.size(); ++k)
        reading.push_back(std::make_unique<vb::Beside>(
            [&parts, &from, k, all] { readPanelPart(all.substr(from[k]), from, k, parts[k]); },
            threaded && k > 0));
    size_t lineStart = 0;
    bool whole = true;
    for (size_t k = 0;;) {
        reading[k]->join();
        PanelPart& part = parts[k];
        for (size_t i = 0; whole && i < part.lines.size(); ++i) {
            lineStart = part.starts[i];
            try {
                whole = takePanelLine(s, part.lines[i], part.paths[part.lines[i].path]);
            } catch (const vb::VbError&) {
                whole = false;
            }
        }
        if (!whole) break;
        lineStart = part.stop;
        if (part.failed) whole = false;
        if (part.failed || part.handover == 0) break;
        k = part.handover;
    }
    reading.clear();  // parts passed by are waited for
    // A list that ended at a blank tail lost nothing; anything else unread is kept in a copy.
    if (!whole && !onlyBlank(all.substr(lineStart)))
        notes.partly.push_back({s.FileName + ".CGK", setFilePath(s, ".CGK"), std::move(*bytes)});
}

// Elevation (.M3, faces 1-4) or detailed plan (.HS, floors 1-5). Answers whether a drawing
// is stored.
// `headerValues`: the file's two header values go to DwgParam (the editors keep them).
// The elements of an elevation or detailed-plan file of the set `s` names, read into `elem` and
// `next` (emptied first); `header`, when given, takes the file's two drawing values. Answers
// whether the file is stored.
bool readDrawElements(const AppState& s, const std::string& ext, bool detail, LoadNotes& notes,
                      VbArray<Integer>& elem, VbArray<Integer>& next,
                      VbArray<Integer>* header = nullptr) {
    const int count = detail ? kFloors : kFaces;
    const int bound = detail ? kDetailElemBound : kElevElemBound;
    if (detail) {
        elem.ReDim({{1, 5}, {1, 5}, {1, kDetailElemBound}});
        next.ReDim({{1, kFloors}});
    } else {
        elem.ReDim({{1, 4}, {1, 5}, {1, kElevElemBound}});
    }
    for (int k = 1; k <= kFaces; ++k) next(k) = 1;
    OpenedFile o = openDrawingFile(s, ext, notes);
    if (!o.drawing) return false;
    const vb::RecordFile& f = o.rec;
    const std::string& name = o.name;
    int ends[5] = {f.value(1, 2), f.value(1, 3), f.value(1, 4), f.value(1, 5),
                   detail ? f.value(1, 7) : 0};
    if (header) {
        (*header)(1, 1) = f.value(1, 6);
        (*header)(1, 2) = f.value(1, 8);
    }
    bool exists = false;
    RunReader runs(f, false);
    for (int k = 1; k <= count; ++k) {
        int taken = 0;
        bool reached = runs.run(ends[k - 1], [&](int i, int rec) {
            const RecordValues r(f, rec);
            for (int e = 1; e <= kSlotsB; ++e) {
                if (r(valueB(e, 5)) <= 0) continue;
                int at = (i - 1) * kSlotsB + e;
                if (at > bound) throw DamagedFile{name};
                for (int fl = 1; fl <= 5; ++fl) elem(k, fl, at) = r(valueB(e, fl));
                if (r(valueB(e, 5)) == 11) JisToSjis(elem(k, 4, at));
                ++taken;
            }
        });
        if (reached) exists = true;
        next(k) = taken + 1;
    }
    notePartly(runs, o, notes);
    return exists;
}

// An elevation or detailed plan opened as the drawing to edit: its elements and header values,
// and roof tables emptied for it.
bool readDrawFile(AppState& s, const std::string& ext, bool detail, LoadNotes& notes) {
    s.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 2}});
    s.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 2}});
    s.YaneCount(1, 1, 1) = 1;
    s.YaneCount(1, 1, 2) = 1;
    return readDrawElements(s, ext, detail, notes, s.DrawElem, s.DrawElemNext, &s.DwgParam);
}

// Runs `read`, which loads the files of `set` into a staged copy and notes what it read in
// part, under the error reporter: a file that cannot be loaded at all is refused with its
// message (and named in `refusedFile`); what was read in part is kept whole beside its file
// before anything can be saved over it, and the user is told. Where the copy cannot be made
// (a folder that cannot be written, a full disk) the file stays as it is, and the user is told
// that too. A save of the set cut short is finished first. The data folder's lock is held
// shared until the files read in part are dealt with, so that no other program's save changes
// the files meanwhile (see takeLoadTurn). False when the load failed or was left.
template <class F>
bool readStaged(App& app, const AppState& set, std::string* refusedFile, F&& read) {
    vb::Steps steps(app.reporter());
    std::optional<DamagedFile> damaged;
    LoadNotes notes;
    std::optional<DataFolderLock> lock;
    bool done = steps([&] {
        notes = {};
        notes.committed = takeLoadTurn(lock, set);
        try {
            read(notes);
        } catch (const DamagedFile& d) {
            damaged = d;
        }
    });
    if (damaged) {
        if (refusedFile) *refusedFile = damaged->file;
        app.ask({damaged->notRegular ? notRegularFileMessage(damaged->file)
                                     : damagedFileMessage(damaged->file),
                 "図面読込", vb::Buttons::Ok, vb::Icon::Exclamation});
        return false;
    }
    if (!done) return false;
    // Each copy's name, or why it could not be made.
    struct Copy {
        std::string name;
        int error = 0;
    };
    std::vector<Copy> copies(notes.partly.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        try {
            copies[i].name = keepDamagedCopy(notes.partly[i].path, notes.partly[i].bytes);
        } catch (...) {
            copies[i].error = vb::errorNumberOf(std::current_exception());
        }
    }
    if (!steps([&] {
            for (size_t i = 0; i < copies.size(); ++i)
                if (notes.partly[i].remove && copies[i].error == 0)
                    vb::fs::remove(notes.partly[i].path);
        }))
        return false;
    for (size_t i = 0; i < copies.size(); ++i)
        app.ask({copies[i].error == 0
                     ? partlyReadMessage(notes.partly[i].file, copies[i].name)
                     : partlyReadUncopiedMessage(notes.partly[i].file, copies[i].error),
                 "図面読込", vb::Buttons::Ok, vb::Icon::Exclamation});
    return true;
}

// The plan set. From the folder, the panel list (about half of the work of a large set) is read
// on a thread of its own beside the plan and roof files: it fills only its own tables and
// notes, and what it found counts as if it had been read last. In memory (the fuzz targets,
// many small inputs a second) everything is read in turn.
void readPlanSet(AppState& s, LoadNotes& notes) {
    LoadNotes panelNotes;
    panelNotes.memory = notes.memory;
    panelNotes.committed = notes.committed;
    vb::Beside panels([&] { readPanelList(s, panelNotes); }, !notes.memory);
    readPlanFile(s, notes);
    readRoofFile(s, notes);
    panels.join();
    for (PartlyRead& p : panelNotes.partly) notes.partly.push_back(std::move(p));
}

// Reads what `req` asks for into `s`; answers whether an elevation or detailed plan is stored.
bool readRequest(AppState& s, int req, LoadNotes& notes) {
    if (req == kReqPlanSet) {
        readPlanSet(s, notes);
        return false;
    }
    return readDrawFile(s, req == kReqElevation ? ".M3" : ".HS", req == kReqDetail, notes);
}

}  // namespace

bool decodeSetFiles(AppState& s, int req, const SetFileBytes& files, bool* partly) {
    LoadNotes notes;
    notes.memory = &files;
    try {
        readRequest(s, req, notes);
    } catch (const DamagedFile&) {
        return false;
    }
    if (partly) *partly = !notes.partly.empty();
    return true;
}

std::string damagedFileMessage(const std::string& fileName) {
    return "図面ファイル「" + fileName + "」が壊れているため読み込めません。";
}

std::string partlyReadUncopiedMessage(const std::string& fileName, int error) {
    std::string cause = vb::errorMessage(int16_t(error));
    return "図面ファイル「" + fileName +
           "」の一部が壊れています。読み込めた所までを読み込みました。\n" +
           "元のファイルの写しを残せませんでした。元のファイルはそのままです。" +
           (cause.empty() ? "" : "\n" + cause);
}

std::string notRegularFileMessage(const std::string& fileName) {
    return "図面ファイル「" + fileName + "」は通常のファイルではないため読み込めません。";
}

std::string partlyReadMessage(const std::string& fileName, const std::string& copyName) {
    return "図面ファイル「" + fileName +
           "」の一部が壊れています。読み込めた所までを読み込みました。\n" + "元のファイルは「" +
           copyName + "」として残してあります。";
}

bool ZumenRead(App& app, std::string* refusedFile) {
    app.s.FileName = trimTrailingBlanks(app.s.FileName);
    const int req = app.s.ReqCode;
    if (req != kReqPlanSet && req != kReqElevation && req != kReqDetail) return true;
    AppState staged = app.s;
    bool exists = false;
    bool done = readStaged(app, staged, refusedFile,
                           [&](LoadNotes& notes) { exists = readRequest(staged, req, notes); });
    if (!done) {
        // Nothing was read: what the tables hold is no change of the user's to be saved.
        if (req == kReqPlanSet) notePlanStored(app.s);
        return false;
    }
    if (req == kReqPlanSet || !exists) {
        staged.ReqCode = 0;
    } else {
        vb::Answer a =
            app.ask({"新規作成しますか？", req == kReqElevation ? "立面図作成" : "平面詳細図作成",
                     vb::Buttons::YesNo, vb::Icon::None, 2});
        staged.ReqCode = a == vb::Answer::Yes ? 0 : 3;
    }
    app.s = std::move(staged);
    if (req == kReqPlanSet)
        notePlanStored(app.s);
    else if (app.s.ReqCode == kReqEditStored)
        noteDrawStored(app.s);
    else
        noteDrawNotStored(app.s);  // to be made anew: in no file yet
    return true;
}

namespace {

// Only the element tables are read, beside the drawing's own, and take their place once the
// file is read whole; the rest of the drawing is not copied.
bool drawLoad(App& app, AppState& into, const std::string& ext, bool detail) {
    VbArray<Integer> elem, next = into.DrawElemNext;
    if (!readStaged(app, into, nullptr, [&](LoadNotes& notes) {
            readDrawElements(into, ext, detail, notes, elem, next);
        }))
        return false;
    into.DrawElem = std::move(elem);
    into.DrawElemNext = std::move(next);
    return true;
}

}  // namespace

bool ElevLoad(App& app, AppState& into, const std::string& ext) {
    return drawLoad(app, into, ext, false);
}

bool DetailLoad(App& app, AppState& into) {
    return drawLoad(app, into, ".HS", true);
}

}  // namespace brak
