// The plan editor's click processor.
#include "plan/heim_input.h"

#include <algorithm>
#include <cmath>

#include "common/steps.h"
#include "common/vb_format.h"
#include "core/menu_states.h"
#include "core/wall_openings.h"
#include "plan/floor_edit.h"
#include "plan/floor_mirror.h"
#include "plan/kigo_input.h"
#include "plan/plan_elements.h"
#include "plan/room_click.h"
#include "plan/symbol_placement.h"
#include "render/element_draw.h"
#include "render/plan_part_redraw.h"
#include "render/primitives.h"
#include "render/shapes.h"
#include "render/views.h"

namespace brak {

namespace {

using vb::CInt;

bool ordersEnds(int item) {
    switch (item) {
        case 0:
        case 1:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
        case 31:
        case 32:
        case 33:
        case 37:
        case 38:
            return true;
        default:
            return false;
    }
}

bool isBayItem(int item) {
    return item == 8 || item == 9 || item == 10 || item == 20 || (item >= 25 && item <= 27) ||
           (item >= 34 && item <= 38);
}

// The number a size box's leading digits form; nothing when empty or outside 10 … 999.
std::optional<int> columnSize(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double v = vb::Val(text);
    if (v < 10 || v > 999) return std::nullopt;
    return static_cast<int>(v);
}

// The box of an element to be stored: its ends, or its point for a column.
PlanBox boxOf(const WorkingElement& e) {
    if (isColumnKind(e.code)) return {e.x1, e.y1, e.x1, e.y1};
    return {e.x1, e.y1, e.x2, e.y2};
}

// One click. Every statement that can fail is a step of its own, so that the error reporter's
// retry repeats that statement alone and its continue goes on with the next: a retried draw
// never stores its element twice.
struct Click {
    App& app;
    HeimPalette& palette;
    AppState& s;
    vb::Steps& steps;
    WorkingElement e;
    double w;

    Canvas* canvas() { return app.canvas; }
    // Whether the call goes on (it was not left at the error reporter).
    bool goesOn() const { return !steps.left(); }

    // PlanElemAdd and the draw of what it stored: false ends the whole call (the floor is full,
    // or the call was left).
    bool add() {
        AddOutcome out{AddResult::Duplicate};
        PlanElemChange change(app, {boxOf(e)});
        if (!steps([&] { out = addPlanElement(s, e); })) return goesOn();
        if (out.result == AddResult::Full) {
            steps([&] { showPlanFullMessage(app); });
            return false;
        }
        if (out.result == AddResult::Duplicate) {
            int item = s.InputItem;
            if (!((item == 4 || item == 5) && e.code == 3)) steps([&] { app.beep(); });
            s.PickPhase = 0;
            return goesOn();
        }
        s.PickPhase = out.index;
        // An element that cuts a wall as drawn, or a wall drawn cut, is drawn with the floor
        // around it.
        steps([&] { out.wallsCut ? change.redraw() : PlanElemDraw(app); });
        return goesOn();
    }

    bool column(int code, int x, int y) {
        e = WorkingElement{x, y, 0, 0, code, false, 0, 0};
        return add();
    }

    void guide() {
        Canvas* c = canvas();
        if (!c) return;
        steps([&] {
            switch (static_cast<int>(s.InputItem)) {
                case 0:
                    BoxDraw(*c, e.x1, e.y1, e.x2, e.y2, 6);
                    break;
                case 1:
                    LineDot(*c, e.x1, e.y1, e.x2, e.y2, 6);
                    break;
                default:
                    CircleDraw(*c, s.PickX(1) * 10.0, s.PickY(1) * 10.0, s.PickX(2) * 10.0, 6);
                    break;
            }
        });
        if (s.InputItem == 2) s.PickX(2) = 0;
    }

    bool walls(int item) {
        e.code = (item == 6 || item == 9) ? 8 : (item == 7 || item == 10) ? 18 : 1;
        if (!add()) return false;
        int px = CInt(s.PickX(1) * 10.0), py = CInt(s.PickY(1) * 10.0);
        int cx = CInt(s.CursorX * 10.0), cy = CInt(s.CursorY * 10.0);
        if (item == 4 || item == 5) {
            bool bay = e.bay;
            if (!column(3, px, py)) return false;
            if (item == 4 && !column(3, cx, cy)) return false;
            e.bay = bay;
        }
        return true;
    }

