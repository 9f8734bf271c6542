// The main window's menu states as logic: which items are enabled, visible or checked at start,
// when a tool window opens or closes (ZMset0 / ZMset1), and when a drawing set has been chosen.
// The window only shows what App::main holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app.h"

namespace brak {

// Tells the main window that App::main changed.
void notifyMain(App& app);

// Every menu item of the main window by name, in menu order (separators excluded).
const std::vector<std::string>& menuItemNames();

// The state the window's layout and Load event give: everything enabled, except Fmenu15
// (disabled) and Fmenu17 (hidden), Smenu2 hidden and disabled, the launcher shown with only
// its first button enabled; CurFloor 1, the floor label empty.
void mainWindowLoadState(App& app);

// Start-up step: disables the items that need an open drawing, in their fixed order.
void disableDrawingMenus(App& app);

// A tool window or the output window opens: no set choice, no other drawing, no output, no end.
void ZMset0(App& app);
// It closes: the above back on; saving, abandoning, the Edit and View items off.
void ZMset1(App& app);

// The 3D renderer in the program folder, VRENTHS.EXE before VRENT.EXE, each only when it is a
// file that is not empty; nothing where neither is there.
std::optional<std::string> renderProgram(const std::string& appDir);

// The drawing-set dialog closed in mode 99 with a set chosen: plan, elevation, detailed plan,
// 3D-CG and the outputs become usable, and so do launcher buttons 1 to 13; 3D-CG作成 and its
// launcher button only where the renderer is there.
void setChosenMenus(App& app);
// The items and launcher buttons above on or off (without telling the window).
void setSetMenus(App& app, bool open);
// The new-set dialog closed in mode 99: the same items but Fmenu15 follow whether a set is named.
void newSetMenus(App& app, bool setNamed);

// What a palette does to the menus when it opens and closes (Load / Unload of FormHeim,
// FormHeya, FormTategu, FormKigo, FormYane, FormRitu, FormHSsk), by its edit mode: opening sets
// CloseOk 0 and PaletteKind, calls ZMset0, enables the palette's items and checks its item;
// closing removes the check and calls ZMset1.
void paletteOpened(App& app, int editMode);
void paletteClosed(App& app, int editMode);
// PaletteKind of the palette of an edit mode (0 for none).
int paletteKindOf(int editMode);

// The launcher panel Picture3 and its buttons Command1(0) to Command1(13).
void showLauncher(App& app, bool shown);
bool launcherShown(const App& app);
std::string launcherButtonName(int index);

// Label2(5) in its three forms.
std::string planFloorLabel(const App& app, int floor);  // " 2階 12.34㎡"
std::string elevationFaceLabel(int face);               // " 3面"
std::string detailFloorLabel(int floor);                // " 1階 "
void setFloorLabel(App& app, const std::string& text);

}  // namespace brak
