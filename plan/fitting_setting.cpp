// The fittings mode's click handler and its opening drawers.
#include "plan/fitting_setting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "common/steps.h"
#include "common/vb_format.h"
#include "core/element_attributes.h"
#include "core/opening_accessory.h"
#include "render/primitives.h"
#include "render/shapes.h"
#include "symbols/fitting_library.h"

namespace brak {

namespace {

using vb::CInt;

// FittingSetTable: accessory code → set number, searched from the first row.
const std::array<std::pair<const char*, int>, 40>& fittingSetTable() {
    // Each number and each code stands once, so the table can be searched both ways. The array
    // size must match the rows: a spare row would hold a null code, which cannot be compared with
    // a string.
    static const std::array<std::pair<const char*, int>, 40> kTable{{
        {"00000", 1},  {"10000", 2},  {"00100", 3},  {"01000", 4},  {"00010", 5},  {"00020", 6},
        {"00030", 7},  {"00040", 8},  {"00050", 9},  {"00060", 10}, {"00001", 11}, {"00002", 12},
        {"00003", 13}, {"10100", 15}, {"11000", 16}, {"10010", 17}, {"10020", 18}, {"10030", 19},
        {"10040", 20}, {"10050", 21}, {"10060", 22}, {"10110", 23}, {"10120", 24}, {"10130", 25},
        {"10140", 26}, {"10150", 27}, {"10160", 28}, {"00110", 29}, {"00120", 30}, {"00130", 31},
        {"00140", 32}, {"00150", 33}, {"00160", 34}, {"10001", 35}, {"01001", 36}, {"10002", 37},
        {"10003", 38}, {"00004", 39}, {"00008", 43}, {"00009", 44},
    }};
    return kTable;
}

bool between(double v, double a, double b) {
    // The bounds may come in either order, and both count as inside.
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// The storm-shutter digit by the side the room lies on: 左雨戸 is 3 indoors and 1 outdoors,
// 右雨戸 2 indoors and 4 outdoors.
std::string ShutterDigitAdjust(std::string code, int roomSide) {
    // Code "00030" with side 0 becomes "00010", which is set 5 instead of 7; with side 1 it stays
    // as it is.
    if (code[3] == '3' && roomSide == 0) code[3] = '1';
    if (code[3] == '4' && roomSide == 1) code[3] = '2';
    return code;
}

// The state of one click, shared by the two setting sequences: the sizes h and n, the accessory
// code, and the plan row i, which must be a found opening before either sequence runs.
struct FittingClick {
    App& app;
    AppState& s;
    TateguPalette& palette;
    vb::Steps steps;
    FittingLibrary names;
    double h = 0, n = 0;
    std::string code;
    int i = 0;

    void draw(void (*drawer)(App&)) {
        // The drawers take no row argument and read it from PickPhase, which therefore holds the
        // row during the call and goes back to 0 after it.
        s.PickPhase = i;
        drawer(app);
        s.PickPhase = 0;
    }

    vb::Answer confirm(const std::string& text) {
        vb::MessageRequest m;
        m.text = text;
        m.title = "建具設定";
        m.buttons = vb::Buttons::OkCancel;
        return app.svc.messages.show(m);
    }

    // Stores the set of `setCode`; a code that has no set is refused with a message.
    void FittingSetStore(const std::string& setCode, int roomSide) {
        std::optional<int> set = fittingSetNumber(setCode);
        if (!set) {
            vb::MessageRequest m;
            m.text = "※　附属品の内容を確認して下さい｡";
            m.title = "建具設定";
            app.ask(m);
            return;
        }
        const int f = s.CurFloor;
        const int attribute = s.PlanElem(6, f, i);
        // Both sizes are converted before any field is written, so a conversion that failed would
        // leave the row untouched.
        const Integer f7 = h, f8 = n;
        // The thousands of field 6 are kept, the hundreds digit takes the room side and the last
        // two digits the set: 2044 with side 1 and set 5 becomes 2105.
        s.PlanElem(6, f, i) = attribute / 1000 * 1000 + roomSide * 100 + *set;
        s.PlanElem(7, f, i) = f7;
        s.PlanElem(8, f, i) = f8;
    }

    // A rain-shutter pocket that the walls beside neither end of its opening hold is drawn
    // where its 左/右 digit puts it; the designer is told so.
    void tellPocketOutsideWalls() {
        const AccessoryPlace place = accessoryPlace(s, s.CurFloor, i);
        if (!place.pocket || place.fits) return;
        vb::MessageRequest m;
        m.text =
            "※　戸袋を納める壁が開口の両側にありません｡\r\n"
            "　　戸袋は指定の側に壁から外れて表示されます｡";
        m.title = "建具設定";
        app.ask(m);
    }

    // Highlights the opening, asks, erases it, stores on OK and draws it again. The erase must
    // come before the store, because the shape is drawn from fields 6 and 7 and new values could
    // leave parts of the old shape standing. After a cancel the last step brings back the old
    // look.
    void ExternalFittingSet(int cls) {
        steps([&] { draw(TateguHilite); });
        vb::Answer a = vb::Answer::Cancel;
        steps([&] {
            a = confirm(cls == kClassExternal ? "◎設定内容に設定します。"
                                              : "◎玄関袖に設定します。");
        });
        steps([&] {
            s.PickPhase = i;
            TateguErase(app);
        });
        if (a == vb::Answer::Ok) {
            if (cls == kClassExternal) {
                steps([&] {
                    const int side = RoomSideTest(s, i);
                    FittingSetStore(ShutterDigitAdjust(code, side), side);
                });
                steps([&] { tellPocketOutsideWalls(); });
            } else {
                // A side panel has a fixed code, set 44, with room side 0 whatever the palette's
                // boxes say, so field 6 ends in 044. The sizes still come from the palette.
                steps([&] { FittingSetStore("00009", 0); });
            }
        }
        steps([&] {
            app.beep();
            app.beep();
        });
        steps([&] { draw(TateguDraw); });
    }

    // Runs the same order as the external setting, highlight, question, erase, store and redraw,
    // but writes a fitting number into field 6 and shows the present setting in the question.
    void RegisteredFittingSet(int cls, int number) {
        const int f = s.CurFloor;
        // The fitting's number goes into the last two digits of field 6: a typed caption
        // whose number does not fit them would change the digits above, so it is refused.
        if (number < 0 || number > 99) return app.beep();
        std::string current;
        steps([&] {
            const int m = s.PlanElem(6, f, i) % 100;
            // Two positive sizes are reported as an external fitting before the number is looked
            // at; the number's name is used when either size is below 1.
            current = s.PlanElem(7, f, i) >= 1 && s.PlanElem(8, f, i) >= 1 ? "外部建具"
                      : m < 1                                              ? "未設定"
                                                                           : names.editorName(m);
        });
        steps([&] { draw(TateguHilite); });
        app.beep();
        vb::Answer a = vb::Answer::Cancel;
        steps([&] {
            a = confirm("選択した建具を設定しますか。\n現在の設定 " + current + "\n    建具高 " +
                        vb::Format(h, "###0") + "㎜\n      内法 " + vb::Format(n, "###0") + "㎜");
        });
        steps([&] {
            s.PickPhase = i;
            TateguErase(app);
        });
        if (a == vb::Answer::Ok) {
            steps([&] {
                int drop = 0;
                if (cls == kClassEntrance) {
                    vb::MessageRequest q;
                    q.text = "内法高を下げますか？";
                    q.title = "建具設定";
                    q.buttons = vb::Buttons::YesNo;
                    // A yes lowers the inner height by PlanSetting(1) less 80: with a setting of
                    // 180, an n of 2000 is stored as 1900.
                    if (app.svc.messages.show(q) == vb::Answer::Yes) drop = s.PlanSetting(1) - 80;
                }
                const bool internal = cls == kClassInternal;
                // Internal fittings are stored with both sizes negated, so 2000 becomes -2000. The
                // sign keeps them apart from external ones when the present setting is read.
                const Integer f7 = internal ? -h : h;
                const Integer f8 = internal ? -n : n - drop;
                // Here the hundreds digit stays as well, unlike in FittingSetStore: 2107 with
                // number 12 becomes 2112.
                s.PlanElem(6, f, i) = s.PlanElem(6, f, i) / 100 * 100 + number;
                s.PlanElem(7, f, i) = f7;
                s.PlanElem(8, f, i) = f8;
            });
        }
        // This step also runs after a cancel, since the opening has been erased by then, and it
        // releases PickPhase.
        steps([&] {
            s.PickPhase = i;
            app.beep();
            TateguDraw(app);
            s.PickPhase = 0;
        });
    }
};

// The registered fitting number of a caption: its first two characters read as a number.
double captionNumber(const std::string& caption) {
    size_t end = 0;
    for (int chars = 0; end < caption.size() && chars < 2; ++chars) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character already begun, so a three-byte
        // character counts as one and is not split.
        while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0) == 0x80)
            ++end;
    }
    return vb::Val(caption.substr(0, end));
}

