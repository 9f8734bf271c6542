// The main window's commands as logic: choosing the drawing set, entering the plan editors, the
// elevation, the detailed plan and the outputs, and the Edit, View, Tools and Help menus. The
// editors, dialogs and outputs of other parts of the program are reached through the hooks
// below; a command whose editor is not wired does nothing.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/app.h"
#include "core/drawing_window_commands.h"

namespace brak {

// One plan editor's tool window (FormHeim, FormHeya, FormTategu, FormKigo with FormKicg,
// FormYane): opening loads, places (Top 0, Left 0, height of the column) and shows it (for
// mode 3 FormKicg is loaded and placed as well but stays hidden); the palette itself then calls
// paletteOpened (core/menu_states.h). Closing hides and unloads it (mode 3: both), and the
// palette calls paletteClosed as it goes. MDIHForm::setPaletteFactory fills these.
struct PaletteHooks {
    std::function<void()> open;
    std::function<void()> close;
};

// What closing the main window found of the open drawing: nothing unsaved (the usual question
// follows), changes saved or given up (the program ends), or a reason to stay (キャンセル, or
// the save failed).
enum class CloseCheck { NoChanges, Close, Stay };

struct CommandHooks {
    // The drawing window: opened and placed beside the tool column (SakuzOpen); the open one
    // or null.
    std::function<void()> sakuzOpen;
    std::function<void()> sakuzClose;
    std::function<DrawingWindowCommands*()> drawingWindow;

    // Dialogs of the drawing-set subsystem.
    std::function<void()> openFileDialog;   // FormFile, modal ("ファイル名設定")
    std::function<void()> openEnvSettings;  // FormPRset, modeless ("環境設定", first start)
    std::function<void()> openDataManager;  // FormData, modal ("ﾃﾞｰﾀ管理")
    // Loads the plan set named by FileName with ReqCode 0 (ZumenRead); false when it failed.
    std::function<bool()> loadPlanSet;

    // Saving, ending and abandoning a drawing and the 3D-CG command.
    std::function<void()> overwriteSave;  // Fmenu17
    std::function<void()> saveAndEnd;     // Fmenu12
    std::function<void()> abandon;        // Fmenu13
    std::function<void()> start3dcg;      // Fmenu15, launcher button 8
    // Closing the main window with unsaved changes in the open drawing: asks whether to save
    // them, saves on はい; the answer says whether the program may end.
    std::function<CloseCheck()> unsavedClose;

    // Plan editors by edit mode 0 to 4; YaneAryInit of the roof editor.
    std::array<PaletteHooks, 5> palettes;
    std::function<void()> yaneAryInit;
    // Selects FormHeim.Option1(0) "下書線" after the plan-input palette opened.
    std::function<void()> selectFirstPlanTool;

    // Redraw entries of the editors and views.
    std::function<void()> planRedraw;      // PlanRedraw
    std::function<void()> ghostFloorDraw;  // GhostFloorDraw of CurFloor over the drawing
    std::function<void()> yaneOverlay;     // YaneOverlay of the current floor
    std::function<void()> rituDsp;         // RituDsp of face CurFloor
    std::function<void()> hsDsp;           // HSDsp of floor CurFloor
    // The plan-input editor's command for InputItem 43, 44, 45 (HeimInput).
    std::function<void()> heimInput;

    // Elevation and detailed plan: load or create, then open the editor (RituMenu, HSMenu).
    std::function<void()> rituMenu;
    std::function<void()> hsMenu;
    // Output window FormPlot shown modeless and drawn; then its sheet set-up by mode.
    std::function<void()> openPlotWindow;
    // Whether an output mode (90 to 93) is built; an output that is not opens nothing.
    std::function<bool(int mode)> outputAvailable;
    std::function<void()> plotList;   // modes 90, 91
    std::function<void()> hsOutPrep;  // modes 92, 93

    // Palette boxes written by the floor commands: both height boxes of the roof palette
    // (text formatted "####0"), the four height boxes of the CG-panel palette with its "床"
    // reference chosen.
    std::function<void(const std::string&)> roofHeightsShown;
    std::function<void(const std::array<std::string, 4>&)> cgPanelBoxesShown;

    // The version window frmAbout, modal.
    std::function<void()> showAbout;
    // The help window on a help page; without it the page goes to the desktop.
    std::function<void(const std::string& page)> showHelp;
    // Lets the window system draw pending paint events (after the output window is shown).
    std::function<void()> processPaint;
};

class MainCommands {
  public:
    MainCommands(App& app, CommandHooks hooks) : app_(app), hooks(std::move(hooks)) {}

    // File menu and launcher.
    void Fmenu1();  // ファイル名設定
    void enterPlanMode(
        int mode);               // Fmenu20 (1), Fmenu21 (0), Fmenu22 (2), Fmenu23 (3), Fmenu24 (4)
    void Fmenu3();               // 立面図作成
    void Fmenu11();              // 平面詳細図作成
    void enterOutput(int mode);  // Pmenu11 (90), Pmenu21 (91), Pmenu12 (92), Pmenu22 (93)
    // False when the plan set could not be loaded: no editor opens on it.
    bool PlanDataInit();
    // Runs the command of a launcher button 0 to 13.
    void launcher(int index);

    // Edit menu.
    void planEditCommand(int inputItem);  // Emenu1 (45), Emenu2 (44), Emenu3 (43)
    void Emenu4();
    // View menu.
    void Vmenu2();
    void Vmenu3();
    void Vmenu4();
    void Vmenu5();
    void Vmenu6();
    void Vmenu7();
    void Vmenu8();
    // Tools menu.
    void Smenu1();
    void Smenu3();
    void Smenu4();
    // Help menu.
    void Hmenu1();
    void Hmenu3();
    void Hmenu2();

    // Runs a command by its menu item name ("Fmenu21", "Vmenu6" …); false for an unknown name.
    bool run(const std::string& item);

    // Whether a mode's editor is wired.
    bool planEditorAvailable(int mode) const;

    // The home page address, a setting of the installation (HomePage.txt in the program folder).
    std::string homePageAddress;
    // The installed resources, where the help pages of the help file's name lie.
    std::string helpResources;

    App& app() { return app_; }

  private:
    void floorMoved();
    void moveFloor(int delta);
    void ghostFloor(int delta);
    void moveFace(int delta);
    DrawingWindowCommands* drawing() const {
        return hooks.drawingWindow ? hooks.drawingWindow() : nullptr;
    }

    App& app_;

  public:
    CommandHooks hooks;
};

// The paint editions tried by "ぺいんと起動", in order.
const std::array<const char*, 3>& paintEditions();
// Starts the first paint edition found in the program folder; false when none started.
bool startPaintProgram(App& app, const std::vector<std::string>& arguments);
// Only an absolute http or https address with a host is handed to the desktop.
bool isWebAddress(const std::string& address);
// Reads the home page address from HomePage.txt in the program folder (first line); empty when
// the file is missing or its line is not a web address.
std::string readHomePageSetting(const std::string& appDir);

// What the home-page item says while no address is set.
// Its lines are broken where they read well: a message box wraps a long line of Japanese at any
// character ("アド" and "レス").
// The message of ヘルプ › HomePage when no address is set: it names the file in the program
// folder by its whole path, since that folder is hidden in the user's home.
std::string noHomePageMessage(const std::string& appDir);

}  // namespace brak
