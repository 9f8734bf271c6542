// The model import window's logic: a fresh program folder, reading a model with its sizes and
// views, typed import sizes, the take-over and its restore, and the readings that leave the
// take-over disabled.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/files.h"
#include "common/vb_error.h"
#include "common/vb_text.h"
#include "paint/import_fixtures.h"
#include "panels/face_model_reader.h"
#include "panels/model_import.h"
#include "support/dxf_writer.h"
#include "support/symbol_library_builder.h"
#include "support/test_app.h"

using namespace brak;

namespace {

struct ModelWindow {
    testing_support::Folder folder;
    testing_support::TestApp t{folder.path};
    App& app = t.app;
    AppState& s = t.s();
    ModelImport m;
    ModelWindow() { modelFormLoad(app, m); }
    std::string write(const std::string& name, const std::string& content) {
        std::ofstream(folder.path + name, std::ios::binary) << content;
        return folder.path + name;
    }
    std::string twoFaces() {
        return write("box.dxf",
                     vb::readWholeFile(std::string(SUITE_TEST_DATA) + "/panels/two_faces.dxf"));
    }
    std::array<std::string, 3> ranges() const { return {m.label8, m.label9, m.label10}; }
};

// A face standing in the XZ plane: a model flat in Y.
std::string flatInY() {
    return "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n12\n1000\n22\n0\n32\n"
           "2000\n13\n0\n23\n0\n33\n2000\n0\nEOF\n";
}

Rgb pixel(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return {uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))};
}

// Whether some pixel of the rectangle is not white.
bool drawnIn(const QImage& image, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (pixel(image, x, y) != Rgb{255, 255, 255}) return true;
    return false;
}

}  // namespace

TEST(ModelImport, FirstOpeningInAFreshFolder) {
    ModelWindow w;
    EXPECT_TRUE(std::filesystem::exists(w.folder.path + "DXFInfo.tmp"));
    EXPECT_EQ(w.m.label1, "0");
    EXPECT_EQ(w.ranges(), (std::array<std::string, 3>{"X=", "Y=", "H="}));
    EXPECT_EQ(w.m.sizeBoxes, (std::array<std::string, 3>{"0", "0", "0"}));
    EXPECT_FALSE(w.m.orientationEnabled);
    EXPECT_EQ(modelDialogFolder(w.app, w.m), w.folder.path + "3DDXF");
}

TEST(ModelImport, ReadingTheTwoFaceModel) {
    ModelWindow w;
    const std::string path = w.twoFaces();
    modelFileChosen(w.app, w.m, path);
    EXPECT_TRUE(w.t.fakes.messages.shown.empty());
    EXPECT_EQ(w.m.label1, "2");
    EXPECT_EQ(w.m.label7, path);
    EXPECT_EQ(w.ranges(), (std::array<std::string, 3>{"X=0～1000", "Y=0～500", "H=0～2000"}));
    EXPECT_EQ(w.m.sizeBoxes, (std::array<std::string, 3>{"1000", "500", "2000"}));
    EXPECT_TRUE(w.m.orientationEnabled);
    EXPECT_EQ(w.m.ReadState, kModelIdle);
    // The plan, 1000 wide and 500 deep: the model in the top half, a light grey strip below
    // it with a black line along the model's edge; the wall is drawn along the top edge.
    const QImage& plan = w.m.views[kViewPlan];
    ASSERT_EQ(plan.width(), 141);
    EXPECT_EQ(pixel(plan, 70, 35), (Rgb{255, 255, 255}));
    EXPECT_EQ(pixel(plan, 70, 110), (Rgb{192, 192, 192}));
    EXPECT_TRUE(drawnIn(plan, 70, 68, 70, 72));
    // Turned a quarter turn: the strip on the right.
    const QImage& turn = w.m.views[kViewTurn1];
    EXPECT_EQ(pixel(turn, 45, 26), (Rgb{192, 192, 192}));
    EXPECT_EQ(pixel(turn, 10, 26), (Rgb{255, 255, 255}));
    // The front, 1000 wide and 2000 high: white margins either side of the face's outline.
    const QImage& front = w.m.views[kViewFront];
    EXPECT_EQ(pixel(front, 2, 28), (Rgb{255, 255, 255}));
    EXPECT_TRUE(drawnIn(front, 13, 28, 15, 28));
    EXPECT_FALSE(drawnIn(front, 20, 20, 36, 36));
}

