// Texts and small rules of the paint program's main window: captions, the status strip, the
// folder of a path, the JPEG file name, and the menu states of the frame.
#pragma once

#include <string>

namespace pennwyl {

constexpr int kVersionMajor = 3;
constexpr int kVersionMinor = 91;
constexpr const char* kAppTitle = "TessalyLite";
constexpr const char* kUntitled = "無題";

// "TessalyLite　Ver 3.91".
std::string frameCaption(int major = kVersionMajor, int minor = kVersionMinor);
// "ﾊﾞｰｼﾞｮﾝ 3.91".
std::string versionLabel(int major = kVersionMajor, int minor = kVersionMinor);
// "TessalyLiteのﾊﾞｰｼﾞｮﾝ情報".
std::string versionWindowCaption();

// The five labels of the status strip.
struct StatusTexts {
    std::string fileName, widthHeight, bpp, zoom, size;
};
StatusTexts statusTexts(const std::string& caption, int width, int height, int bits, double zoom);
// The image's memory size label: bits × width × height ÷ 8 bytes, rounded, shown in thousands
// ("2121 Kbyt", "2123.121 Kbyt", "0.018 Kbyt").
std::string sizeText(int width, int height, int bits);

// TrimToFolder: the text before the last separator ("\" or "/"), unless that separator is the
// root's ("C:\a.bmp", "/a.bmp"), then the whole text; blanks at either end removed.
std::string TrimToFolder(const std::string& path);

// The JPEG save's file name: a three-letter extension is replaced by ".jpg", any other name
// gets ".jpg" appended (a.bmp → a.jpg, a.jpeg → a.jpeg.jpg, a → a.jpg).
std::string jpegFileName(const std::string& path);
// The BMP save's file name by the same rule: a.jpg → a.bmp, a → a.bmp.
std::string bmpFileName(const std::string& path);

// The save error box: "ｴﾗｰ '20005, ﾌｧｲﾙ書き込み中にｴﾗｰが発生しました。' が発生しました。".
std::string imagingErrorText(int number);
// What an imaging failure means, as a sentence ending in "。" ("ﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。").
std::string errorSentence(int number);
// The load error box text: the file and what went wrong, without the failure's number
// ("ﾌｧｲﾙ '/a.png' でｴﾗｰが発生しました。" and "ﾌｧｲﾙﾌｫｰﾏｯﾄが無効です。" on the next line).
std::string loadErrorText(const std::string& path, int number);
// The file-information error box text of the canvas window.
std::string fileInfoErrorText(const std::string& path, int number);

// Enabled states of the frame's menus and whether the palette shows.
struct FrameMenus {
    bool newOpen = true;                // 新規作成, 開く
    bool closeSaveImportPrint = false;  // 閉じる, BMP保存, ファイルの取込, 印刷
    bool jpegSave = true;               // JPEG保存 (always on)
    bool imageMenus = false;            // 編集, 表示, ｲﾒｰｼﾞ, ｶﾗｰ
    bool palette = false;
};
FrameMenus menusWithoutCanvas();
FrameMenus menusWithCanvas();
// MenuItemsEnable: the four image menus and the palette follow `enable`; the rest is kept.
FrameMenus menuItemsEnable(FrameMenus m, bool enable);

}  // namespace pennwyl
