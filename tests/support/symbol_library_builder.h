// Registered-symbol libraries for tests: library bytes built straight from the record layout,
// written into a temporary program folder.
#pragma once

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

namespace fs = std::filesystem;

// 256-byte records: four directory records of 15 slots of 17 bytes (8 name bytes), then the
// symbol records.
class LibraryBuilder {
  public:
    // Blanks the 60 directory names to spaces; with fewer than four records there is no whole
    // directory to hold them, so the bytes stay zero.
    explicit LibraryBuilder(int records) : bytes_(static_cast<size_t>(records) * 256, 0) {
        for (int n = 1; n <= 60 && records >= 4; ++n) name(n, "");
    }
    // `n` counts from 1 and `cp932` takes at most 8 bytes, since the padding length is unsigned.
    // Name 16 gives d = 1, k = 0, so byte 256.
    void name(int n, const std::string& cp932) {
        int d = (n - 1) / 15, k = (n - 1) % 15;
        size_t at = static_cast<size_t>(d) * 256 + static_cast<size_t>(k) * 17;
        std::string padded = cp932 + std::string(8 - cp932.size(), ' ');
        std::copy(padded.begin(), padded.end(), bytes_.begin() + static_cast<long>(at));
    }
    // Record and slot count from 1; the low byte goes first, so -2 is stored as FE FF.
    void value(int rec, int slot, int v) {
        size_t at = static_cast<size_t>(rec - 1) * 256 + static_cast<size_t>(slot - 1) * 2;
        bytes_[at] = static_cast<char>(v & 0xFF);
        bytes_[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    // Unlike a slot, `offset` counts bytes from 0.
    void bytes(int rec, int offset, const std::string& data) {
        size_t at = static_cast<size_t>(rec - 1) * 256 + static_cast<size_t>(offset);
        std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<long>(at));
    }
    // One record for each `n`, after the directory: n = 1, row = 2 fills slots 7 to 12 of record
    // 5.
    void planRow(int n, int row, std::array<int, 6> f) {
        for (int i = 0; i < 6; ++i) value(n + 4, (row - 1) * 6 + i + 1, f[static_cast<size_t>(i)]);
    }
    // Ten records for each `n`, 18 rows in each: n = 2, row = 19 goes to record 16, slots 1 to 7.
    // Record 5 is also where planRow starts, so the two layouts overlap.
    void draftRow(int n, int row, std::array<int, 7> f) {
        int rec = (n - 1) * 10 + 5 + (row - 1) / 18, r = (row - 1) % 18;
        for (int i = 0; i < 7; ++i) value(rec, r * 7 + i + 1, f[static_cast<size_t>(i)]);
    }
    void write(const fs::path& p) const { std::ofstream(p, std::ios::binary) << bytes_; }

  private:
    std::string bytes_;
};

// A temporary program folder, removed afterwards.
struct Folder {
    Folder() {
        // mkdtemp writes the final name into this array.
        char t[] = "/tmp/symbols-test-XXXXXX";
        path = std::string(mkdtemp(t)) + "/";
    }
    ~Folder() { fs::remove_all(path); }
    // A copy's destructor would remove the folder while the other still uses it.
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string path;
};

}  // namespace testing_support
