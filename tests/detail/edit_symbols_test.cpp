// Registered symbols in the detailed plan: the library as the editor and the picker read it,
// the placement box of each turn, and the elements placed (lines turned, arcs' angles turned).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "detail/edit_palette.h"
#include "detail_fixture.h"
#include "symbols/detail_symbol_library.h"

using namespace brak;
using detail_test::Editor;
using detail_test::Row;

namespace {

// MuHSdat.vtn bytes: `records` records of 256 bytes.
struct HsLibrary {
    std::string bytes;
    explicit HsLibrary(int records) : bytes(size_t(records) * 256, '\0') {}
    void value(int rec, int slot, int v) {
        const size_t at = size_t(rec - 1) * 256 + size_t(slot - 1) * 2;
        bytes[at] = char(v & 0xFF);
        bytes[at + 1] = char((v >> 8) & 0xFF);
    }
    void name(int n, const std::string& cp932) {
        const size_t at = size_t((n - 1) / 9) * 256 + size_t((n - 1) % 9) * 28;
        bytes.replace(at, 8, (cp932 + "        ").substr(0, 8));
    }
    // Slot `slot` (1 … 150 across the six records) of symbol n.
    void row(int n, int slot, Row r) {
        const int rec = 11 + 6 * (n - 1) + (slot - 1) / 25 + 1;
        for (int k = 0; k < 5; ++k) value(rec, ((slot - 1) % 25) * 5 + k + 1, r[size_t(k)]);
    }
};

struct Folder {
    std::string path;
    Folder() {
        char t[] = "/tmp/detail-symbols-XXXXXX";
        path = std::string(mkdtemp(t)) + "/";
    }
    ~Folder() { std::filesystem::remove_all(path); }
    void write(const HsLibrary& lib, const char* name = "MuHSdat.vtn") const {
        std::ofstream(path + name, std::ios::binary) << lib.bytes;
    }
};

// Symbol 1: region (0, 0)–(200, 100), reference point at its upper left corner, the top edge
// as a line running right, an arc from 0 to 1570 and a circle.
HsLibrary sampleLibrary() {
    HsLibrary lib(11 + 6);
    lib.name(1, "TEST");
    lib.row(1, 1, {0, 0, 200, 100, 1});
    lib.row(1, 3, {0, 0, 0, 0, 1});  // an empty slot before it does not count
    lib.row(1, 4, {0, 0, 200, 0, 1});
    lib.row(1, 30, {100, 50, 50, 0, 2575});
    lib.row(1, 31, {100, 50, 20, 0, 7285});
    return lib;
}

struct Placing : Editor {
    Folder folder;
    HsWindowState w{palette};
    explicit Placing(const char* angle) : Editor() {
        s.AppDir = folder.path;
        folder.write(sampleLibrary());
        palette.symbolCaption = "01TEST    ";
        palette.angleCaption = angle;
        s.InputItem = kHsSymbolLoad;
        HSEdit(app, palette);
    }
    void place(float x, float y) { point(kHsSymbolPlace, x, y, kPickPlacementBox); }
};

}  // namespace

TEST(DetailSymbols, LibraryReading) {
    Folder f;
    f.write(HsLibrary(10), "MUHSDAT.vtn");  // either spelling
    EXPECT_TRUE(HsSymbolLibrary::open(f.path).listEntries().empty());
    f.write(sampleLibrary(), "MUHSDAT.vtn");
    const HsSymbolLibrary lib = HsSymbolLibrary::open(f.path);
    const auto entries = lib.listEntries();
    ASSERT_EQ(entries.size(), 99u);
    EXPECT_EQ(entries[0], "01TEST    ");
    EXPECT_EQ(entries[98].substr(0, 2), "99");
    const auto rows = lib.rows(1);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], (HsSymbolRow{100, 50, 50, 0, 2575}));
    EXPECT_TRUE(lib.holdsSymbol(1));
    EXPECT_FALSE(lib.holdsSymbol(2));
    EXPECT_TRUE(HsSymbolLibrary::open(f.path + "none/").listEntries().empty());
}

