// MDIPForm, the paint program's main window: the menus, the status strip, the tool palette and
// the one canvas window; opening, new, saving, printing and closing the picture.
#pragma once

#include <QMainWindow>
#include <QPrinter>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/services.h"
#include "common/ui/named_menus.h"
#include "common/ui/qt_services.h"
#include "paint/frame_texts.h"
#include "paint/paint_state.h"

class QAction;
class QLabel;
class QMenu;

namespace pennwyl {

class TkpSaku;
class ToolPalette;
class CanvasMouse;

class MDIPForm : public QMainWindow {
    Q_OBJECT
  public:
    MDIPForm(PaintState& s, vb::MessageService& messages, QWidget* parent = nullptr);
    ~MDIPForm() override;

    // A menu item by its name ("FileNew", "ViewFit" …).
    QAction* menuItem(const std::string& name) const;
    TkpSaku* canvas() const { return canvas_; }
    ToolPalette* palette() const { return palette_; }
    QLabel* statusLabel(int i) const { return status_[size_t(i)]; }
    vb::MessageService& messages() { return messages_; }
    // The printer of the run: its set-up stays for the rest of the run.
    QPrinter& printer() { return printer_; }
    // Replaces tools of each new canvas window after the real ones are installed (tests).
    std::function<void(CanvasMouse&)> installTools;
    // A picture of this many pixels or more takes a while to read (about 0.2 s from ten million
    // on): its opening says so in the status strip.
    qint64 slowOpenPixels = 10'000'000;
    // Where the help window's links to the outside go: the desktop (tests put a fake here).
    vb::DesktopService* desktop = &desktop_;

    // The commands.
    void FilLOAD2(const std::string& path);
    void FileOpen();
    void FileNew();
    void FileClose();
    void FileSV();
    // The BMP save after its dialog: the output copy written at the picture's depth.
    void saveBmp(const std::string& path);
    void FillSave2();
    void FilePrint();

    // Public procedures of the frame.
    void MOUSEWAIT();
    void MOUSEDEFAULT();
    void StatusInit();
    void StatusTerm();
    void MenuItemsEnable(bool enable);
    void StatusDsp();
    void ppmenu();
    void ppmenu8();

    // Called by the canvas window.
    void canvasOpened();
    void canvasClosed();
    void checkViewItems(int sizeMode);
    void refreshUndoItem();
    // The open picture has no file of its own (a new picture, an imported drawing): its
    // caption and the status strip read 無題 and a save proposes no name.
    void nameUntitled();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    QAction* add(QMenu* menu, const char* name, const char* caption);
    void buildMenus();
    void applyMenus();
    void layoutStatus();
    bool closeCanvas();
    // Opens `path` into a new canvas window (FileOpen from its step 4, FilLOAD2).
    void openPath(const std::string& path, int page);
    void CanvasReady();
    void saveFailed(int err);
    // Saves the output copy to `path` (see savePicture); a failure is told. One the user can
    // mend (a full disk, a write-protected file) is told as the error table tells it, and Retry
    // saves again. Returns the imaging error number, 0 for a save that wrote the file.
    int saveOutputCopy(const std::string& path, int format, int bits, int qFactor);

    PaintState& s_;
    vb::MessageService& messages_;
    vb::QtDesktopService desktop_;
    QPrinter printer_;
    FrameMenus menus_;
    vb::NamedMenus named_;
    std::array<QLabel*, 5> status_{};
    ToolPalette* palette_ = nullptr;
    QWidget* area_ = nullptr;
    TkpSaku* canvas_ = nullptr;
    QMenu* popup_ = nullptr;
};

}  // namespace pennwyl
