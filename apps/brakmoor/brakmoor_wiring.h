// Joins Brakmoor's parts to its main window: the drawing window, the plan input tool window,
// the drawing-set dialogs, loading and saving, and the redraws. main() and the end-to-end
// tests build the program with it.
#pragma once

#include <QPointer>

#include <memory>

#include "core/app.h"
#include "core/ui/main_window.h"
#include "detail/detail_creation.h"
#include "detail/ui/detail_screens.h"
#include "elevation/elevation_menu.h"
#include "output/runs/output_window.h"
#include "project/drawing_session.h"

class QPrinter;

namespace brak {

class FormHeim;
namespace ui {
class FormPlot;
}

// What the windows do for the save, end and abandon commands, and the open plan palette.
class ProgramWiring : public DrawingSessionHooks {
  public:
    ProgramWiring(App& app, MDIHForm& w);
    void closePalettes() override;
    void closeDrawingWindow() override;
    void showLauncher() override;
    void showKihonDialog() override;
    void redrawPlan() override;
    void initRoofWork() override;
    FormHeim* planPalette() const;
    // The elevation command's windows.
    std::unique_ptr<ElevationWindows> elevation;
    // The detailed-plan editor's windows (HSOpen opens the editor through them).
    std::unique_ptr<DetailScreens> detail;
    // The detailed-plan command's windows.
    std::unique_ptr<DetailCreationWindows> detailCreation;

    // The output modes the output window serves (each output adds its own).
    OutputModeTable outputModes;
    // FormPlot in the work area while an output mode is open.
    ui::FormPlot* plotWindow() const;
    void openPlotWindow();
    // The program's printer for the fittings list: the printer, copies and orientation chosen
    // in its set-up dialog stay for later printouts. Made on first use.
    QPrinter& listPrinter();
    ~ProgramWiring() override;

  private:
    std::unique_ptr<QPrinter> listPrinter_;
    // The open output window; a window being closed (its deletion still pending) is not it.
    QPointer<ui::FormPlot> plot_;
    App& app_;
    MDIHForm& w_;
};

// Wires `window`; the returned object keeps what the hooks need and lives as long as the window.
std::unique_ptr<ProgramWiring> wireProgram(App& app, MDIHForm& window);

}  // namespace brak
