// The CG panel list, change and move dialogs' logic.
#include "panels/panel_list.h"

#include <cmath>
#include <limits>

#include "common/vb_format.h"
#include "common/vb_types.h"
#include "panels/cg_panel_display.h"
#include "render/views.h"

namespace brak {

namespace {

constexpr int kRows = 5;

float field(const AppState& s, int n, int slot) {
    return s.CgPanel(n, s.CurFloor, slot);
}

// A number read from a box as a Single: 0 for no number and for one a Single cannot hold.
float boxValue(const std::string& text) {
    const double v = vb::Val(text);
    const float f = float(v);
    return std::isfinite(f) ? f : 0.0f;
}

// The colour a panel's text holds: a 32-bit number red + 256 × green + 65536 × blue.
Rgb colourOfText(const std::string& text) {
    const double v = std::nearbyint(vb::Val(text));
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
        return {0, 0, 0};
    const auto c = uint32_t(int32_t(v));
    return {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF)};
}

std::string textOfColour(Rgb c) {
    return std::to_string(c.r + 256 * c.g + 65536 * c.b);
}

// The orientation code of a model panel: field 5 as a 32-bit whole number, \ 10000.
int orientationCode(float f5) {
    const double v = std::nearbyint(double(f5));
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
        return 0;
    return int32_t(v) / 10000;
}

}  // namespace

std::string cgPanelKindName(int kind) {
    static constexpr const char* kNames[9] = {"",     "垂直", "水平",  "垂直透明", "水平透明",
                                              "柱縦", "柱横", "3DDXF", "水平三角"};
    return kind >= 1 && kind <= 8 ? kNames[kind] : "";
}

std::string panelNumber(double v) {
    std::string t = vb::numberText(double(float(v)), true);
    if (t.starts_with('.'))
        t.insert(0, "0");
    else if (t.starts_with("-."))
        t.insert(1, "0");
    return t;
}

PanelPicture panelPictureOf(const AppState& s, int floor, int slot) {
    PanelPicture p;
    const int k = int(s.CgPanel(9, floor, slot));
    const std::string& text = s.CgPanelFile(floor, slot);
    if (k == kPanelPost || k == kPanelBeam) {
        p.kind = PanelPicture::Colour;
        p.colour = colourOfText(text);
    } else if (k == kPanelModel) {
        p.kind = PanelPicture::Model;
        // The view bitmap: the model path with its last four characters made ".bmp".
        if (text.size() >= 4) p.path = text.substr(0, text.size() - 4) + ".bmp";
        p.rotation = orientationCode(s.CgPanel(5, floor, slot));
    } else if (k >= 1 && k <= 8) {
        p.kind = PanelPicture::Texture;
        p.path = text;
    }
    return p;
}

PanelListPage panelListPage(const AppState& s) {
    PanelListPage page;
    const int base = s.PickPhase, floor = s.CurFloor, last = s.CgPanelNext(floor);
    for (int i = 1; i <= kRows; ++i) {
        const int p = base + i;
        if (p > last || p > kCgPanelMax) break;
        const int k = int(field(s, 9, p));
        if (k <= 0 || k >= 9) continue;
        PanelRow& row = page.rows[size_t(i - 1)];
        row.filled = true;
        row.number = std::to_string(p);
        row.kind = cgPanelKindName(k);
        auto set = [&](int cell, double v) { row.cells[size_t(cell)] = panelNumber(v); };
        auto f = [&](int n) { return field(s, n, p); };
        if (k == kPanelPost) {
            set(kCellX1, (f(1) + f(3)) / 2);
            set(kCellY1, f(2));
        } else {
            set(kCellX1, f(1));
            set(kCellY1, f(2));
            set(kCellX2, f(3));
            set(kCellY2, f(4));
        }
        switch (k) {
            case kPanelVertical:
            case kPanelVerticalClear:
                set(kCellH1, f(5));
                set(kCellH2, f(6));
                [[fallthrough]];
            case kPanelHorizontal:
            case kPanelHorizontalClear:
            case kPanelBeam:
                set(kCellL1, f(7));
                set(kCellL2, f(8));
                set(kCellWidth, f(10));
                break;
            case kPanelPost:
                set(kCellH1, f(5));
                set(kCellL1, f(7));
                set(kCellWidth, f(10));
                break;
            case kPanelModel:
                set(kCellL1, f(10));
                break;
            default:  // 水平三角
                set(kCellX3, f(7));
                set(kCellY3, f(8));
                set(kCellL1, f(5));
                set(kCellL2, f(6));
                break;
        }
        row.picture = panelPictureOf(s, floor, p);
    }
    page.next = base + kRows < last;
    page.first = page.previous = base > 0;
    return page;
}

void panelListFirst(AppState& s) {
    s.PickPhase = 0;
}

void panelListPrevious(AppState& s) {
    s.PickPhase = std::max(0, s.PickPhase - kRows);
}

void panelListNext(AppState& s) {
    // The button is enabled only while a later page holds slots, so the base stays in range.
    if (s.PickPhase + kRows < s.CgPanelNext(s.CurFloor)) s.PickPhase = s.PickPhase + kRows;
}

