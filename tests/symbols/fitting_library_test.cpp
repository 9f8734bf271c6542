// Reading the fittings library and the elevation symbol library.
#include <gtest/gtest.h>

#include "common/cp932.h"
#include "support/symbol_library_builder.h"
#include "symbols/fitting_library.h"

using namespace brak;

namespace {

using testing_support::Folder;
using testing_support::LibraryBuilder;

// A fittings library of `records` records without directory blanks: name slot n of 28 bytes.
struct FittingBuilder {
    LibraryBuilder b;
    int records_;
    explicit FittingBuilder(int records) : b(records), records_(records) { clearNames(); }
    void clearNames() {
        for (int rec = 1; rec <= 4 && rec <= records_; ++rec)
            b.bytes(rec, 0, std::string(256, '\0'));
    }
    void name(int n, const std::string& cp932) {
        std::string slot = cp932 + std::string(28 - cp932.size(), ' ');
        b.bytes((n - 1) / 9 + 1, ((n - 1) % 9) * 28, slot);
    }
    void row(int n, int record, int r, std::array<int, 4> v) {
        int rec = 11 + 5 * (n - 1) + record;
        for (int i = 0; i < 4; ++i) b.value(rec, (r - 1) * 4 + i + 1, v[static_cast<size_t>(i)]);
    }
};

}  // namespace

TEST(FittingLibrary, NamesNeedElevenRecordsAndReadersCutThemDifferently) {
    Folder d;
    FittingBuilder small(10);
    small.name(1, "DOOR");
    small.b.write(d.path + "MUTGDAT.vtn");
    EXPECT_FALSE(FittingLibrary::open(d.path).hasNames());
    EXPECT_EQ(FittingLibrary::open(d.path).editorName(1), "");

    FittingBuilder lib(11);
    lib.name(1, vb::toCp932("片開戸"));
    lib.name(81, vb::toCp932("玄関ドア"));  // record 9, slot 9
    lib.name(99, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    std::string withNul = "AB";
    withNul += '\0';
    withNul += "CD";
    lib.name(5, withNul);
    lib.b.write(d.path + "MUTGDAT.vtn");
    FittingLibrary f = FittingLibrary::open(d.path);
    ASSERT_TRUE(f.hasNames());
    EXPECT_EQ(f.pickerName(1), "片開戸  ");                          // 8 bytes, blanks kept
    EXPECT_EQ(f.editorName(81), "玄関ドア" + std::string(14, ' '));  // 18 characters
    EXPECT_EQ(f.pickerName(99), "ABCDEFGH");
    EXPECT_EQ(f.editorName(99), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(f.listName(81), "玄関ドア");
    EXPECT_EQ(f.listName(5), "AB");
    EXPECT_EQ(f.slot(0), "");
    EXPECT_EQ(f.slot(100), "");
    // Eleven records hold every name but no shape.
    for (int n = 1; n <= 99; ++n) EXPECT_FALSE(f.holdsShape(n)) << n;
}

TEST(FittingLibrary, ShapeRowsArePresentWhenTheirFourthValueIsPositive) {
    Folder d;
    FittingBuilder lib(5 * 3 + 11);  // up to fitting 3's last shape record
    lib.row(3, 1, 1, {0, 0, 300, 120});
    lib.row(3, 1, 2, {10, 10, 20, 0});   // absent: y2 = 0
    lib.row(3, 1, 3, {10, 10, 20, 30});  // after the absent row, still counted
    lib.row(3, 5, 30, {1, 2, 3, -4});    // absent: y2 negative
    lib.row(3, 5, 29, {5, 6, 7, 8});     // the last record's rows count too
    lib.b.write(d.path + "MUTGDAT.vtn");
    FittingLibrary f = FittingLibrary::open(d.path);
    ASSERT_TRUE(f.holdsShape(3));
    EXPECT_FALSE(f.holdsShape(4));
    std::vector<LibraryElement> rows = f.shape(3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (LibraryElement{0, 0, 300, 120, 0}));
    EXPECT_EQ(rows[1], (LibraryElement{10, 10, 20, 30, 0}));
    EXPECT_EQ(rows[2], (LibraryElement{5, 6, 7, 8, 0}));
    EXPECT_TRUE(f.shape(2).empty());  // no present row
    EXPECT_TRUE(f.shape(0).empty());
}

TEST(ElevationSymbolLibrary, DirectoryElementsAndKinds) {
    Folder d;
    LibraryBuilder lib(2 * 2 + 4);
    lib.name(2, vb::toCp932("樹木"));
    // Symbol 2: records 7 and 8; element e at value 5 (e - 1) + 1.
    auto element = [&](int rec, int e, std::array<int, 5> v) {
        for (int i = 0; i < 5; ++i) lib.value(rec, (e - 1) * 5 + i + 1, v[static_cast<size_t>(i)]);
    };
    element(7, 1, {100, 50, 500, 750, 3});   // frame, whatever its kind
    element(7, 2, {100, 50, 300, 400, 0});   // kind 0 reads as 1
    element(7, 3, {300, 300, 80, 0, 7280});  // an arc starting at angle 0 is absent
    element(8, 25, {300, 300, 80, 5, 7280});
    lib.write(d.path + "MUPRDAT.vtn");
    ElevationSymbolLibrary f = ElevationSymbolLibrary::open(d.path);
    EXPECT_EQ(f.name(2), "樹木    ");
    EXPECT_TRUE(f.holdsSymbol(2));
    EXPECT_FALSE(f.holdsSymbol(3));
    std::vector<LibraryElement> e = f.symbol(2);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].kind, 1);
    EXPECT_EQ(e[2], (LibraryElement{300, 300, 80, 5, 7280}));

    // Moved to the frame's corner: an arc keeps its radius and angle, kind below 1 stays.
    e.push_back({900, 900, 10, 10, -3});
    moveToFrameOrigin(e, true);
    EXPECT_EQ(e[0], (LibraryElement{0, 0, 400, 700, 3}));
    EXPECT_EQ(e[1], (LibraryElement{0, 0, 200, 350, 1}));
    EXPECT_EQ(e[2], (LibraryElement{200, 250, 80, 5, 7280}));
    EXPECT_EQ(e[3], (LibraryElement{900, 900, 10, 10, -3}));
}

