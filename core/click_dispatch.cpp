// Canvas input: snapping, pointer figures, readouts, picks by style and the dispatch of a
// completed figure to the edit mode; the zoom-window command.
#include "core/click_dispatch.h"

#include <cmath>

#include "common/vb_format.h"
#include "common/vb_types.h"
#include "core/drawing_bitmap.h"
#include "core/menu_states.h"
#include "core/view.h"

namespace brak {

namespace {

// Turns mouse moves and button presses on the canvas into finished figures for the edit mode. A
// move stores the snapped cursor in AppState and swaps the pointer figures; a press carries no
// place of its own and picks the cursor that the last move left. PickPhase counts the picks made
// so far, and PickX/PickY hold them. Pointer figures are drawn by toggling, so the list kept with
// the drawing window must match what is on screen, or a figure goes on where it should come off.
// When a figure is complete, Croff takes the pointer figures off and the handler of the edit mode
// runs.
constexpr Rgb kCrossColor{255, 0, 0};   // palette 12
constexpr Rgb kRubberColor{128, 0, 0};  // palette 4
constexpr int kItemCgPanel = 17;

// Exact comparison works here because picks are copied from the cursor, not computed again: two
// presses at one snapped place give equal numbers.
bool pickIs(const AppState& s, int k, double x, double y) {
    return s.PickX(k) == x && s.PickY(k) == y;
}
bool cursorIsPick(const AppState& s, int k) {
    return pickIs(s, k, s.CursorX, s.CursorY);
}

// The window that paints the pointer figures over the canvas as it shows it, or none: they are
// then drawn into the canvas.
DrawingWindowHost* paintingHost(App& app) {
    DrawingWindowHost* h = drawingWindowState(app).host;
    return h && app.canvas && h->paintsPointerFigures(app.canvas) ? h : nullptr;
}

// A figure comes on or goes off: into the picture with the not-XOR pen, or over it where the
// window paints it. Either way the canvas is left with the not-XOR pen, as the figures' callers
// expect.
void toggleFigure(App& app, const PointerFigure& f) {
    if (DrawingWindowHost* h = paintingHost(app)) {
        app.canvas->setDrawMode(DrawMode::NotXor);
        h->pointerFigureChanged(f);
    } else {
        // The canvas is used here without a null test, so callers must check app.canvas first, as
        // drawFigure and eraseFigures do.
        drawPointerFigure(*app.canvas, f);
    }
}

// The list belongs to one canvas. When app.canvas has changed since the last call, the list starts
// empty for the new one, so figures of the old canvas are never toggled on the new.
std::vector<PointerFigure>& figuresOn(App& app) {
    DrawingWindowState& w = drawingWindowState(app);
    if (w.figuresCanvas != app.canvas) {
        // Figures the window paints over another canvas go with the list.
        DrawingWindowHost* h = w.host;
        if (h && w.figuresCanvas && h->paintsPointerFigures(w.figuresCanvas))
            for (const PointerFigure& f : w.figures) h->pointerFigureChanged(f);
        w.figures.clear();
        w.figuresCanvas = app.canvas;
    }
    return w.figures;
}

// Draws the figure and keeps the record: a figure drawn where the same figure is already shown
// removes it.
void drawFigure(App& app, PointerFigure f) {
    if (!app.canvas) return;
    std::vector<PointerFigure>& figs = figuresOn(app);
    // figuresOn has to run before this: it may drop the figures of an earlier canvas, and the
    // search below must see the list of the current one.
    toggleFigure(app, f);
    for (auto it = figs.begin(); it != figs.end(); ++it)
        if (it->sameShape(f)) {
            figs.erase(it);
            return;
        }
    figs.push_back(f);
}

template <class Pred>
void eraseFigures(App& app, Pred pred) {
    if (!app.canvas) return;
    std::vector<PointerFigure>& figs = figuresOn(app);
    // Newest first, so overlapping figures come off in the order they went on.
    for (size_t i = figs.size(); i-- > 0;)
        if (pred(figs[i])) {
            // The toggle reads the list element, so it comes before the erase. Walking down by
            // index keeps the rest valid: after entry 2 of 4 is removed, entries 1 and 0 have not
            // moved.
            toggleFigure(app, figs[i]);
            figs.erase(figs.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

PointerFigure lineFig(double x1, double y1, double x2, double y2, Rgb c, PointerFigure::Role r) {
    return {PointerFigure::Line, x1, y1, x2, y2, c, r};
}

// The rubber line from pick k to the cursor becomes a fixed edge from pick k to pick k + 1.
void fixRubberLine(App& app, int from) {
    const AppState& s = app.s;
    PointerFigure edge = lineFig(s.PickX(from), s.PickY(from), s.CursorX, s.CursorY, kRubberColor,
                                 PointerFigure::Fixed);
    if (app.canvas)
        for (PointerFigure& f : figuresOn(app))
            if (f.role == PointerFigure::Rubber && f.sameShape(edge)) {
                // The line is already on screen, so a change of role is enough; drawing it again
                // would toggle it off. As a Fixed figure it now survives the next move, where
                // SakuzTrack erases the other roles.
                f.role = PointerFigure::Fixed;
                return;
            }
    drawFigure(app, edge);
}

// Without a canvas the whole area stands in, so snapping and readouts still have an origin to
// count from.
UserScale currentScale(const App& app) {
    return app.canvas ? app.canvas->scale() : kWholeArea;
}

void drawCross(App& app) {
    const AppState& s = app.s;
    const UserScale sc = currentScale(app);
    drawFigure(app, lineFig(sc.left, s.CursorY, sc.left + sc.width, s.CursorY, kCrossColor,
                            PointerFigure::Cross));
    drawFigure(app, lineFig(s.CursorX, sc.top, s.CursorX, sc.top + sc.height, kCrossColor,
                            PointerFigure::Cross));
    // For this style picks 1 and 2 are not points but the reach of the box to either side of the
    // cursor: with the cursor at X 100, PickX(1) = 10 and PickX(2) = 30 the box runs from 90 to
    // 130. It has the Cross role because it follows the cursor before any pick is made.
    if (s.PickStyle == kPickPlacementBox)
        drawFigure(app, {PointerFigure::Box, s.CursorX - s.PickX(1), s.CursorY - s.PickY(1),
                         s.CursorX + s.PickX(2), s.CursorY + s.PickY(2), kRubberColor,
                         PointerFigure::Cross});
}

// The rubber band of the pick style at the cursor, while picks are pending.
void drawRubber(App& app) {
    AppState& s = app.s;
    if (s.PickPhase <= 0) return;
    const auto R = PointerFigure::Rubber;
    switch (static_cast<int>(s.PickStyle)) {
        case kPickLine:
            drawFigure(app, lineFig(s.PickX(1), s.PickY(1), s.CursorX, s.CursorY, kRubberColor, R));
            break;
        case kPickRect:
            drawFigure(app, {PointerFigure::Box, s.PickX(1), s.PickY(1), s.CursorX, s.CursorY,
                             kRubberColor, R});
            break;
        case kPickThreePoint:
            drawFigure(app, lineFig(s.PickX(1), s.PickY(1), s.CursorX, s.CursorY, kRubberColor, R));
            // From the second pick on, the third point is joined to both earlier picks, so the
            // whole triangle shows.
            if (s.PickPhase >= 2)
                drawFigure(app,
                           lineFig(s.PickX(2), s.PickY(2), s.CursorX, s.CursorY, kRubberColor, R));
            break;
        case kPickCircle:
            // The radius is the larger of the two distances and is left in PickX(2), where it
            // outlives Croff. Centre (100, 100) with the cursor at (124, 148) gives 24 and 48, so
            // PickX(2) becomes 48.
            s.PickX(2) = std::fabs(s.CursorX - s.PickX(1));
            s.PickY(2) = std::fabs(s.CursorY - s.PickY(1));
            if (s.PickX(2) < s.PickY(2)) s.PickX(2) = s.PickY(2);
            drawFigure(app, {PointerFigure::Circle, s.PickX(1), s.PickY(1), s.PickX(2), 0,
                             kRubberColor, R});
            break;
        case kPickPolyline: {
            // The cap keeps the index inside the pick buffers even if the phase were larger.
            int k = std::min<int>(s.PickPhase, kMaxPicks);
            drawFigure(app, lineFig(s.PickX(k), s.PickY(k), s.CursorX, s.CursorY, kRubberColor, R));
            break;
        }
        default:
            break;
    }
}

// What a second Croff draws afresh after the cursor moved: the polyline's edges and its
// rubber band to the new cursor.
void drawPickFigures(App& app) {
    const AppState& s = app.s;
    if (s.PickStyle == kPickPolyline && s.PickPhase >= 2) {
        int n = std::min<int>(s.PickPhase, kMaxPicks);
        // n picks have n - 1 edges: 4 picks give 1-2, 2-3 and 3-4. They are recorded as Fixed, so
        // later moves leave them standing.
        for (int i = 1; i < n; ++i)
            drawFigure(app, lineFig(s.PickX(i), s.PickY(i), s.PickX(i + 1), s.PickY(i + 1),
                                    kRubberColor, PointerFigure::Fixed));
    }
    drawRubber(app);
    if (app.canvas) app.canvas->setDrawMode(DrawMode::Copy);
}

void setPitchIndex(App& app, int index) {
    app.s.PitchIndex = index;
    notifyMain(app);
}

}  // namespace

// Draws one figure so that a second, identical call removes it. That needs the same pen both
// times, hence the forced solid style and width 1. Style, width and current position are put back
// afterwards; the not-XOR mode stays, and callers that go on to draw normally must set the copy
// mode themselves.
void drawPointerFigure(Canvas& c, const PointerFigure& f) {
    const DrawStyle style = c.drawStyle();
    const int width = c.drawWidth();
    const double cx = c.currentX(), cy = c.currentY();
    c.setDrawMode(DrawMode::NotXor);
    c.setDrawStyle(DrawStyle::Solid);
    c.setDrawWidth(1);
    switch (f.kind) {
        case PointerFigure::Line:
            c.line(f.x1, f.y1, f.x2, f.y2, f.color);
            break;
        case PointerFigure::Box:
            c.box(f.x1, f.y1, f.x2, f.y2, f.color);
            break;
        case PointerFigure::Circle:
            // For a circle x2 is the radius and y2 is not used.
            c.circle(f.x1, f.y1, f.x2, f.color, std::nullopt, std::nullopt, 1.0);
            break;
    }
    c.setDrawStyle(style);
    c.setDrawWidth(width);
    c.setCurrent(cx, cy);
}

void erasePointerFigures(App& app) {
    eraseFigures(app, [](const PointerFigure&) { return true; });
}

// Unlike erasePointerFigures, this draws nothing into the canvas: it drops the record after the
// picture has been replaced. Were the record kept, the next figure of the same shape would be
// drawn but struck off the list as if it had been removed. A list that belongs to another canvas
// is left alone.
void forgetPointerFigures(App& app) {
    DrawingWindowState& w = drawingWindowState(app);
    if (w.figuresCanvas != app.canvas) return;
    // The window shows the picture without the figures it painted over it.
    if (DrawingWindowHost* h = paintingHost(app))
        for (const PointerFigure& f : w.figures) h->pointerFigureChanged(f);
    w.figures.clear();
}

std::optional<int> snapPitch(int pitchIndex) {
    // Each pitch is 48 divided by the denominator of the list entry: index 3 stands for 1/6 and
    // gives 8.
    static constexpr int kPitches[] = {48, 24, 12, 8, 4, 2};
    if (pitchIndex < 0) return 2;
    if (pitchIndex > 5) return std::nullopt;
    return kPitches[pitchIndex];
}

double snapToPitch(double v, double origin, int pitch) {
    return origin + static_cast<double>(vb::IDiv(v - origin + pitch - 1, pitch) * pitch);
}

Readouts pointerReadouts(const AppState& s) {
    return pointerReadouts(s, s.PickPhase);
}

Readouts pointerReadouts(const AppState& s, int pickPhase) {
    // One module is 96 canvas units. With ModuleMm at 910 a distance of 48 units reads 48 * 910 /
    // 96 = 455.
    const double f = s.ModuleMm / 96.0;
    double x, y, t;
    if (pickPhase < 1) {
        x = s.CursorX * f;
        y = s.CursorY * f;
        t = 0;
    } else {
        double dx = std::fabs(s.PickX(1) - s.CursorX), dy = std::fabs(s.PickY(1) - s.CursorY);
        x = dx * f;
        y = dy * f;
        // The length is cut to whole canvas units before it is converted. For 48 by 48 units and a
        // module of 910 the root 67.88 becomes 67, and T reads 635 rather than 643.
        t = vb::Int(std::sqrt(dx * dx + dy * dy)) * f;
    }
    return {vb::Format(x, "#####0"), vb::Format(y, "#####0"), vb::Format(t, "#####0")};
}

void SakuzTrack(App& app, double x, double y) {
    AppState& s = app.s;
    // The cursor stays where it was while the hourglass is up, and SakuzPick ignores presses for
    // the same time.
    if (app.svc.ui.pointerIsHourglass()) return;
    // The prompt of the command.
    if (s.InputItem == kItemZoomWindow) {
        // Kept empty during the zoom command, so the first move after it finds no stored prompt
        // and has the mode write its own again.
        s.PromptText.clear();
        app.setMsg(std::string("◎拡大表示領域の") + (s.PickPhase == 0 ? "始" : "終") +
                   "点を指示して下さい。");
    } else if (s.PromptText.empty()) {
        // The text is stored so that the writer is not run again on each move; SakuzPick clears
        // it, because the prompt may depend on the number of picks.
        drawingWindowState(app).modes.writePrompt(app);
        s.PromptText = app.main.Msg;
    }
    const UserScale sc = currentScale(app);
    if (app.canvas) app.canvas->setDrawMode(DrawMode::NotXor);
    // Off with the figures of the last move; the polyline's edges stay.
    eraseFigures(app, [](const PointerFigure& f) { return f.role != PointerFigure::Fixed; });
    // Snap.
    std::optional<int> pitch =
        s.InputItem == kItemZoomWindow ? std::optional<int>(48) : snapPitch(s.PitchIndex);
    // The zoom command uses 48 whatever PitchIndex says. A list index above 5 gives no pitch, and
    // the place is then taken as it comes.
    if (pitch) {
        s.CursorX = static_cast<float>(snapToPitch(x, sc.left, *pitch));
        s.CursorY = static_cast<float>(snapToPitch(y, sc.top, *pitch));
    } else {
        s.CursorX = static_cast<float>(x);
        s.CursorY = static_cast<float>(y);
    }
    // The old figures must be off by now. A move inside one pitch step leaves the cursor
    // unchanged, and a cross of the same shape still in the list would be toggled off instead of
    // shown.
    drawCross(app);
    drawRubber(app);
    showReadouts(app, pointerReadouts(s));
    s.CrossShown = 1;
}

void showReadouts(App& app, const Readouts& r) {
    // Mouse moves come often and most repeat a snapped place, so unchanged texts end here without
    // a refresh of the main window.
    if (r.x == app.main.Label2_2 && r.y == app.main.Label2_3 && r.t == app.main.Label2_4) return;
    app.main.Label2_2 = r.x;
    app.main.Label2_3 = r.y;
    app.main.Label2_4 = r.t;
    notifyMain(app);
}

void Croff(App& app) {
    AppState& s = app.s;
    if (app.canvas) app.canvas->setDrawMode(DrawMode::NotXor);
    erasePointerFigures(app);
    s.CrossShown = 0;
    // The step style's edges are the mode's own figure, drawn with the not-XOR pen.
    if (app.canvas && s.PickStyle == kPickRoof && s.PickPhase > 2) {
        // These edges are not in the figure list, so erasePointerFigures did not reach them;
        // drawing them once more takes them off. Three picks mean two edges.
        int n = std::min<int>(s.PickPhase, kMaxPicks);
        for (int i = 1; i < n; ++i)
            drawPointerFigure(*app.canvas,
                              lineFig(s.PickX(i), s.PickY(i), s.PickX(i + 1), s.PickY(i + 1),
                                      kRubberColor, PointerFigure::Fixed));
    }
    // The polyline and step styles keep the count because the handler that runs after Croff needs
    // to know how many picks there are.
    if (s.PickStyle != kPickPolyline && s.PickStyle != kPickRoof) s.PickPhase = 0;
    if (app.canvas) app.canvas->setDrawMode(DrawMode::Copy);
}

void CmdRestore(App& app) {
    AppState& s = app.s;
    // The slots are those filled by zoomCommand: 1 the input item, 2 the pick style, 3 the phase.
    // The pitch index is not saved and so does not come back.
    s.InputItem = s.SavedCmd(1);
    s.PickStyle = s.SavedCmd(2);
    s.PickPhase = s.SavedCmd(3);
    for (int i = 1; i <= kMaxPicks; ++i) {
        s.PickX(i) = s.SavedPickX(i);
        s.PickY(i) = s.SavedPickY(i);
    }
}

void zoomCommand(App& app) {
    AppState& s = app.s;
    // Saving comes first: Croff below sets PickPhase to 0 for most styles, and the interrupted
    // command would lose its count.
    s.SavedCmd(1) = s.InputItem;
    s.SavedCmd(2) = s.PickStyle;
    s.SavedCmd(3) = s.PickPhase;
    for (int i = 1; i <= kMaxPicks; ++i) {
        s.SavedPickX(i) = s.PickX(i);
        s.SavedPickY(i) = s.PickY(i);
    }
    const ClickDispatcher& modes = drawingWindowState(app).modes;
    // The redraw runs while the input item and pick style are still those of the interrupted
    // command.
    if (s.ViewScale > 0 && s.EditMode != kModeSymbols && modes.hasRedraw(s.EditMode))
        modes.modeRedraw(app);
    else
        Croff(app);
    s.InputItem = kItemZoomWindow;
    s.PickStyle = kPickRect;
    s.PickPhase = 0;
    // Index 0 is pitch 48, the same step that SakuzTrack forces for the zoom box.
    setPitchIndex(app, 0);
}

// Returns the column of Roof.DrawElem whose point is nearest to the cursor, or nothing when none
// lies within 8 units in both X and Y. Coordinates are stored in tenths: with the cursor at X 96,
// a stored 1000 is 100 and qualifies, a stored 1050 is 105 and does not. Of two points equally far
// away the lower index wins.
std::optional<int> roofSnapPoint(const AppState& s) {
    std::optional<int> best;
    double bestDistance = 0;
    const VbArray<Integer>& points = s.Roof.DrawElem;
    for (int i = 1; i <= 100; ++i) {
        if (!points.inBounds(1, i) || !points.inBounds(2, i)) continue;
        double px = points(1, i) / 10.0, py = points(2, i) / 10.0;
        if (px < s.CursorX - 8 || px > s.CursorX + 8 || py < s.CursorY - 8 || py > s.CursorY + 8)
            continue;
        if (px == s.CursorX && py == s.CursorY) return i;
        double d = std::hypot(px - s.CursorX, py - s.CursorY);
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

namespace {

void completeTwoPoint(App& app) {
    AppState& s = app.s;
    // The pointer figures come off before the handler draws, otherwise later toggles would meet a
    // changed picture. The picks themselves are untouched; the second point is the cursor and is
    // not copied to pick 2.
    Croff(app);
    if (s.InputItem == kItemBitmapRegion) {
        BmpSaku(app);
    } else if (s.InputItem == kItemZoomWindow) {
        KakudaiWin(app);
        setPitchIndex(app, 1);
    } else {
        drawingWindowState(app).modes.SakuzMdown(app);
        // Set again after the handler, so the next press starts a new figure whatever phase the
        // handler left.
        s.PickPhase = 0;
    }
}

bool roomsTool(const AppState& s) {
    return s.EditMode == kModeRooms && s.InputItem >= 0 && s.InputItem <= 18;
}

void pickTwoPoint(App& app) {
    AppState& s = app.s;
    if (s.PickPhase == 0) {
        s.PickX(1) = s.CursorX;
        s.PickY(1) = s.CursorY;
        if (s.PickStyle == kPickCircle) {
            // The radius is measured afresh from this centre.
            s.PickX(2) = 0;
            s.PickY(2) = 0;
        }
        s.PickPhase = 1;
        return;
    }
    // A refused press leaves the phase at 1, so the user can simply pick the second point again.
    // One tool of the symbols mode accepts both points in the same place.
    if (cursorIsPick(s, 1) && !(s.EditMode == kModeSymbols && s.InputItem == kItemCgPanel))
        return app.beep();
    // The room tools need an extent in both directions: from (48, 48) a second point at (48, 144)
    // has no width and is refused.
    if (roomsTool(s) && (s.CursorX == s.PickX(1) || s.CursorY == s.PickY(1))) return app.beep();
    completeTwoPoint(app);
}

void pickThreePoint(App& app) {
    AppState& s = app.s;
    if (s.PickPhase == 0) {
        s.PickX(1) = s.CursorX;
        s.PickY(1) = s.CursorY;
        s.PickPhase = 1;
    } else if (s.PickPhase == 1) {
        if (cursorIsPick(s, 1)) return app.beep();
        s.PickX(2) = s.CursorX;
        s.PickY(2) = s.CursorY;
        s.PickPhase = 2;
        fixRubberLine(app, 1);
    } else {
        if (cursorIsPick(s, 1) || cursorIsPick(s, 2)) return app.beep();
        // Three picks that share one X or one Y enclose nothing, for example (0, 0), (48, 0) and
        // (96, 0).
        if (roomsTool(s) && ((s.PickX(1) == s.PickX(2) && s.PickX(2) == s.CursorX) ||
                             (s.PickY(1) == s.PickY(2) && s.PickY(2) == s.CursorY)))
            return app.beep();
        Croff(app);
        // The third point reaches the handler as the cursor; picks 1 and 2 hold the others. Croff
        // has already set the phase to 0.
        drawingWindowState(app).modes.SakuzMdown(app);
    }
}

void pickPolyline(App& app) {
    AppState& s = app.s;
    if (s.EditMode == kModeRoof) {
        if (std::optional<int> i = roofSnapPoint(s)) {
            // The cursor is about to jump to the roof point, so the figures are taken off and
            // drawn afresh. fixRubberLine can then find a rubber line that ends at the new cursor.
            Croff(app);
            s.CursorX = static_cast<float>(s.Roof.DrawElem(1, *i) / 10.0);
            s.CursorY = static_cast<float>(s.Roof.DrawElem(2, *i) / 10.0);
            drawPickFigures(app);
        }
    }
    if (s.PickPhase == 0) {
        s.PickX(1) = s.CursorX;
        s.PickY(1) = s.CursorY;
        s.PickPhase = 1;
        return;
    }
    int last = std::min<int>(s.PickPhase, kMaxPicks);
    if (cursorIsPick(s, last)) return app.beep();
    // The pick buffers end at 20: a 21st point is refused.
    if (s.PickPhase >= kMaxPicks) return app.beep();
    s.PickPhase += 1;
    s.PickX(s.PickPhase) = s.CursorX;
    s.PickY(s.PickPhase) = s.CursorY;
    // Runs after the phase has gone up, so phase - 1 is the pick where the rubber line starts.
    fixRubberLine(app, s.PickPhase - 1);
    // The figure is complete when a pick falls on the first one. The closing point is stored too:
    // a triangle arrives as A, B, C, A with PickPhase at 4.
    if (s.PickPhase >= 3 && pickIs(s, 1, s.PickX(s.PickPhase), s.PickY(s.PickPhase))) {
        Croff(app);
        drawingWindowState(app).modes.SakuzMdown(app);
    }
}

}  // namespace

void SakuzPick(App& app, int button) {
    AppState& s = app.s;
    if (app.svc.ui.pointerIsHourglass()) return;
    if (button == kButtonLeft) {
        switch (static_cast<int>(s.PickStyle)) {
            case kPickLine:
            case kPickRect:
            case kPickCircle:
                pickTwoPoint(app);
                break;
            case kPickThreePoint:
                pickThreePoint(app);
                break;
            case kPickPolyline:
                pickPolyline(app);
                break;
            default:  // 0, 5, 7 and anything else: straight to the mode
                Croff(app);
                drawingWindowState(app).modes.SakuzMdown(app);
                break;
        }
    } else if (s.PickPhase > 0) {
        // For the two-point and three-point styles Croff sets the phase to 0, which gives the
        // picks up.
        app.beep();
        Croff(app);
    }
    s.PromptText.clear();
}

}  // namespace brak
