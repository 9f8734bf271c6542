// The frame's texts: status strip, error texts, captions, folder and file-name rules, menus.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "paint/frame_texts.h"
#include "paint/imaging_errors.h"
#include "paint/paint_state.h"

using namespace pennwyl;

// Checks the texts and small rules behind the paint window by comparing whole strings, so a
// changed space, kana width or full stop fails a test. The text and menu tests look only at what a
// function returns. The PaintState tests fill a state object instead: setProgramFolders derives
// the paths from one folder, and makeDefaultFolders then makes folders from that state, so it has
// to run second.
TEST(StatusStrip, ShowsSizeDepthZoomAndMemory) {
    // The size is width × height × bits / 8 in thousands of bytes, not 1024s, without trailing
    // zeros: 640 × 480 × 1 = 307200 gives 307.2. Row padding is not counted: 3 × 3 × 2 = 18 gives
    // 0.018, where padded BMP rows would make 24.
    struct Case {
        int w, h, bits;
        const char* size;
    } cases[] = {
        {1000, 707, 24, "2121 Kbyt"},      {1001, 707, 24, "2123.121 Kbyt"},
        {640, 480, 8, "307.2 Kbyt"},       {3, 3, 16, "0.018 Kbyt"},
        {2048, 1536, 24, "9437.184 Kbyt"}, {1, 1, 8, "0.001 Kbyt"},
    };
    for (const Case& c : cases) EXPECT_EQ(sizeText(c.w, c.h, c.bits), c.size);
    StatusTexts t = statusTexts("/pics/a.bmp", 640, 480, 8, 62.5);
    EXPECT_EQ(t.fileName, "/pics/a.bmp");
    EXPECT_EQ(t.widthHeight, "640x480");
    EXPECT_EQ(t.bpp, "8 ﾋﾞｯﾄ");
    EXPECT_EQ(t.zoom, "62%");  // halves to even
    EXPECT_EQ(statusTexts("", 1, 1, 24, 100).zoom, "100%");
}

TEST(ImagingErrors, Texts) {
    EXPECT_EQ(DecodeError(20005), "ﾌｧｲﾙ書き込み中にｴﾗｰが発生しました。");
    EXPECT_EQ(DecodeError(20003), "空きﾒﾓﾘが不足しています。");
    EXPECT_EQ(DecodeError(20016), "ﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。");
    for (int n : {20030, 20045, 20062}) EXPECT_EQ(DecodeError(n), "Internal Error - Call LEAD");
    EXPECT_EQ(DecodeError(20063), "固定ﾊﾟﾚｯﾄのﾃﾞｰﾀが見つかりません。");
    EXPECT_EQ(DecodeError(20076), "ﾗｲﾝ終端-(EOL) ｺｰﾄﾞの位置が不正です。");
    // A number without a text gives the empty string, whether it lies between known ones, like
    // 20020, or outside them, like 19999.
    for (int n : {20020, 20066, 20069, 19999, 20079, 0}) EXPECT_EQ(DecodeError(n), "") << n;
    EXPECT_EQ(imagingErrorText(20005),
              "ｴﾗｰ '20005, ﾌｧｲﾙ書き込み中にｴﾗｰが発生しました。' が発生しました。");
    EXPECT_EQ(loadErrorText("/a.png", 20009),
              "ﾌｧｲﾙ '/a.png' でｴﾗｰが発生しました。\nﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。");
    // The header's box too is in Japanese, in the same words.
    EXPECT_EQ(fileInfoErrorText("/a.jpg", 20009),
              "ﾌｧｲﾙ '/a.jpg' でｴﾗｰが発生しました。\nﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。");
    // This text lacks the closing 。 that the Japanese ones carry, so errorSentence has to supply
    // it.
    EXPECT_EQ(errorSentence(20030), "Internal Error - Call LEAD。");
}

TEST(Captions, CarryTheVersion) {
    EXPECT_EQ(frameCaption(), "TessalyLite　Ver 3.91");
    EXPECT_EQ(versionLabel(), "ﾊﾞｰｼﾞｮﾝ 3.91");
    // The minor number is padded to two digits, so 5 cannot be taken for 50.
    EXPECT_EQ(versionLabel(4, 5), "ﾊﾞｰｼﾞｮﾝ 4.05");
    EXPECT_EQ(versionWindowCaption(), "TessalyLiteのﾊﾞｰｼﾞｮﾝ情報");
}

