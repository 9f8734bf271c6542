// The CG panel tool window's logic: default heights, the checks of entered values, the kinds
// with what they show and arm, the model of DXFInfo.tmp and the range-delete kinds.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/files.h"
#include "core/qimage_canvas.h"
#include "panels/imaging_control.h"
#include "panels/kicg_palette.h"
#include "panels/panel_bitmap.h"
#include "support/fifo_in_place.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"

using namespace brak;

namespace {

struct ProgramFolder {
    testing_support::Folder folder;
};

struct Window : ProgramFolder {
    testing_support::TestApp t{folder.path};
    App& app = t.app;
    AppState& s = t.s();
    CgPaletteChoice choice;
    KicgWindowState w{choice};
    explicit Window(int floor = 1) {
        emptyPlanTables(s);
        s.EditMode = kModeSymbols;
        s.CurFloor = floor;
        kicgFormLoad(app, w);
    }
    std::array<int, 4> stored() const {
        return {s.CgPanelInput(1), s.CgPanelInput(2), s.CgPanelInput(3), s.CgPanelInput(4)};
    }
};

}  // namespace

TEST(KicgPalette, DefaultHeightsOfTheFloor) {
    Window one;
    EXPECT_EQ(one.stored(), (std::array<int, 4>{3500, 3500, 500, 500}));
    EXPECT_EQ(one.w.heights, (std::array<std::string, 4>{"3000", "3000", "0", "0"}));
    kicgReferenceClick(one.app, one.w, kKicgGround);
    EXPECT_EQ(one.w.heights, (std::array<std::string, 4>{"3500", "3500", "500", "500"}));
    EXPECT_EQ(one.stored(), (std::array<int, 4>{3500, 3500, 500, 500}));
    Window two(2);
    EXPECT_EQ(two.stored(), (std::array<int, 4>{6500, 6500, 3500, 3500}));
    EXPECT_EQ(two.w.heights, (std::array<std::string, 4>{"3000", "3000", "0", "0"}));
}

TEST(KicgPalette, EnteredHeightsAndWidths) {
    Window m;                                           // 垂直, on 床 (floor level 500)
    EXPECT_TRUE(kicgFieldLeft(m.app, m.w, 0, "-100"));  // H 1 below L 1: refused
    EXPECT_EQ(m.w.heights[0], "3000");
    EXPECT_FALSE(kicgFieldLeft(m.app, m.w, 0, "0"));  // equal: taken
    EXPECT_EQ(m.s.CgPanelInput(1), 500);
    EXPECT_TRUE(kicgFieldLeft(m.app, m.w, 2, "10"));  // L 1 above H 1: refused
    EXPECT_FALSE(kicgFieldLeft(m.app, m.w, 1, ""));   // emptied: the stored value again
    EXPECT_EQ(m.w.heights[1], "3000");
    EXPECT_TRUE(kicgFieldLeft(m.app, m.w, 1, "40000"));  // no 16-bit height
    kicgKindClick(m.app, m.w, kCgHorizontal);
    EXPECT_FALSE(kicgFieldLeft(m.app, m.w, 2, "200"));  // L 1 raises H 1
    EXPECT_EQ(m.s.CgPanelInput(1), 700);
    EXPECT_EQ(m.s.CgPanelInput(3), 700);
    EXPECT_TRUE(kicgFieldLeft(m.app, m.w, 4, "0"));
    EXPECT_EQ(m.choice.width, "25");
    EXPECT_TRUE(kicgFieldLeft(m.app, m.w, 5, "0"));
    EXPECT_EQ(m.choice.gateWidth, "1");
    EXPECT_FALSE(kicgFieldLeft(m.app, m.w, 4, ""));  // left empty: the placement takes 0
    EXPECT_EQ(m.choice.width, "");
    EXPECT_FALSE(kicgFieldLeft(m.app, m.w, 6, "0"));  // a column width as entered
    EXPECT_EQ(m.choice.columnWidth, "0");
}

