// The drawing-set index MPLNDAT.IDX of a data folder: its entries, the page listing, the
// erase of one entry and the update that every save makes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"

namespace brak {

constexpr const char* kIndexFileName = "MPLNDAT.IDX";
constexpr int kEntryBytes = 42;
constexpr int kEntriesPerRecord = 6;
constexpr int kIndexRows = 12;

// One 42-byte entry; text fields hold their CP932 bytes, padded with blanks.
struct IdxEntry {
    char used = '0';
    std::string name = "      ";  // 6 bytes
    uint8_t floors = 0;
    uint8_t structure = 0;
    int16_t module = 0;
    int16_t scale = 0;
    std::string date = "000000";               // 6 bytes
    std::string flags = std::string(23, '0');  // 23 bytes

    bool inUse() const { return used == '1'; }
    static IdxEntry freedByErase();
    static IdxEntry parse(const std::string& bytes42);
    std::string bytes() const;
};

// The index file of the data folder EnvSetting(1), and its bytes (nothing when there is none;
// a missing folder is error 76).
std::filesystem::path indexPath(const AppState& s);
std::optional<std::string> readIndex(const std::filesystem::path& path);

// The key a set is found by: its CP932 name padded with blanks and cut to 6 bytes.
std::string indexKey(const std::string& fileName);

// Every entry of an index file in storage order (whole records only).
std::vector<IdxEntry> parseIndex(const std::string& fileBytes);

// One page of the selection dialog: the count and 12 rows of 11 cells (No., name, floors,
// structure, module, date, plan, roof, elevation, detailed plan, other).
struct IndexPage {
    bool hasIndex = false;
    int count = 0;
    std::array<std::array<std::string, 11>, kIndexRows> rows;
};
IndexPage pageFromIndex(const std::string& fileBytes, int offset);

// IdxShow: the page at offset PickY(2) of the index in EnvSetting(1). A folder without an
// index, or one whose index holds no whole record, gives hasIndex false; an empty index file
// is removed, and the listing creates no file. Errors go to the reporter; false when the
// listing was left. The listing holds the folder's lock shared, the erase exclusive (see
// DataFolderLock).
bool IdxShow(App& app, IndexPage& page);
// IdxErase: frees the first used entry of FileName in the index of EnvSetting(1).
void IdxErase(App& app);

// The save's compacted list of entries (IdxSaveRead) and its update (IdxSaveUpdate).
struct IndexList {
    std::vector<IdxEntry> entries;
    std::string oldBytes;  // the file as read, kept past the records the update rewrites
};
IndexList indexListFromBytes(const std::string& fileBytes);
// Marks the drawing `kind` (1 plan, 2 roof, 3 elevation, 11 detailed plan) as saved in the
// set's entry; false when the list has no entry to take.
bool updateIndexList(IndexList& list, const AppState& s, int kind,
                     const std::array<int, 20>& extents, const std::string& yymmdd);
std::string indexListBytes(const IndexList& list);

// Today as yymmdd from the application clock.
std::string todayYymmdd(App& app);

}  // namespace brak