// The three drawers: one opening through the plan's shape drawers in one colour.
void drawOpening(App& app, int colour) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    const int f = s.CurFloor, i = s.PickPhase;
    c.setDrawMode(DrawMode::Copy);
    const int kind = planElemKind(s.PlanElem(5, f, i));
    // A row of another kind is left undrawn, so a stale PickPhase does not paint a wall or column
    // as an opening.
    if (!attr::isOpeningKind(kind)) return;
    ShapeCorners k = shapeCorners(s, f, i);
    // All eight colour roles get the same value, so one pass highlights or erases the whole shape,
    // whatever parts it has.
    const ShapeColours one{colour, colour, colour, colour, colour, colour, colour, colour};
    drawElementShape(c, kind, k, s.PlanElem(6, f, i), s.PlanElem(7, f, i), WallHalfWidth(s),
                     s.ModuleMm, one, shapeOptions(s, f, i));
}

}  // namespace

std::optional<int> fittingSetNumber(const std::string& accessoryCode) {
    for (const auto& [code, set] : fittingSetTable())
        if (accessoryCode == code) return set;
    return std::nullopt;
}

std::string fittingSetCode(int set) {
    for (const auto& [code, number] : fittingSetTable())
        if (number == set) return code;
    return {};
}

std::string accessoryCode(const TateguPalette& p) {
    std::string code = "00000";
    if (p.ticked[kInsectScreen]) code[0] = '1';
    if (p.ticked[kGrille]) code[1] = '1';
    if (p.ticked[kHandrail]) code[2] = '1';
    // The shutter boxes share one digit, so the first ticked one in the order of the constants
    // wins. The other three boxes each have a digit of their own and combine freely.
    for (int k = kShutterLeft; k <= kShutterRoller; ++k)
        if (p.ticked[static_cast<size_t>(k)]) {
            code[3] = static_cast<char>('0' + k);
            break;
        }
    return code;
}

