// Record layouts, run packing, extent boxes, floor areas and panel list fields of the set files.
#include "project/drawing_files.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <tuple>

#include <unistd.h>

#include "common/vb_error.h"
#include "common/vb_types.h"
#include "project/set_index.h"

namespace brak {

// Finds the files of a drawing set, guards their folder against half-finished saves, and converts
// between the program's values and the stored ones. Paths of set files start here, so an empty
// folder setting or an invalid set name throws before any file is touched. A load first calls
// takeLoadTurn, which has an interrupted save dealt with by recoverSetSave and leaves the folder
// locked while the files are read. The conversions come in pairs that must stay inverse to each
// other, since one side writes what the other reads back. Apart from the lock waiting time, the
// code here keeps no state of its own between calls.
vb::fs::path setFilePath(const AppState& s, const std::string& extension) {
    const std::string& folder = s.EnvSetting(1);
    if (folder.empty()) vb::throwError(vb::kErrPathNotFound);
    if (!vb::isValidSetName(s.FileName)) vb::throwError(vb::kErrBadFileName);
    return vb::filePath(vb::fs::path(vb::fromStoredPath(folder)), s.FileName + extension);
}

namespace {

// Milliseconds, shared by the whole process. A DataFolderLock reads it once when constructed, so a
// change affects only locks made afterwards.
std::atomic<long long> folderWaitMs{5000};

}  // namespace

// An empty folder gives an empty path, not a lock file in the current folder.
vb::fs::path dataFolderLockPath(const std::string& folder) {
    if (folder.empty()) return {};
    return vb::fs::path(vb::fromStoredPath(folder)) / ".MPLNDAT.lock";
}

DataFolderLock::DataFolderLock(const std::string& folder, Mode mode)
    : vb::FolderLock(dataFolderLockPath(folder), mode, dataFolderWait()) {}

std::chrono::milliseconds dataFolderWait() {
    return std::chrono::milliseconds(folderWaitMs.load());
}

void setDataFolderWait(std::chrono::milliseconds wait) {
    folderWaitMs = wait.count();
}

// For a set named HOUSE this is .HOUSE.commit beside its files. The .M1 path serves only to get
// the checked folder.
vb::fs::path saveRecordPath(const AppState& s) {
    return setFilePath(s, ".M1").parent_path() / ("." + s.FileName + ".commit");
}

namespace {

// The names of the files a save of the set writes, its record among them.
std::vector<std::string> savedNames(const AppState& s) {
    std::vector<std::string> names{saveRecordPath(s).filename().string(),
                                   indexPath(s).filename().string()};
    for (const char* ext : {".M1", ".M2", ".M3", ".HS", ".CGK"})
        names.push_back(setFilePath(s, ext).filename().string());
    return names;
}

}  // namespace

// Recovery from the record runs before leftover temporaries are removed, so it sees the folder as
// the save left it. takeLoadTurn calls this with its own exclusive lock still held, so the lock
// taken here must be able to nest inside that one.
void recoverSetSave(const AppState& s) {
    vb::fs::path record = saveRecordPath(s);
    DataFolderLock lock(s, DataFolderLock::Mode::Exclusive);
    vb::recoverFileGroup(record);
    vb::removeLeftoverTemporaries(record.parent_path(), savedNames(s));
}

// On return `lock` holds the folder for the caller, who must keep it until the files are read. The
// map is filled only when the folder cannot be written to; otherwise it is empty.
std::map<std::string, vb::fs::path> takeLoadTurn(std::optional<DataFolderLock>& lock,
                                                 const AppState& s) {
    lock.emplace(s, DataFolderLock::Mode::Shared);
    // No save of the folder is under way while the lock is shared: what a save of the set left
    // was left by one cut short, and is dealt with under the exclusive lock first.
    const vb::fs::path record = saveRecordPath(s);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link under the record's name counts as a
    // record too.
    if (!vb::fs::exists(vb::fs::symlink_status(record, ec)) &&
        vb::leftoverTemporaries(record.parent_path(), savedNames(s)).empty())
        return {};
    // Without write permission nothing can be repaired, so the shared lock stays and the caller
    // gets what the record says was committed.
    if (::access(record.parent_path().c_str(), W_OK) != 0) return vb::committedFiles(record);
    // emplace destroys the shared lock before asking for the exclusive one. Another process may
    // get in between, so recoverSetSave has to judge the folder afresh and not rely on the check
    // above.
    lock.emplace(s, DataFolderLock::Mode::Exclusive);
    recoverSetSave(s);
    lock->share();
    return {};
}

namespace {

// Whether a file of the data folder exists; a missing folder is error 76.
bool presentInFolder(const vb::fs::path& path) {
    std::error_code ec;
    if (vb::fs::exists(path, ec)) return true;
    if (!vb::fs::is_directory(path.parent_path(), ec)) vb::throwError(vb::kErrPathNotFound);
    return false;
}

}  // namespace

std::optional<std::string> readIfPresent(const vb::fs::path& path, std::uintmax_t maxBytes) {
    if (!presentInFolder(path)) return std::nullopt;
    return vb::readWholeFile(path, maxBytes);
}

// `size` is zeroed first, so it is 0 for an absent file as well. The limit is tested against the
// size readFileHead reports, not against the length of the head returned.
std::optional<std::string> readHeadIfPresent(const vb::fs::path& path, std::uintmax_t maxBytes,
                                             std::uintmax_t headBytes, std::uintmax_t& size) {
    size = 0;
    if (!presentInFolder(path)) return std::nullopt;
    std::string head = vb::readFileHead(path, headBytes, &size);
    if (size > maxBytes) vb::throwError(vb::kErrLoadFromFile, path.string());
    return head;
}

// Tries .damaged, then .damaged2 up to .damaged99, and returns the bare file name of the copy. A
// copy with the same bytes is reused, so meeting the same damaged file again adds none. When all
// the names are taken by other contents it throws.
std::string keepDamagedCopy(const vb::fs::path& path, const std::string& bytes) {
    constexpr int kMostCopies = 99;
    for (int n = 1; n <= kMostCopies; ++n) {
        vb::fs::path copy = path;
        copy += n == 1 ? std::string(".damaged") : ".damaged" + std::to_string(n);
        std::error_code ec;
        if (!vb::fs::exists(copy, ec)) {
            vb::safeSave(copy, bytes);
            return copy.filename().string();
        }
        // Comparing sizes first avoids reading copies that cannot match; ec is tested after
        // file_size has set it.
        if (vb::fs::file_size(copy, ec) == bytes.size() && !ec &&
            vb::readWholeFile(copy, bytes.size()) == bytes)
            return copy.filename().string();
    }
    vb::throwError(vb::kErrDeviceIO);
}

// Fills records base + 1 onwards and returns the number of the last one, which can serve as the
// base of a following run. Unused slots are written as zeros.
int writeRun(vb::RecordFile& file, int base, int slotsPerRecord, int fieldsPerSlot,
             const std::vector<StoredElem>& elems, bool roofSection) {
    const int live = static_cast<int>(elems.size());
    const int records = runRecords(live, slotsPerRecord, roofSection);
    const size_t slotBytes = 2 * static_cast<size_t>(fieldsPerSlot);
    // The block copy is taken only when a slot reads no further than its element and all slots fit
    // in the record; both branches lay out the bytes alike.
    if (fieldsPerSlot >= 1 && fieldsPerSlot <= int(std::tuple_size_v<StoredElem>) &&
        slotsPerRecord >= 1 && slotBytes * static_cast<size_t>(slotsPerRecord) <= kRecordBytes) {
        // The fields are 16-bit values low byte first, as they lie in memory here: each slot is
        // one copy of its element's first fields.
        static_assert(std::endian::native == std::endian::little);
        char rec[kRecordBytes];
        for (int r = 1; r <= records; ++r) {
            std::memset(rec, 0, sizeof rec);
            const int first = (r - 1) * slotsPerRecord;
            // With 30 elements and 12 slots per record, record 3 starts at element 24 and gets 6.
            // The lower bound of 0 leaves a record blank when runRecords asks for more records
            // than the elements fill.
            const int filled = std::clamp(live - first, 0, slotsPerRecord);
            for (int s = 0; s < filled; ++s)
                std::memcpy(rec + slotBytes * static_cast<size_t>(s),
                            elems[static_cast<size_t>(first + s)].data(), slotBytes);
            file.setBytes(base + r, 0, std::string_view(rec, sizeof rec));
        }
        return base + records;
    }
    std::string rec;
    for (int r = 1; r <= records; ++r) {
        rec.assign(kRecordBytes, '\0');
        for (int s = 1; s <= slotsPerRecord; ++s) {
            int idx = (r - 1) * slotsPerRecord + (s - 1);
            if (idx >= live) break;
            for (int f = 1; f <= fieldsPerSlot; ++f) {
                // n numbers the fields of a record from 1: with 5 fields per slot, field 1 of slot
                // 2 is n = 6, at bytes 10 and 11. A value of 300 is stored there as 0x2C, 0x01.
                int n = fieldsPerSlot * (s - 1) + f;
                uint16_t v = static_cast<uint16_t>(
                    elems[static_cast<size_t>(idx)][static_cast<size_t>(f - 1)]);
                rec[static_cast<size_t>(2 * n - 2)] = static_cast<char>(v & 0xFF);
                rec[static_cast<size_t>(2 * n - 1)] = static_cast<char>(v >> 8);
            }
        }
        file.setBytes(base + r, 0, rec);
    }
    return base + records;
}

void ExtentBox::add(int x1, int y1, int x2, int y2) {
    int lx = std::min(x1, x2), hx = std::max(x1, x2);
    int ly = std::min(y1, y2), hy = std::max(y1, y2);
    // The first element sets the box instead of widening it; otherwise the starting bounds would
    // count as a drawn point.
    if (!any) {
        minX = lx, maxX = hx, minY = ly, maxY = hy;
        any = true;
        return;
    }
    minX = std::min(minX, lx);
    maxX = std::max(maxX, hx);
    minY = std::min(minY, ly);
    maxY = std::max(maxY, hy);
}

namespace {

// For these kinds only the first two fields count as a position; the next two must not widen the
// box.
bool isPlanPointKind(int kind) {
    return kind == 3 || kind == 9 || kind == 10 || (kind >= 12 && kind <= 17);
}
bool isKigoPointCode(int code) {
    return code == 8 || code == 9 || code == 10 || code == 15 || code == 16;
}

}  // namespace

ExtentBox planExtent(const AppState& s, int floor) {
    ExtentBox box;
    const auto plan = s.PlanElem.entries(floor, 1, s.PlanElemNext(1, floor) - 1);
    for (size_t i = 0; i < plan.size(); ++i) {
        const auto e = plan[i];
        // Only the last two digits choose the kind: 203 is treated as 3, a point. Zero and
        // negative remainders are skipped by the range test.
        int kind = e[4] % 100;
        if (kind < 1 || kind > 18) continue;
        int x1 = e[0], y1 = e[1];
        if (isPlanPointKind(kind))
            box.add(x1, y1, x1, y1);
        else
            box.add(x1, y1, e[2], e[3]);
    }
    const auto kigo = s.KigoElem.entries(floor, 1, s.KigoElemNext(1, floor) - 1);
    for (size_t i = 0; i < kigo.size(); ++i) {
        const auto e = kigo[i];
        int code = e[4];
        if (code < 1 || code > 16) continue;
        int x1 = e[0], y1 = e[1];
        if (isKigoPointCode(code))
            box.add(x1, y1, x1, y1);
        else
            box.add(x1, y1, e[2], e[3]);
    }
    return box;
}

ExtentBox drawExtent(const AppState& s, int k) {
    ExtentBox box;
    if (!s.DrawElemNext.inBounds(k)) return box;
    for (int i = 1; i <= s.DrawElemNext(k) - 1; ++i) {
        // Stops where the array ends, even if DrawElemNext counts further.
        if (!s.DrawElem.inBounds(k, 1, i)) break;
        int code = s.DrawElem(k, 5, i);
        if (code < 1 || code > 1000) continue;
        int x1 = s.DrawElem(k, 1, i), y1 = s.DrawElem(k, 2, i);
        if (code == 11 || code == 12)
            box.add(x1, y1, x1, y1);
        else
            box.add(x1, y1, s.DrawElem(k, 3, i), s.DrawElem(k, 4, i));
    }
    return box;
}

// 12.345 becomes 12345 thousandths, stored as 12 and 345. Both parts carry the sign: -1.5 gives -1
// and -500. The remainder stays within -999 to 999, so only the whole part needs checkedStore.
StoredArea encodeFloorArea(float area) {
    double milli = vb::roundHalfEven(static_cast<double>(area) * 1000.0);
    long long m = static_cast<long long>(milli);
    StoredArea a;
    a.whole = vb::checkedStore<int16_t>(m / 1000);
    a.thousandths = static_cast<int16_t>(m % 1000);
    return a;
}

// The kind takes the sign of field10 so that division undoes the packing: -3 and 5 give -35, which
// unpacks to -3 and 5, while adding would give -25 and lose the -3. The kind must be a single
// digit.
float packPanelKind(float field10, float kind) {
    return field10 >= 0 ? 10.0f * field10 + kind : 10.0f * field10 - kind;
}

PanelKind unpackPanelKind(double v) {
    int w = vb::checkedStore<int32_t>(v);
    PanelKind k;
    k.signedMod = w % 10;
    k.kind = std::abs(k.signedMod);
    k.field10 = w / 10;
    return k;
}

namespace {

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string storedPanelPath(const std::string& path, int kind, const std::string& appDir) {
    std::string stored;
    storePanelPath(stored, path, kind, appDir);
    return stored;
}

// A path under appDir, compared without regard to ASCII case, is stored with one backslash in
// place of appDir; loadPanelPath puts the current appDir back. Kinds 5 and 6 are stored as they
// are.
void storePanelPath(std::string& into, const std::string& path, int kind,
                    const std::string& appDir) {
    auto inAppDir = [&] {
        if (kind == 5 || kind == 6 || path.empty() || appDir.empty() || path.size() < appDir.size())
            return false;
        for (size_t i = 0; i < appDir.size(); ++i)
            if (upperAscii(path[i]) != upperAscii(appDir[i])) return false;
        return true;
    };
    if (!inAppDir()) {
        into.assign(path);
        return;
    }
    // `path` must not be the same string as `into`, which is overwritten here before the rest of
    // `path` is read.
    into.assign(1, '\\');
    into.append(path, appDir.size());
}

std::string loadedPanelPath(const std::string& stored, int signedMod, const std::string& appDir) {
    std::string path;
    loadPanelPath(path, stored, signedMod, appDir);
    return path;
}

void loadPanelPath(std::string& into, std::string_view stored, int signedMod,
                   const std::string& appDir) {
    // The rest of the path keeps its stored separators, so that a save writes it back as it
    // was read.
    if ((signedMod < 5 || signedMod > 6) && !stored.empty() && stored[0] == '\\' &&
        !appDir.empty()) {
        // `stored` must not view into `into`, since this assignment would change the text before
        // it is appended.
        into.assign(appDir);
        into.append(stored.substr(1));
        return;
    }
    into.assign(stored);
}

std::uintmax_t maxFileBytes(const std::string& ext) {
    // Allows n whole records plus a partial one: for n = 3 the limit is one byte short of 4
    // records. The leading 1 in the sums below is a single record besides the runs.
    auto recs = [](int n) { return static_cast<std::uintmax_t>(n + 1) * kRecordBytes - 1; };
    if (ext == ".M1")
        return recs(1 + kFloors * (runRecords(kPlanElemBound, kSlotsA, false) +
                                   runRecords(kKigoElemBound, kSlotsA, false) +
                                   runRecords(kRoomElemBound, kSlotsA, false)));
    if (ext == ".M2")
        return recs(1 + runRecords(kYaneLineBound, kSlotsA, true) +
                    runRecords(kYaneFaceBound, kSlotsA, true));
    if (ext == ".M3" || ext == ".M4")
        return recs(1 + kFaces * runRecords(kElevElemBound, kSlotsB, false));
    if (ext == ".HS") return recs(1 + kFloors * runRecords(kDetailElemBound, kSlotsB, false));
    // Any other extension gets a flat limit of 16 MiB.
    return 16u << 20;
}

}  // namespace brak