    bool columns(int item) {
        static constexpr int kCodes[] = {3, 9, 10, 12, 13, 14, 15, 16, 17, 3};
        e.code = kCodes[item - 11];
        e.x2 = e.y2 = 0;
        if (item == 12 || item == 13) {
            e.x2 = e.x1;
            e.y2 = e.y1;
        } else if (item == 17 || item == 19) {
            auto d = columnSize(palette.sizeText[0]);
            if (!d) return false;
            e.attr = *d;
        } else if (item >= 14 && item <= 18) {
            auto across = columnSize(palette.sizeText[1]);
            if (!across) return false;
            auto along = columnSize(palette.sizeText[0]);
            if (!along) return false;
            e.attr = *across;
            e.attr2 = *along;
        }
        return add();
    }

    bool door(int item) {
        int cx = CInt(s.CursorX * 10.0), cy = CInt(s.CursorY * 10.0);
        int hinge = 0, side = 0;
        if (!steps([&] {
                hinge = orderEnds(e) ? 1 : 0;
                side = doorSideDigit(e, cx, cy);
            }))
            return goesOn();
        if (item == 31 || item == 37) hinge = 2;
        int kind = item - (item >= 34 ? 6 : 0);
        e.code = kind == 28 ? 5 : kind == 29 ? 11 : 4;
        e.attr = hinge * 10000 + side * 1000;
        return add();
    }

    bool innerShoji() {
        std::optional<int> hit;
        if (!steps([&] { hit = slidingDoorAt(s, e.x1, e.y1); }) || !hit) return goesOn();
        int f = s.CurFloor, i = *hit;
        WorkingElement door{s.PlanElem(1, f, i),
                            s.PlanElem(2, f, i),
                            s.PlanElem(3, f, i),
                            s.PlanElem(4, f, i),
                            2,
                            false,
                            0,
                            0};
        bool yes = false;
        steps([&] {
            app.beep();
            vb::MessageRequest q;
            q.text = std::string("◎取付け方向は") +
                     (door.x1 == door.x2 ? "左側ですか？" : "下側ですか？");
            q.title = "取付け方向";
            q.buttons = vb::Buttons::YesNo;
            yes = app.svc.messages.show(q) == vb::Answer::Yes;
        });
        if (!goesOn()) return false;
        WorkingElement shoji;
        steps([&] { shoji = innerShojiBeside(door, yes); });
        if (s.PlanElemNext(1, f) > kPlanElemLimit) {
            steps([&] { showPlanFullMessage(app); });
            return false;
        }
        PlanElemChange change(app, {boxOf(door), boxOf(shoji)});
        int a = yes ? 1 : 2, b = yes ? 2 : 1;
        steps([&] {
            s.PlanElem(6, f, i) = s.PlanElem(6, f, i) % 10000 + a * 10000;
            shoji.attr = s.PlanElem(6, f, i) % 10000 + b * 10000;
        });
        e = shoji;
        AddOutcome out{AddResult::Duplicate};
        if (steps([&] { out = addPlanElement(s, e); }) && out.result == AddResult::Duplicate)
            steps([&] { app.beep(); });
        if (out.wallsCut) steps([&] { change.redraw(); });
        if (Canvas* c = canvas())
            steps([&] {
                ElemShape2(*c, e.x1 / 10.0, e.y1 / 10.0, e.x2 / 10.0, e.y2 / 10.0, e.attr, e.attr2,
                           w, 0);
            });
        return goesOn();
    }

    // Deleting (items 40 and 41): every element under the point, or wholly inside the range.
    void PlanElemDelete(int item) {
        std::vector<int> hits;
        if (steps([&] {
                hits = item == 40 ? planElemsAtPoint(s, e.x1, e.y1)
                                  : planElemsInRange(s, e.x1, e.y1, e.x2, e.y2);
            }))
            eraseAndDelete(hits);
    }

    void eraseAndDelete(const std::vector<int>& hits) {
        int f = s.CurFloor;
        // A wall drawn cut, or an element cutting one, changes what is drawn of other elements:
        // the floor is drawn anew after the delete.
        bool cutsWalls = false;
        steps([&] {
            const auto drawn = sharedWallsAsDrawn(s, f);
            cutsWalls =
                std::any_of(hits.begin(), hits.end(), [&](int i) { return drawn->involves(i); });
        });
        std::vector<PlanBox> boxes;
        for (int i : hits) boxes.push_back(planElemBox(s, f, i));
        PlanElemChange change(app, cutsWalls ? boxes : std::vector<PlanBox>{});
        const ShapeColours white{15, 15, 15, 15, 15, 15, 15, 15};
        // Erasing, the beep and the deletion are steps of their own: an erase that fails and is
        // continued after still deletes the element. Where the floor is drawn anew after, the
        // erase would be drawn over.
        for (int i : hits) {
            steps([&] {
                if (Canvas* c = canvas(); c && !cutsWalls) {
                    c->setDrawMode(DrawMode::Copy);
                    ShapeCorners k = shapeCorners(s, f, i);
                    drawElementShape(*c, planElemKind(s.PlanElem(5, f, i)), k, s.PlanElem(6, f, i),
                                     s.PlanElem(7, f, i), w, s.ModuleMm, white,
                                     {.accessory = shapeOptions(s, f, i).accessory});
                }
            });
            steps([&] { app.beep(); });
            steps([&] { s.PlanElem(5, f, i) = 0; });
        }
        keepWallsAsDrawnAfter(s, f, hits);
        if (cutsWalls) steps([&] { change.redraw(); });
    }

