// The fittings tool window's logic: the fitting class, the two heights in 尺 and millimetres,
// the accessory boxes that exclude one another, the registered-fitting captions and the prompt.
// The window only shows this state and forwards its events here.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/app.h"

namespace brak {

// Accessory boxes Check1(0) … (6).
enum AccessoryBox : int {
    kInsectScreen = 0,   // 網戸
    kGrille = 1,         // 面格子
    kHandrail = 2,       // 手摺り
    kShutterLeft = 3,    // 左雨戸
    kShutterRight = 4,   // 右雨戸
    kShutterLinked = 5,  // 連結雨戸
    kShutterRoller = 6,  // ｼｬｯﾀｰ雨戸
};

// Fitting classes (InputItem in the fittings mode).
enum FittingClass : int {
    kClassExternal = 0,   // 外部建具
    kClassInternal = 1,   // 内部建具
    kClassEntrance = 2,   // 玄関戸・勝手口
    kClassSidePanel = 3,  // 玄関袖
};

// What the fittings tool window holds; the click handler reads the millimetre boxes, the
// ticked accessories and the registered-fitting captions.
struct TateguPalette {
    std::array<std::string, 2> shaku{"5.9", "5.9"};  // Text1(0) fitting, Text1(1) 内法, 尺
    std::array<std::string, 2> mm{"1800", "1800"};   // Text2(0), Text2(1), millimetres
    // The texts the program last put into the height boxes: a box left with its text as it was
    // put there is not converted again (its 尺 text is rounded to one decimal).
    std::array<std::string, 2> shakuPut{"5.9", "5.9"}, mmPut{"1800", "1800"};
    std::array<bool, 7> ticked{};  // Check1 values
    std::array<bool, 7> enabled{true, true, true, true, true, true, true};
    std::array<std::string, 2> registered;  // Label5(0) internal, Label5(1) entrance
    int option = 0;                         // the selected Option1 0 … 3
    // Opens the fitting picker for Label5(index) with InputItem set; it writes the caption.
    std::function<void(App&, TateguPalette&, int index)> openPicker;
    // Opens the fittings list "建具設定リスト"; empty while that window is not built.
    std::function<void(App&)> openFittingsList;
};

// The captions of Option1(0) … (3) and Check1(0) … (6).
const std::array<const char*, 4>& tateguOptionCaptions();
const std::array<const char*, 7>& accessoryCaptions();

// TateguMsg: "◎" + the class + "に設定する建具を指示して下さい｡" into the message line.
void TateguMsg(App& app);

// Form_Load: the menus of the fittings mode, the heights "5.9" and "1800", empty captions.
void tateguFormLoad(App& app, TateguPalette& p);
void tateguFormUnload(App& app);
// Option1_Click(k).
void tateguOptionClick(App& app, TateguPalette& p, int k);
// Label5_Click(k): the picker for internal fittings (0) or entrance doors (1).
void tateguLabelClick(App& app, TateguPalette& p, int k);
// Command1_Click "設定リスト".
void tateguListClick(App& app, TateguPalette& p);

// The height boxes, `metric` false for Text1 (尺), true for Text2 (mm), k 0 the fitting height
// and 1 the 内法 height: the prompt on focus; the check when left, which returns whether the
// focus must go back to the box (a value out of range became the default, with a beep). A box
// whose text the user has not changed is left as it is, and so is its pair.
void tateguHeightFocus(App& app, bool metric);
bool tateguHeightLeft(App& app, TateguPalette& p, bool metric, int k);
// The keys a height box takes: digits and the erase key, and "." in a 尺 box.
bool tateguHeightKeyAccepted(bool metric, int keyAscii);

// Check1_MouseDown(k): before box k changes, the boxes it excludes are disabled when it is
// being ticked and enabled when it is being cleared.
void tateguAccessoryPressed(TateguPalette& p, int k);

}  // namespace brak
