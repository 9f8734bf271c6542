// The 3D DXF model import window's logic.
#include "panels/model_import.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/vb_error.h"
#include "common/vb_format.h"
#include "common/vb_text.h"
#include "core/helpers.h"
#include "core/qimage_canvas.h"
#include "paint/drawing_import.h"
#include "paint/image_files.h"
#include "panels/cg_panel_display.h"
#include "panels/imaging_control.h"
#include "panels/panel_list.h"

namespace brak {

namespace {

constexpr char kModelInfoFile[] = "DXFInfo.tmp";
// The largest model file read.
constexpr std::uintmax_t kMaxModelBytes = 256u << 20;
constexpr Rgb kWhite{255, 255, 255}, kLightGrey{192, 192, 192}, kBlack{0, 0, 0};

std::string rangeText(const char* axis, bool seen, float lo, float hi) {
    std::string t = axis;
    if (seen) t += panelNumber(floor2(lo)) + "～" + panelNumber(floor2(hi));
    return t;
}

void showRanges(ModelImport& m, const FaceModelScan& scan) {
    m.label1 = std::to_string(scan.faceCount);
    m.label8 = rangeText("X=", scan.seen[0], scan.min[0], scan.max[0]);
    m.label9 = rangeText("Y=", scan.seen[1], scan.min[1], scan.max[1]);
    m.label10 = rangeText("H=", scan.seen[2], scan.min[2], scan.max[2]);
}

void showStoredRanges(ModelImport& m) {
    m.label1 = std::to_string(m.FaceCount);
    m.label8 = rangeText("X=", true, m.XMin, m.XMax);
    m.label9 = rangeText("Y=", true, m.YMin, m.YMax);
    m.label10 = rangeText("H=", true, m.ZMin, m.ZMax);
}

void showSizes(ModelImport& m) {
    m.sizeBoxes = {panelNumber(m.ImportSizeX), panelNumber(m.ImportSizeY),
                   panelNumber(m.ImportSizeH)};
}

void tell(App& app, const std::string& text) {
    vb::MessageRequest r;
    r.title = "確認";
    r.text = text;
    app.svc.messages.show(r);
}

// Between two pairs: the window's events, then the stop question when a stop was asked.
bool keepReading(App& app, ModelImport& m) {
    if (m.processEvents) m.processEvents();
    if (m.ReadState != kModelStopAsked) return true;
    vb::MessageRequest r;
    r.title = "中止確認";
    r.text = "読み取りを中止しますか?";
    r.buttons = vb::Buttons::YesNo;
    if (app.svc.messages.show(r) == vb::Answer::Yes) {
        m.ReadState = kModelIdle;
        return false;
    }
    m.ReadState = kModelReading;
    return true;
}

// One view box: its canvas and which model axes run across and down it.
struct ViewBox {
    std::unique_ptr<QImageCanvas> canvas;
    int across = 0, down = 1;         // 0 x, 1 y, 2 z
    double left, right, top, bottom;  // model values at the edges
};

// The user scale of a box; an edge pair of no length gets one unit around it.
UserScale boxScale(double left, double right, double top, double bottom) {
    if (left == right) left -= 0.5, right += 0.5;
    if (top == bottom) top -= 0.5, bottom += 0.5;
    return {left, top, right - left, bottom - top};
}

double axisValue(const ModelFace& f, int axis, int corner) {
    const auto& v = axis == 0 ? f.x : axis == 1 ? f.y : f.z;
    return v[size_t(corner)];
}

}  // namespace

int modelViewSize(int view) {
    switch (view) {
        case kViewPlan:
            return 2115 / 15;
        case kViewFront:
        case kViewSide:
            return 850 / 15;
        default:
            return 800 / 15;
    }
}

const char* modelViewFile(int view) {
    static constexpr const char* kFiles[kModelViews] = {
        "DUM.BMP", "DUM0.BMP", "DUM1.BMP", "DUM2.BMP", "DUM3.BMP", "DUM4.BMP", "DUM5.BMP"};
    return kFiles[view];
}

void readModelInfoFile(AppState& s, ModelImport* m) {
    std::optional<vb::fs::path> path = vb::resolveFile(s.AppDir, kModelInfoFile);
    if (!path) {
        vb::safeSave(vb::filePath(s.AppDir, kModelInfoFile), "");
        return;
    }
    vb::TextReader in(vb::readWholeFile(*path, 1u << 20));
    if (in.eof()) return;
    // Everything is read into copies first: a file refused changes nothing. A number too large
    // for a Single is error 6, and so are sizes whose import scale no Single holds.
    std::string dxfPath = in.lineInput();
    std::array<float, 7> sizes;
    for (int k = 1; k <= 7; ++k) sizes[size_t(k - 1)] = s.CgPanelSize(k);
    ModelImport read = m ? *m : ModelImport{};
    std::array<float*, 12> members = {&read.XMin,        &read.XMax,        &read.YMin,
                                      &read.YMax,        &read.ZMin,        &read.ZMax,
                                      &read.ImportSizeX, &read.ImportSizeY, &read.ImportSizeH,
                                      &read.ModelSizeX,  &read.ModelSizeY,  &read.ModelSizeH};
    [&] {
        for (float& v : sizes) {
            if (in.eof()) return;
            v = in.inputSingle();
        }
        if (!m) return;
        for (float* f : members) {
            if (in.eof()) return;
            *f = in.inputSingle();
        }
        if (in.eof()) return;
        const float count = in.inputSingle();
        if (count >= 0 && count <= float(std::numeric_limits<int32_t>::max() / 2))
            read.FaceCount = int32_t(count);
    }();
    if (!std::isfinite(sizes[1]) || !std::isfinite(modelImportScale(read)))
        vb::throwError(vb::kErrOverflow);
    s.CgDxfPath = std::move(dxfPath);
    for (int k = 1; k <= 7; ++k) s.CgPanelSize(k) = sizes[size_t(k - 1)];
    if (m) *m = std::move(read);
}

void showModelProgress(ModelImport& m) {
    showRanges(m, m.progress);
}

void modelFormLoad(App& app, ModelImport& m) {
    AppState& s = app.s;
    m.label1 = "0";
    m.label8 = "X=", m.label9 = "Y=", m.label10 = "H=";
    m.label7.clear();
    m.sizeBoxes = {"0", "0", "0"};
    m.orientationEnabled = false;
    m.ReadState = kModelIdle;
    readModelInfoFile(s, &m);
    if (s.CgDxfPath.empty()) return;
    m.ModelPath = s.CgDxfPath;
    m.DlgFolder = PathParent(s.CgDxfPath);
    m.label7 = m.ModelPath;
    showSizes(m);
    showStoredRanges(m);
    for (int v = 0; v < kModelViews; ++v) {
        auto path = vb::resolveFile(s.AppDir, modelViewFile(v));
        PanelImage picture;
        if (!path || picture.load(path->string())) return;
        m.views[size_t(v)] = picture.image();
    }
    m.orientationEnabled = true;
}

std::string modelDialogFolder(const App& app, ModelImport& m) {
    if (m.DlgFolder.empty()) {
        m.DlgFolder = vb::pathInFolder(app.s.AppDir, "3DDXF");
        // The program's default folders are made when missing.
        std::error_code ec;
        std::filesystem::create_directories(m.DlgFolder, ec);
    }
    return m.DlgFolder;
}

void modelFileChosen(App& app, ModelImport& m, const std::string& chosen) {
    if (chosen.empty() || m.ReadState != kModelIdle) return;
    AppState& s = app.s;
    m.ModelPath = chosen;
    m.DlgFolder = PathParent(s.CgDxfPath);
    m.label7 = chosen;
    m.orientationEnabled = false;
    m.ReadState = kModelReading;
    m.progress = {};
    bool complete = false;
    try {
        // The stop button is asked between the reading's steps.
        vb::LongWork work([&] { return keepReading(app, m); });
        const std::string data = vb::readWholeFile(chosen, kMaxModelBytes);
        dxf::Drawing drawing;
        FaceModelScan scan;
        const FaceScanEnd end =
            !readFaceModelFile(data, drawing, &work)
                ? FaceScanEnd::Stopped
                : scanFaceModel(drawing, scan, &work,
                                [&](const FaceModelScan& sc) { m.progress = sc; });
        if (scan.seen[0]) m.XMin = scan.min[0], m.XMax = scan.max[0];
        if (scan.seen[1]) m.YMin = scan.min[1], m.YMax = scan.max[1];
        if (scan.seen[2]) m.ZMin = scan.min[2], m.ZMax = scan.max[2];
        // A reading that took only part of the model in says so, as the drawing import does.
        const std::string partial =
            scan.cut       ? pennwyl::importNoteText(pennwyl::ImportNote::TooLarge)
            : scan.partial ? pennwyl::importNoteText(pennwyl::ImportNote::UnknownContent)
                           : std::string();
        if (end == FaceScanEnd::TooManyFaces) {
            tell(app, "選択されたDXFファイルの3DFACEが多すぎます。");
        } else if (end == FaceScanEnd::Done && scan.faceCount == 0 && !partial.empty()) {
            tell(app, partial);
        } else if (end == FaceScanEnd::Done && scan.faceCount == 0) {
            tell(app, "選択されたDXFファイルには3DFACEが含まれていません。");
        } else if (end == FaceScanEnd::Done) {
            m.FaceCount = scan.faceCount;
            showRanges(m, scan);
            const float sx = floor2(m.XMax) - floor2(m.XMin);
            const float sy = floor2(m.YMax) - floor2(m.YMin);
            const float sh = floor2(m.ZMax) - floor2(m.ZMin);
            if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sh)) {
                tell(app, "選択されたDXFファイルの座標が大きすぎます。");
            } else {
                m.ModelSizeX = m.ImportSizeX = sx;
                m.ModelSizeY = m.ImportSizeY = sy;
                m.ModelSizeH = m.ImportSizeH = sh;
                showSizes(m);
                complete = DXFdsp(m, drawing, &work);
                if (complete && !partial.empty()) tell(app, partial);
            }
        }
    } catch (const vb::VbError&) {
        tell(app, "選択されたDXFファイルを読み込めません。");
    }
    m.ReadState = kModelIdle;
    m.orientationEnabled = complete;
}