TEST(KicgPalette, KindsArmTheirRubberBandAndFields) {
    Window m;
    kicgOpen(m.app, m.w);
    EXPECT_EQ(m.s.InputItem, 17);
    EXPECT_EQ(m.s.CgPanelMode, 1);
    kicgKindClick(m.app, m.w, kCgColumn);
    EXPECT_EQ(m.s.PickStyle, kPickPlacementBox);
    EXPECT_FLOAT_EQ(m.s.PickX(1), 48 * 90 / 1820.f);
    EXPECT_EQ(m.w.widthField, 6);
    EXPECT_EQ(m.w.label8, "L 1");
    EXPECT_EQ(m.w.picture, KicgPicture::Colour);
    kicgKindClick(m.app, m.w, kCgHorizontal);
    EXPECT_EQ(m.s.PickStyle, kPickThreePoint);
    EXPECT_EQ(m.w.label3, "厚み");
    kicgTransparentClick(m.app, m.w, true);
    EXPECT_EQ(m.s.CgWallBmp, m.s.CgGateBmp);
    EXPECT_EQ(m.w.widthField, 5);
    kicgKindClick(m.app, m.w, kCgTriangle);  // clears the transparent panel
    EXPECT_FALSE(m.choice.transparent);
    EXPECT_FALSE(m.w.transparentEnabled);
    EXPECT_EQ(m.s.CgWallBmp, m.s.CgWallBmpDef);
    kicgRangeCheckClick(m.app, m.w, 4, false);
    EXPECT_EQ(m.s.InputItem, 18);
    EXPECT_EQ(m.s.PickStyle, kPickRect);
    EXPECT_FALSE(m.choice.rangeKinds[4]);
}

TEST(KicgPalette, ModelKindReadsDXFInfoOrFallsBack) {
    Window m;
    kicgKindClick(m.app, m.w, kCgModel);  // no DXFInfo.tmp and no model window: 垂直
    EXPECT_EQ(m.choice.kind, kCgVertical);
    EXPECT_TRUE(std::filesystem::exists(m.folder.path + "DXFInfo.tmp"));
    {
        std::ofstream f(m.folder.path + "DXFInfo.tmp", std::ios::binary);
        f << "C:\\models\\house.dxf\r\n1\r\n2.5\r\n10\r\n20\r\n0\r\n40\r\n-25\r\n99\r\n";
    }
    kicgKindClick(m.app, m.w, kCgModel);
    EXPECT_EQ(m.choice.kind, kCgModel);
    EXPECT_EQ(m.s.CgDxfPath, "C:\\models\\house.dxf");
    EXPECT_EQ(m.s.CgPanelSize(2), 2.5f);
    EXPECT_EQ(m.s.PickX(1), 40);
    EXPECT_EQ(m.s.PickY(1), -25);
    EXPECT_EQ(m.s.PickStyle, kPickPlacementBox);
    EXPECT_EQ(m.w.label8, "下端");
    EXPECT_EQ(m.w.widthField, -1);
}

