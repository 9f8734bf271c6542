// Reading the registered-symbol libraries and turning their symbols.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/symbol_library_builder.h"
#include "symbols/symbol_library.h"
#include "symbols/symbol_turns.h"

using namespace brak;
namespace fs = std::filesystem;

namespace {

using testing_support::Folder;
using testing_support::LibraryBuilder;

std::array<int, 7> row(const SymbolRows& r, int k) {
    std::array<int, 7> out{};
    for (int i = 1; i <= 7; ++i) out[static_cast<size_t>(i - 1)] = r.f(i, k);
    return out;
}

}  // namespace

TEST(SymbolLibrary, ListNeedsFiveRecordsAndKeepsBlankNames) {
    Folder d;
    LibraryBuilder small(4);
    small.name(1, "ABC");
    small.write(d.path + "MUHDAT.vtn");
    EXPECT_TRUE(SymbolLibraryFile::open(d.path, SymbolLibrary::Plan).listEntries().empty());

    LibraryBuilder lib(5);
    lib.name(1, "\x98\x61\x8E\xBA");  // 和室
    lib.name(60, "LAST");
    lib.write(d.path + "MUHDAT.vtn");
    auto entries = SymbolLibraryFile::open(d.path, SymbolLibrary::Plan).listEntries();
    ASSERT_EQ(entries.size(), 60u);
    EXPECT_EQ(entries[0], "01和室    ");
    EXPECT_EQ(entries[1], "02        ");
    EXPECT_EQ(entries[59], "60LAST    ");
}

TEST(SymbolLibrary, MissingFileIsReportedAndNotCreated) {
    Folder d;
    auto lib = SymbolLibraryFile::open(d.path, SymbolLibrary::FlatDraft);
    EXPECT_TRUE(lib.missing());
    EXPECT_TRUE(lib.listEntries().empty());
    EXPECT_FALSE(fs::exists(d.path + "MULFDAT.vtn"));
    SymbolRows rows;
    lib.takeDraftRows(1, rows);
    EXPECT_EQ(rows.taken(), 0);
}

TEST(SymbolLibrary, PresentRowsKeepTheirOrder) {
    Folder d;
    LibraryBuilder lib(5 + 2);
    lib.planRow(2, 1, {0, 0, 960, 480, 1, 0});
    lib.planRow(2, 2, {10, 10, 20, 20, 0, 0});  // skipped
    lib.planRow(2, 3, {0, 0, 960, 0, 1, 0});
    lib.planRow(2, 21, {5, 5, 0, 0, 303, 0});  // last row of the record
    lib.write(d.path + "muhdat.VTN");          // found whatever its case
    auto file = SymbolLibraryFile::open(d.path, SymbolLibrary::Plan);
    SymbolRows rows;
    file.takePlanRows(2, rows);
    ASSERT_EQ(rows.taken(), 3);
    EXPECT_EQ(row(rows, 2), (std::array<int, 7>{0, 0, 960, 0, 1, 0, 0}));
    EXPECT_EQ(rows.f(5, 3), 303);
    SymbolRows none;
    file.takePlanRows(3, none);  // record 7 is past the end
    file.takePlanRows(61, none);
    EXPECT_EQ(none.taken(), 0);
}

TEST(SymbolLibrary, DraftSymbolReadUpToTheLastWholeRecord) {
    Folder d;
    LibraryBuilder lib(5 + 1);  // symbol 1 has only its first record
    lib.draftRow(1, 1, {0, 0, 0, 100, 50, 0, 1});
    lib.draftRow(1, 18, {1, 2, 3, 4, 5, 6, 4});
    lib.write(d.path + "MULPDAT.vtn");
    SymbolRows rows;
    SymbolLibraryFile::open(d.path, SymbolLibrary::StandardDraft).takeDraftRows(1, rows);
    EXPECT_EQ(rows.taken(), 2);
    EXPECT_EQ(symbolNumberOfCaption("07ABC"), 7);
    EXPECT_EQ(symbolNumberOfCaption("AB07"), 0);
    EXPECT_EQ(symbolNumberOfCaption("61"), 0);
    EXPECT_EQ(symbolNumberOfCaption(""), 0);
}

TEST(SymbolTurns, QuarterTurnSwapsTheFrameAndFourTurnsRestore) {
    SymbolRows r;
    auto add = [&](std::array<int, 6> f) {
        for (int i = 1; i <= 6; ++i) r.f(i, r.count) = f[static_cast<size_t>(i - 1)];
        ++r.count;
    };
    add({1000, 2000, 1960, 2480, 1, 0});      // frame 960 × 480
    add({1000, 2000, 1960, 2000, 4, 10123});  // door along the top, hinge 1, side 0
    add({1100, 2100, 77, 88, 3, 0});          // column: fields 3-4 are not a point
    add({1960, 2000, 1000, 2000, 2, 3000});   // sliding door, ends never re-ordered
    FrameSize size = preparePlanSymbol(r);
    EXPECT_EQ(size.dx, 96);
    EXPECT_EQ(size.dy, 48);
    auto stored = r;
    KigoTurnPlan(r, size);
    EXPECT_EQ(size.dx, 48);
    EXPECT_EQ(size.dy, 96);
    EXPECT_EQ(row(r, 1), (std::array<int, 7>{0, 0, 480, 960, 1, 0, 0}));
    // (x, y) → (y, W − x): the top edge becomes the left edge, ends put in order, digits flipped.
    EXPECT_EQ(row(r, 2), (std::array<int, 7>{0, 0, 0, 960, 4, 1123, 0}));
    EXPECT_EQ(r.f(1, 3), 100);
    EXPECT_EQ(r.f(2, 3), 860);
    EXPECT_EQ(r.f(3, 3), 77);
    EXPECT_EQ(r.f(4, 3), 88);
    EXPECT_EQ(row(r, 4), (std::array<int, 7>{0, 0, 0, 960, 2, 3000, 0}));
    for (int i = 0; i < 3; ++i) KigoTurnPlan(r, size);
    for (int k = 1; k < r.count; ++k) EXPECT_EQ(row(r, k), row(stored, k)) << k;
}

