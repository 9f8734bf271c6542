// The 3D DXF model import window's logic (FormDXF): restoring the last model from DXFInfo.tmp
// and the view bitmaps, reading a chosen DXF face model (face count, extents, model and import
// sizes), the seven views of the model, the typed import sizes that keep the proportions, and
// the take-over as the next 3DDXF panel in one of four orientations.
#pragma once

#include <QImage>

#include <array>
#include <functional>
#include <string>

#include "core/app.h"
#include "panels/face_model_reader.h"

namespace brak {

// The view boxes: Picture2 (the plan), Picture1(0) to Picture1(3) (the plan in the four
// orientations), Picture3 (front) and Picture4 (side), with their sizes in pixels.
enum ModelView : int {
    kViewPlan,
    kViewTurn0,
    kViewTurn1,
    kViewTurn2,
    kViewTurn3,
    kViewFront,
    kViewSide
};
constexpr int kModelViews = 7;
int modelViewSize(int view);
// The view bitmap of each box in the program folder: DUM.BMP, DUM0.BMP … DUM5.BMP.
const char* modelViewFile(int view);

enum ModelReadState : int { kModelIdle = 0, kModelReading = 1, kModelStopAsked = 2 };

struct ModelImport {
    // Members of the window.
    std::string ModelPath, DlgFolder;
    int ReadState = kModelIdle;
    int32_t FaceCount = 0;
    float XMin = 0, XMax = 0, YMin = 0, YMax = 0, ZMin = 0, ZMax = 0;
    float ModelSizeX = 0, ModelSizeY = 0, ModelSizeH = 0;
    float ImportSizeX = 0, ImportSizeY = 0, ImportSizeH = 0;
    bool NoViewPic = true;

    // What the window shows.
    std::string label1 = "0";  // face count
    std::string label7;        // the model's path
    std::string label8 = "X=", label9 = "Y=", label10 = "H=";
    std::array<std::string, 3> sizeBoxes{"0", "0", "0"};
    bool orientationEnabled = false;
    std::array<QImage, kModelViews> views;

    // The reading's count and extremes so far; showModelProgress puts them into the labels.
    FaceModelScan progress;
    // Lets the window show what changed and handle its events (the stop button) during a
    // reading; called between the pairs of the file.
    std::function<void()> processEvents;
};

// Form_Load: the members restored from DXFInfo.tmp (created empty when missing) and, when a
// model has been taken over, the views from the view bitmaps; the orientation buttons are
// enabled only when every bitmap was read.
void modelFormLoad(App& app, ModelImport& m);
// The folder the file dialog opens in: DlgFolder, else the program folder's "3DDXF" (made
// when missing).
std::string modelDialogFolder(const App& app, ModelImport& m);
// DXFFIL after the file dialog: `path` read (nothing for an empty path, a cancelled dialog).
// The orientation buttons are enabled again only when the reading found faces and ended.
void modelFileChosen(App& app, ModelImport& m, const std::string& path);
// The labels of the face count and the ranges from the reading so far.
void showModelProgress(ModelImport& m);
// "中  止": a stop request while reading (false), else true: the window closes.
bool modelCancel(ModelImport& m);
// Text1_LostFocus of size box 0 (X), 1 (Y) or 2 (H).
void modelSizeTyped(ModelImport& m, int box, const std::string& text);
// Command3_Click: the view bitmaps and DXFInfo.tmp written, the model taken over for the
// orientation 0 to 3 (0°, 90°, 180°, 270°).
void modelTakeOver(App& app, ModelImport& m, int orientation);

// The import scale of a take-over: import size over model size on Y, or on the first other
// axis whose model size is not 0 for a model flat in Y; 1 for a model flat on every axis.
float modelImportScale(const ModelImport& m);

// The views of the model read, drawn from its faces in a second pass (within `budget`, as
// drawFaceModel, and up to the FaceCount faces of the first pass when it has any); false when
// stopped.
bool DXFdsp(ModelImport& m, const dxf::Drawing& drawing, vb::LongWork* work = nullptr,
            long long budget = 0);

// The lines of DXFInfo.tmp: CgDxfPath, CgPanelSize(1 … 7) and, for the window, its members;
// each value as far as the file holds it. Created empty when missing.
void readModelInfoFile(AppState& s, ModelImport* m);

}  // namespace brak