TEST(KicgPalette, AMissingTextureIsToldOnce) {
    Window m;
    KigoInitd(m.app, m.w);
    KigoInitd(m.app, m.w);
    ASSERT_EQ(m.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(m.t.fakes.messages.shown[0].title, "ｴﾗｰ: ﾌｧｲﾙの読み込み");
    EXPECT_NE(m.t.fakes.messages.shown[0].text.find(m.s.CgWallBmpDef), std::string::npos);
    EXPECT_TRUE(m.w.preview.isNull());
}

// On a fresh install the program folder is seeded from the installed resources: the default
// textures of normal and transparent panels, and the tile and brick ones beside them, are there
// and read, so the palette opens without a message.
TEST(KicgPalette, TheShippedTexturesReadOnAFreshInstall) {
    testing_support::Folder folder;
    vb::seedFolder(SUITE_RESOURCES_DIR, folder.path);
    testing_support::TestApp t{folder.path};
    emptyPlanTables(t.s());
    t.s().EditMode = kModeSymbols;
    t.s().CurFloor = 1;
    CgPaletteChoice choice;
    KicgWindowState w{choice};
    kicgFormLoad(t.app, w);
    KigoInitd(t.app, w);
    EXPECT_FALSE(w.preview.isNull());
    kicgTransparentClick(t.app, w, true);
    EXPECT_FALSE(w.preview.isNull());
    EXPECT_EQ(t.s().CgWallBmp, t.s().CgGateBmp);
    EXPECT_TRUE(t.fakes.messages.shown.empty());
    for (const char* name : {"CG部品/外壁/壁08-1.bmp", "CG部品/外壁/タイル01.bmp",
                             "CG部品/外壁/レンガ01.bmp", "CG部品/透明用/門扉.bmp"}) {
        const QImage img(QString::fromStdString(folder.path + name), "BMP");
        EXPECT_EQ(img.size(), QSize(128, 128)) << name;
    }
}

// A texture the user removed is told once while the program runs: in the palette's preview,
// and not again when the panel list shows a panel that names it.
TEST(KicgPalette, ARemovedTextureIsToldOnceInThePreviewAndTheList) {
    Window m;
    KigoInitd(m.app, m.w);
    ASSERT_EQ(m.t.fakes.messages.shown.size(), 1u);
    EXPECT_TRUE(loadPanelCellPicture(m.app, m.s.CgWallBmpDef).isNull());
    EXPECT_TRUE(loadPanelCellPicture(m.app, m.s.CgWallBmpDef).isNull());
    EXPECT_EQ(m.t.fakes.messages.shown.size(), 1u);
    // Another picture that cannot be read is told in the list, once.
    EXPECT_TRUE(loadPanelCellPicture(m.app, m.folder.path + "gone.bmp").isNull());
    EXPECT_TRUE(loadPanelCellPicture(m.app, m.folder.path + "gone.bmp").isNull());
    ASSERT_EQ(m.t.fakes.messages.shown.size(), 2u);
    EXPECT_NE(m.t.fakes.messages.shown[1].text.find("gone.bmp"), std::string::npos);
}

// A FIFO in the place of a panel picture, a texture or a model view is refused at once: the
// plan view, the palette and the model window go on, each as for a picture it cannot read.
TEST(KicgPalette, PicturesInAFifosPlaceAreRefusedAtOnce) {
    Window m;
    testing_support::FifoInPlace panel(m.folder.path + "panel.bmp");
    ASSERT_TRUE(panel.made);
    QImageCanvas canvas(40, 40);
    canvas.setScale({0, 0, 40, 40});
    bool drawn = true;
    EXPECT_TRUE(
        panel.returnsAtOnce([&] { drawn = BmpPanelPut(canvas, panel.path, 1, 1, 9, 9, 0); }));
    EXPECT_FALSE(drawn);

    testing_support::FifoInPlace texture(m.folder.path + "wall.bmp");
    m.s.CgWallBmp = texture.path;
    m.t.fakes.messages.shown.clear();
    EXPECT_TRUE(texture.returnsAtOnce([&] { KigoInitd(m.app, m.w); }));
    EXPECT_TRUE(m.w.preview.isNull());
    ASSERT_EQ(m.t.fakes.messages.shown.size(), 1u);
    EXPECT_NE(m.t.fakes.messages.shown[0].text.find("ファイルを読み込めません"), std::string::npos);

    {
        std::ofstream f(m.folder.path + "DXFInfo.tmp", std::ios::binary);
        f << "C:\\models\\house.dxf\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    }
    testing_support::FifoInPlace view(m.folder.path + "DUM0.BMP");
    EXPECT_TRUE(view.returnsAtOnce([&] { kicgKindClick(m.app, m.w, kCgModel); }));
    EXPECT_EQ(m.choice.kind, kCgModel);
    EXPECT_TRUE(m.w.modelView.isNull());
}