TEST(DetailSymbols, PlacementBoxAndElementsByTurn) {
    struct Case {
        const char* angle;
        float box[4];  // PickX(1), PickX(2), PickY(1), PickY(2)
        Row line, arc, circle;
    };
    const Case cases[] = {
        {"0",
         {0, 20, 0, 10},
         {500, 500, 700, 500, 1},
         {600, 550, 50, 0, 2575},
         {600, 550, 20, 0, 7285}},
        // A quarter turn counter-clockwise: the top edge runs up from the click.
        {"90", {0, 10, 20, 0}, {500, 300, 500, 500, 1}, {550, 400, 50, 1571, 4145}, {}},
        // A half turn: the circle becomes an arc from 3142 round to 3130.
        {"180", {20, 0, 10, 0}, {300, 500, 500, 500, 1}, {}, {400, 450, 20, 3142, 4135}},
    };
    for (const Case& c : cases) {
        Placing m(c.angle);
        EXPECT_EQ(m.s.PickX(1), c.box[0]) << c.angle;
        EXPECT_EQ(m.s.PickX(2), c.box[1]) << c.angle;
        EXPECT_EQ(m.s.PickY(1), c.box[2]) << c.angle;
        EXPECT_EQ(m.s.PickY(2), c.box[3]) << c.angle;
        m.t.fakes.messages.answers = {vb::Answer::Yes};
        m.place(50, 50);
        ASSERT_EQ(m.count(), 3) << c.angle;
        EXPECT_EQ(m.t.fakes.messages.shown[0].text, "選択した登録記号を入れますか？");
        EXPECT_EQ(m.t.fakes.messages.shown[0].title, "登録記号入力");
        EXPECT_EQ(m.row(1), c.line) << c.angle;
        if (c.arc[4]) {
            EXPECT_EQ(m.row(2), c.arc) << c.angle;
        }
        if (c.circle[4]) {
            EXPECT_EQ(m.row(3), c.circle) << c.angle;
        }
    }
}

TEST(DetailSymbols, QuestionAndReplaceCopy) {
    Placing no("0");
    const int under = no.put({450, 520, 900, 520, 1});
    no.t.fakes.messages.answers = {vb::Answer::No};
    no.place(50, 50);
    EXPECT_EQ(no.count(), 1);
    EXPECT_EQ(no.row(under), (Row{450, 520, 900, 520, 1}));
    // Yes with 置換複写する: the line under the box is cut at its border first.
    Placing yes("0");
    yes.put({450, 520, 900, 520, 1});
    yes.t.fakes.messages.answers = {vb::Answer::Yes};
    yes.place(50, 50);
    EXPECT_EQ(yes.row(1), (Row{450, 520, 500, 520, 1}));
    EXPECT_EQ(yes.row(2), (Row{700, 520, 900, 520, 1}));
    EXPECT_EQ(yes.count(), 5);
    // Unticked, what lies under the symbol stays.
    Placing keep("0");
    keep.palette.replaceCopy = false;
    keep.put({450, 520, 900, 520, 1});
    keep.t.fakes.messages.answers = {vb::Answer::Yes};
    keep.place(50, 50);
    EXPECT_EQ(keep.row(1), (Row{450, 520, 900, 520, 1}));
    EXPECT_EQ(keep.count(), 4);
}

TEST(DetailSymbols, NothingForNoSymbol) {
    for (const char* caption : {"", "xx", "00", "100"}) {
        Placing m("0");
        m.palette.symbolCaption = caption;
        m.s.InputItem = kHsSymbolLoad;
        HSEdit(m.app, m.palette);
        EXPECT_EQ(m.s.PickX(1), 0);
        EXPECT_EQ(m.s.PickX(2), 0);
        m.place(50, 50);
        EXPECT_EQ(m.count(), 0);
        EXPECT_TRUE(m.t.fakes.messages.shown.empty());
    }
}