PanelChangeView panelChangeLoad(App& app) {
    AppState& s = app.s;
    CgPanelDspSy(app);
    PanelChangeView v;
    const int p = s.PickPhase;
    auto f = [&](int n) { return field(s, n, p); };
    v.number = std::to_string(p);
    v.kind = int(f(9));
    v.kindName = cgPanelKindName(v.kind);
    v.thirdCorner = v.kind == kPanelTriangle;
    auto show = [&](int box, double value) {
        v.boxShown[size_t(box)] = true;
        v.boxes[size_t(box)] = panelNumber(value);
    };
    switch (v.kind) {
        case kPanelVertical:
        case kPanelVerticalClear:
            show(0, f(5)), show(1, f(7)), show(2, f(6)), show(3, f(8)), show(4, f(10));
            break;
        case kPanelHorizontal:
        case kPanelHorizontalClear:
        case kPanelBeam:
            show(1, f(7)), show(3, f(8)), show(4, f(10));
            break;
        case kPanelPost:
            show(0, f(5)), show(1, f(7)), show(4, f(10));
            v.secondCorner = false;
            break;
        case kPanelModel:
            show(1, f(10));
            break;
        case kPanelTriangle:
            show(1, f(5)), show(3, f(6));
            break;
        default:
            break;
    }
    auto corner = [](double x, double y) { return panelNumber(x) + "," + panelNumber(y); };
    v.corners[0] =
        v.kind == kPanelPost ? corner(float((f(1) + f(3)) / 2), f(2)) : corner(f(1), f(2));
    v.corners[1] = corner(f(3), f(4));
    v.corners[2] = corner(f(7), f(8));
    v.picture = panelPictureOf(s, s.CurFloor, p);
    if (v.picture.kind == PanelPicture::Texture) s.CgWallBmp = v.picture.path;
    return v;
}

void panelChangeApply(App& app, const PanelChangeView& v) {
    AppState& s = app.s;
    const int floor = s.CurFloor, p = s.PickPhase;
    auto set = [&](int n, float value) { s.CgPanel(n, floor, p) = value; };
    auto get = [&](int n) { return s.CgPanel(n, floor, p); };
    auto box = [&](int k) { return boxValue(v.boxes[size_t(k)]); };
    switch (v.kind) {
        case kPanelVertical:
        case kPanelVerticalClear:
            set(5, box(0)), set(7, box(1)), set(6, box(2)), set(8, box(3)), set(10, box(4));
            s.CgPanelFile(floor, p) = s.CgWallBmp;
            break;
        case kPanelHorizontal:
        case kPanelHorizontalClear:
            set(7, box(1)), set(8, box(3)), set(10, box(4));
            s.CgPanelFile(floor, p) = s.CgWallBmp;
            break;
        case kPanelPost: {
            set(5, box(0)), set(7, box(1));
            set(6, get(5)), set(8, get(7));
            set(10, box(4));
            s.CgPanelFile(floor, p) = textOfColour(v.picture.colour);
            // Centred again on the new width, halves rounded up.
            const double half = std::floor(double(box(4)) * 96 / s.ModuleMm * 10 / 2 + 0.5);
            const float c = (get(3) + get(1)) / 2;
            set(1, float(c - half));
            set(3, float(c + half));
            break;
        }
        case kPanelBeam:
            set(7, box(1)), set(8, box(3)), set(10, box(4));
            set(5, get(10) + get(7));
            set(6, get(10) + get(8));
            s.CgPanelFile(floor, p) = textOfColour(v.picture.colour);
            break;
        case kPanelModel:
            set(10, box(1));
            break;
        case kPanelTriangle:
            set(5, box(1)), set(6, box(3));
            s.CgPanelFile(floor, p) = s.CgWallBmp;
            break;
        default:
            break;
    }
}

bool panelChangeDelete(App& app) {
    vb::MessageRequest m;
    m.text = "削除してよろしいですか？";
    m.title = "CGパネル削除確認";
    m.buttons = vb::Buttons::YesNo;
    m.icon = vb::Icon::Question;
    m.defaultButton = 2;
    if (app.ask(m) != vb::Answer::Yes) return false;
    app.s.CgPanel(9, app.s.CurFloor, app.s.PickPhase) = 0;
    return true;
}

bool panelTextureChangeAllowed(App& app, const PanelChangeView& v) {
    if (v.kind != kPanelModel) return true;
    vb::MessageRequest m;
    m.text = "3DDXFのファイルは変更出来ません";
    m.title = "変更不可";
    app.ask(m);
    return false;
}

void panelRedraw(App& app, bool keep) {
    const int slot = app.s.PickPhase;
    app.s.PickPhase = 0;
    PlanRedraw(app);
    app.s.PickPhase = keep ? slot : 0;
}

void panelMove(App& app, int direction, const std::string& distance) {
    AppState& s = app.s;
    const double d = vb::Val(distance);
    if (d > 0 && std::isfinite(d)) {
        const double step = d * 96 / s.ModuleMm * 10;
        double dx = 0, dy = 0;
        switch (direction) {
            case kMoveUp:
                dy = -step;
                break;
            case kMoveLeft:
                dx = -step;
                break;
            case kMoveDown:
                dy = step;
                break;
            default:
                dx = step;
                break;
        }
        const int floor = s.CurFloor, p = s.PickPhase;
        auto shift = [&](int n, double by) {
            s.CgPanel(n, floor, p) = float(s.CgPanel(n, floor, p) + by);
        };
        shift(1, dx), shift(2, dy), shift(3, dx), shift(4, dy);
        if (int(s.CgPanel(9, floor, p)) == kPanelTriangle) shift(7, dx), shift(8, dy);
    }
    panelRedraw(app, true);
}

}  // namespace brak