bool modelCancel(ModelImport& m) {
    if (m.ReadState == kModelReading) {
        m.ReadState = kModelStopAsked;
        return false;
    }
    return m.ReadState == kModelIdle;
}

void modelSizeTyped(ModelImport& m, int box, const std::string& text) {
    float* import[3] = {&m.ImportSizeX, &m.ImportSizeY, &m.ImportSizeH};
    const float model[3] = {m.ModelSizeX, m.ModelSizeY, m.ModelSizeH};
    const float v = float(vb::Val(text));
    if (box < 0 || box > 2) return;
    if (v > 0 && std::isfinite(v)) {
        // A size whose scale or other sizes no Single holds is not taken.
        float sizes[3] = {*import[0], *import[1], *import[2]};
        sizes[box] = v;
        if (model[box] != 0) {
            const float ratio = v / model[box];
            for (int k = 0; k < 3; ++k)
                if (k != box && model[k] != 0) sizes[k] = ratio * model[k];
        }
        if (std::isfinite(sizes[0]) && std::isfinite(sizes[1]) && std::isfinite(sizes[2]) &&
            std::isfinite(model[box] != 0 ? v / model[box] : 1.0f))
            for (int k = 0; k < 3; ++k) *import[k] = sizes[k];
    }
    showSizes(m);
}