    // The area of a closed outline (item 42), added to the floor's total.
    void MensekiCalc() {
        steps([&] { app.beep(); });
        int phase = s.PickPhase;
        if (Canvas* c = canvas())
            steps([&] {
                for (int i = 1; i < phase && i < 20; ++i)
                    LineSolid(*c, s.PickX(i) * 10.0, s.PickY(i) * 10.0, s.PickX(i + 1) * 10.0,
                              s.PickY(i + 1) * 10.0, 13);
            });
        steps([&] {
            s.FloorArea(s.CurFloor) =
                static_cast<float>(s.FloorArea(s.CurFloor) + outlineArea(s, phase));
        });
        steps([&] { setFloorLabel(app, planFloorLabel(app, s.CurFloor)); });
    }

    // The message of the table of the target floor that has no room for the copy.
    void showFloorFullMessage(FloorTable full) {
        switch (full) {
            case FloorTable::Drafting:
                showKigoFullMessage(app);
                break;
            case FloorTable::Rooms:
                showRoomFullMessage(app);
                break;
            case FloorTable::Plan:
                showPlanFullMessage(app);
                break;
        }
    }

    // The current floor mirrored left to right (item 44) and top to bottom (item 43).
    void FloorMirrorX() { mirrorFloor(s, MirrorAxis::LeftRight, steps); }
    void FloorMirrorY() { mirrorFloor(s, MirrorAxis::TopBottom, steps); }

    // The floor copy (item 45) onto the floor the user names.
    void KaiCopy() {
        while (goesOn()) {
            std::string answer;
            if (!steps([&] {
                    s.DlgText.clear();
                    if (palette.chooseFloor) palette.chooseFloor(app);
                    answer = s.DlgText;
                }))
                return;
            if (answer.empty()) return;
            double n = vb::Val(answer);
            if (n != s.CurFloor && n >= 1 && n <= s.PlanSetting(9)) {
                int target = static_cast<int>(n);
                std::optional<FloorTable> full;
                if (steps([&] { full = copyFloor(s, target); }) && full)
                    steps([&] { showFloorFullMessage(*full); });
                return;
            }
            steps([&] { app.beep(); });
        }
    }

    // Item 50 loads the chosen symbol and sets the placement box; item 39 places it.
    bool symbol(int item) {
        if (item == kItemSymbolLoad) {
            for (int k = 1; k <= 2; ++k) s.PickX(k) = s.PickY(k) = 0;
        }
        if (symbolNumberOfCaption(palette.symbolCaption) == 0) return false;
        std::optional<SymbolLibraryFile> lib;
        if (!steps([&] { lib = SymbolLibraryFile::open(s.AppDir, SymbolLibrary::Plan); }))
            return false;
        if (lib->missing()) {
            // The library ships with the program; its absence is reported, never made good by
            // creating an empty one.
            app.errCheck(vb::kErrFileNotFound);
            return false;
        }
        std::optional<LoadedSymbol> sym;
        if (!steps(
                [&] { sym = loadPlanSymbol(*lib, palette.symbolCaption, palette.angleCaption); }) ||
            !sym)
            return false;
        if (sym->rows.taken() == 0) {
            vb::MessageRequest m;
            m.text = "内容が登録されていません｡";
            m.title = "登録記号入力";
            steps([&] { app.ask(m); });
            return false;
        }
        if (item == kItemSymbolLoad) {
            steps([&] { setPlacementBox(s, *sym); });
            return goesOn();
        }
        int x = 0, y = 0;
        if (!steps([&] { placementAnchor(s, *sym, x, y); })) return false;
        vb::MessageRequest q;
        q.text = "選んだ記号を入れますか？";
        q.title = "登録記号入力";
        q.buttons = vb::Buttons::YesNo;
        bool yes = false;
        steps([&] { yes = app.svc.messages.show(q) == vb::Answer::Yes; });
        if (!yes) return goesOn();
        int keep = s.PickPhase;
        const std::vector<PlacedItem> placed = placePlanSymbol(s, *sym, x, y, steps);
        // The symbol's openings laid on walls, or its walls drawn cut, are drawn with the floor.
        bool cut = false;
        DrawnWalls drawn;
        steps([&] {
            drawn = wallsAsDrawn(s, s.CurFloor);
            cut = std::any_of(placed.begin(), placed.end(), [&](const PlacedItem& p) {
                return !p.drafting && drawn.involves(p.index);
            });
        });
        if (cut) {
            steps([&] { PlanRedraw(app); });
        } else {
            for (const PlacedItem& p : placed) {
                s.PickPhase = p.index;
                steps([&] {
                    if (p.drafting)
                        KigoElemDraw(app);
                    else
                        PlanElemDraw(app, drawn);
                });
            }
        }
        s.PickPhase = keep;
        return goesOn();
    }