// Walks the rows in stored order and returns the first match, so where openings overlap, the
// earlier row gets the click.
int OpeningHit(const AppState& s, int px, int py) {
    const int f = s.CurFloor;
    for (int i = 1;; ++i) {
        const int code = s.PlanElem(5, f, i);
        if (code != 0 && attr::isOpeningKind(planElemKind(code))) {
            const double x1 = s.PlanElem(1, f, i), y1 = s.PlanElem(2, f, i);
            const double x2 = s.PlanElem(3, f, i), y2 = s.PlanElem(4, f, i);
            if (between(px, x1, x2)) {
                if (x1 == x2 || y1 == y2) {
                    // An opening parallel to an axis has no tolerance: on a horizontal one, py
                    // must equal y1.
                    if (between(py, y1, y2)) return i;
                } else {
                    // The height of the line at px, measured from the first end, with absolute
                    // distances so that the ends may run either way. From (100, 0) to (0, 50) at
                    // px 60 it is 0 + 50 / 100 * 40 = 20, and py from 11 to 29 hits.
                    const double y = y1 + (y2 - y1) / std::fabs(x2 - x1) * std::fabs(px - x1);
                    if (y - 10 < py && py < y + 10) return i;
                }
            }
        }
        // The end is tested after the row, so row 1 is read even on an empty floor, where its code
        // must be 0.
        if (i >= s.PlanElemNext(1, f) - 1) return 0;
    }
}

