// The drawing bitmap and the start of the paint program.
#include "core/drawing_bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImageWriter>

#include <filesystem>
#include <fstream>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/steps.h"
#include "common/vb_text.h"
#include "common/vb_types.h"
#include "core/env_settings_file.h"
#include "core/qimage_canvas.h"
#include "core/view.h"

namespace brak {

namespace fs = std::filesystem;

std::string bitmapPath(const std::string& bmpFolder, const std::string& dataFolder) {
    return vb::pathInFolder(bmpFolder.empty() ? dataFolder : bmpFolder, kBitmapFileName);
}

BitmapSize regionBitmapSize(int listIndex) {
    if (listIndex == 0) return {600, 424};
    if (listIndex == 1) return {1000, 707};
    return {1500, 1061};
}

// Swapping the corners first makes both extents non-negative, so the region can be dragged in any
// direction. The longer side is kept and the other edge recomputed from r = width / height: at 600
// × 424, a region 100 wide and 200 high becomes about 283 wide.
UserScale regionBitmapScale(double x1, double y1, double x2, double y2, BitmapSize size) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const double r = double(size.width) / size.height;
    if (y2 - y1 > x2 - x1)
        x2 = x1 + (y2 - y1) * r;
    else
        y2 = y1 + (x2 - x1) / r;
    return {x1, y1, x2 - x1, y2 - y1};
}

// Both extents of the scale grow by the same factor as the picture itself, so a drawing unit keeps
// its on-screen size. The height comes from the form's width times 0.7, not from the form's
// height.
WindowBitmap windowBitmapGeometry(const ViewGeometry& g, const UserScale& sc) {
    const double newW = Snap48(g.formWidth - 300), newH = Snap48((g.formWidth - 300) * 0.7);
    const double sw = sc.width * newW / g.picWidth, sh = sc.height * newH / g.picHeight;
    // A negative picLeft means the picture is scrolled. That offset is converted to drawing units
    // and added to the scale's left edge.
    double left = g.picLeft < 0 ? std::fabs(g.picLeft * sc.width / g.picWidth) + sc.left : sc.left;
    // Snaps the edge to the 48-unit grid counted from kWholeLeft: an edge 100 units past it lands
    // at 96.
    left = double(vb::IDiv(left - kWholeLeft, 48) * 48) + kWholeLeft;
    double top = g.picTop < 0 ? std::fabs(g.picTop * sc.height / g.picHeight) + sc.top : sc.top;
    top = double(vb::IDiv(top - kWholeTop, 48) * 48) + kWholeTop;
    // At least one pixel each way, so a very small form still gives a bitmap that can be created.
    return {std::max(1, int(std::lround(newW / kTwipsPerPixel))),
            std::max(1, int(std::lround(newH / kTwipsPerPixel))),
            {left, top, sw, sh}};
}

namespace {

// The visible canvas is put back however the command ends.
class CanvasSwap {
  public:
    // The temporary canvas is only borrowed and must outlive this object, since app.canvas points
    // at it until the destructor runs.
    CanvasSwap(App& app, Canvas* temporary) : app_(app), kept_(app.canvas) {
        app.canvas = temporary;
    }
    ~CanvasSwap() { app_.canvas = kept_; }
    CanvasSwap(const CanvasSwap&) = delete;
    CanvasSwap& operator=(const CanvasSwap&) = delete;