TEST(FittingLibrary, AMissingFileReadsAsEmpty) {
    Folder d;
    EXPECT_EQ(FittingLibrary::open(d.path).recordCount(), 0);
    EXPECT_FALSE(ElevationSymbolLibrary::open(d.path).hasNames());
    EXPECT_TRUE(ElevationSymbolLibrary::open(d.path).symbol(1).empty());
}

TEST(ShippedLibraries, FittingsAndElevationSymbolsHaveFramesAndRows) {
    FittingLibrary f = FittingLibrary::open(SUITE_RESOURCES_DIR "/");
    ASSERT_EQ(f.recordCount(), 506);
    int named = 0;
    for (int n = 1; n <= kFittingCount; ++n) {
        if (f.listName(n).empty()) continue;
        ++named;
        ASSERT_TRUE(f.holdsShape(n));
        std::vector<LibraryElement> rows = f.shape(n);
        ASSERT_GE(rows.size(), 3u) << n;
        EXPECT_GT(rows[0].x2, rows[0].x1) << n;
        EXPECT_GT(rows[0].y2, rows[0].y1) << n;
    }
    EXPECT_GE(named, 12);
    EXPECT_FALSE(f.listName(81).empty());  // the first entrance door

    ElevationSymbolLibrary e = ElevationSymbolLibrary::open(SUITE_RESOURCES_DIR "/");
    ASSERT_EQ(e.recordCount(), 124);
    int symbols = 0;
    for (int n = 1; n <= kElevationSymbolCount; ++n) {
        if (e.name(n) == std::string(8, ' ')) continue;
        ++symbols;
        ASSERT_GE(e.symbol(n).size(), 2u) << n;
    }
    EXPECT_GE(symbols, 5);
}