// Sets a test point off the opening's midpoint, towards smaller x for a vertical opening and
// greater y for the others, and asks whether a room row holds it. The answer becomes the hundreds
// digit of field 6 and picks the shutter digit.
int RoomSideTest(const AppState& s, int i) {
    const int f = s.CurFloor;
    const double x1 = s.PlanElem(1, f, i), y1 = s.PlanElem(2, f, i);
    const double x2 = s.PlanElem(3, f, i), y2 = s.PlanElem(4, f, i);
    const double d = isBayWindowVariant(s.PlanElem(5, f, i) % 1000) ? 340 : 100;
    const double mx = vb::roundHalfEven((x1 + x2) / 2), my = vb::roundHalfEven((y1 + y2) / 2);
    double qx, qy;
    if (x1 == x2) {
        qx = x1 - d;
        qy = my;
    } else if (y1 == y2) {
        qx = mx;
        qy = y1 + d;
    } else {
        const double slope = (y2 - y1) / (x2 - x1);
        // The point lies d away at right angles to the opening. With slope 0.75 and d 100, y moves
        // by the root of 10000 / 1.5625, which is 80, and x by -0.75 * 80 = -60, together a
        // distance of 100.
        qy = vb::roundHalfEven(my + std::sqrt(d * d / (slope * slope + 1)));
        qx = vb::roundHalfEven((y1 - y2) / (x2 - x1) * (qy - my) + mx);
    }
    for (int j = 1;; ++j) {
        if (j > s.RoomElem.UBound(3)) return 0;  // the row after a full table
        const int kind = s.RoomElem(5, f, j);
        // Rows with code 0, 6 or 18, or with a magnitude above 100, are passed over and cannot
        // make the side 1.
        if (kind != 0 && kind != 6 && kind != 18 && std::abs(kind) <= 100) {
            if (roomHolds(s, f, j, qx, qy)) return 1;
        }
        if (j >= s.RoomElemNext(f)) return 0;
    }
}

// Reads the palette and the cursor, finds the opening and hands over to the sequence for the class
// in InputItem. A click beside every opening ends without a message.
void TateguSet(App& app, TateguPalette& palette) {
    AppState& s = app.s;
    FittingClick c{
        app, s,  palette, vb::Steps(app.reporter()), FittingLibrary(vb::RecordFile(256)), 0,
        0,   {}, 0};
    int px = 0, py = 0;
    if (!c.steps([&] {
            FittingLibrary names = FittingLibrary::open(s.AppDir);
            // The click starts with an empty library and takes over the opened one if it has
            // names.
            if (names.hasNames()) c.names = std::move(names);
        }) &&
        c.steps.left())
        return;
    if (!c.steps([&] {
            c.h = vb::Val(palette.mm[0]);
            c.n = vb::Val(palette.mm[1]);
            c.code = accessoryCode(palette);
            // Cursor positions are a tenth of the element units, so 48.0 becomes 480.
            px = CInt(s.CursorX * 10.0);
            py = CInt(s.CursorY * 10.0);
            c.i = OpeningHit(s, px, py);
        }))
        return;
    if (c.i == 0) return;
    const int cls = s.InputItem;
    if (cls == kClassInternal || cls == kClassEntrance) {
        // An opening clicked before a fitting is chosen: the picker opens, and the fitting chosen
        // there goes to this opening, so that one click sets it. Closed without a choice, it
        // sets nothing.
        std::string& caption = palette.registered[static_cast<size_t>(cls - 1)];
        if (caption.empty() && palette.openPicker) {
            palette.openPicker(app, palette, cls - 1);
            // The class is put back whatever the picker left in InputItem. The caption is a
            // reference into the palette, so the test below sees the picker's choice.
            s.InputItem = cls;
        }
        if (caption.empty()) return;
        // Entrance doors are numbered 80 above their caption: 05 is stored as 85, while 20 would
        // give 100 and is refused with a beep.
        c.RegisteredFittingSet(cls,
                               CInt(captionNumber(caption) + (cls == kClassEntrance ? 80 : 0)));
        return;
    }
    if (cls == kClassExternal || cls == kClassSidePanel) c.ExternalFittingSet(cls);
}

void TateguHilite(App& app) {
    drawOpening(app, 13);
}
void TateguErase(App& app) {
    drawOpening(app, 15);
}
void TateguDraw(App& app) {
    // The colour follows field 7 as it stands now, so this must run after the store to show the
    // new state.
    drawOpening(app, attr::fittingColour(app.s.PlanElem(7, app.s.CurFloor, app.s.PickPhase)));
}

}  // namespace brak
