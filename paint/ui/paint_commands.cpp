// The canvas commands of the main window.
#include "paint/ui/paint_commands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/vb_error.h"
#include "paint/colour_commands.h"
#include "paint/colouring.h"
#include "paint/drawing_import.h"
#include "paint/frame_texts.h"
#include "paint/hatch_tool.h"
#include "paint/image_effects.h"
#include "paint/image_files.h"
#include "paint/imaging_errors.h"
#include "paint/paint_tools.h"
#include "paint/placing_tools.h"
#include "paint/selection_commands.h"
#include "paint/selection_tool.h"
#include "paint/stroke_tools.h"
#include "paint/ui/canvas_window.h"
#include "paint/ui/colouring_dialogs.h"
#include "paint/ui/import_window.h"
#include "paint/ui/main_window.h"
#include "paint/ui/paint_dialogs.h"
#include "paint/ui/palette_window.h"
#include "paint/ui/resize_dialog.h"

namespace pennwyl {

namespace {

// Work files larger than this are not read.
constexpr std::uintmax_t kMaxDrawingBytes = 256u << 20;

}  // namespace

// Wires the menu items, the palette's hooks and the colouring button to the commands. The palette
// and the menu items must exist by now, since both are looked up here once. The frame is the
// QObject parent and deletes this object. The canvas is not kept: each command asks for it when it
// runs, does nothing to the picture when there is none, and otherwise changes the canvas model and
// has the window shown anew.
PaintCommands::PaintCommands(MDIPForm& frame, PaintState& s)
    : QObject(&frame), frame_(frame), s_(s) {
    connectMenus();
    ToolPalette* p = frame_.palette();
    p->hooks.CancelRegion = [this] { CancelRegion(); };
    p->hooks.dropPolygon = [this] {
        // The tool slot may hold another kind of tool, as tools can be replaced; the cast then
        // gives null and nothing is dropped.
        if (TkpSaku* c = canvas())
            if (auto* sel = dynamic_cast<SelectionTool*>(c->mouse.tools[kToolSelect].get()))
                sel->dropPolygon();
    };
    p->hooks.HachInt = [this] { HachInt(); };
    p->hooks.BuhinFl = [this] { BuhinFl(); };
    p->hooks.TextIn = [this] { TextIn(); };
    p->hooks.PatDsp = [p] { p->PatDsp(); };
    connect(p->Command1, &QPushButton::clicked, this, [this] { colourRun(); });
}

// Null while no picture is open, so each caller must test it.
TkpSaku* PaintCommands::canvas() const {
    return frame_.canvas();
}

void PaintCommands::connectMenus() {
    auto on = [this](const char* name, std::function<void()> f) {
        QAction* a = frame_.menuItem(name);
        // An item missing from the frame's name table is looked for by its object name among the
        // frame's children. A name found in neither place is skipped without a message, so a
        // renamed item simply stops answering.
        if (!a) a = frame_.findChild<QAction*>(name);
        // The inner lambda drops the checked flag that triggered carries.
        if (a) connect(a, &QAction::triggered, this, [f] { f(); });
    };
    on("EditCopy", [this] { EditCopy(); });
    on("EditPaste", [this] { EditPaste(); });
    on("CanRgn", [this] { CanRgn(); });
    on("ClsABL", [this] { clearAll(true); });
    on("ClsAAL", [this] { clearAll(false); });
    on("ClsHan1", [this] { clearInside(true); });
    on("ClsHan2", [this] { clearInside(false); });
    on("LDmenu111_0", [this] { pasteFloating(false); });
    on("LDmenu111_1", [this] { pasteFloating(true); });
    on("LDmenu12", [this] { cancelFloating(); });
    on("LDmenu13", [this] { EditCopy(); });
    on("LDmenu14", [this] { clearInside(false); });
    on("LDmenu23", [this] { shear(); });
    on("LDmenu31", [this] {
        if (TkpSaku* c = canvas()) {
            clearOverlayInSelection(c->model);
            c->repaint();
        }
    });
    for (int i = 0; i < 4; ++i) {
        // The temporary string lives until on() returns, which is long enough because the name is
        // used only for the lookup.
        on(("LDmenu221_" + std::to_string(i)).c_str(), [this, i] { rotate(i); });
        on(("RotateCase_" + std::to_string(i)).c_str(), [this, i] { rotate(i); });
    }
    on("ImageFlip", [this] { flip(false); });
    on("ImageReverse", [this] { flip(true); });
    on("ImageShear", [this] { shear(); });
    on("ImageResize", [this] { ImageResize(); });
    // There is no effect 2; Effects() treats 5 as its default case.
    for (int i : {1, 3, 4, 5})
        on(("Effects_" + std::to_string(i)).c_str(), [this, i] { Effects(i); });
    on("EffectsEdgeEnhance", [this] { EffectsEdgeEnhance(); });
    on("ColorResolution", [this] { ColorResolution(); });
    on("ColorInvert", [this] { colourCommand(Invert); });
    on("ColorHistoEq", [this] { colourCommand(HistoEqualize); });
    on("ColorStretchIntensity", [this] { colourCommand(StretchIntensity); });
    for (int i = 1; i <= 3; ++i)
        on(("ColorBrightness_" + std::to_string(i)).c_str(), [this, i] { ColorBrightness(i); });
    on("ColorGamma", [this] { ColorGamma(); });
    on("CountUniqueColors", [this] { CountUniqueColors(); });
    on("FileAdd2_0", [this] { FileAdd2(0); });
    on("FileAdd2_1", [this] { FileAdd2(1); });
}

// Closing step of the commands that change the picture or the selection: the canvas is drawn again
// first, then the undo item and the palette follow the new state. It also works without a canvas.
void PaintCommands::redisplay() {
    if (TkpSaku* c = canvas()) c->DspRst();
    frame_.refreshUndoItem();
    frame_.palette()->refresh();
}

void PaintCommands::selectSelectionTool() {
    // The palette counts its tools from 0 while CurTool holds the tool's own number, one higher,
    // as kToolPart - 1 in EditPaste shows.
    frame_.palette()->selectTool(0);
    s_.CurTool = kToolSelect;
}

void PaintCommands::endFloatingFrame() {
    // Only a pending floating frame is ended; another tool's pending state stays as it is.
    if (s_.ToolState == kFloatingPending) s_.ToolState = kNothingPending;
}

void PaintCommands::CancelRegion() {
    // The pennwyl:: prefix is needed: inside the class the bare name finds this member, which
    // takes no arguments.
    if (TkpSaku* c = canvas()) pennwyl::CancelRegion(s_, c->model);
    frame_.palette()->refresh();
}

// --- Edit menu and popup ---

void PaintCommands::EditCopy() {
    TkpSaku* c = canvas();
    if (!c) return;
    frame_.MOUSEWAIT();
    const QImage copy = CrCopy(s_, c->model);
    // With nothing to copy the image is null, and the clipboard keeps what it had.
    if (!copy.isNull()) QGuiApplication::clipboard()->setImage(copy);
    frame_.MOUSEDEFAULT();
}

void PaintCommands::EditPaste() {
    TkpSaku* c = canvas();
    if (!c) return;
    frame_.StatusInit();
    const QImage picture = QGuiApplication::clipboard()->image();
    // A clipboard without a picture yields a null image, and CrRest decides whether anything was
    // placed. The tool changes only on success, while the status is ended in both cases.
    if (CrRest(s_, c->model, picture)) {
        // The parts tool moves the pasted picture; a part is already floating, so none is asked
        // for.
        s_.CurTool = kToolPart;
        frame_.palette()->selectTool(kToolPart - 1);
    }
    frame_.StatusTerm();
    redisplay();
}

// Goes further than the CancelRegion hook: the floating frame ends too and the selection tool
// becomes current.
void PaintCommands::CanRgn() {
    TkpSaku* c = canvas();
    if (!c) return;
    endFloatingFrame();
    pennwyl::CancelRegion(s_, c->model);
    c->DspRst();
    selectSelectionTool();
    redisplay();
}

void PaintCommands::clearAll(bool allButBlack) {
    TkpSaku* c = canvas();
    if (!c) return;
    const char* question = allButBlack ? "黒以外をすべて消去しますか？" : "すべて消去しますか？";
    // Any answer but Yes leaves before the picture is touched, and the wait pointer goes up only
    // after the question is answered.
    if (frame_.messages().show({question, "全消去", vb::Buttons::YesNo, vb::Icon::None, 2}) !=
        vb::Answer::Yes)
        return;
    frame_.MOUSEWAIT();
    if (allButBlack)
        clearAllButBlack(c->model);
    else
        clearPicture(c->model);
    c->model.commitPicture();
    redisplay();
    frame_.MOUSEDEFAULT();
}

void PaintCommands::clearInside(bool allButBlack) {
    TkpSaku* c = canvas();
    if (!c) return;
    frame_.MOUSEWAIT();
    // The cut comes before CancelRegion below, because it works on the selection that call gives
    // up.
    if (allButBlack)
        FloCutB(c->model);
    else
        FloCut(c->model);
    endFloatingFrame();
    pennwyl::CancelRegion(s_, c->model);
    c->model.commitPicture();
    c->DspRst();
    selectSelectionTool();
    redisplay();
    frame_.MOUSEDEFAULT();
}

void PaintCommands::pasteFloating(bool behind) {
    TkpSaku* c = canvas();
    if (!c) return;
    frame_.MOUSEWAIT();
    // The canvas's own pointer is kept and put back by hand at the end. A new early return added
    // between would have to restore it and call MOUSEDEFAULT as well.
    const int kept = c->overlayPointer;
    c->overlayPointer = kPointerWait;
    // An unfinished hatch is settled with HachIn before the floating picture is copied, and a part
    // tool's pending state is cleared, so neither outlives the paste.
    if (s_.CurTool == kToolHatch) pennwyl::HachIn(s_, c->model);
    if (s_.CurTool == kToolPart) s_.ToolState = kNothingPending;
    if (behind)
        FloCopy2(c->model);
    else
        FloCopy(c->model);
    pennwyl::CancelRegion(s_, c->model);
    selectSelectionTool();
    c->overlayPointer = kept;
    redisplay();
    frame_.MOUSEDEFAULT();
}

// Same steps as CanRgn, but under the wait pointer.
void PaintCommands::cancelFloating() {
    TkpSaku* c = canvas();
    if (!c) return;
    frame_.MOUSEWAIT();
    endFloatingFrame();
    pennwyl::CancelRegion(s_, c->model);
    c->DspRst();
    selectSelectionTool();
    redisplay();
    frame_.MOUSEDEFAULT();
}

void PaintCommands::rotate(int index) {
    TkpSaku* c = canvas();
    // Without a selection there is nothing to turn, and the command ends silently.
    if (!c || !c->model.LEAD1.hasRgn()) return;
    if (index < 3) {
        frame_.MOUSEWAIT();
        // Angles are in hundredths of a degree: index 0 gives 9000 for 90 degrees, index 2 gives
        // 27000 for 270.
        RotateRegion(s_, c->model, 9000 * (index + 1), true);
        redisplay();
        frame_.MOUSEDEFAULT();
        return;
    }
    // A cancelled dialog returns no value and leaves the picture alone.
    if (std::optional<AngleChoice> a = askAngle(&frame_, false)) {
        RotateRegion(s_, c->model, a->angle, a->check);
        redisplay();
    }
}

void PaintCommands::shear() {
    TkpSaku* c = canvas();
    if (!c || !c->model.LEAD1.hasRgn()) return;
    // The angle is asked before the wait pointer goes up, so the user never answers a dialog under
    // it.
    if (std::optional<AngleChoice> a = askAngle(&frame_, true)) {
        frame_.MOUSEWAIT();
        ShearRegion(s_, c->model, a->angle, a->check);
        redisplay();
        frame_.MOUSEDEFAULT();
    }
}

// --- Image menu ---

void PaintCommands::flip(bool mirror) {
    TkpSaku* c = canvas();
    // Both directions work on the selection only; the whole picture is not flipped when nothing is
    // selected.
    if (!c || !c->model.LEAD1.hasRgn()) return;
    frame_.MOUSEWAIT();
    if (mirror)
        ReverseRegion(s_, c->model);
    else
        FlipRegion(s_, c->model);
    redisplay();
    frame_.MOUSEDEFAULT();
}

void PaintCommands::ImageResize() {
    TkpSaku* c = canvas();
    if (!c) return;
    CanvasModel& m = c->model;
    // Decided once and used for both the dialog and the work after it: with a selection only that
    // region is resized, otherwise the whole picture. The dialog starts from the selection's
    // bounding size or the picture's size accordingly.
    const bool selection = m.LEAD1.hasRgn();
    TkpSize dialog(&frame_);
    dialog.InitTheForm(selection ? 3 : 0,
                       selection ? m.LEAD1.region.bounds().size() : m.bitmapSize(), m.bitmapSize());
    dialog.exec();
    const ResizeForm& f = dialog.form();
    // The result of exec() is not used; the form itself records whether OK was given. f refers
    // into the dialog, which therefore has to live until the values are read.
    if (!f.fOK()) return;
    frame_.StatusInit();
    const int flag = f.fResample() ? 1 : 0;
    if (selection) {
        frame_.MOUSEWAIT();
        ResizeRegion(s_, m, f.nValue1(), f.nValue2(), flag);
        c->DspRst();
        frame_.MOUSEDEFAULT();
        frame_.StatusTerm();
    } else {
        // When the resize fails, the busy state ends before the message is shown, and the view is
        // not reset.
        if (!resizePicture(m, f.nValue1(), f.nValue2(), flag == 1)) {
            frame_.StatusTerm();
            frame_.messages().show(
                {errorSentence(kImgNoMemory), "", vb::Buttons::Ok, vb::Icon::None, 1});
            return;
        }
        // The picture has a new size, so the view is reset and fitted again before the status
        // strip is written.
        c->ViewNormal();
        frame_.StatusTerm();
        c->ViewSnap();
        s_.DspReady = 1;
        frame_.StatusDsp();
    }
    redisplay();
}

// Works in two rounds. The first switch describes the dialog and gives it an effect to try on an
// image, without a region; the second applies the confirmed values to the picture, limited to the
// selection. Both switches must list the same cases, and v[0], v[1] follow the order of the
// fields.
void PaintCommands::Effects(int index) {
    TkpSaku* c = canvas();
    if (!c) return;
    CanvasModel& m = c->model;
    std::vector<ValueField> fields;
    ValueDialog::Effect effect;
    QString title;
    switch (index) {
        case 1:
            title = QStringLiteral("ﾓｻﾞｲｸ");
            // The fourth member is the starting value, so tiles start at 8.
            fields = {{QStringLiteral("ﾀｲﾙの大きさ(&S) :"), kMosaicMin, kMosaicMax, 8, {}}};
            effect = [](QImage& img, const std::vector<int>& v) { Mosaic(img, v[0]); };
            break;
        case 3:
            title = QStringLiteral("ｼｬｰﾌﾟﾈｽ");
            fields = {{QStringLiteral("強さ(&A) :"), kSharpenMin, kSharpenMax, 0, {}}};
            effect = [](QImage& img, const std::vector<int>& v) { Sharpen(img, v[0]); };
            break;
        case 4:
            title = QStringLiteral("ﾉｲｽﾞ");
            // For the channel the value is the row of the list: 0 all, 1 red, 2 green, 3 blue.
            fields = {{QStringLiteral("強さ(&A) :"), 0, kNoiseMax, 0, {}},
                      {QStringLiteral("ﾁｬﾝﾈﾙ(&C) :"),
                       0,
                       3,
                       0,
                       {QStringLiteral("すべて"), QStringLiteral("赤"), QStringLiteral("緑"),
                        QStringLiteral("青")}}};
            effect = [](QImage& img, const std::vector<int>& v) { AddNoise(img, v[0], v[1]); };
            break;
        default:
            title = QStringLiteral("ｴﾝﾎﾞｽ");
            fields = {{QStringLiteral("光の方向(&D) (度) :"), 0, 359, 0, {}},
                      {QStringLiteral("深さ(&P) :"), 0, kEmbossDepthMax, 0, {}}};
            effect = [](QImage& img, const std::vector<int>& v) { Emboss(img, v[0], v[1]); };
            break;
    }
    std::optional<std::vector<int>> values =
        askValues(&frame_, title, fields, m.LeadS.bitmap.pixels, effect);
    if (!values) return;
    // Runs on the untouched picture and only after the values are confirmed, so a cancelled dialog
    // leaves no trace.
    m.DatBack();
    // With a selection only its pixels change, and the overlay inside it becomes white.
    const Region* region = m.LEAD1.hasRgn() ? &m.LEAD1.region : nullptr;
    std::vector<int> v = *values;
    switch (index) {
        case 1:
            Mosaic(m.LeadS.bitmap.pixels, v[0], region);
            break;
        case 3:
            Sharpen(m.LeadS.bitmap.pixels, v[0], region);
            break;
        case 4:
            AddNoise(m.LeadS.bitmap.pixels, v[0], v[1], region);
            break;
        default:
            Emboss(m.LeadS.bitmap.pixels, v[0], v[1], region);
            break;
    }
    if (region) fillRegion(m.LEAD1.bitmap.pixels, kWhite, region);
    m.commitPicture();
    redisplay();
}

// Passes no region, so unlike Effects it changes the whole picture even when something is
// selected.
void PaintCommands::EffectsEdgeEnhance() {
    TkpSaku* c = canvas();
    if (!c) return;
    c->model.DatBack();
    EdgeEnhance(c->model.LeadS.bitmap.pixels);
    c->model.commitPicture();
    redisplay();
}

// --- Colour menu ---

void PaintCommands::ColorResolution() {
    TkpSaku* c = canvas();
    if (!c) return;
    // The dialog is given the picture's present depth, and nothing is changed unless it is
    // accepted.
    ColourResolutionDialog d(&frame_, c->model.LeadS.bitmap.bits);
    if (d.exec() != QDialog::Accepted) return;
    const ColourResolutionChoice choice = d.choice();
    frame_.StatusInit();
    colourResolution(s_, c->model, choice.bits, choice.palette, choice.dither);
    c->ViewNormal();
    s_.DspReady = 1;
    frame_.StatusTerm();
    redisplay();
    frame_.StatusDsp();
}

// Common frame for the colour commands: op changes the picture's pixels in place, between DatBack
// and commitPicture. It gets no region, so the whole picture changes. Commands with a dialog call
// this after the dialog has closed, so the busy state does not cover it.
void PaintCommands::colourCommand(const std::function<void(QImage&)>& op) {
    TkpSaku* c = canvas();
    if (!c) return;
    frame_.StatusInit();
    c->model.DatBack();
    op(c->model.LeadS.bitmap.pixels);
    c->model.commitPicture();
    frame_.StatusTerm();
    redisplay();
}

void PaintCommands::ColorBrightness(int index) {
    TkpSaku* c = canvas();
    if (!c) return;
    // Slot 0 is a filler so that index can be used directly; index must be 1 to 3.
    const QString titles[] = {QString(), QStringLiteral("ｺﾝﾄﾗｽﾄ"), QStringLiteral("色相"),
                              QStringLiteral("彩度")};
    const ValueField field =
        index == 2 ? ValueField{QStringLiteral("角度(&A) (度) :"), kHueMin, kHueMax, 0, {}}
                   : ValueField{QStringLiteral("量(&A) (%) :"), kAmountMin, kAmountMax, 0, {}};
    // One function serves both the dialog's effect and the final run, so the two cannot drift
    // apart.
    auto apply = [index](QImage& img, int v) {
        if (index == 1) Contrast(img, v);
        if (index == 2) Hue(img, v);
        if (index == 3) Saturation(img, v);
    };
    std::optional<std::vector<int>> v =
        askValues(&frame_, titles[index], {field}, c->model.LeadS.bitmap.pixels,
                  [apply](QImage& img, const std::vector<int>& values) { apply(img, values[0]); });
    if (!v) return;
    const int amount = (*v)[0];
    // Capturing by reference is allowed because colourCommand runs the function before it returns.
    colourCommand([&](QImage& img) { apply(img, amount); });
}

void PaintCommands::ColorGamma() {
    TkpSaku* c = canvas();
    if (!c) return;
    // The value is the gamma × 100; the dialog starts at 1.00.
    std::optional<std::vector<int>> v = askValues(
        &frame_, QStringLiteral("ｶﾞﾝﾏ補正"),
        {{QStringLiteral("ｶﾞﾝﾏ値 ×100(&G) :"), kGammaMin, kGammaMax, 100, {}}},
        c->model.LeadS.bitmap.pixels,
        [](QImage& img, const std::vector<int>& values) { GammaCorrect(img, values[0]); });
    if (!v) return;
    const int gamma = (*v)[0];
    // An entered 150 stands for a gamma of 1.50.
    colourCommand([gamma](QImage& img) { GammaCorrect(img, gamma); });
}

void PaintCommands::CountUniqueColors() {
    TkpSaku* c = canvas();
    if (!c) return;
    frame_.StatusInit();
    const long long n = GetColorCount(c->model.LeadS.bitmap.pixels);
    frame_.StatusTerm();
    // A blank goes before the number: 1234 colours read " 1234色 が…".
    frame_.messages().show(
        {std::to_string(n).insert(0, 1, ' ') + "色 がこのﾋﾞｯﾄﾏｯﾌﾟに使用されています。", "の色数",
         vb::Buttons::Ok, vb::Icon::None, 1});
}

// --- Drawing import ---

void PaintCommands::FileAdd2(int index) {
    // The drawing takes a detour through a file: it is drawn on the import window's surface, saved
    // as WORK.BMP, loaded back as a picture and merged into the canvas.
    TkpSaku* c = canvas();
    if (!c) return;
    const bool jw = index == 1;
    const QStringList filters =
        jw ? QStringList{QStringLiteral("JW-CADﾌｧｲﾙ (*.jww *.jwc *.JWW *.JWC)"),
                         QStringLiteral("JW-CAD(DOS)ﾌｧｲﾙ (*.jwc *.JWC)"),
                         QStringLiteral("JW-CAD(Win)ﾌｧｲﾙ (*.jww *.JWW)")}
           : QStringList{QStringLiteral("DXFﾌｧｲﾙ (*.dxf *.DXF)")};
    c->overlayPointer = kPointerWait;
    // Undoes the pointer changes on both ways out, the early return and the normal end.
    auto done = [&] {
        frame_.MOUSEDEFAULT();
        c->overlayPointer = kPointerDefault;
        c->setPointer(kPointerCross);
    };
    // The dialog starts where the last drawing of its kind came from, else where the picture
    // is.
    const std::string& last = jw ? s_.JwFolder : s_.DxfFolder;
    std::optional<std::string> path = askOpenFile(&frame_, QStringLiteral("取込図面ﾌｧｲﾙ選択"),
                                                  last.empty() ? s_.CurFolder : last, {}, filters);
    // The drawing takes the picture's place: unsaved work is asked about first, as closing
    // the picture asks.
    if (!path || path->empty() ||
        !c->mayDiscard("現在の画像を保存せず図面を取り込んでよろしいですか？")) {
        done();
        return;
    }
    // Cleared before the run; if it is no longer 0 afterwards, the drawing is not merged and the
    // import note is not shown.
    s_.ImportStop = 0;
    (jw ? s_.JwFolder : s_.DxfFolder) = TrimToFolder(*path);
    (jw ? s_.ImportJwFile : s_.ImportDxfFile) = *path;
    CanvasModel& m = c->model;
    const QSize work = importWorkSize(m.bitmapSize());
    // A CurBits of 0 means 24 bits here, as in BuhinFl and TextIn.
    m.LEAD5.bitmap = createPicture(work.width(), work.height(), s_.CurBits ? s_.CurBits : 24);
    // The import runs in the busy state: no menu, no palette, and the canvas cannot close.
    frame_.StatusInit();
    auto window = std::make_unique<TkpCad>(s_, frame_.messages(), work, &frame_);
    // StatusInit has just shut the menus, so this item has to be enabled after it.
    frame_.menuItem("ResDat")->setEnabled(true);
    window->setPath(*path);
    window->show();
    // Lets the new window paint itself before the reading and drawing occupy the thread.
    QApplication::processEvents();
    std::string data;
    try {
        data = vb::readWholeFile(*path, kMaxDrawingBytes);
    } catch (const vb::VbError&) {
        // A file that cannot be read draws nothing.
    }
    ImportNote note;
    if (!jw)
        note = readDxf(data, window->surface());
    else if (isDosJwFile(*path))
        note = readJwc(data, window->surface());
    else
        note = readJww(data, window->surface());
    // A file with nothing to draw leaves the picture as it was, with a message.
    const bool drewNothing = importNoteDrewNothing(note);
    window->hide();
    const std::string workFile = vb::pathInFolder(s_.PaintDir, "WORK.BMP");
    int failure = 0;
    // An error while writing becomes an error number, so the clean-up below still runs and the
    // message comes at the end.
    try {
        vb::safeSave(workFile, [&](const vb::ContentWriter& write) {
            writeBmp(window->surface().image, 24, write);
        });
    } catch (const vb::VbError&) {
        failure = kImgWriteError;
    }
    // Released only now, because the save above reads the image from its surface.
    window.reset();
    if (!failure && drewNothing) QFile::remove(QString::fromStdString(workFile));
    // The merge needs a written work file, an import that was not stopped and at least something
    // drawn.
    if (!failure && s_.ImportStop == 0 && !drewNothing) {
        c->DspRst();
        Picture loaded;
        failure = loadPicture(workFile, loaded);
        // DatBack and the merge wait for a successful load, so a work file that cannot be read
        // leaves the picture unchanged.
        if (!failure) {
            m.DatBack();
            QFile::remove(QString::fromStdString(workFile));
            mergeWorkBitmap(m, loaded.pixels);
            // The drawing is a picture of its own: a save asks for its name.
            frame_.nameUntitled();
        }
        m.LEAD5.freeBitmap();
    }
    frame_.StatusTerm();
    redisplay();
    done();
    // Messages come after the busy state has ended and the pointers are back. A failure goes
    // before the reader's note, so at most one of the two is shown.
    if (failure)
        frame_.messages().show(
            {errorSentence(failure), "ｴﾗｰ: ﾌｧｲﾙの読み込み", vb::Buttons::Ok, vb::Icon::None, 1});
    else if (note != ImportNote::None && s_.ImportStop == 0)
        frame_.messages().show(
            {importNoteText(note), "図面ファイルの取込", vb::Buttons::Ok, vb::Icon::None, 1});
}

// --- Tools ---

void PaintCommands::colourRun() {
    TkpSaku* c = canvas();
    const QImage tile = patternTile(s_);
    if (!c) {
        // No canvas and a colouring that did nothing get the same answer, a beep; only a
        // successful run is redisplayed.
        frame_.messages().beep();
        return;
    }
    frame_.MOUSEWAIT();
    const bool done = ShapDsp(s_, c->model, &tile);
    frame_.MOUSEDEFAULT();
    if (!done) {
        frame_.messages().beep();
        return;
    }
    redisplay();
}

void PaintCommands::HachInt() {
    if (TkpSaku* c = canvas()) {
        // Calls the free function of the same name with the state and the model, then draws the
        // canvas again.
        pennwyl::HachInt(s_, c->model);
        c->DspRst();
    }
}

void PaintCommands::BuhinFl() {
    TkpSaku* c = canvas();
    if (!c) return;
    // The old name is only the dialog's proposal while PartFile is empty. Cancelling puts it back;
    // a chosen file that fails to load stays remembered, as does its folder.
    const std::string remembered = s_.PartFile;
    s_.PartFile.clear();
    std::optional<std::string> path = askOpenFile(&frame_, QStringLiteral("部品選択"), s_.PartsDir,
                                                  remembered, partImageFilters());
    Picture part;
    int err = 0;
    if (path) {
        s_.PartFile = *path;
        s_.PartsDir = TrimToFolder(*path);
        err = loadPartPicture(*path, part);
    }
    if (!path || err) {
        if (err)
            frame_.messages().show({loadErrorText(*path, err), "ｴﾗｰ: ﾌｧｲﾙの読み込み",
                                    vb::Buttons::Ok, vb::Icon::None, 1});
        if (!path) s_.PartFile = remembered;
        // Without a part to place, the parts tool has nothing to move, so the selection tool takes
        // over.
        selectSelectionTool();
        return;
    }
    // The part is brought to the picture's depth before it is placed.
    part.bits = s_.CurBits ? s_.CurBits : 24;
    conformToDepth(part);
    placePart(s_, c->model, part.pixels);
    c->DspRst();
}

void PaintCommands::TextIn() {
    TkpSaku* c = canvas();
    if (!c) return;
    // Null when the slot holds another kind of tool; the dialog then starts with an empty text and
    // the text is kept only in lastText_.
    auto* tool = dynamic_cast<TextTool*>(c->mouse.tools[kToolText].get());
    TextDialog dialog(c, tool ? tool->LastText : std::string(), lastText_);
    if (dialog.exec() != QDialog::Accepted) {
        selectSelectionTool();
        return;
    }
    lastText_ = dialog.choice();
    if (tool) tool->LastText = lastText_.text;
    CanvasModel& m = c->model;
    // The text may fill the displayed picture less 50 each way: a displayed width of 800 leaves
    // 750.
    const QSize limit(int(m.view.displayedWidth(m.bitmapSize())) - 50,
                      int(m.view.displayedHeight(m.bitmapSize())) - 50);
    Picture scratch{renderText(lastText_.text, lastText_.font, lastText_.colour.rgb(), limit),
                    s_.CurBits ? s_.CurBits : 24,
                    {}};
    // The text is drawn in full colour first and then reduced to the picture's depth, like a part
    // in BuhinFl.
    conformToDepth(scratch);
    placeText(m, scratch.pixels);
    c->DspRst();
}

}  // namespace pennwyl