    // The dispatch on InputItem; false is an early end that keeps PickPhase.
    bool run() {
        int item = s.InputItem;
        if (item >= 0 && item <= 2) {
            guide();
        } else if (item >= 3 && item <= 10) {
            return walls(item);
        } else if (item >= 11 && item <= 20) {
            return columns(item);
        } else if ((item >= 21 && item <= 23) || (item >= 25 && item <= 27)) {
            int panels = item - 19 - (item >= 24 ? 4 : 0);
            e.code = 2;
            e.attr = panels * 1000;
            return add();
        } else if (item == 24) {
            return innerShoji();
        } else if ((item >= 28 && item <= 31) || (item >= 34 && item <= 37)) {
            return door(item);
        } else if (item == 32 || item == 38 || item == 33) {
            e.code = item == 33 ? 7 : 6;
            return add();
        } else if (item == kItemSymbolPlace || item == kItemSymbolLoad) {
            return symbol(item);
        } else if (item == 40 || item == 41) {
            PlanElemDelete(item);
        } else if (item == 42) {
            MensekiCalc();
        } else if (item == kItemMirrorLeftRight) {
            FloorMirrorX();
        } else if (item == kItemMirrorTopBottom) {
            FloorMirrorY();
        } else if (item == kItemFloorCopy) {
            KaiCopy();
        }
        return goesOn();
    }
};

WorkingElement workingElement(const AppState& s) {
    WorkingElement e;
    auto st = [](float v) { return CInt(v * 10.0); };
    switch (static_cast<int>(s.PickStyle)) {
        case kPickNone:
        case kPickPlacementBox:
            e.x1 = st(s.CursorX);
            e.y1 = st(s.CursorY);
            break;
        case kPickLine:
        case kPickRect:
        case kPickCircle:
            e.x1 = st(s.PickX(1));
            e.y1 = st(s.PickY(1));
            e.x2 = st(s.CursorX);
            e.y2 = st(s.CursorY);
            break;
        case kPickThreePoint:
            e.x1 = st(s.PickX(1));
            e.y1 = st(s.PickY(1));
            e.x2 = st(s.PickX(2));
            e.y2 = st(s.PickY(2));
            break;
        default:
            break;
    }
    int item = s.InputItem;
    int style = s.PickStyle;
    if (style >= kPickLine && style <= kPickThreePoint && ordersEnds(item)) orderEnds(e);
    if (item == 41) {
        if (e.x1 > e.x2) std::swap(e.x1, e.x2);
        if (e.y1 > e.y2) std::swap(e.y1, e.y2);
    }
    e.bay = isBayItem(item);
    return e;
}

}  // namespace

void showPlanFullMessage(App& app) {
    // The plan editor's capacity box comes without a beep.
    vb::MessageRequest m;
    m.text = "データの容量に達しました｡保存して終って下さい｡";
    m.title = "平面図入力エラー";
    m.icon = vb::Icon::Critical;
    app.svc.messages.show(m);
}

void HeimInput(App& app, HeimPalette& palette) {
    AppState& s = app.s;
    vb::Steps steps(app.reporter());
    Click click{app, palette, s, steps, {}, WallHalfWidth(s)};
    if (!steps([&] { click.e = workingElement(s); }) && steps.left()) return;
    // Anything that escapes a step is reported once and ends the call, as the click's event
    // guard would: the click is never run a second time.
    bool normalEnd = false;
    vb::guardEvent(app.reporter(), [&] { normalEnd = click.run(); });
    if (normalEnd && !steps.left()) s.PickPhase = 0;
}

}  // namespace brak