TEST(ModelImport, TypedSizesKeepTheProportions) {
    struct Case {
        int box;
        const char* text;
        std::array<std::string, 3> sizes;
    };
    const Case cases[] = {
        {0, "2000", {"2000", "1000", "4000"}}, {1, "250", {"500", "250", "1000"}},
        {2, "1000", {"500", "250", "1000"}},   {0, "0", {"1000", "500", "2000"}},
        {0, " ", {"1000", "500", "2000"}},     {1, "abc", {"1000", "500", "2000"}},
        {2, "-5", {"1000", "500", "2000"}},    {0, "3e38", {"1000", "500", "2000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ModelWindow w;
        modelFileChosen(w.app, w.m, w.twoFaces());
        modelSizeTyped(w.m, c.box, c.text);
        EXPECT_EQ(w.m.sizeBoxes, c.sizes);
    }
}

// DXFInfo.tmp with a number no Single holds, or sizes whose import scale none holds, is refused
// with the data error, and nothing of it is taken.
TEST(ModelImport, AStoredModelNoSingleHoldsIsRefused) {
    auto info = [](const std::string& scale, const std::string& import, const std::string& model) {
        std::string t = "C:\\m\\a.dxf\r\n0\r\n" + scale + "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
        for (int i = 0; i < 6; ++i) t += "0\r\n";
        for (int i = 0; i < 3; ++i) t += import + "\r\n";
        for (int i = 0; i < 3; ++i) t += model + "\r\n";
        return t + "2\r\n";
    };
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"an infinite import scale", info("1", "3e38", "1e-38")},
        {"a scale too large", info("1e39", "1", "1")},
        {"a size too large for a double", info("1", "1e400", "1")},
    };
    for (const Case& c : cases) {
        ModelWindow w;
        w.write("DXFInfo.tmp", c.text);
        w.s.CgPanelSize(2) = 7;
        ModelImport again;
        int error = 0;
        try {
            modelFormLoad(w.app, again);
        } catch (const vb::VbError& e) {
            error = e.number();
        }
        EXPECT_EQ(error, vb::kErrOverflow) << c.what;
        EXPECT_EQ(w.s.CgDxfPath, "") << c.what;
        EXPECT_EQ(w.s.CgPanelSize(2), 7) << c.what;
        EXPECT_EQ(again.ImportSizeY, 0) << c.what;
    }
    ModelWindow w;
    w.write("DXFInfo.tmp", info("2", "3", "1"));
    ModelImport fine;
    modelFormLoad(w.app, fine);
    EXPECT_EQ(w.s.CgPanelSize(2), 2);
    EXPECT_EQ(fine.ImportSizeY, 3);
}

TEST(ModelImport, AModelFlatInYDividesByNothing) {
    ModelWindow w;
    modelFileChosen(w.app, w.m, w.write("wall.dxf", flatInY()));
    EXPECT_EQ(w.m.ModelSizeY, 0);
    EXPECT_TRUE(w.m.orientationEnabled);
    modelSizeTyped(w.m, 0, "2000");
    EXPECT_EQ(w.m.sizeBoxes, (std::array<std::string, 3>{"2000", "0", "4000"}));
    modelTakeOver(w.app, w.m, 0);
    EXPECT_FLOAT_EQ(w.s.CgPanelSize(2), 2.0f);  // the scale of X
    EXPECT_FLOAT_EQ(w.s.PickY(1), 0);
}

TEST(ModelImport, TakeOverAtNinetyDegreesAndItsRestore) {
    ModelWindow w;
    modelFileChosen(w.app, w.m, w.twoFaces());
    modelSizeTyped(w.m, 0, "1820");  // Y follows: 910
    modelTakeOver(w.app, w.m, 1);
    EXPECT_FLOAT_EQ(w.s.PickX(1), 48);
    EXPECT_FLOAT_EQ(w.s.PickY(1), 96);
    EXPECT_EQ(w.s.CgPanelSize(1), 1);
    EXPECT_FLOAT_EQ(w.s.CgPanelSize(2), 1.82f);
    EXPECT_EQ(w.s.CgDxfPath, w.m.ModelPath);
    const std::string info = vb::readWholeFile(w.folder.path + "DXFInfo.tmp");
    EXPECT_EQ(info.substr(0, info.find("\r\n", info.find("\r\n") + 2) + 2),
              w.m.ModelPath + "\r\n 1 \r\n");
    for (int v = 0; v < kModelViews; ++v)
        EXPECT_TRUE(std::filesystem::exists(w.folder.path + modelViewFile(v)));

    // Opened again in a later run: the same path, ranges, count, sizes and views.
    AppState& s = w.s;
    s.CgDxfPath.clear();
    ModelImport again;
    modelFormLoad(w.app, again);
    EXPECT_EQ(again.label7, w.m.ModelPath);
    EXPECT_EQ(again.label1, "2");
    EXPECT_EQ(again.label8, "X=0～1000");
    EXPECT_EQ(again.sizeBoxes, (std::array<std::string, 3>{"1820", "910", "3640"}));
    EXPECT_TRUE(again.orientationEnabled);
    EXPECT_TRUE(again.views[kViewPlan] == w.m.views[kViewPlan]);
    EXPECT_EQ(again.DlgFolder, w.folder.path.substr(0, w.folder.path.size() - 1));
    // A view bitmap gone: nothing to take over until a model is read.
    std::filesystem::remove(w.folder.path + "DUM3.BMP");
    ModelImport partial;
    modelFormLoad(w.app, partial);
    EXPECT_FALSE(partial.orientationEnabled);
    EXPECT_EQ(partial.label1, "2");
}