  private:
    App& app_;
    Canvas* kept_;
};

// Keeps the host found at construction, so that endWait reaches the same window as beginWait on
// every way out. Without a host it does nothing.
class Hourglass {
  public:
    explicit Hourglass(App& app) : host_(drawingWindowState(app).host) {
        if (host_) host_->beginWait();
    }
    ~Hourglass() {
        if (host_) host_->endWait();
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

  private:
    DrawingWindowHost* host_;
};

// Encodes into memory first, so a picture that cannot be encoded raises the device error before
// the file is touched. RGB888 stores 24 bits a pixel without alpha.
void saveBitmap(const QImage& image, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        vb::throwError(vb::kErrDeviceIO);
    vb::safeSave(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

}  // namespace

void BmpSaku(App& app) {
    AppState& s = app.s;
    DrawingWindowState& w = drawingWindowState(app);
    if (!app.canvas) return;
    vb::Steps step(app.reporter());
    std::string path;
    step([&] {
        std::vector<std::string> items = readSettingsItems(s.AppDir);
        // Fewer than three items leaves the folder empty, and bitmapPath then falls back to the
        // data folder.
        std::string folder = items.size() >= 3 ? items[2] : std::string();
        if (!folder.empty()) folder = repairFolderItem(folder);
        path = bitmapPath(folder, s.EnvSetting(1));
    });
    if (step.left()) return;
    // The cursor is the region's second corner, so its position from before the question is put
    // back afterwards; the mouse may move while the question is open.
    const float keptX = s.CursorX, keptY = s.CursorY;
    if (app.ask({"ＢＭＰファィルを編集しますか。\r\n", "ＢＭＰファイル編集", vb::Buttons::YesNo,
                 vb::Icon::None, 1}) != vb::Answer::Yes)
        return;
    Hourglass wait(app);
    s.CursorX = keptX;
    s.CursorY = keptY;
    // Decided once here, because the region branch below changes InputItem.
    const bool region = s.EditMode == kModeSymbols && s.InputItem == kItemBitmapRegion;
    {
        std::unique_ptr<QImageCanvas> picture;
        step([&] {
            if (region) {
                BitmapSize size = regionBitmapSize(w.bitmapSizeIndex);
                picture = std::make_unique<QImageCanvas>(size.width, size.height);
                picture->setScale(
                    regionBitmapScale(s.PickX(1), s.PickY(1), s.CursorX, s.CursorY, size));
                // Set last, after the size and scale, so the redraw into the bitmap runs under
                // this item rather than the region tool's.
                s.InputItem = kItemBitmapDrawing;
            } else {
                // Reads the visible canvas's scale, so it has to come before the swap.
                WindowBitmap b = windowBitmapGeometry(w.view, app.canvas->scale());
                picture = std::make_unique<QImageCanvas>(b.width, b.height);
                picture->setScale(b.scale);
            }
        });
        // Without a picture InputItem has not been changed yet, so nothing needs putting back.
        if (!picture) return;
        {
            // The inner block ends the swap before the picture is saved and destroyed, so
            // app.canvas never points at a dead canvas.
            CanvasSwap swap(app, picture.get());
            step([&] { w.modes.modeRedraw(app); });
        }
        step([&] { saveBitmap(picture->image(), path); });
    }
    // The region tool stays chosen, also when the reporter ended the command.
    if (s.EditMode == kModeSymbols && s.InputItem == kItemBitmapDrawing)
        s.InputItem = kItemBitmapRegion;
    if (step.left()) return;
    // The visible canvas is back in place, so this redraw goes to the window.
    step([&] { w.modes.modeRedraw(app); });
    if (step.left()) return;
    std::error_code ec;
    // A full path does not depend on the working directory of the program that opens it. If it
    // cannot be formed, the path goes on as it is.
    fs::path full = fs::absolute(fs::path(path), ec);
    PACALL(app, ec ? path : full.string());
}

std::optional<fs::path> findProgram(App& app, const std::string& program) {
    std::vector<std::string> folders{app.s.AppDir};
    for (const std::string& f : drawingWindowState(app).programFolders) folders.push_back(f);
    // applicationDirPath needs a running application object, so without one only AppDir and the
    // listed program folders are searched.
    if (QCoreApplication::instance()) {
        const std::string own = QCoreApplication::applicationDirPath().toStdString();
        folders.push_back(own);
        folders.push_back(own + "/../" + QString::fromStdString(program).toLower().toStdString());
    }
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        // Both names are tried in one folder before the next, so a bare name in an earlier folder
        // wins over an .EXE in a later one.
        for (const std::string& name : {program + ".EXE", program}) {
            // Inside the loop body this hides the parameter of the same name; the two candidate
            // names were built before it.
            std::optional<fs::path> program = vb::resolveFile(vb::withTrailingSlash(folder), name);
            std::error_code ec;
            if (!program || !fs::is_regular_file(*program, ec)) continue;
            // Opening the file tests that it can be read; one that cannot is passed over and the
            // search goes on.
            if (!std::ifstream(*program, std::ios::binary)) continue;
            return program;
        }
    }
    return std::nullopt;
}

void PACALL(App& app, const std::string& bitmapFile) {
    // Separates the two failures: if one edition is found but will not start and the other is
    // missing, the message is kPaintFailedText; if neither is found, kPaintMissingText.
    bool anyPresent = false;
    for (const char* name : {"Hurlaven", "Pennwyl"}) {
        std::optional<fs::path> program = findPaintEdition(app, name);
        if (!program) continue;
        anyPresent = true;
        if (app.svc.processes.startDetached(program->string(), {bitmapFile})) return;
        // This edition would not start: the next one.
    }
    app.ask({anyPresent ? kPaintFailedText : kPaintMissingText, "ＢＭＰファイル編集",
             vb::Buttons::Ok, vb::Icon::Exclamation, 1});
}

}  // namespace brak
