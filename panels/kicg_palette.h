// The CG panel tool window's logic (FormKicg): the command and kind choices with the fields,
// labels and picture area each kind shows, the four heights kept above ground and shown
// relative to the floor or the ground, the checks of the entered values, the textures, the
// model of DXFInfo.tmp and the range-delete kinds. The window only shows this state and
// forwards its events here.
#pragma once

#include <QImage>

#include <array>
#include <functional>
#include <set>
#include <string>

#include "core/app.h"
#include "plan/kigo_input.h"

namespace brak {

enum KicgCommand : int { kKicgPlace = 0, kKicgRangeDelete = 1, kKicgPointDelete = 2 };
enum KicgReference : int { kKicgFloor = 0, kKicgGround = 1 };
enum class KicgPicture { Texture, Model, Colour };

struct KicgWindowState {
    CgPaletteChoice& choice;  // what the placement reads (kind, widths, colour, checks)
    int command = kKicgPlace;
    int reference = kKicgFloor;
    std::array<std::string, 4> heights;  // Text1(0 … 3): H 1, H 2, L 1, L 2 as shown

    // What the chosen kind shows.
    std::array<bool, 4> heightShown{true, true, true, true};
    std::string label8 = "Ｌ１";  // the caption of Text1(2)
    std::string label3 = "幅";    // the caption of the width field
    int widthField = 4;           // Text1(4), (5) or (6) is shown; -1 none
    bool widthUnitShown = true;   // its "mm"
    KicgPicture picture = KicgPicture::Texture;
    std::string label10 = "画像";
    bool transparentEnabled = true;

    // The texture preview (LEAD1) and the model view (Picture1).
    QImage preview;
    QImage modelView;

    // Windows the palette opens: the texture file dialog (the chosen path, empty when
    // cancelled), the colour dialog, the model window and the panel list.
    std::function<std::string(const std::string& start)> chooseTexture;
    std::function<bool(Rgb& colour)> chooseColour;
    std::function<void(App&)> openModelWindow;
    std::function<void(App&)> openPanelList;
    // Hides this window and shows the symbol window with its first tool and line kind.
    std::function<void(App&)> showSymbolWindow;

    explicit KicgWindowState(CgPaletteChoice& c) : choice(c) {}
};

// The floor level and the top of floor n: foundation height on floor 1, foundation height
// plus the floor's height above it; the top is the foundation plus the next height.
int cgFloorLevel(const AppState& s, int floor);
int cgFloorTop(const AppState& s, int floor);

// Load: menus and palette kind, the rubber band off, the tool at 0, the default heights of
// the current floor shown on "床", the default widths and the normal texture.
void kicgFormLoad(App& app, KicgWindowState& w);
void kicgFormUnload(App& app);
// Opening from the symbol window's "CG記号": "CGパネル入力" and "垂直" selected, the preview
// reloaded, InputItem 17 with a two-point rubber band, CgPanelMode 1 and the plan redrawn.
void kicgOpen(App& app, KicgWindowState& w);
// KigoInitd: the texture in force into the preview.
void KigoInitd(App& app, KicgWindowState& w);
// DspText: the four heights into Text1(0 … 3) on the chosen reference.
void kicgDspText(App& app, KicgWindowState& w);

// Option1(k), Option3(k), Option2(k), Check1 and a click on a range-delete check.
void kicgCommandClick(App& app, KicgWindowState& w, int k);
void kicgKindClick(App& app, KicgWindowState& w, int k);
void kicgReferenceClick(App& app, KicgWindowState& w, int k);
void kicgTransparentClick(App& app, KicgWindowState& w, bool checked);
void kicgRangeCheckClick(App& app, KicgWindowState& w, int k, bool checked);
// Leaving Text1(k) with `text`: the value checked and stored; true when the field takes the
// focus back. The fields show the stored values afterwards.
bool kicgFieldLeft(App& app, KicgWindowState& w, int k, const std::string& text);
// Text1(6) changed while a column is being placed: the placement box follows.
void kicgColumnWidthChanged(App& app, KicgWindowState& w, const std::string& text);
// A click on the preview: the texture dialog, then the chosen texture in force.
void kicgPreviewClick(App& app, KicgWindowState& w);
// A click on the colour swatch: the colour dialog.
void kicgSwatchClick(App& app, KicgWindowState& w);
// "一覧・変更": the panel list shown with no rubber band (PickStyle 0 while it is open).
void kicgListButton(App& app, KicgWindowState& w);
// A click on the model view: the model window, then its view or, without a model, the first
// panel kind; the placing command again.
void kicgModelPreviewClick(App& app, KicgWindowState& w);
// "寸法線表示" and "図面記号".
void kicgDimensionsButton(App& app);
void kicgSymbolsButton(App& app, KicgWindowState& w);

// The lines of DXFInfo.tmp: the model path, then CgPanelSize(1 …) until the file or its
// numbers end. Created empty when missing.
void readModelInfo(AppState& s);

}  // namespace brak
