// ZumenSave: the plan set (.M1, .M2, .CGK), the elevation (.M3) or the detailed plan (.HS),
// then the index entry. Random-access files are rebuilt on the old bytes, so records past the
// new last one and reserved header values keep what they held.
#include "project/drawing_save.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/beside.h"
#include "common/cp932.h"
#include "common/steps.h"
#include "common/vb_text.h"
#include "core/drawing_changes.h"
#include "project/drawing_files.h"
#include "project/plan_tidy.h"
#include "project/set_index.h"

namespace brak {

namespace {

// A file the save reads before it writes and cannot read: its name, and whether it is no plain
// file (else it is larger than it can be).
struct UnreadableFile {
    std::string name;
    bool notRegular = false;
};

// What `read` gives of `path`; a file refused for its size or its kind is an UnreadableFile.
template <class Read>
auto readBeforeSave(const vb::fs::path& path, Read&& read) {
    try {
        return read();
    } catch (const vb::VbError& e) {
        if (e.number() != vb::kErrLoadFromFile && e.number() != vb::kErrNotRegularFile) throw;
        throw UnreadableFile{path.filename().string(), e.number() == vb::kErrNotRegularFile};
    }
}

// A file rebuilt on its old bytes. Every record up to the new last one is written whole, so
// only what the new file keeps is read: the first record at the start, for the header values
// that stay as they were, and at the end whatever lay past the new last byte (the records of a
// larger drawing, a record cut short).
class Rewrite {
  public:
    Rewrite(const vb::fs::path& path, const std::string& ext)
        : path_(path), maxBytes_(maxFileBytes(ext) + 64u * kRecordBytes * 1024u) {
        const std::string head = readBeforeSave(path_, [&] {
            return readHeadIfPresent(path_, maxBytes_, kRecordBytes, oldSize_).value_or("");
        });
        const auto* b = reinterpret_cast<const uint8_t*>(head.data());
        file_ = vb::RecordFile(std::vector<uint8_t>(b, b + head.size()), kRecordBytes);
        // The new file is mostly as large as the old one.
        file_.reserve(size_t(std::min(oldSize_, maxBytes_)));
    }
    vb::RecordFile& file() { return file_; }
    // The new file, with the old bytes past its end after it.
    vb::RecordFile done() && {
        const size_t end = file_.bytes().size();
        if (oldSize_ > end) {
            const std::string old =
                readBeforeSave(path_, [&] { return readIfPresent(path_, maxBytes_).value_or(""); });
            if (old.size() > end) file_.append(std::string_view(old).substr(end));
        }
        return std::move(file_);
    }

