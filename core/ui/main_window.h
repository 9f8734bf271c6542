// MDIHForm, Brakmoor's main window: the menus, the status strip with the pitch box, the
// launcher panel, the message line, the tool-window column at the left and the drawing window
// beside it. It shows what App::main holds and runs the commands of core/commands.h; the
// drawing window, the palettes and the dialogs of other parts come in through factories and
// the command hooks.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/ui/named_menus.h"
#include "core/app.h"
#include "core/commands.h"
#include "core/drawing_window_commands.h"
#include "core/main_window_place.h"

class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace brak {

constexpr int twipsToPixels(int twips) {
    return twips / 15;
}

// The width of every tool window (palette) and of the column that holds them.
constexpr int kPaletteWidthTwips = 1590;
// The height of the tallest tool window (the CG panel palette, 648 pixels in the program's
// font); the window at its design place gives the tool column at least this height.
constexpr int kToolColumnHeightTwips = 9720;

class MDIHForm : public QMainWindow {
    Q_OBJECT
  public:
    // Makes the drawing window FormSakuz; the widget must also be a DrawingWindowCommands.
    using DrawingWindowFactory = std::function<QWidget*(App&, QWidget* parent)>;
    // Makes the tool window (palette) of a plan edit mode 0 to 4.
    using PaletteFactory = std::function<QWidget*(App&, QWidget* parent)>;

    explicit MDIHForm(App& app, QWidget* parent = nullptr);
    ~MDIHForm() override;

    // Load: restores the place from ZKMA.siz (fitted to the screen), sets the caption, the
    // pitch box, the help path and the start menu states; then shows the window.
    void Load();

    void ZMset0();
    void ZMset1();

    // The drawing window: created by the factory and placed beside the tool column.
    void setDrawingWindowFactory(DrawingWindowFactory factory) {
        drawingFactory_ = std::move(factory);
    }
    void SakuzOpen();
    void SakuzClose();
    DrawingWindowCommands* drawingWindow() const { return host_; }
    QWidget* drawingWidget() const { return drawing_; }

    // A child window that fills the work area beside the tool column (the output window);
    // closing it gives the room back.
    void showChildWindow(QWidget* child);
    void closeChildWindow(QWidget* child);

    // Tool windows: a factory per plan mode wires the mode's entry command; showPalette puts
    // any palette (elevation, detailed plan, CG panel …) at the top of the left column. A
    // palette is kPaletteWidthTwips wide; one whose height may grow (a fixed width and a
    // minimum height) fills the column's height, as a tool window is as high as the work area.
    void setPaletteFactory(int editMode, PaletteFactory factory);
    void showPalette(QWidget* palette);
    void closePalettes();

    // The end of the program (Fmenu14): ZKMA.siz written, the window closed without a question.
    void endProgram();
    // Called when the program ends; quits the application unless replaced (tests).
    std::function<void()> onProgramEnd;

    MainCommands& commands() { return commands_; }
    CommandHooks& hooks() { return commands_.hooks; }

    // Controls by name, for the other windows and for tests.
    QAction* menuItem(const std::string& name) const;
    QPushButton* launcherButton(int index) const;
    QLineEdit* msg() const { return msg_; }
    QComboBox* pitchBox() const { return combo1_; }
    QLabel* label(const std::string& name) const;  // "Label2(0)" … "Label2(5)", "Label5"
    QWidget* launcherPanel() const { return picture3_; }
    // The launcher's buttons and their frames, in screen pixels.
    QRect launcherButtonsArea() const;
    // Moves a shown box onto the screen clear of the launcher's buttons.
    void placeClearOfLauncher(QWidget& box) const;
    QWidget* paletteColumn() const { return column_; }
    // The area below the strips that holds the tool column and the drawing window.
    QWidget* workArea() const { return work_; }

    // Shows App::main: menu states, launcher, labels, message line, pitch.
    void refresh();
    // Where the window opens on a screen of `available` pixels for the place kept in ZKMA.siz.
    WindowPlacement startPlace(const SavedWindowPlace& saved, const QRect& available) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void buildMenus();
    void buildTopStrip(QWidget* strip);
    void buildLauncher(QWidget* panel);
    void buildBottomStrip(QWidget* strip);
    QAction* addItem(QMenu* menu, const char* name, const char* caption);
    void runItem(const std::string& name);
    void writePlace();
    void scheduleRedraw();
    bool hasPalette() const;
    // How wide the status strip's controls reach.
    int topStripWidth() const;
    // How high the window is with a tool column of kToolColumnHeightTwips.
    int firstStartHeight() const;

    App& app_;
    MainCommands commands_;
    vb::NamedMenus menus_;
    std::map<std::string, QLabel*> labels_;
    QPushButton* buttons_[14] = {};
    QComboBox* combo1_ = nullptr;
    QLineEdit* msg_ = nullptr;
    QWidget* topStrip_ = nullptr;
    QWidget* picture3_ = nullptr;
    QWidget* work_ = nullptr;
    QHBoxLayout* workLayout_ = nullptr;
    QWidget* column_ = nullptr;
    QVBoxLayout* columnLayout_ = nullptr;
    QWidget* drawing_ = nullptr;
    DrawingWindowCommands* host_ = nullptr;
    DrawingWindowFactory drawingFactory_;
    // Keeps the framed window on the screen after the start (the frame comes late).
    void fitFrameToScreen();
    bool frameFitPending_ = false;
    bool ending_ = false;
    bool redrawPending_ = false;
};

}  // namespace brak
