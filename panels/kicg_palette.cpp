// The CG panel tool window's logic.
#include "panels/kicg_palette.h"

#include <QImageReader>

#include <cmath>
#include <limits>

#include "common/files.h"
#include "common/picture_file.h"
#include "common/vb_format.h"
#include "common/vb_text.h"
#include "core/click_dispatch.h"
#include "core/menu_states.h"
#include "panels/model_import.h"
#include "render/element_draw.h"
#include "render/views.h"

namespace brak {

namespace {

// The rubber band of a kind while "CGパネル入力" is chosen.
int pickStyleOfKind(int kind) {
    switch (kind) {
        case kCgHorizontal:
        case kCgTriangle:
            return kPickThreePoint;
        case kCgColumn:
        case kCgModel:
            return kPickPlacementBox;
        default:
            return kPickLine;
    }
}

// The placement box of the column and model kinds around the cursor.
void setPlacementBox(AppState& s, const CgPaletteChoice& c) {
    // A module is 96 canvas units, so 48 * width / ModuleMm is half the column's width in those
    // units: 90 mm at 960 mm per module gives 4.5. The column has the same extent in all four
    // entries, while the model has its size in the first pair and zero in the second. Other kinds
    // leave the box as it was.
    if (c.kind == kCgColumn) {
        const float e = float(48 * vb::Val(c.columnWidth) / s.ModuleMm);
        s.PickX(1) = s.PickY(1) = s.PickX(2) = s.PickY(2) = e;
    } else if (c.kind == kCgModel) {
        s.PickX(1) = s.CgPanelSize(6);
        s.PickY(1) = s.CgPanelSize(7);
        s.PickX(2) = s.PickY(2) = 0;
    }
}

// The fields, labels, picture area, transparent check and texture of a kind.
void showKind(AppState& s, KicgWindowState& w) {
    // The settings common to most kinds come first, and the cases below change what differs. The
    // widthField numbers are the field numbers that kicgFieldLeft takes: 4 the ordinary width, 5
    // the transparent one, 6 the column width, and -1 for no width field.
    CgPaletteChoice& c = w.choice;
    w.label8 = "Ｌ１";
    w.label3 = "幅";
    w.widthField = c.transparent ? 5 : 4;
    w.widthUnitShown = true;
    w.picture = KicgPicture::Texture;
    w.label10 = "画像";
    w.transparentEnabled = false;
    switch (c.kind) {
        case kCgVertical:
        case kCgHorizontal:
            // The four flags follow CgPanelInput(1) to (4): the upper heights at the two ends,
            // then the lower ones. A vertical panel uses all four, a horizontal one just the lower
            // pair.
            w.heightShown = c.kind == kCgVertical ? std::array<bool, 4>{true, true, true, true}
                                                  : std::array<bool, 4>{false, false, true, true};
            if (c.kind == kCgHorizontal) w.label3 = "厚み";
            w.transparentEnabled = true;
            s.CgWallBmp = c.transparent ? s.CgGateBmp : s.CgWallBmpDef;
            break;
        case kCgModel:
            w.heightShown = {false, false, true, false};
            w.label8 = "下端";
            w.widthField = -1;
            w.widthUnitShown = false;
            w.picture = KicgPicture::Model;
            w.label10 = "DXF";
            break;
        case kCgColumn:
        case kCgBeam:
            w.heightShown = c.kind == kCgColumn ? std::array<bool, 4>{true, false, true, false}
                                                : std::array<bool, 4>{false, false, true, true};
            w.label8 = "L 1";
            w.widthField = 6;
            w.picture = KicgPicture::Colour;
            w.label10 = "色";
            s.CgWallBmp = s.CgWallBmpDef;
            break;
        default:  // 水平三角
            w.heightShown = {false, false, true, true};
            w.label3.clear();
            w.widthField = -1;
            w.widthUnitShown = false;
            // Dropping the choice here means that a later change to the vertical or horizontal
            // kind starts with the ordinary width and texture again.
            c.transparent = false;
            s.CgWallBmp = s.CgWallBmpDef;
            break;
    }
}

// The Japanese text of a picture reader's failure.
std::string readerErrorText(QImageReader::ImageReaderError e) {
    switch (e) {
        case QImageReader::FileNotFoundError:
            return "ファイルが見つかりません";
        case QImageReader::DeviceError:
            return "ファイルを読み込めません";
        case QImageReader::UnsupportedFormatError:
            return "対応していない形式です";
        case QImageReader::InvalidDataError:
            return "画像のデータが正しくありません";
        default:
            return "原因不明のエラーです";
    }
}

// TexturePreview: the picture into the preview; a failure is told once for each file while the
// program runs.
void texturePreview(App& app, KicgWindowState& w, const std::string& path) {
    vb::PictureFile picture(path);
    w.preview = picture.read();
    // The path is recorded only when reading failed, because the insertion is not reached for a
    // picture that was read.
    if (w.preview.isNull() && app.picturesToldMissing.insert(path).second) {
        vb::MessageRequest m;
        m.title = "ｴﾗｰ: ﾌｧｲﾙの読み込み";
        m.text = "ﾌｧｲﾙ '" + path + "' でｴﾗｰが発生しました。 '" +
                 std::to_string(int(picture.error())) + "', " + readerErrorText(picture.error()) +
                 ".";
        app.svc.messages.show(m);
    }
    // Done after a success and a failure alike, and after any message box has been shown.
    if (w.choice.takeFocus) w.choice.takeFocus();
}

// The model's view bitmap of its rotation code, beside the model window's other files.
void showModelView(AppState& s, KicgWindowState& w) {
    static constexpr const char* kViews[4] = {"DUM0.BMP", "DUM1.BMP", "DUM2.BMP", "DUM3.BMP"};
    const int r = int(s.CgPanelSize(1));
    // Codes 0 to 2 choose their own view; any other value, negative ones included, falls to the
    // last.
    const char* name = kViews[r >= 0 && r <= 2 ? r : 3];
    auto path = vb::resolveFile(s.AppDir, name);
    // A view file that is not found gives an empty picture without a message.
    w.modelView = path ? vb::readPictureFile(*path) : QImage();
}

// A height entry as a stored value above ground: nothing when it is no 16-bit value.
std::optional<int> storedHeight(const AppState& s, const KicgWindowState& w, double v) {
    // The entry is rounded first and the floor level added after, and the limits apply to the sum.
    // On a floor at level 500 an entry of 2400 is stored as 2900, while 32500 would make 33000 and
    // is refused. The finite test is needed because a NaN passes both comparisons.
    const double r = std::nearbyint(v);
    const double b = w.reference == kKicgFloor ? r + cgFloorLevel(s, s.CurFloor) : r;
    if (!std::isfinite(b) || b < std::numeric_limits<int16_t>::min() ||
        b > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return int(b);
}

}  // namespace

int cgFloorLevel(const AppState& s, int n) {
    // PlanSetting(1) is the level of floor 1, and for higher floors PlanSetting(n) is the height
    // above that level, not above the floor below. With settings 500, 2800 and 5500, floor 1 lies
    // at 500, floor 2 at 3300 and floor 3 at 6000.
    return n == 1 ? int(s.PlanSetting(1)) : s.PlanSetting(1) + s.PlanSetting(n);
}

int cgFloorTop(const AppState& s, int n) {
    // The top of a floor is the level of the next one, so this reads the setting after n, which
    // has to exist for the highest floor too.
    return s.PlanSetting(1) + s.PlanSetting(n + 1);
}

void kicgFormLoad(App& app, KicgWindowState& w) {
    AppState& s = app.s;
    s.CloseOk = 0;
    s.PaletteKind = kPaletteKigo;
    if (s.CrossShown == 1) Croff(app);
    s.InputItem = 0;
    s.PickStyle = kPickLine;
    s.PickPhase = 0;
    // The inputs are stored above ground whatever reference the window shows, and kicgDspText
    // converts them for display. Both upper heights start at the floor's top and both lower ones
    // at its level.
    const int top = cgFloorTop(s, s.CurFloor), level = cgFloorLevel(s, s.CurFloor);
    s.CgPanelInput(1) = top;
    s.CgPanelInput(2) = top;
    s.CgPanelInput(3) = level;
    s.CgPanelInput(4) = level;
    w.reference = kKicgFloor;
    w.command = kKicgPlace;
    w.choice.kind = kCgVertical;
    w.choice.width = "25";
    w.choice.gateWidth = "1";
    w.choice.columnWidth = "90";
    s.CgWallBmp = s.CgWallBmpDef;
    showKind(s, w);
    kicgDspText(app, w);
}

void kicgFormUnload(App& app) {
    // Cleared before the call, so paletteClosed already finds the panel mode off.
    app.s.CgPanelMode = 0;
    paletteClosed(app, kModeSymbols);
}

void kicgOpen(App& app, KicgWindowState& w) {
    AppState& s = app.s;
    Croff(app);
    // The kind has to be chosen before KigoInitd, because showKind decides which texture path the
    // preview then loads.
    kicgKindClick(app, w, kCgVertical);
    KigoInitd(app, w);
    s.InputItem = kKigoCgPanel;
    s.PickStyle = kPickLine;
    // Set before the redraw, since the panel outlines are drawn only while this is 1.
    s.CgPanelMode = 1;
    PlanRedraw(app);
    // The panels shown have emptied the message line: the next pointer move writes the prompt.
    s.PromptText.clear();
}

void KigoInitd(App& app, KicgWindowState& w) {
    if (!app.s.CgWallBmp.empty()) texturePreview(app, w, app.s.CgWallBmp);
}

void kicgDspText(App& app, KicgWindowState& w) {
    const AppState& s = app.s;
    // Only the texts depend on the reference. A stored 2900 on a floor at level 500 reads 2400
    // against the floor and 2900 against the ground, so changing the reference leaves the stored
    // heights alone.
    const int base = w.reference == kKicgFloor ? cgFloorLevel(s, s.CurFloor) : 0;
    for (int k = 0; k < 4; ++k) w.heights[size_t(k)] = std::to_string(s.CgPanelInput(k + 1) - base);
}

void kicgCommandClick(App& app, KicgWindowState& w, int k) {
    AppState& s = app.s;
    // Comes before the tests below, which compare InputItem as this call leaves it.
    if (s.InputItem == kItemZoomWindow) CmdRestore(app);
    w.command = k;
    if (k == kKicgPlace) {
        setPlacementBox(s, w.choice);
        // Choosing the command that is already active skips this block, so a pick in progress
        // keeps its PickPhase; the placement box above is refreshed all the same. The two delete
        // commands follow the same rule.
        if (s.InputItem != kKigoCgPanel) {
            Croff(app);
            s.PickStyle = pickStyleOfKind(w.choice.kind);
            s.InputItem = kKigoCgPanel;
            s.PickPhase = 0;
        }
    } else if (k == kKicgRangeDelete && s.InputItem != kKigoPanelRangeDelete) {
        Croff(app);
        s.InputItem = kKigoPanelRangeDelete;
        s.PickStyle = kPickRect;
        s.PickPhase = 0;
    } else if (k == kKicgPointDelete && s.InputItem != kKigoPanelPointDelete) {
        Croff(app);
        s.InputItem = kKigoPanelPointDelete;
        s.PickStyle = kPickNone;
        s.PickPhase = 0;
    }
    KigoPrompt(app);
}

void kicgKindClick(App& app, KicgWindowState& w, int k) {
    AppState& s = app.s;
    Croff(app);
    w.choice.kind = k;
    showKind(s, w);
    s.PickStyle = pickStyleOfKind(k);
    s.PickPhase = 0;
    setPlacementBox(s, w.choice);
    kicgDspText(app, w);
    if (k == kCgModel) {
        if (w.choice.takeFocus) w.choice.takeFocus();
        // The model's data are read first, and the model window opens only if they name no file.
        // If there is still none afterwards, the kind falls back to vertical; that call does not
        // enter this branch, so the recursion ends there.
        readModelInfo(s);
        if (s.CgDxfPath.empty() && w.openModelWindow) w.openModelWindow(app);
        // Set a second time because CgPanelSize may have changed since the first, through the
        // model's data or the model window.
        setPlacementBox(s, w.choice);
        if (s.CgDxfPath.empty()) return kicgKindClick(app, w, kCgVertical);
        showModelView(s, w);
    }
    kicgCommandClick(app, w, kKicgPlace);
}

void kicgReferenceClick(App& app, KicgWindowState& w, int k) {
    AppState& s = app.s;
    Croff(app);
    w.reference = k;
    setPlacementBox(s, w.choice);
    // The style and phase must be set here: with InputItem already on panel input,
    // kicgCommandClick below skips the block that would set them.
    s.PickStyle = pickStyleOfKind(w.choice.kind);
    s.InputItem = kKigoCgPanel;
    s.PickPhase = 0;
    kicgDspText(app, w);
    kicgCommandClick(app, w, kKicgPlace);
}

void kicgTransparentClick(App& app, KicgWindowState& w, bool checked) {
    AppState& s = app.s;
    w.choice.transparent = checked;
    w.widthField = checked ? 5 : 4;
    // Each state of the check has its own remembered texture, so ticking and unticking brings back
    // the one last chosen for it.
    s.CgWallBmp = checked ? s.CgGateBmp : s.CgWallBmpDef;
    KigoInitd(app, w);
}

void kicgRangeCheckClick(App& app, KicgWindowState& w, int k, bool checked) {
    w.choice.rangeKinds[size_t(k)] = checked;
    // Changing one of the kinds to delete also starts the range deletion, so no separate command
    // click is needed.
    kicgCommandClick(app, w, kKicgRangeDelete);
}

// Fields 0 to 3 are the heights, 4 to 6 the widths. The result is true when the entry was refused,
// or was replaced by its default. An empty height keeps the stored value, while an empty width is
// stored as it is.
bool kicgFieldLeft(App& app, KicgWindowState& w, int k, const std::string& text) {
    AppState& s = app.s;
    CgPaletteChoice& c = w.choice;
    bool back = false;
    if (k >= 4) {
        std::string& field = k == 4 ? c.width : k == 5 ? c.gateWidth : c.columnWidth;
        field = text;
        // Val gives 0 for text that does not begin with a number, so such an entry returns to the
        // default like any width below 1. The column width, field 6, has no lower limit here.
        if (!text.empty() && k != 6 && vb::Val(text) < 1) {
            field = k == 4 ? "25" : "1";
            back = true;
        }
    } else if (!text.empty()) {
        std::optional<int> b = storedHeight(s, w, vb::Val(text));
        const bool vertical = c.kind == kCgVertical;
        if (!b) {
            back = true;
        } else if (k == 0 || k == 1) {
            // An upper height is never below the lower one at the same end.
            back = *b < s.CgPanelInput(k + 3);
            // For k = 0 the upper height is entry 1 and is compared with entry 3, the lower height
            // at the same end; for k = 1 these are 2 and 4. Equal heights are accepted.
            if (!back) s.CgPanelInput(k + 1) = *b;
        } else if (vertical) {
            // The mirror of the test above: a lower height for k = 2 is compared with entry 1, for
            // k = 3 with entry 2, and refused when it lies above.
            back = *b > s.CgPanelInput(k - 1);
            if (!back) s.CgPanelInput(k + 1) = *b;
        } else {
            // Other kinds raise the upper height to a lower one above it (L 1 only for 水平).
            if ((k == 3 || c.kind == kCgHorizontal) && s.CgPanelInput(k - 1) < *b)
                s.CgPanelInput(k - 1) = *b;
            // Stored without refusal. With an upper height of 2900, an entry of 3000 for a
            // horizontal panel makes both 3000, where a vertical panel would reject it.
            s.CgPanelInput(k + 1) = *b;
        }
    }
    // Rewrites the height texts in every case, so a refused entry is replaced by the value still
    // stored.
    kicgDspText(app, w);
    return back;
}

void kicgColumnWidthChanged(App& app, KicgWindowState& w, const std::string& text) {
    w.choice.columnWidth = text;
    // An empty text, as while the user is retyping the number, leaves the last box in place
    // instead of shrinking it to nothing.
    if (w.command != kKicgPlace || w.choice.kind != kCgColumn || text.empty()) return;
    Croff(app);
    setPlacementBox(app.s, w.choice);
}

void kicgPreviewClick(App& app, KicgWindowState& w) {
    AppState& s = app.s;
    if (!w.chooseTexture) return;
    const std::string path = w.chooseTexture(s.CgWallBmp);
    if (path.empty()) return;
    texturePreview(app, w, path);
    // Kept as the current texture and, on the next line, as the remembered one for the present
    // transparent state, from which showKind and kicgTransparentClick fetch it again.
    s.CgWallBmp = path;
    (w.choice.transparent ? s.CgGateBmp : s.CgWallBmpDef) = path;
}

void kicgSwatchClick(App&, KicgWindowState& w) {
    // The dialog works on a copy, so the chosen colour changes only when chooseColour answers
    // true.
    Rgb c = w.choice.colour;
    if (w.chooseColour && w.chooseColour(c)) w.choice.colour = c;
}

void kicgListButton(App& app, KicgWindowState& w) {
    AppState& s = app.s;
    const int style = s.PickStyle;
    // Picking is switched off while the list is open and the earlier style put back afterwards,
    // which relies on openPanelList returning only when its window has closed.
    s.PickStyle = kPickNone;
    Croff(app);
    if (w.openPanelList) w.openPanelList(app);
    s.PickStyle = style;
}

void kicgModelPreviewClick(App& app, KicgWindowState& w) {
    AppState& s = app.s;
    s.PickX(1) = s.CgPanelSize(6);
    s.PickY(1) = s.CgPanelSize(7);
    s.PickX(2) = s.PickY(2) = 0;
    if (w.openModelWindow) w.openModelWindow(app);
    // The model window may leave no file chosen, and a model without a file cannot be placed, so
    // the kind goes back to vertical.
    if (s.CgDxfPath.empty()) {
        kicgKindClick(app, w, kCgVertical);
        return;
    }
    showModelView(s, w);
    if (w.command != kKicgPlace) kicgCommandClick(app, w, kKicgPlace);
}

void kicgDimensionsButton(App& app) {
    KigoRedraw(app);
}

void kicgSymbolsButton(App& app, KicgWindowState& w) {
    AppState& s = app.s;
    Croff(app);
    if (w.showSymbolWindow) w.showSymbolWindow(app);
    s.InputItem = 0;
    s.PickStyle = kPickLine;
    // Cleared before the redraw, so the outlines disappear with it and models remain only if the
    // symbol window's check asks for them.
    s.CgPanelMode = 0;
    PlanRedraw(app);
}

void readModelInfo(AppState& s) {
    readModelInfoFile(s, nullptr);
}

}  // namespace brak