TEST(ModelImport, ReadingsThatLeaveTheTakeOverDisabled) {
    {
        ModelWindow w;  // a file without faces after a model
        modelFileChosen(w.app, w.m, w.twoFaces());
        const std::string none = w.write("none.dxf", "0\nLINE\n10\n5\n0\nEOF\n");
        modelFileChosen(w.app, w.m, none);
        ASSERT_EQ(w.t.fakes.messages.shown.size(), 1u);
        EXPECT_EQ(w.t.fakes.messages.shown[0].text,
                  "選択されたDXFファイルには3DFACEが含まれていません。");
        EXPECT_EQ(w.m.label7, none);
        EXPECT_EQ(w.m.sizeBoxes[0], "1000");
        EXPECT_FALSE(w.m.orientationEnabled);
    }
    {
        ModelWindow w;  // stopped, asked, answered Yes
        w.m.processEvents = [&] { w.m.ReadState = kModelStopAsked; };
        w.t.fakes.messages.answers = {vb::Answer::Yes};
        modelFileChosen(w.app, w.m, w.twoFaces());
        EXPECT_EQ(w.t.fakes.messages.shown.back().text, "読み取りを中止しますか?");
        EXPECT_FALSE(w.m.orientationEnabled);
        EXPECT_EQ(w.m.ReadState, kModelIdle);
        EXPECT_EQ(w.m.sizeBoxes[0], "0");
    }
    {
        ModelWindow w;  // asked once, answered No: the reading goes on
        bool asked = false;
        w.m.processEvents = [&] {
            if (!asked) w.m.ReadState = kModelStopAsked, asked = true;
        };
        w.t.fakes.messages.answers = {vb::Answer::No};
        modelFileChosen(w.app, w.m, w.twoFaces());
        EXPECT_TRUE(w.m.orientationEnabled);
        EXPECT_EQ(w.m.label1, "2");
    }
    {
        ModelWindow w;  // a file that is not there
        modelFileChosen(w.app, w.m, w.folder.path + "gone.dxf");
        EXPECT_EQ(w.t.fakes.messages.shown.back().text, "選択されたDXFファイルを読み込めません。");
        EXPECT_FALSE(w.m.orientationEnabled);
        EXPECT_TRUE(modelCancel(w.m));
    }
}