float modelImportScale(const ModelImport& m) {
    if (m.ModelSizeY != 0) return m.ImportSizeY / m.ModelSizeY;
    if (m.ModelSizeX != 0) return m.ImportSizeX / m.ModelSizeX;
    if (m.ModelSizeH != 0) return m.ImportSizeH / m.ModelSizeH;
    return 1;
}

void modelTakeOver(App& app, ModelImport& m, int orientation) {
    AppState& s = app.s;
    for (int v = 0; v < kModelViews; ++v)
        if (!m.views[size_t(v)].isNull())
            vb::safeSave(vb::filePath(s.AppDir, modelViewFile(v)),
                         [&](const vb::ContentWriter& write) {
                             pennwyl::writeBmp(m.views[size_t(v)], 24, write);
                         });
    s.CgDxfPath = m.ModelPath;
    s.CgPanelSize(2) = modelImportScale(m);
    s.CgPanelSize(3) = m.XMin;
    s.CgPanelSize(4) = m.YMin;
    s.CgPanelSize(5) = m.ZMin;
    const double k = 96.0 / s.ModuleMm;
    const double x = m.ImportSizeX * k, y = m.ImportSizeY * k;
    const double offsets[4][2] = {{-x, y}, {y, x}, {x, -y}, {-y, -x}};
    const int o = orientation >= 0 && orientation <= 3 ? orientation : 0;
    s.PickX(1) = float(offsets[o][0]);
    s.PickY(1) = float(offsets[o][1]);
    s.CgPanelSize(1) = float(o);
    s.CgPanelSize(6) = s.PickX(1);
    s.CgPanelSize(7) = s.PickY(1);
    vb::TextWriter out;
    out.print({s.CgDxfPath});
    for (int i = 1; i <= 7; ++i) out.print({s.CgPanelSize(i)});
    for (float f : {m.XMin, m.XMax, m.YMin, m.YMax, m.ZMin, m.ZMax, m.ImportSizeX, m.ImportSizeY,
                    m.ImportSizeH, m.ModelSizeX, m.ModelSizeY, m.ModelSizeH})
        out.print({f});
    out.print({int(m.FaceCount)});
    vb::safeSave(vb::filePath(s.AppDir, kModelInfoFile), out.bytes());
}

