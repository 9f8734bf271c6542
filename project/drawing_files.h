// The drawing-set files byte for byte: record layouts, packing of element runs, extent boxes,
// floor areas, the panel list lines, and where each file of a set lies.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files.h"
#include "common/folder_lock.h"
#include "common/record_file.h"
#include "core/app_state.h"

namespace brak {

constexpr int kRecordBytes = 256;
constexpr int kSlotsA = 14;  // ZumenRecA: 14 slots of 9 fields
constexpr int kFieldsA = 9;
constexpr int kSlotsB = 25;  // ZumenRecB: 25 slots of 5 fields
constexpr int kFieldsB = 5;

// Table bounds the loader fills (the last usable entry of each table).
constexpr int kPlanElemBound = 3010;
constexpr int kKigoElemBound = 4510;
constexpr int kRoomElemBound = 1010;
constexpr int kYaneLineBound = 500;
constexpr int kYaneFaceBound = 1500;
constexpr int kElevElemBound = 1500;
constexpr int kDetailElemBound = 5000;

// One stored element: up to nine 16-bit fields.
using StoredElem = std::array<int16_t, 9>;

// The path of a file of the open set: data folder, set name, extension. The name must pass
// isValidSetName (error 52 otherwise) and the folder must be set (error 76).
vb::fs::path setFilePath(const AppState& s, const std::string& extension);

// The lock of a data folder, so that saves into it take turns: the lock file ".MPLNDAT.lock"
// beside the index. A save holds it exclusive from the recovery of a save cut short through
// the set's files and its index entry, as do the erase of a set and the restore of a backup;
// a load holds it shared while it reads the set's files. A program that waits for it longer
// than dataFolderWait() is told so through the error reporter (error kErrFolderInUse).
class DataFolderLock : public vb::FolderLock {
  public:
    DataFolderLock(const std::string& folder, Mode mode);  // a folder as EnvSetting(1) holds it
    DataFolderLock(const AppState& s, Mode mode) : DataFolderLock(s.EnvSetting(1), mode) {}
};
vb::fs::path dataFolderLockPath(const std::string& folder);
// The wait: 5 seconds, which tests shorten.
std::chrono::milliseconds dataFolderWait();
void setDataFolderWait(std::chrono::milliseconds wait);

// The commit record of a save of the open set (a hidden file of the data folder), and the
// recovery every load and save runs first: a save of the set that was cut short is finished
// or undone, and the temporary files it left are removed. The recovery holds the folder's lock
// exclusive.
vb::fs::path saveRecordPath(const AppState& s);
void recoverSetSave(const AppState& s);
// A load's turn of the set's data folder, held in `lock`: shared, once what a save of the set
// cut short has left is dealt with (under the exclusive lock, which waits for other loads).
// In a folder this program may not write, nothing is dealt with and the folder stays as it
// is: the answer names, for each file of the set that a save cut short past its commit has
// not yet put in place, the temporary holding its content (see vb::committedFiles), which the
// load reads instead.
std::map<std::string, vb::fs::path> takeLoadTurn(std::optional<DataFolderLock>& lock,
                                                 const AppState& s);

// The bytes of a file of the data folder, or nothing when it does not exist. A missing
// folder is error 76; a file larger than maxBytes is refused (error 31037).
std::optional<std::string> readIfPresent(const vb::fs::path& path, std::uintmax_t maxBytes);
// The same for the first `headBytes` of the file, the rest unread; `size` is set to the file's
// size (0 for none).
std::optional<std::string> readHeadIfPresent(const vb::fs::path& path, std::uintmax_t maxBytes,
                                             std::uintmax_t headBytes, std::uintmax_t& size);

// Keeps `bytes`, the content a damaged file of the set had, in a copy beside it named after it
// with ".damaged" (then ".damaged2" …; a copy already holding these bytes is reused). Returns
// the copy's file name.
std::string keepDamagedCopy(const vb::fs::path& path, const std::string& bytes);

// Value n (from 1) of ZumenRecA slot s, field f; of ZumenRecB slot s, field f.
constexpr int valueA(int slot, int field) {
    return kFieldsA * (slot - 1) + field;
}
constexpr int valueB(int slot, int field) {
    return kFieldsB * (slot - 1) + field;
}

// Number of records a run of `live` stored elements takes. The roof sections count their
// next-free counter, so they take one slot more.
inline int runRecords(int live, int slotsPerRecord, bool roofSection) {
    return (live + (roofSection ? 1 : 0)) / slotsPerRecord + 1;
}

// Writes one run of packed elements from record base + 1 on, each record whole (unused slots
// and the trailing text field zero). Returns the run's SectionEnd.
int writeRun(vb::RecordFile& file, int base, int slotsPerRecord, int fieldsPerSlot,
             const std::vector<StoredElem>& elems, bool roofSection = false);

// Smallest and largest x and y over both end points of every element taken.
struct ExtentBox {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool any = false;
    void add(int x1, int y1, int x2, int y2);
    bool zeroSized() const { return maxX - minX == 0 || maxY - minY == 0; }
};

// Extent of floor `floor` of the plan (plan and drafting elements).
ExtentBox planExtent(const AppState& s, int floor);
// Extent of face or floor k of DrawElem.
ExtentBox drawExtent(const AppState& s, int k);

// Floor area as stored: whole square metres and thousandths (rounded to the thousandth).
struct StoredArea {
    int16_t whole;
    int16_t thousandths;
};
StoredArea encodeFloorArea(float area);
inline float decodeFloorArea(int whole, int thousandths) {
    return static_cast<float>(whole) + static_cast<float>(thousandths) / 1000.0f;
}

// Packed panel kind of a panel list line, and its reading.
float packPanelKind(float field10, float kind);
struct PanelKind {
    int kind;       // |w Mod 10|
    int signedMod;  // w Mod 10 with the sign of w
    int field10;    // w \ 10, toward zero
};
PanelKind unpackPanelKind(double v);

// Panel paths: stored relative to the program folder when they lie in it (kinds other than
// 5 and 6), made absolute again on reading. The part after the program folder keeps the
// separators it was stored with ("\" or "/"), so a path read is written back unchanged; open
// the file through vb::fromStoredPath.
std::string storedPanelPath(const std::string& path, int kind, const std::string& appDir);
// The same into `into`, whose room is reused.
void storePanelPath(std::string& into, const std::string& path, int kind,
                    const std::string& appDir);
std::string loadedPanelPath(const std::string& stored, int signedMod, const std::string& appDir);
// The same into `into`, whose room is reused.
void loadPanelPath(std::string& into, std::string_view stored, int signedMod,
                   const std::string& appDir);

// Largest file each kind of drawing file can be; a larger one is damaged.
std::uintmax_t maxFileBytes(const std::string& extension);

}  // namespace brak