TEST(SymbolTurns, DoorDigits) {
    EXPECT_EQ(DoorSideFlip(10123), 1123);
    EXPECT_EQ(DoorSideFlip(1123), 10123);
    EXPECT_EQ(DoorSideFlip(21005), 20005);  // a double door keeps its hinge digit
    EXPECT_EQ(DoorSideFlip(0), 11000);
}

TEST(SymbolTurns, DraftArcsAdvanceAndCirclesKeepTheirAngles) {
    SymbolRows r;
    auto add = [&](std::array<int, 7> f) {
        for (int i = 1; i <= 7; ++i) r.f(i, r.count) = f[static_cast<size_t>(i - 1)];
        ++r.count;
    };
    add({0, 0, 0, 2000, 1000, 0, 1});
    add({500, 500, 100, 0, 2575, 0, 5});           // arc 0 … 1.57
    add({500, 500, 100, 0, 7284, 0, 6});           // full circle
    add({0, 0, 7, 2000, 0, 9, 1});                 // line with z values
    FrameSize size = prepareDraftSymbol(r, 2000);  // scale 0.96 at a 2000 mm module
    EXPECT_EQ(r.f(4, 1), 1920);
    EXPECT_EQ(r.f(5, 1), 960);
    EXPECT_EQ(r.f(3, 2), 96);  // radius scaled
    KigoTurnDraft(r, size);
    EXPECT_EQ(r.f(4, 2), 1571);
    EXPECT_EQ(r.f(5, 2), 4145);
    EXPECT_NEAR(arcEndAngle(r.f(5, 2)), 3.14, 1e-9);
    EXPECT_EQ(r.f(4, 3), 0);
    EXPECT_EQ(r.f(5, 3), 7284);
    EXPECT_NEAR(arcEndAngle(7284), 6.28, 1e-9);
    // The top edge turned into the left edge runs downwards; its z values travel with the ends.
    EXPECT_EQ(row(r, 4), (std::array<int, 7>{0, 0, 9, 0, 1920, 7, 1}));
    for (int i = 0; i < 3; ++i) KigoTurnDraft(r, size);
    // Four steps of 1571 are one more than the 6283 of a whole turn.
    EXPECT_EQ(r.f(4, 2), 1);
}

TEST(SymbolTurns, ATurnOfTheWholeAngleMovesArcsByItsRoundedAngle) {
    // Start angle and end code of an arc, and what one turn by each angle gives them.
    struct Case {
        int degrees, start, code, turnedStart, turnedCode;
    };
    const Case cases[] = {
        {90, 0, 2575, 1571, 4145},     {180, 0, 2575, 3142, 5715}, {270, 0, 2575, 4712, 7285},
        {270, 2000, 2575, 429, 7285},   // over a whole turn: both come back by 6283
        {270, 1000, 7284, 1000, 7284},  // a full circle keeps its angles
    };
    for (const Case& c : cases) {
        SymbolRows r;
        auto add = [&](std::array<int, 7> f) {
            for (int i = 1; i <= 7; ++i) r.f(i, r.count) = f[static_cast<size_t>(i - 1)];
            ++r.count;
        };
        add({0, 0, 0, 2000, 1000, 0, 1});
        add({500, 500, 100, c.start, c.code, 0, 5});
        add({100, 200, 0, 1900, 300, 0, 1});
        FrameSize once = prepareDraftSymbol(r, 2000);
        SymbolRows quarters = r;
        FrameSize stepped = once;
        KigoTurnDraft(r, once, c.degrees);
        for (int q = 0; q < c.degrees / 90; ++q) KigoTurnDraft(quarters, stepped);
        EXPECT_EQ(r.f(4, 2), c.turnedStart) << c.degrees << " " << c.start;
        EXPECT_EQ(r.f(5, 2), c.turnedCode) << c.degrees << " " << c.start;
        // Points and the frame land where quarter turns put them.
        EXPECT_EQ(once.dx, stepped.dx);
        EXPECT_EQ(once.dy, stepped.dy);
        for (int k : {1, 3}) EXPECT_EQ(row(r, k), row(quarters, k)) << c.degrees << " row " << k;
        EXPECT_EQ(r.f(1, 2), quarters.f(1, 2));
        EXPECT_EQ(r.f(2, 2), quarters.f(2, 2));
    }
}