// Blanks at both ends are dropped, then the text is cut at its last separator, / or \. Where the
// cut would leave only a root, as in C:\a.bmp and /a.bmp, the text comes back whole, as a bare
// file name does.
TEST(TrimToFolder, FolderOfAPath) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\dir\\sub\\a.bmp", "C:\\dir\\sub"},
        {"C:\\a.bmp", "C:\\a.bmp"},
        {"a.bmp", "a.bmp"},
        {"C:\\dir\\", "C:\\dir"},
        {"  C:\\dir\\sub\\a.bmp  ", "C:\\dir\\sub"},
        {"/home/u/pics/a.jpg", "/home/u/pics"},
        {"/a.bmp", "/a.bmp"},
        {"/a/b.bmp", "/a"},
        {"pics/a.bmp", "pics"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimToFolder(c.in), c.out) << c.in;
}

TEST(JpegSave, FileNameGetsTheJpegExtension) {
    EXPECT_EQ(jpegFileName("a.bmp"), "a.jpg");
    EXPECT_EQ(jpegFileName("a.JPG"), "a.jpg");
    EXPECT_EQ(jpegFileName("plan.png"), "plan.jpg");
    // The four-letter .jpeg is kept as part of the name and .jpg goes after it, unlike the
    // three-letter endings above, which are replaced.
    EXPECT_EQ(jpegFileName("a.jpeg"), "a.jpeg.jpg");
    EXPECT_EQ(jpegFileName("a"), "a.jpg");
    EXPECT_EQ(jpegFileName("/d/plan"), "/d/plan.jpg");
    // The BMP save's by the same rule.
    EXPECT_EQ(bmpFileName("/d/photo.jpg"), "/d/photo.bmp");
    EXPECT_EQ(bmpFileName("a.BMP"), "a.bmp");
    EXPECT_EQ(bmpFileName("a.jpeg"), "a.jpeg.bmp");
    EXPECT_EQ(bmpFileName("a"), "a.bmp");
}

TEST(FrameMenus, FollowTheCanvasAndTheBusyState) {
    FrameMenus none = menusWithoutCanvas(), open = menusWithCanvas();
    EXPECT_TRUE(none.newOpen && none.jpegSave);
    EXPECT_FALSE(none.closeSaveImportPrint || none.imageMenus || none.palette);
    EXPECT_TRUE(open.closeSaveImportPrint && open.imageMenus && open.palette && open.jpegSave);
    EXPECT_FALSE(open.newOpen);
    FrameMenus busy = menuItemsEnable(open, false);
    EXPECT_FALSE(busy.imageMenus || busy.palette);
    EXPECT_TRUE(busy.closeSaveImportPrint);  // the file menu is left alone
    FrameMenus back = menuItemsEnable(busy, true);
    EXPECT_TRUE(back.imageMenus && back.palette);
}

TEST(PaintState, FoldersComeFromTheProgramFolder) {
    PaintState s;
    setProgramFolders(s, "/home/u/.local/share/Pennwyl");
    EXPECT_EQ(s.PaintDir, "/home/u/.local/share/Pennwyl/");
    EXPECT_EQ(s.HelpFile, "/home/u/.local/share/Pennwyl/Vrol.chm");
    EXPECT_EQ(s.PartsDir, "/home/u/.local/share/Pennwyl/部品");
    EXPECT_EQ(s.PatternDir, "/home/u/.local/share/Pennwyl/ﾊﾟﾀｰﾝ");
    // The user's pictures and drawings are not looked for in the program's folder.
    for (const std::string* f : {&s.CurFolder, &s.DxfFolder, &s.JwFolder}) EXPECT_TRUE(f->empty());
    // A closing slash already there is not doubled, and a second call replaces the paths of the
    // first.
    setProgramFolders(s, "/p/");
    EXPECT_EQ(s.PaintDir, "/p/");
    EXPECT_EQ(s.HelpFile, "/p/Vrol.chm");
    EXPECT_EQ(s.PartsDir, "/p/部品");
}

// One folder exists beforehand and the other does not, so a single call meets both cases. The file
// inside shows that the existing folder was not emptied or made anew.
TEST(PaintState, TheMissingPartsAndPatternFoldersAreMadeAndTheOthersKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("部品"));
    QFile kept(dir.filePath("部品/DOOR.BMP"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    PaintState s;
    setProgramFolders(s, dir.path().toStdString());
    makeDefaultFolders(s);
    EXPECT_TRUE(QFileInfo(dir.filePath("ﾊﾟﾀｰﾝ")).isDir());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("部品/DOOR.BMP")));
}
