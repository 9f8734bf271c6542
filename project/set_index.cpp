// MPLNDAT.IDX: entries, page listing, erase and the save's update.
#include "project/set_index.h"

#include <algorithm>

#include <ctime>
#include <optional>

#include "common/cp932.h"
#include "common/files.h"
#include "common/steps.h"
#include "common/vb_format.h"
#include "project/drawing_files.h"

namespace brak {

namespace {

constexpr std::uintmax_t kMaxIndexBytes = 16u << 20;

// Gives a text field its fixed width in the entry, so that a short or long value cannot shift the
// fields behind it.
std::string padCut(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// The casts to uint8_t keep a byte of 0x80 or more from being sign-extended into the other half.
// Bytes 1C 07 give 0x071C, which is 1820. The caller must make sure that at + 1 lies within b.
int16_t le16(const std::string& b, size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(b[at]) |
                                (static_cast<uint8_t>(b[at + 1]) << 8));
}

void putLe16(std::string& b, int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    b += static_cast<char>(u & 0xFF);
    b += static_cast<char>(u >> 8);
}

const char* structureText(int code) {
    switch (code) {
        case 2:
            return "2×4";
        case 3:
            return "鉄骨";
        case 4:
            return "ＲＣ";
        case 5:
            return "SRC";
        case 6:
            return "組積";
        default:
            return "木造";
    }
}

}  // namespace

vb::fs::path indexPath(const AppState& s) {
    return vb::filePath(vb::fs::path(vb::fromStoredPath(s.EnvSetting(1))), kIndexFileName);
}

std::optional<std::string> readIndex(const vb::fs::path& path) {
    return readIfPresent(path, kMaxIndexBytes);
}

IdxEntry IdxEntry::freedByErase() {
    IdxEntry e;
    e.date = "      ";
    return e;
}

// The offsets mirror the order in which bytes() writes the fields: 1 + 6 + 1 + 1 + 2 + 2 + 6 + 23
// = 42 bytes. A field changed here must change there too. The caller passes a whole entry, as b is
// indexed without a length check.
IdxEntry IdxEntry::parse(const std::string& b) {
    IdxEntry e;
    e.used = b[0];
    e.name = b.substr(1, 6);
    e.floors = static_cast<uint8_t>(b[7]);
    e.structure = static_cast<uint8_t>(b[8]);
    e.module = le16(b, 9);
    e.scale = le16(b, 11);
    e.date = b.substr(13, 6);
    e.flags = b.substr(19, 23);
    return e;
}

// The result is 42 bytes long whatever the lengths of the string fields, which lets IdxErase
// overwrite an entry in place.
std::string IdxEntry::bytes() const {
    std::string b;
    b += used;
    b += padCut(name, 6);
    b += static_cast<char>(floors);
    b += static_cast<char>(structure);
    putLe16(b, module);
    putLe16(b, scale);
    b += padCut(date, 6);
    b += padCut(flags, 23);
    return b;
}

// The width counts CP932 bytes, not characters, so three double-byte characters fill the key.
// IdxErase and updateIndexList compare it with stored names byte for byte, padding included.
std::string indexKey(const std::string& fileName) {
    return padCut(vb::encodeCp932(fileName).bytes, 6);
}

std::vector<IdxEntry> parseIndex(const std::string& fileBytes) {
    std::vector<IdxEntry> out;
    // The division drops a trailing part shorter than 256 bytes, so each substr below starts
    // within the file.
    size_t records = fileBytes.size() / 256;
    for (size_t r = 0; r < records; ++r)
        for (int j = 0; j < kEntriesPerRecord; ++j)
            out.push_back(IdxEntry::parse(
                fileBytes.substr(r * 256 + static_cast<size_t>(j) * kEntryBytes, kEntryBytes)));
    return out;
}

IndexPage pageFromIndex(const std::string& fileBytes, int offset) {
    IndexPage page;
    page.hasIndex = true;
    std::vector<IdxEntry> used;
    for (const IdxEntry& e : parseIndex(fileBytes))
        if (e.inUse()) used.push_back(e);
    page.count = static_cast<int>(used.size());
    for (int i = 0; i < kIndexRows; ++i) {
        auto& row = page.rows[static_cast<size_t>(i)];
        row.fill("");
        // The row shows the k-th entry in use, counted from 1 over the used entries alone: with
        // offset 10 the first row shows entry 11. Rows outside 1 to count stay blank.
        int k = offset + i + 1;
        if (k < 1 || k > page.count) continue;
        const IdxEntry& e = used[static_cast<size_t>(k - 1)];
        row[0] = std::to_string(k);
        row[1] = vb::fromCp932(e.name);
        row[2] = std::to_string(e.floors > 5 ? 0 : e.floors);
        row[3] = structureText(e.structure);
        row[4] = std::to_string(e.module) + "mm";
        std::string date = vb::fromCp932(e.date);
        std::string yy = date.substr(0, 2), mm = date.substr(2, 2), dd = date.substr(4, 2);
        // Two-digit years below 50 belong to the 2000s and the rest to the 1900s: "49" shows as
        // 2049 and "50" as 1950.
        row[5] = (vb::Val(yy) < 50 ? "20" : "19") + yy + "/" + mm + "/" + dd;
        // Flag positions count from 1, as in updateIndexList.
        auto flag = [&](int pos) { return e.flags[static_cast<size_t>(pos - 1)] == '1'; };
        if (flag(1)) row[6] = "★";
        if (flag(2)) row[7] = "★";
        // Position 11 shares this column with 3 to 9, while position 10 has a column of its own
        // below.
        bool elev = flag(11);
        for (int p = 3; p <= 9; ++p) elev = elev || flag(p);
        if (elev) row[8] = "★";
        if (flag(10)) row[9] = "★";
        bool other = false;
        for (int p = 12; p <= 20; ++p) other = other || flag(p);
        if (other) row[10] = "★";
    }
    return page;
}

// False means that the lock or the read failed, and page is then untouched. Having no index to
// list is no failure: it answers true with hasIndex false.
bool IdxShow(App& app, IndexPage& page) {
    vb::Steps steps(app.reporter());
    std::optional<std::string> bytes;
    vb::fs::path path;
    std::optional<DataFolderLock> lock;
    if (!steps([&] {
            lock.emplace(app.s, DataFolderLock::Mode::Shared);
            path = indexPath(app.s);
            bytes = readIndex(path);
        }))
        return false;
    // An index without a whole record lists nothing; an empty one goes, as nothing is in it.
    if (!bytes || bytes->size() < 256) {
        // The removal is a write: it waits for the folder's other readers, and goes only when
        // no save has put an index in place since.
        if (bytes && bytes->empty())
            steps([&] {
                // emplace destroys the shared lock before it takes the exclusive one, so this call
                // does not wait for itself. A save can slip in between the two, hence the second
                // read. The "-" stands for a file that has gone meanwhile, so that remove is
                // skipped.
                lock.emplace(app.s, DataFolderLock::Mode::Exclusive);
                if (readIndex(path).value_or("-").empty()) vb::fs::remove(path);
            });
        page.hasIndex = false;
        return true;
    }
    int offset = static_cast<int>(vb::roundHalfEven(app.s.PickY(2)));
    page = pageFromIndex(*bytes, offset);
    return true;
}

void IdxErase(App& app) {
    vb::Steps steps(app.reporter());
    vb::fs::path path;
    std::optional<std::string> bytes;
    // Declared outside the step so that the lock is held from the read to the write; otherwise
    // another save's entries could be overwritten with the older bytes.
    std::optional<DataFolderLock> lock;
    if (!steps([&] {
            lock.emplace(app.s, DataFolderLock::Mode::Exclusive);
            path = indexPath(app.s);
            bytes = readIndex(path);
        }) ||
        !bytes)
        return;
    std::string key = indexKey(app.s.FileName);
    size_t records = bytes->size() / 256;
    for (size_t r = 0; r < records; ++r)
        for (int j = 0; j < kEntriesPerRecord; ++j) {
            size_t at = r * 256 + static_cast<size_t>(j) * kEntryBytes;
            IdxEntry e = IdxEntry::parse(bytes->substr(at, kEntryBytes));
            if (!e.inUse() || e.name != key) continue;
            // The replacement has the length of the old entry, so all other entries and the bytes
            // between records keep their places. The search ends at the first match.
            bytes->replace(at, kEntryBytes, IdxEntry::freedByErase().bytes());
            steps([&] { vb::safeSave(path, *bytes); });
            return;
        }
}

IndexList indexListFromBytes(const std::string& fileBytes) {
    IndexList list;
    list.oldBytes = fileBytes;
    std::vector<IdxEntry> all = parseIndex(fileBytes);
    size_t records = fileBytes.size() / 256;
    // Leaves at least one slot free for a new set: two records give 12 slots, or 18 when their
    // last entry is in use. all.back() is reached only when there is a record.
    size_t length = records < 1 ? 6 : 6 * records + (all.back().inUse() ? 6 : 0);
    list.entries.assign(length, IdxEntry{});
    size_t n = 0;
    // Used entries move to the front in their old order, closing the gaps left by erased ones.
    for (const IdxEntry& e : all)
        if (e.inUse()) list.entries[n++] = e;
    return list;
}

bool updateIndexList(IndexList& list, const AppState& s, int kind, const std::array<int, 20>& ext,
                     const std::string& yymmdd) {
    const std::string key = indexKey(s.FileName);
    IdxEntry* entry = nullptr;
    // As indexListFromBytes puts the used entries first, a set already listed is found before a
    // blank slot is taken, and it gets no second entry.
    for (IdxEntry& e : list.entries) {
        if (e.name == key) {
            entry = &e;
            break;
        }
        if (e.name == "      ") {
            e.used = '1';
            e.name = key;
            entry = &e;
            break;
        }
    }
    if (!entry) return false;
    // Maps the kind of save to its flag position; other kinds set no flag. Flags are only ever set
    // here, so those of earlier saves of the set remain.
    int pos = kind == 1 ? 1 : kind == 2 ? 2 : kind == 3 ? 3 : kind == 11 ? 10 : 0;
    if (pos > 0) entry->flags[static_cast<size_t>(pos - 1)] = '1';
    // The floors listed: the highest one drawn, within the set's count of floors. An
    // elevation's extents are its four faces, no floors: its save leaves the count as it was.
    const int count = std::clamp<int>(s.PlanSetting(9), 1, 5);
    if (kind != 3) {
        // ext holds four numbers per floor, two for each direction, and a floor with no extent in
        // either one counts as not drawn. The scan goes down from 5 and stops at 1: with floors 1
        // and 3 drawn n is 3, and a count of 2 then lowers it to 2.
        int n = 5;
        auto zero = [&](int k) {
            const int* b = &ext[static_cast<size_t>(4 * (k - 1))];
            return b[1] - b[0] == 0 || b[3] - b[2] == 0;
        };
        while (n > 1 && zero(n)) --n;
        entry->floors = static_cast<uint8_t>(std::min(n, count));
    } else if (entry->floors == 0) {
        entry->floors = static_cast<uint8_t>(count);
    }
    entry->structure =
        static_cast<uint8_t>(vb::checkedStore<uint8_t>(static_cast<long long>(s.PlanSetting(7))));
    entry->module = s.ModuleMm;
    entry->scale = 1;
    entry->date = yymmdd;
    return true;
}

std::string indexListBytes(const IndexList& list) {
    std::string out;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        out += list.entries[i].bytes();
        // Six entries of 42 bytes make 252, and four zero bytes fill the record to 256.
        if (i % 6 == 5) out.append(4, '\0');
    }
    // Keeps an incomplete record at the end of the old file: from 600 bytes, 12 entries make 512
    // and the last 88 are carried over, while 18 entries make 768 and nothing is added.
    if (list.oldBytes.size() > out.size()) out += list.oldBytes.substr(out.size());
    return out;
}

std::string todayYymmdd(App& app) {
    std::time_t t = std::chrono::system_clock::to_time_t(app.svc.clock.now());
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    // tm_year counts from 1900, so 2025 is 125 and prints as "25". The remainders keep each part
    // to two digits, which the six-byte date field needs.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d", (tm.tm_year % 100 + 100) % 100,
                  (tm.tm_mon + 1) % 100, tm.tm_mday % 100);
    return buf;
}

}  // namespace brak