TEST(ModelImport, TheModelsPictureTakesThePlan) {
    ModelWindow w;
    QImage red(200, 100, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    ASSERT_TRUE(red.save(QString::fromStdString(w.folder.path + "box.bmp"), "BMP"));
    modelFileChosen(w.app, w.m, w.twoFaces());
    EXPECT_FALSE(w.m.NoViewPic);
    EXPECT_EQ(pixel(w.m.views[kViewPlan], 70, 20), (Rgb{255, 0, 0}));
    EXPECT_EQ(pixel(w.m.views[kViewPlan], 70, 110), (Rgb{192, 192, 192}));
    // The picture turned a quarter turn anticlockwise into Picture1(1): tall, on the left.
    EXPECT_EQ(pixel(w.m.views[kViewTurn1], 10, 45), (Rgb{255, 0, 0}));
}

// A model in a block placed twice counts and shows its faces at both places; a block defined
// and never placed adds nothing; a model saved as a polyface mesh, or as a MESH, has its faces.
TEST(ModelImport, BlocksAndMeshesOfOtherPrograms) {
    dxftest::Writer cube;
    cube.section("BLOCKS").block("CUBE", {0, 0, 0});
    for (double z : {0.0, 1000.0})
        cube.face({0, 0, z}, {1000, 0, z}, {1000, 1000, z}, {0, 1000, z});
    cube.endblk().endsec().section("ENTITIES");
    dxftest::Writer twice = cube, unplaced = cube;
    twice.insert("CUBE", {{0, 0, 0}});
    twice.insert("CUBE", {.at = {3000, 0, 0}, .sx = 0.5, .sy = 0.5, .rotation = 90});
    twice.endsec().eof();
    unplaced.face({500, 500, 500}, {600, 500, 500}, {600, 600, 500}, {500, 600, 500});
    unplaced.endsec().eof();
    dxftest::Writer mesh;
    mesh.section("ENTITIES").entity("POLYLINE").integer(66, 1).point(10, {}).integer(70, 64);
    for (dxftest::Point p : {dxftest::Point{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 2000}})
        mesh.entity("VERTEX").point(10, p).integer(70, 192);
    mesh.entity("VERTEX").point(10, {}).integer(70, 128).integer(71, 1).integer(72, 2);
    mesh.integer(73, 3).integer(74, 4);
    mesh.entity("VERTEX").point(10, {}).integer(70, 128).integer(71, 1).integer(72, 3);
    mesh.integer(73, -4);
    mesh.entity("SEQEND").endsec().eof();
    // A box as a MESH (AutoCAD's subdivision mesh): eight vertices, six faces of four.
    dxftest::Writer box;
    box.section("ENTITIES").entity("MESH").integer(71, 2).integer(72, 0).integer(91, 0);
    box.integer(92, 8);
    for (double z : {0.0, 2000.0})
        for (dxftest::Point p :
             {dxftest::Point{0, 0, z}, {1000, 0, z}, {1000, 500, z}, {0, 500, z}})
            box.point(10, p);
    const int sides[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    box.integer(93, 30);
    for (const auto& f : sides) {
        box.integer(90, 4);
        for (int v : f) box.integer(90, v);
    }
    box.integer(94, 0).integer(95, 0).endsec().eof();
    struct Case {
        const char* name;
        std::string text;
        const char* count;
        std::array<std::string, 3> ranges;
    };
    const Case cases[] = {
        {"twice.dxf", twice.ascii(), "4", {"X=0～3000", "Y=0～1000", "H=0～1000"}},
        {"unplaced.dxf", unplaced.ascii(), "1", {"X=500～600", "Y=500～600", "H=500～500"}},
        {"mesh.dxf", mesh.ascii(), "2", {"X=0～1000", "Y=0～500", "H=0～2000"}},
        {"box.dxf", box.ascii(), "6", {"X=0～1000", "Y=0～500", "H=0～2000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelWindow w;
        modelFileChosen(w.app, w.m, w.write(c.name, c.text));
        EXPECT_TRUE(w.t.fakes.messages.shown.empty());
        EXPECT_EQ(w.m.label1, c.count);
        EXPECT_EQ(w.ranges(), c.ranges);
        EXPECT_TRUE(w.m.orientationEnabled);
    }
}

// A model saved in the binary form with an MTEXT of columns first (its embedded object after
// code 101) has all its faces; one that ends inside a section shows the faces read and says
// that only part of it was taken in, even when that part held no face.
TEST(ModelImport, BinaryModelsReadToTheirEndOrSayTheyWereNot) {
    dxftest::Writer w;
    w.header({{"$ACADVER", "AC1032"}}).section("ENTITIES");
    w.entity("MTEXT").point(10, {0, 0}).pair(1, "note").pair(101, "Embedded Object");
    w.integer(70, 1).point(10, {1, 0}).integer(171, 2);
    for (int i = 0; i < 6; ++i)
        w.face({0, 0, i * 100.0}, {1000, 0, i * 100.0}, {1000, 500, i * 100.0}, {0, 500, 0});
    w.endsec().eof();
    const std::string b = w.binary();
    const std::string partial = "読み取れないデータがあるため、図面の一部だけを取り込みました。";
    const struct {
        const char* name;
        std::string bytes;
        const char* count;
        const char* message;  // nothing: none
    } cases[] = {{"whole.dxf", b, "6", nullptr},
                 {"cut.dxf", b.substr(0, b.size() - 60), "5", partial.c_str()},
                 {"early.dxf", b.substr(0, b.find("Embedded") + 3), "0", partial.c_str()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelWindow w;
        modelFileChosen(w.app, w.m, w.write(c.name, c.bytes));
        EXPECT_EQ(w.m.label1, c.count);
        if (!c.message) {
            EXPECT_TRUE(w.t.fakes.messages.shown.empty());
        } else {
            ASSERT_EQ(w.t.fakes.messages.shown.size(), 1u);
            EXPECT_EQ(w.t.fakes.messages.shown[0].text, c.message);
        }
        EXPECT_EQ(w.m.orientationEnabled, std::string(c.count) != "0");
    }
}

// Files that cost far more to walk than their size (a circle, a line or splines placed by arrays
// of many thousands) end at the walk's budget of work in both passes, noted as cut short (the
// window then says that only part of the model was taken in).
TEST(ModelImport, CostlyFilesEndWithinTheirBudget) {
    constexpr long long kBudget = 20'000'000;
    const struct {
        const char* what;
        std::string file;
    } cases[] = {{"circle array", importfixtures::dxfSheetCircleArray()},
                 {"diagonal array", importfixtures::dxfSheetDiagonalArray()},
                 {"spline array", importfixtures::dxfSplineArray()},
                 {"spline array through fit points", importfixtures::dxfSplineArray(3, true)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dxf::Drawing drawing;
        ASSERT_TRUE(readFaceModelFile(c.file, drawing));
        FaceModelScan scan;
        EXPECT_EQ(scanFaceModel(drawing, scan, {}, {}, kBudget), FaceScanEnd::Done);
        EXPECT_TRUE(scan.cut);
        EXPECT_EQ(scan.faceCount, 0);
        EXPECT_TRUE(drawFaceModel(drawing, {}, {}, kBudget));
    }
    // A face before a costly remainder: the drawing pass ends after the first pass's one face,
    // and walks no further (polled every few thousand steps of work, it is not polled once).
    dxftest::Writer w;
    w.section("BLOCKS").block("B").circle({210, 148.5}, 148.5).endblk().endsec();
    w.section("ENTITIES").face({0, 0, 0}, {100, 0, 0}, {100, 100, 50}, {0, 100, 50});
    w.insert("B", {.at = {0, 0}, .columns = 32767, .rows = 32767}).endsec().eof();
    dxf::Drawing costly;
    ASSERT_TRUE(readFaceModelFile(w.ascii(), costly));
    FaceModelScan one;
    long scanPolls = 0, drawPolls = 0, drawnFaces = 0;
    vb::LongWork scanWork([&] { return ++scanPolls > 0; });
    vb::LongWork drawingWork([&] { return ++drawPolls > 0; });
    EXPECT_EQ(scanFaceModel(costly, one, &scanWork, {}, kBudget), FaceScanEnd::Done);
    EXPECT_TRUE(one.cut);
    ASSERT_EQ(one.faceCount, 1);
    EXPECT_GT(scanPolls, 20);
    EXPECT_TRUE(drawFaceModel(
        costly, [&](const ModelFace&) { ++drawnFaces; }, &drawingWork, kBudget, one.faceCount));
    EXPECT_EQ(drawnFaces, 1);
    EXPECT_LE(drawPolls, 2);  // the face's own poll
    // Faces placed a thousand million times: the count's bound ends the first pass, and the
    // budget the second.
    const std::string faces = importfixtures::dxfArrayOf(
        [](dxftest::Writer& w) {
            w.face({0, 0, 0}, {10, 0, 0}, {10, 10, 5}, {0, 10, 5});
        },
        32767, 32767);
    dxf::Drawing drawing;
    ASSERT_TRUE(readFaceModelFile(faces, drawing));
    FaceModelScan scan;
    EXPECT_EQ(scanFaceModel(drawing, scan, {}, {}, kBudget), FaceScanEnd::TooManyFaces);
    long drawn = 0;
    EXPECT_TRUE(drawFaceModel(
        drawing, [&](const ModelFace&) { ++drawn; }, {}, kBudget));
    EXPECT_EQ(drawn, kMaxModelFaces);
}

// A face reaching no finite place beside finite ones is left out, the others counted and shown,
// with the note that only part of the model was taken in.
TEST(ModelImport, AFaceBeyondAnyPlaceIsLeftOutWithTheNote) {
    dxftest::Writer w;
    w.section("ENTITIES");
    w.face({0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0});
    w.face({0, 0, 0}, {1e308, 0, 0}, {1e308, 1e308, 0}, {0, 1e308, 0});
    w.face({0, 0, 2000}, {1000, 0, 2000}, {1000, 500, 2000}, {0, 500, 2000});
    w.endsec().eof();
    ModelWindow m;
    modelFileChosen(m.app, m.m, m.write("far.dxf", w.ascii()));
    EXPECT_EQ(m.m.label1, "2");
    EXPECT_EQ(m.ranges(), (std::array<std::string, 3>{"X=0～1000", "Y=0～500", "H=0～2000"}));
    ASSERT_EQ(m.t.fakes.messages.shown.size(), 1u);
    EXPECT_EQ(m.t.fakes.messages.shown[0].text,
              "読み取れないデータがあるため、図面の一部だけを取り込みました。");
    EXPECT_TRUE(m.m.orientationEnabled);
}