  private:
    vb::fs::path path_;
    std::uintmax_t maxBytes_, oldSize_ = 0;
    vb::RecordFile file_{kRecordBytes};
};

// The bytes of a file built, written where they lie.
std::string_view bytesOf(const vb::RecordFile& f) {
    return {reinterpret_cast<const char*>(f.bytes().data()), f.bytes().size()};
}

void putExtent(vb::RecordFile& f, int first, const ExtentBox& b) {
    f.setValue(1, first, static_cast<int16_t>(b.minX));
    f.setValue(1, first + 1, static_cast<int16_t>(b.maxX));
    f.setValue(1, first + 2, static_cast<int16_t>(b.minY));
    f.setValue(1, first + 3, static_cast<int16_t>(b.maxY));
}

void recordExtent(std::array<int, 20>& ext, int k, const ExtentBox& b) {
    size_t at = static_cast<size_t>(4 * (k - 1));
    ext[at] = b.minX, ext[at + 1] = b.maxX, ext[at + 2] = b.minY, ext[at + 3] = b.maxY;
}

template <class Get>
std::vector<StoredElem> collect(int count, Get&& get) {
    std::vector<StoredElem> out;
    out.reserve(size_t(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
        StoredElem e{};
        if (!get(i, e)) continue;
        out.push_back(e);
    }
    return out;
}

// The first `fields` fields of the entries of one floor of a plan table that `stored` takes.
template <class Stored>
std::vector<StoredElem> collectFloor(const VbArray<Integer>::Entries& entries, size_t fields,
                                     Stored&& stored) {
    return collect(int(entries.size()), [&](int i, StoredElem& e) {
        const auto entry = entries[size_t(i - 1)];
        if (!stored(entry)) return false;
        for (size_t k = 0; k < fields; ++k) e[k] = entry[k].value();
        return true;
    });
}

// .M1: plan elements, drafting elements and rooms of floors 1 to N, then the header.
vb::RecordFile buildPlanFile(AppState& s, std::array<int, 20>& ext) {
    const int n = std::min<int>(s.PlanSetting(9), kFloors);
    Rewrite rewrite(setFilePath(s, ".M1"), ".M1");
    vb::RecordFile& f = rewrite.file();
    if (f.recordCount() < 1) f.setBytes(1, 0, std::string(kRecordBytes, '\0'));
    for (int fl = 1; fl <= n; ++fl) recordExtent(ext, fl, planExtent(s, fl));
    int ends[3][6] = {};
    int base = 1;
    for (int fl = 1; fl <= n; ++fl) {
        auto elems = collectFloor(s.PlanElem.entries(fl, 1, s.PlanElemNext(1, fl) - 1), 9,
                                  [](auto e) { return e[4] % 100 > 0; });
        base = ends[0][fl - 1] = writeRun(f, base, kSlotsA, kFieldsA, elems);
    }
    for (int fl = 1; fl <= n; ++fl) {
        auto elems = collectFloor(s.KigoElem.entries(fl, 1, s.KigoElemNext(1, fl) - 1), 8,
                                  [](auto e) { return e[4] > 0; });
        base = ends[1][fl - 1] = writeRun(f, base, kSlotsA, kFieldsA, elems);
    }
    for (int fl = 1; fl <= n; ++fl) {
        auto elems = collectFloor(s.RoomElem.entries(fl, 1, s.RoomElemNext(fl) - 1), 8,
                                  [](auto e) { return e[4] != 0; });
        base = ends[2][fl - 1] = writeRun(f, base, kSlotsA, kFieldsA, elems);
    }
    for (int sec = 0; sec < 3; ++sec)
        for (int fl = 0; fl < 6; ++fl)
            f.setValue(1, 9 * sec + 1 + fl, static_cast<int16_t>(ends[sec][fl]));
    for (int fl = 1; fl <= kFloors; ++fl) {
        StoredArea a = encodeFloorArea(s.FloorArea(fl));
        f.setValue(1, 27 + fl, a.whole);
        f.setValue(1, 36 + fl, a.thousandths);
    }
    f.setValue(1, 46, s.ModuleMm.value());
    f.setValue(1, 47, 10);
    for (int i = 1; i <= 8; ++i) f.setValue(1, 54 + i, s.PlanSetting(i).value());
    for (int i = 9; i <= 11; ++i) f.setValue(1, 55 + i, s.PlanSetting(i).value());
    for (int fl = 1; fl <= kFloors; ++fl) {
        const int* b = &ext[static_cast<size_t>(4 * (fl - 1))];
        ExtentBox box{b[0], b[1], b[2], b[3], true};
        putExtent(f, 73 + 9 * (fl - 1), box);
    }
    return std::move(rewrite).done();
}

// .M2: roof lines and roof faces, then the header.
vb::RecordFile buildRoofFile(const AppState& s) {
    Rewrite rewrite(setFilePath(s, ".M2"), ".M2");
    vb::RecordFile& f = rewrite.file();
    if (f.recordCount() < 1) {
        f.setBytes(1, 0, std::string(kRecordBytes, '\0'));
        f.setValue(1, 1, 1);
    }
    auto section = [&](const VbArray<Integer>& t, int count) {
        return collect(count, [&](int i, StoredElem& e) {
            if (!t.inBounds(1, 7, i) || t(1, 7, i) <= 0) return false;
            for (int k = 1; k <= 9; ++k) e[static_cast<size_t>(k - 1)] = t(1, k, i).value();
            return true;
        });
    };
    int lineEnd =
        writeRun(f, 1, kSlotsA, kFieldsA, section(s.YaneLine, s.YaneCount(1, 1, 1)), true);
    int faceEnd =
        writeRun(f, lineEnd, kSlotsA, kFieldsA, section(s.YaneFace, s.YaneCount(1, 1, 2)), true);
    f.setValue(1, 1, 1);
    f.setValue(1, 2, static_cast<int16_t>(lineEnd));
    f.setValue(1, 3, static_cast<int16_t>(faceEnd));
    f.setValue(1, 4, vb::CInt(static_cast<double>(s.YaneParam) * 10.0));
    f.setValue(1, 5, s.YaneCount(1, 1, 3).value());
    return std::move(rewrite).done();
}

}  // namespace

// The lines of one floor's panels as they were last built, with every value they were built
// from: a save of panels that have not changed takes the lines again instead of writing each
// number anew.
struct PanelTextCache {
    struct Floor {
        bool kept = false;
        std::string appDir;
        std::vector<Single> values;  // fields 1 to 10 of panels 1 to the table's end
        std::vector<std::string> files;
        std::string text;
    };
    std::array<Floor, kFloors + 1> floors;
};

namespace {

int lastPanel(const AppState& s) {
    return std::min(kCgPanelMax, s.CgPanel.UBound(3));
}

bool sameInput(const AppState& s, int fl, const PanelTextCache::Floor& kept) {
    const int last = lastPanel(s);
    if (!kept.kept || kept.appDir != s.AppDir || kept.files.size() != size_t(std::max(last, 0)))
        return false;
    for (int p = 1; p <= last; ++p) {
        const std::span<const Single> v = s.CgPanel.entry(fl, p);
        if (v.size() != 10 ||
            std::memcmp(v.data(), &kept.values[size_t(p - 1) * 10], 10 * sizeof(Single)) != 0)
            return false;
        if (kept.files[size_t(p - 1)] != s.CgPanelFile(fl, p)) return false;
    }
    return true;
}

void keepInput(const AppState& s, int fl, PanelTextCache::Floor& kept) {
    const int last = std::max(lastPanel(s), 0);
    kept.appDir = s.AppDir;
    kept.values.resize(size_t(last) * 10);
    kept.files.resize(size_t(last));
    for (int p = 1; p <= last; ++p) {
        const std::span<const Single> v = s.CgPanel.entry(fl, p);
        std::copy_n(v.begin(), std::min<size_t>(v.size(), 10), &kept.values[size_t(p - 1) * 10]);
        kept.files[size_t(p - 1)] = s.CgPanelFile(fl, p);
    }
    kept.kept = true;
}

// The .CGK lines of the panels of one floor.
std::string buildFloorPanels(const AppState& s, int fl) {
    vb::TextWriter w;
    std::string path;  // the room of one path, reused panel after panel
    for (int p = 1; p <= kCgPanelMax; ++p) {
        float kind = s.CgPanel(9, fl, p);
        if (kind <= 0) continue;
        float v = packPanelKind(s.CgPanel(10, fl, p), kind);
        storePanelPath(path, s.CgPanelFile(fl, p), static_cast<int>(kind), s.AppDir);
        w.write({fl, v, s.CgPanel(1, fl, p), s.CgPanel(2, fl, p), s.CgPanel(3, fl, p),
                 s.CgPanel(4, fl, p), s.CgPanel(5, fl, p), s.CgPanel(6, fl, p), s.CgPanel(7, fl, p),
                 s.CgPanel(8, fl, p), path});
    }
    return w.bytes();
}

// .CGK: one line per panel of floors 1 to 5. The floors' lines are built side by side, each on
// a thread of its own, and joined in the order of the floors; a floor that cannot be written
// throws as it would have in turn.
std::string buildPanelList(const AppState& s) {
    std::array<const std::string*, kFloors> floors{};  // the kept lines of each floor
    auto& held = s.WorkedOut.panelText;
    if (!held) held = std::make_shared<PanelTextCache>();
    PanelTextCache& cache = *held;
    {
        std::vector<std::unique_ptr<vb::Beside>> building;
        for (int fl = 1; fl <= kFloors; ++fl)
            if (s.CgPanelNext(fl) > 0)
                building.push_back(std::make_unique<vb::Beside>([&s, &floors, &cache, fl] {
                    PanelTextCache::Floor& kept = cache.floors[size_t(fl)];
                    if (!sameInput(s, fl, kept)) {
                        kept.kept = false;
                        kept.text = buildFloorPanels(s, fl);
                        keepInput(s, fl, kept);
                    }
                    floors[size_t(fl - 1)] = &kept.text;
                }));
        for (auto& b : building) b->join();
    }
    size_t size = 0;
    for (const std::string* f : floors)
        if (f) size += f->size();
    std::string list;
    list.reserve(size);
    for (const std::string* f : floors)
        if (f) list += *f;
    return list;
}

// .M3 (faces 1-4) or .HS (floors 1-5).
vb::RecordFile buildDrawFile(const AppState& s, const std::string& ext, bool detail,
                             std::array<int, 20>& extents) {
    const int count = detail ? kFloors : kFaces;
    Rewrite rewrite(setFilePath(s, ext), ext);
    vb::RecordFile& f = rewrite.file();
    for (int k = 1; k <= count; ++k) recordExtent(extents, k, drawExtent(s, k));
    if (f.recordCount() < 1) {
        f.setBytes(1, 0, std::string(kRecordBytes, '\0'));
        f.setValue(1, 1, 1);
    }
    int ends[5] = {};
    int base = 1;
    for (int k = 1; k <= count; ++k) {
        int n = s.DrawElemNext.inBounds(k) ? s.DrawElemNext(k) - 1 : 0;
        auto elems = collect(n, [&](int i, StoredElem& e) {
            if (!s.DrawElem.inBounds(k, 5, i) || s.DrawElem(k, 5, i) <= 0) return false;
            for (int fl = 1; fl <= 5; ++fl)
                e[static_cast<size_t>(fl - 1)] = s.DrawElem(k, fl, i).value();
            return true;
        });
        base = ends[k - 1] = writeRun(f, base, kSlotsB, kFieldsB, elems);
    }
    f.setValue(1, 1, 1);
    for (int k = 1; k <= 4; ++k) f.setValue(1, 1 + k, static_cast<int16_t>(ends[k - 1]));
    f.setValue(1, 6, s.DwgParam(1, 1).value());
    f.setValue(1, 7, static_cast<int16_t>(detail ? ends[4] : 0));
    f.setValue(1, 8, s.DwgParam(1, 2).value());
    for (int k = 1; k <= count; ++k) {
        const int* b = &extents[static_cast<size_t>(4 * (k - 1))];
        putExtent(f, 11 + 5 * (k - 1), ExtentBox{b[0], b[1], b[2], b[3], true});
    }
    return std::move(rewrite).done();
}

}  // namespace

bool ZumenSave(App& app, const SaveOptions& options) {
    AppState& s = app.s;
    const int kind = s.ReqCode / 100;
    s.ReqCode = s.ReqCode % 100;
    vb::Steps steps(app.reporter());
    // Nothing to save: a save cut short is still finished.
    if (kind != 1 && kind != 3 && kind != 11) return steps([&] { recoverSetSave(s); });
    bool clearChangeFlag = false;
    std::optional<UnreadableFile> unreadable;
    // Each file is written as soon as it is built, and goes to the disk while the next one is
    // built; a retry builds and writes the whole group again.
    auto save = [&] {
        // Saves into the folder take turns, from the recovery through the index entry, so
        // that another program's save neither mixes its files with these nor loses an entry.
        // Taken before anything in memory changes: a save that cannot have it keeps the set.
        DataFolderLock lock(s, DataFolderLock::Mode::Exclusive);
        std::optional<vb::GroupSave> group;
        // The files are rebuilt on what a save cut short has left, once it is finished.
        recoverSetSave(s);
        std::array<int, 20> ext{};
        vb::fs::path indexFile = indexPath(s);
        IndexList index = indexListFromBytes(
            readBeforeSave(indexFile, [&] { return readIndex(indexFile).value_or(""); }));
        if (kind == 1) {
            vb::fs::path m1 = setFilePath(s, ".M1");
            group.emplace(saveRecordPath(s),
                          std::vector<vb::fs::path>{m1, setFilePath(s, ".M2"),
                                                    setFilePath(s, ".CGK"), indexFile},
                          options.beforeStep);
            // The panel list (about a third of the work of a large set, and the largest file)
            // is built and written on a thread of its own beside the plan and roof files: it
            // reads only the panel tables, which nothing in the save changes.
            vb::Beside panels([&] { group->write(2, buildPanelList(s)); });
            RoomSort(s);
            if (s.PlanSetting(9) < 3) s.PlanSetting(9) = 3;
            if (s.DwgParam(1, 15) == 1) {
                const int floors = std::min<int>(s.PlanSetting(9), kFloors);
                ColumnDedup(s, floors);
                WallSplit(s, floors);
                clearChangeFlag = true;
            }
            group->write(0, bytesOf(buildPlanFile(s, ext)));
            std::string date = todayYymmdd(app);
            updateIndexList(index, s, 1, ext, date);
            index = indexListFromBytes(indexListBytes(index));
            group->write(1, bytesOf(buildRoofFile(s)));
            panels.join();
            updateIndexList(index, s, 2, ext, date);
            group->write(3, indexListBytes(index));
        } else {
            bool detail = kind == 11;
            group.emplace(
                saveRecordPath(s),
                std::vector<vb::fs::path>{setFilePath(s, detail ? ".HS" : ".M3"), indexFile},
                options.beforeStep);
            group->write(0, bytesOf(buildDrawFile(s, detail ? ".HS" : ".M3", detail, ext)));
            updateIndexList(index, s, kind, ext, todayYymmdd(app));
            group->write(1, indexListBytes(index));
        }
        group->commit();
    };
    bool saved = steps([&] {
        try {
            save();
        } catch (const UnreadableFile& u) {
            unreadable = u;
        }
    });
    if (unreadable) {
        app.ask({unreadableOnSaveMessage(unreadable->name, unreadable->notRegular), "図面保存",
                 vb::Buttons::Ok, vb::Icon::Exclamation});
        return false;
    }
    if (!saved) return false;
    if (clearChangeFlag) s.DwgParam(1, 15) = 0;
    if (kind == 1)
        notePlanStored(s);
    else
        noteDrawStored(s);
    if (kind == 11) {
        s.DrawElem.ReDim({{0, 4}, {0, 5}, {0, 2}});
        for (int k = 1; k <= kFaces; ++k) s.DrawElemNext(k) = 1;
    }
    return true;
}

std::string unreadableOnSaveMessage(const std::string& fileName, bool notRegular) {
    return "「" + fileName +
           (notRegular ? "」は通常のファイルではないため読み込めません。"
                       : "」はこの形式で読める大きさを超えているため読み込めません。") +
           "\n図面は保存していません。編集中の図面はそのままです。";
}

}  // namespace brak
