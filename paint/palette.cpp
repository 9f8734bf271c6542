// The tool palette's rules.
#include "paint/palette.h"

namespace pennwyl {

namespace {

void call(const std::function<void()>& f) {
    if (f) f();
}

bool ask(const std::function<bool()>& f) {
    return f && f();
}

}  // namespace

void toolButtonClicked(PaintState& s, int index, const PaletteHooks& h) {
    const int next = index + 1, old = s.CurTool;
    if (next != old) {
        // Wind the old tool down; without a canvas there is nothing to end.
        if (old == kToolSelect) {
            call(h.dropPolygon);
        } else if ((old == kToolHatch || old == kToolPart || old == kToolText) &&
                   ask(h.hasCanvas)) {
            s.ToolState = kNothingPending;
            call(h.CancelRegion);
            call(h.DspRst);
        }
        s.CurTool = next;
        switch (next) {
            case kToolSelect:
                if (s.SelShape != s.palette.selShape + 1) {
                    if (ask(h.hasRegion)) {
                        call(h.CancelRegion);
                        call(h.DspRst);
                    }
                    s.SelShape = s.palette.selShape + 1;
                }
                break;
            case kToolHatch:
                if (s.ToolState == kNothingPending && ask(h.hasCanvas)) call(h.HachInt);
                break;
            case kToolPart:
                if (s.ToolState == kNothingPending && ask(h.hasCanvas)) call(h.BuhinFl);
                break;
            case kToolText:
                if (s.ToolState == kNothingPending && ask(h.hasCanvas)) call(h.TextIn);
                break;
            case kToolZoomRange:
                if (ask(h.hasRegion)) call(h.CancelRegion);
                break;
            default:
                break;
        }
    }
    s.palette.colourRunEnabled = s.CurTool == kToolSelect;
}

void selectionShapeChosen(PaintState& s, int index, const PaletteHooks& h) {
    s.palette.selShape = index;
    if (s.CurTool != kToolSelect) {
        // The tool first, so the button's click finds it current and winds nothing down.
        s.CurTool = kToolSelect;
        if (s.ToolState > kNothingPending) s.ToolState = kNothingPending;
    }
    toolButtonClicked(s, kToolSelect - 1, h);
    if (!ask(h.hasCanvas) || s.SelShape == index + 1) return;
    if (ask(h.hasRegion) && !s.palette.protectArea) {
        call(h.CancelRegion);
        call(h.DspRst);
    }
    s.SelShape = index + 1;
}

void lineWidthClicked(PaintState& s, int index, const PaletteHooks& h) {
    s.palette.lineWidth = index;
    // The tool becomes current first, so the button's click winds nothing down.
    if (s.CurTool != kToolLine) s.CurTool = kToolLine;
    toolButtonClicked(s, kToolLine - 1, h);
}

void eraserSizeClicked(PaintState& s, int index, const PaletteHooks& h) {
    s.palette.eraserSize = index;
    if (s.CurTool != kToolEraser) s.CurTool = kToolEraser;
    toolButtonClicked(s, kToolEraser - 1, h);
}

bool takesPickedColour(const PaintState& s, int index) {
    return index != 2 && s.CurTool == kToolColorPick;
}

void setBoxColour(PaintState& s, int index, QRgb colour, const PaletteHooks& h) {
    if (index < 0 || index > 4) return;
    s.palette.colors[size_t(index)] = colour | 0xFF000000u;
    call(h.PatDsp);
}

void ResetTools(PaintState& s) {
    s.CurTool = kToolNone;
}

}  // namespace pennwyl
