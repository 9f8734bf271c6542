// The symbol libraries shipped with the program read back as valid symbols.
#include <gtest/gtest.h>

#include "symbols/symbol_library.h"
#include "symbols/symbol_turns.h"

using namespace brak;

TEST(ShippedLibraries, EveryNamedSymbolHasAFrameAndRows) {
    for (SymbolLibrary lib :
         {SymbolLibrary::Plan, SymbolLibrary::StandardDraft, SymbolLibrary::FlatDraft}) {
        auto file = SymbolLibraryFile::open(SUITE_RESOURCES_DIR "/", lib);
        ASSERT_FALSE(file.missing()) << symbolLibraryFileName(lib);
        auto entries = file.listEntries();
        // Blank names are listed too, so a readable library gives all 60 entries; stopping here
        // keeps the indexing below in range.
        ASSERT_EQ(entries.size(), 60u);
        int named = 0;
        for (int n = 1; n <= 60; ++n) {
            // An entry is a two-digit number and a name padded to eight columns, so "02" with
            // eight spaces is an unused slot.
            if (entries[static_cast<size_t>(n - 1)].substr(2) == "        ") continue;
            ++named;
            SymbolRows rows;
            if (lib == SymbolLibrary::Plan) {
                file.takePlanRows(n, rows);
            } else {
                file.takeDraftRows(n, rows);
            }
            // Row 1 is the frame, so a symbol needs a second row to draw anything.
            ASSERT_GE(rows.taken(), 2) << entries[static_cast<size_t>(n - 1)];
            // Draft rows carry a z value in field 3, which moves the second point to fields 4 and
            // 5.
            int x2 = lib == SymbolLibrary::Plan ? 3 : 4, y2 = lib == SymbolLibrary::Plan ? 4 : 5;
            EXPECT_LE(rows.f(1, 1), rows.f(x2, 1));
            EXPECT_LE(rows.f(2, 1), rows.f(y2, 1));
            if (lib != SymbolLibrary::Plan) {
                // Kinds 5 and 6 are arcs and circles, whose fields 4 and 5 hold angles, not a
                // corner.
                EXPECT_LE(rows.f(7, 1), 4);
            }
        }
        EXPECT_GE(named, 6);
    }
}
