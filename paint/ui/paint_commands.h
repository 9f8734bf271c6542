// The commands of the main window that act on the canvas and its tools: the Edit menu and the
// canvas popup, the Image and Colour menus, the drawing import, 着色実行, and the canvas
// operations the palette's tool switch calls (CancelRegion, HachInt, BuhinFl, TextIn).
// MDIPForm owns one; it connects the menu items by their names.
#pragma once

#include <QObject>
#include <functional>

#include "paint/paint_state.h"
#include "paint/ui/tool_dialogs.h"

namespace pennwyl {

class MDIPForm;
class TkpSaku;

class PaintCommands : public QObject {
    Q_OBJECT
  public:
    PaintCommands(MDIPForm& frame, PaintState& s);

    // Edit menu and popup.
    void EditCopy();
    void EditPaste();
    void CanRgn();
    void clearAll(bool allButBlack);
    void clearInside(bool allButBlack);
    void pasteFloating(bool behind);
    void cancelFloating();
    void rotate(int index);  // 0 to 2: 90, 180, 270 degrees; 3: the angle dialog
    void shear();
    // Image menu.
    void flip(bool mirror);
    void ImageResize();
    void Effects(int index);
    void EffectsEdgeEnhance();
    // Colour menu.
    void ColorResolution();
    void colourCommand(const std::function<void(QImage&)>& op);
    void ColorBrightness(int index);
    void ColorGamma();
    void CountUniqueColors();
    // ファイルの取込: 0 DXF, 1 JW-CAD.
    void FileAdd2(int index);
    // 着色実行.
    void colourRun();
    // The canvas operations of the palette.
    void CancelRegion();
    void HachInt();
    void BuhinFl();
    void TextIn();

  private:
    TkpSaku* canvas() const;
    void connectMenus();
    void selectSelectionTool();
    void endFloatingFrame();
    void redisplay();
    MDIPForm& frame_;
    PaintState& s_;
    TextChoice lastText_;  // the text dialog keeps its font and colour
};

}  // namespace pennwyl
