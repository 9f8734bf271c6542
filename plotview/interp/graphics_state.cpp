// Graphics state and scaling: P1/P2, user scaling, pen moves and the unit conversions; the
// initialisation, the IN and DF resets and the pen colours.
#include <algorithm>
#include <cmath>

#include "plotview/app/paper_db.h"
#include "plotview/interp/interpreter.h"

namespace garvine {

// ---- P1/P2 and scaling

void Interpreter::SetP1P2(int kind) {
    int n = paramCount_;
    auto conv = [&](double vx, double vy, double& x, double& y) {
        // Kind 1 takes percentages of the paper range: 50 on a range from 200 to 1200 gives 700.
        if (kind == 1) {
            x = paper_[0] + vx * (paper_[1] - paper_[0]) * 0.01;
            y = paper_[2] + vy * (paper_[3] - paper_[2]) * 0.01;
        } else {
            x = vx, y = vy;
        }
    };
    if (n == 0) {
        p1x_ = paper_[4], p1y_ = paper_[5], p2x_ = paper_[6], p2y_ = paper_[7];
    } else if (n == 2) {
        double x, y;
        conv(realParams_[0], realParams_[1], x, y);
        // P2 moves by as much as P1, which keeps the size: with P1 (0,0) and P2 (1000,800), a new
        // P1 of (100,50) gives P2 (1100,850). This has to come before the old P1 is overwritten.
        p2x_ += x - p1x_, p2y_ += y - p1y_;
        p1x_ = x, p1y_ = y;
    } else if (n == 4) {
        conv(realParams_[0], realParams_[1], p1x_, p1y_);
        conv(realParams_[2], realParams_[3], p2x_, p2y_);
    } else {
        ReportWarning("missing P2 y-value\n");
        return;
    }
    startPattern();
}

void Interpreter::SetUserScaling(double xmin, double xmax, double ymin, double ymax) {
    // The factors are user units per plotter unit: 0 to 100 across 1000 plotter units gives 0.1.
    // Where P1 and P2 coincide on an axis, 1 is used to avoid dividing by zero.
    double dx = p2x_ - p1x_, dy = p2y_ - p1y_;
    if (dx == 0) dx = 1;
    if (dy == 0) dy = 1;
    scaleFx_ = (xmax - xmin) / dx;
    scaleFy_ = (ymax - ymin) / dy;
    uwXMin_ = xmin, uwXMax_ = xmax, uwYMin_ = ymin, uwYMax_ = ymax;
    // With P1 beyond P2 the difference above is negative; this second change of sign leaves the
    // sign of the factor to xmin and xmax alone.
    if (p1x_ > p2x_) scaleFx_ = -scaleFx_;
    if (p1y_ > p2y_) scaleFy_ = -scaleFy_;
    // A power of two, and its inverse, are exact: multiplying by the one rounds as dividing by
    // the other does.
    auto exactInverse = [](double f) {
        int e;
        const double inverse = 1.0 / f;
        return std::fabs(std::frexp(f, &e)) == 0.5 && std::isnormal(f) && std::isnormal(inverse)
                   ? inverse
                   : 0.0;
    };
    perFx_ = exactInverse(scaleFx_);
    perFy_ = exactInverse(scaleFy_);
}

// Converts the window, the anchor and the hatch spacing from user to plotter units while the
// scaling still stands, so that they keep their place when it goes. The units kind changes along
// with the value, so a later call does not convert it twice, and the scaling flag is cleared last.
void Interpreter::ScalingOff() {
    if (!scalingOn_) return;
    if (iwOn_ && iwUnits_ == 2) {
        UserToPlotter(iwX1_, iwY1_);
        UserToPlotter(iwX2_, iwY2_);
        iwUnits_ = 1;
    }
    if (anchorUnits_ == 2) {
        UserToPlotter(anchorX_, anchorY_);
        anchorUnits_ = 1;
    }
    for (int i = 2; i <= 3; ++i)
        if (hatchUnits_[i] == 2) {
            hatchSpacing_[i] = hatch2pu(i);
            hatchUnits_[i] = 1;
        }
    SizeRecord& s = size_[charSetSel_];
    if (s.kind == 2) {
        UserToPlotter(s.w, s.h);
        s.w *= 39.3701;
        s.h *= 39.3701;
        s.kind = 0;
    }
    if (dirKind_ == 2) {
        UserToPlotter(dirRun_, dirRise_);
        dirKind_ = 0;
    }
    scalingOn_ = false;
}

void Interpreter::MovePen(double x, double y) {
    // The user position is stored first, because UserToPlotter converts x and y in place. The
    // carriage point moves too, so a CP without parameters starts from here.
    penUX_ = x, penUY_ = y;
    UserToPlotter(x, y);
    penPX_ = carX_ = x;
    penPY_ = carY_ = y;
}

void Interpreter::DrawTo(double x, double y) {
    const PathPoint to = pathPoint(x, y);
    pathLine(pathPoint(penUX_, penUY_), to);
    placePen(x, y, to);
}

void Interpreter::plotUserLine(double x0, double y0, double x1, double y1) {
    pathLine(pathPoint(x0, y0), pathPoint(x1, y1));
}

double Interpreter::P1P2Length() const {
    return std::hypot(p2x_ - p1x_, p2y_ - p1y_);
}

double Interpreter::P1P2DeviceLength() const {
    int ax = roundHalfAway(std::trunc(p1x_)), ay = roundHalfAway(std::trunc(p1y_));
    int bx = roundHalfAway(std::trunc(p2x_)), by = roundHalfAway(std::trunc(p2y_));
    PlotterToDevice(ax, ay);
    PlotterToDevice(bx, by);
    return std::hypot(double(bx) - ax, double(by) - ay);
}

int Interpreter::PenMillimetresToPixels(double mm) const {
    // A resolution of 0 gives one pixel; at 600 dots per inch 0.35 mm is 8.27 and becomes 8.
    if (opt_.resX == 0) return 1;
    int v = roundHalfAway(opt_.resX * mm * 0.03937007874015748);
    return std::clamp(v, 1, 1000);
}

double Interpreter::ChordAngle(double tol, double r) const {
    // In mode 0 the tolerance is already an angle in degrees; otherwise it is a distance. Radius
    // 100 and distance 1 give acos(0.99), or 8.1 degrees. Limiting the distance to the diameter
    // keeps the argument from falling below -1. In that mode a radius of 0 gives NaN, which a
    // caller has to expect.
    if (chordMode_ == 0) return std::clamp(tol, 0.5, 180.0);
    r = std::fabs(r);
    if (tol > 2 * r) tol = 2 * r;
    if (r == 0) return std::nan("");
    return std::acos((r - tol) / r) * 57.2957795;
}

void Interpreter::DrawSymbolAtPen(char c) {
    if (!spend(kSymbolWork)) return;
    double sx = penUX_, sy = penUY_;
    int savedDown = penDown_, savedOrigin = labelOrigin_;
    // Origin 5 and pen down hold for this one label; the pen state, the position and the origin
    // are put back after it.
    labelOrigin_ = 5;
    penDown_ = 1;
    drawLabel(std::string(1, c));
    penDown_ = savedDown;
    MovePen(sx, sy);
    labelOrigin_ = savedOrigin;
}

void Interpreter::SelectPatternSlot(int slot) {
    if (slot < 0 || slot > 8) return;
    workingPattern_ = slots_[slot];
}

void Interpreter::DefaultPatternSlot(int slot, int value) {
    if (slot < 0 || slot > 8) return;
    slots_[slot].rows = slots_[slot].cols = 64;
    slots_[slot].bytes.assign(64 * 64, std::uint8_t(value));
}

// Kind 1 takes run and rise as percentages of the P1-P2 width and height, so DR 1,1 on 10000 by
// 5000 units gives atan2(50, 100), or 26.6 degrees.
double Interpreter::labelAngle() const {
    double a = 0;
    if (dirKind_ == 0)
        a = std::atan2(dirRise_, dirRun_);
    else if (dirKind_ == 1)
        a = std::atan2(dirRise_ * std::fabs(p2y_ - p1y_) * 0.01,
                       dirRun_ * std::fabs(p2x_ - p1x_) * 0.01);
    else {
        double x = dirRun_, y = dirRise_;
        UserToPlotter(x, y);
        a = std::atan2(y, x);
    }
    return a * 57.2957795;
}

// ---- initialisation and resets

void Interpreter::InitInterpreter() {
    // The limits come first, because ResetGraphics places the anchor at the hard-clip corner.
    SetHardClipLimits();
    ResetGraphics();
    disp_ = Disp::Command;
    cmdName_ = "  ";
}

void Interpreter::SetHardClipLimits() {
    PaperLookup r =
        LoadPaperDb(settingsFolder_, opt_.modelCode, opt_.paperCode, opt_.expand, paper_);
    if (!r.fatal.empty()) FatalError(r.fatal);
    paper_ = r.values;
    double fx = opt_.plotterFactorX, fy = opt_.plotterFactorY;
    if (fx != 0 && fx != 1)
        for (int i : {0, 1, 4, 6, 8, 9}) paper_[i] *= fx;
    if (fy != 0 && fy != 1)
        for (int i : {2, 3, 5, 7, 10, 11}) paper_[i] *= fy;
    hcXMin_ = paper_[0], hcXMax_ = paper_[1], hcYMin_ = paper_[2], hcYMax_ = paper_[3];
    if (opt_.magW != 100 || opt_.magH != 100) {
        double W = paper_[1] - paper_[0], H = paper_[3] - paper_[2];
        // Offsets and sizes are percentages of the paper: on a width of 10000 starting at 0, magX
        // 10 and magW 50 clip from 1000 to 6000.
        hcXMin_ = paper_[0] + opt_.magX * W * 0.01;
        hcYMin_ = paper_[2] + opt_.magY * H * 0.01;
        hcXMax_ = hcXMin_ + opt_.magW * W * 0.01;
        hcYMax_ = hcYMin_ + opt_.magH * H * 0.01;
    }
    double ox = opt_.outputFactorX, oy = opt_.outputFactorY;
    if (ox != 0 && ox != 1) hcXMin_ /= ox, hcXMax_ /= ox;
    if (oy != 0 && oy != 1) hcYMin_ /= oy, hcYMax_ /= oy;
    int m = opt_.modelCode, p = opt_.paperCode;
    bool swap = ((m == 2049 || m == 8193) && (p == 0 || p == 5)) ||
                ((m == 8194 || m == 8195) && (p == 0 || p == 2 || p == 5 || p == 7));
    if (swap) {
        std::swap(paper_[0], paper_[2]);
        std::swap(paper_[1], paper_[3]);
        std::swap(paper_[4], paper_[5]);
        std::swap(paper_[6], paper_[7]);
        std::swap(hcXMin_, hcYMin_);
        std::swap(hcXMax_, hcYMax_);
    }
    // Copied after the swap, so that the saved sheet and the working values have the same
    // orientation.
    paperSheet_ = paper_;
    sheetClip_ = {hcXMin_, hcXMax_, hcYMin_, hcYMax_};
    frameX_ = frameY_ = 0;
    pageFrame_ = false;
}

// Runs a command handler as if the command had come without parameters; its result is dropped.
void Interpreter::callDefault(Handler h) {
    paramCount_ = 0;
    (this->*h)();
}

void Interpreter::ResetGraphics() {
    ApplyDefaults();
    MovePen(p1x_, p1y_);
    penDown_ = 0;
    callDefault(&Interpreter::hRO);
    callDefault(&Interpreter::hIP);
    callDefault(&Interpreter::hWU);
    callDefault(&Interpreter::hPW);
    // These widths, given in tenths of a millimetre, must follow hPW, which sets all pens to one
    // pixel.
    if (opt_.penWidthsGiven) {
        for (int pen = 0; pen < 256; ++pen) {
            int code = opt_.penWidthCodes[pen];
            penWidths_[pen] = code != 0 ? PenMillimetresToPixels(code * 0.1) : 1;
        }
    }
    // SP 1 is run by hand, so the count and both parameter arrays have to agree.
    paramCount_ = 1;
    realParams_[0] = 1;
    intParams_[0] = 1;
    hSP();
    paramCount_ = 0;
    ResetFillType();
    for (auto& s : size_) s = SizeRecord{1, 0.75, 1.5};
    pageDrawn_ = false;
    pictureName_.clear();
    copyCount_ = 1;
    fileDisposition_ = 0;
}

void Interpreter::ApplyDefaults() {
    anchorX_ = hcXMin_, anchorY_ = hcYMin_, anchorUnits_ = 1;
    bool a0 = opt_.paperCode == 4;
    for (int set : {1, 0}) {
        size_[set].w = a0 ? 4.305084745762711 : 2.822222222222222;
        size_[set].h = a0 ? 5.644444444444444 : 4.056944444444444;
        fontDefaults(set);
    }
    callDefault(&Interpreter::hDI);
    labelTerm_ = 3, termMode_ = 1;
    callDefault(&Interpreter::hDV);
    callDefault(&Interpreter::hES);
    callDefault(&Interpreter::hFT);
    callDefault(&Interpreter::hIW);
    callDefault(&Interpreter::hLA);
    callDefault(&Interpreter::hLO);
    initLineTypes();
    relativeMode_ = 0;
    polygonMode_ = 0;
    setVertex(0, 0, 0, 1, 1);
    scalingOn_ = false;
    callDefault(&Interpreter::hSI);
    callDefault(&Interpreter::hSL);
    symbolMode_ = 0;
    callDefault(&Interpreter::hSS);
    callDefault(&Interpreter::hTD);
    callDefault(&Interpreter::hUL);
    labelBuffer_.clear();
    callDefault(&Interpreter::hCT);
    callDefault(&Interpreter::hCT);
    callDefault(&Interpreter::hDL);
    callDefault(&Interpreter::hPT);
    callDefault(&Interpreter::hTL);
    callDefault(&Interpreter::hCR);
    callDefault(&Interpreter::hNP);
    mergeControl_ = 0, mediaType_ = 0;
    pageAdvancePending_ = 0;
    // Matches user units to plotter units: with P1 (0,0) and P2 (1000,800) both factors come out
    // as 1. It uses P1 and P2 as they stand at this moment.
    SetUserScaling(std::min(p1x_, p2x_), std::max(p1x_, p2x_), std::min(p1y_, p2y_),
                   std::max(p1y_, p2y_));
    paramCount_ = 0;
}

void Interpreter::SetPenColourRgb(int pen, double r, double g, double b) {
    if (pen < 0 || pen > 255) return;
    double v[3] = {r, g, b};
    std::uint8_t out[3];
    for (int i = 0; i < 3; ++i) {
        double span = crMax_[i] - crMin_[i];
        // A value of 50 in a range of 0 to 100 gives 127.5, cut to 127 below; an empty range gives
        // 0.
        double c = span != 0 ? (v[i] - crMin_[i]) * 255.0 / span : 0;
        if (!std::isfinite(c)) c = 0;
        // The limits keep the conversion to long defined, even where long has 32 bits.
        c = std::clamp(std::trunc(c), -1e9, 1e9);
        out[i] = std::uint8_t(long(c) & 0xFF);
    }
    colours_.pen[pen] = Rgb{out[0], out[1], out[2]};
}

}  // namespace garvine