bool DXFdsp(ModelImport& m, const dxf::Drawing& drawing, vb::LongWork* work, long long budget) {
    const double xl = m.XMin, xh = m.XMax, yl = m.YMin, yh = m.YMax, zl = m.ZMin, zh = m.ZMax;
    // Across and down with the model values at the edges, as each box shows the model.
    std::array<ViewBox, kModelViews> box;
    auto set = [&](int v, int across, int down, double l, double r, double t, double b) {
        ViewBox& vb = box[size_t(v)];
        const int size = modelViewSize(v);
        vb.canvas = std::make_unique<QImageCanvas>(size, size);
        vb.across = across, vb.down = down;
        vb.left = l, vb.right = r, vb.top = t, vb.bottom = b;
    };
    set(kViewPlan, 0, 1, xl, xh, yh, yl);
    set(kViewTurn0, 0, 1, xl, xh, yh, yl);
    set(kViewTurn1, 1, 0, yh, yl, xh, xl);
    set(kViewTurn2, 0, 1, xh, xl, yl, yh);
    set(kViewTurn3, 1, 0, yl, yh, xl, xh);
    set(kViewFront, 0, 2, xl, xh, zh, zl);
    set(kViewSide, 1, 2, yh, yl, zh, zl);
    for (ViewBox& b : box) b.canvas->cls();

    // The model's picture beside its file, in place of the drawn plan.
    m.NoViewPic = true;
    const std::string picturePath = modelPicturePath(m.ModelPath);
    PanelImage plan, turns;
    if (!picturePath.empty() && plan.load(picturePath) == 0 && turns.load(picturePath) == 0) {
        plan.fitLongerSide(modelViewSize(kViewPlan));
        turns.fitLongerSide(modelViewSize(kViewTurn0));
        auto lay = [&](int v, const QImage& picture) {
            ViewBox& b = box[size_t(v)];
            b.canvas->setScale(
                {0, 0, double(b.canvas->pixelWidth()), double(b.canvas->pixelHeight())});
            b.canvas->drawImage(picture, 0, 0, picture.width(), picture.height());
        };
        lay(kViewPlan, plan.image());
        lay(kViewTurn0, turns.image());
        turns.rotate(18000);
        lay(kViewTurn2, turns.image());
        turns.rotate(9000);
        lay(kViewTurn1, turns.image());
        turns.rotate(18000);
        lay(kViewTurn3, turns.image());
        m.NoViewPic = false;
    }
    for (int v = 0; v < kModelViews; ++v) {
        ViewBox& b = box[size_t(v)];
        b.canvas->setScale(boxScale(b.left, b.right, b.top, b.bottom));
        const bool plan = v <= kViewTurn3;
        if (!plan || m.NoViewPic) b.canvas->filledBox(b.left, b.top, b.right, b.bottom, kWhite);
    }

    // The plan boxes made square: the shorter side lengthened at its far end, the added strip
    // light grey with a black line along the model's edge.
    const double dx = std::fabs(xh - xl), dy = std::fabs(yh - yl), dz = std::fabs(zh - zl);
    if (dx != dy) {
        const int shortAxis = dx > dy ? 1 : 0;
        const double p = std::fabs(dx - dy);
        for (int v = kViewPlan; v <= kViewTurn3; ++v) {
            ViewBox& b = box[size_t(v)];
            const bool acrossShort = b.across == shortAxis;
            double& from = acrossShort ? b.left : b.top;
            double& to = acrossShort ? b.right : b.bottom;
            const double edge = to;
            to = to + (to >= from ? p : -p);
            b.canvas->setScale(boxScale(b.left, b.right, b.top, b.bottom));
            if (acrossShort) {
                b.canvas->filledBox(edge, b.top, to, b.bottom, kLightGrey);
                b.canvas->line(edge, b.top, edge, b.bottom, kBlack);
            } else {
                b.canvas->filledBox(b.left, edge, b.right, to, kLightGrey);
                b.canvas->line(b.left, edge, b.right, edge, kBlack);
            }
        }
    }
    // The elevation boxes made square by centring.
    for (int v : {kViewFront, kViewSide}) {
        ViewBox& b = box[size_t(v)];
        const double d = b.across == 0 ? dx : dy;
        const double h = std::fabs(dz - d) / 2;
        double& lo = dz > d ? b.left : b.top;
        double& hi = dz > d ? b.right : b.bottom;
        if (dz == d) continue;
        lo += lo <= hi ? -h : h;
        hi += hi >= lo ? h : -h;
        b.canvas->setScale(boxScale(b.left, b.right, b.top, b.bottom));
    }

    auto edge = [&](ViewBox& b, const ModelFace& f, int i, int j) {
        b.canvas->line(axisValue(f, b.across, i), axisValue(f, b.down, i),
                       axisValue(f, b.across, j), axisValue(f, b.down, j), f.colour);
    };
    auto samePlan = [](const ModelFace& f, int i, int j) {
        return f.x[size_t(i)] == f.x[size_t(j)] && f.y[size_t(i)] == f.y[size_t(j)];
    };
    const bool done = drawFaceModel(
        drawing,
        [&](const ModelFace& f) {
            if (m.NoViewPic) {
                std::array<std::pair<int, int>, 4> edges{{{0, 1}, {1, 2}, {2, 3}, {0, 3}}};
                size_t n = 4;
                if (samePlan(f, 3, 2)) edges[2] = {0, 2}, n = 3;
                for (int v = kViewPlan; v <= kViewTurn3; ++v)
                    for (size_t e = 0; e < n; ++e)
                        if (!samePlan(f, edges[e].first, edges[e].second))
                            edge(box[size_t(v)], f, edges[e].first, edges[e].second);
            }
            for (int v : {kViewFront, kViewSide})
                for (auto [i, j] : {std::pair{0, 1}, {1, 2}, {2, 3}, {0, 3}})
                    edge(box[size_t(v)], f, i, j);
        },
        work, budget, m.FaceCount > 0 ? m.FaceCount : kMaxModelFaces);
    for (int v = 0; v < kModelViews; ++v)
        m.views[size_t(v)] = box[size_t(v)].canvas->image().copy();
    return done;
}

}  // namespace brak
