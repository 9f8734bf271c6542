// Configuration, page and status commands: IN DF IP IR SC IW RO PG AF AH BP SP PC CR NP MC MT
// ST CO IC WD.
#include <algorithm>
#include <cmath>

#include "plotview/interp/interpreter.h"

namespace garvine {

int Interpreter::hIN() {
    paramCount_ = 0;
    if (pageAdvancePending_) {
        MovePen(0, 0);
        penDown_ = 0;
        pageDrawn_ = false;
        pageAdvancePending_ = 0;
    }
    ResetGraphics();
    return 0;
}

int Interpreter::hDF() {
    ApplyDefaults();
    return 0;
}

int Interpreter::hIP() {
    SetP1P2(0);
    return 0;
}

int Interpreter::hIR() {
    SetP1P2(1);
    return 0;
}

int Interpreter::hSC() {
    int n = paramCount_;
    if (n == 0) {
        ScalingOff();
        return 0;
    }
    if (n < 0 || n < 4) {
        ReportParamCountError(".");
        return 1;
    }
    double xmin = realParams_[0], xmax = realParams_[1], ymin = realParams_[2],
           ymax = realParams_[3];
    int type = n >= 5 ? int(std::trunc(std::clamp(realParams_[4], -1e6, 1e6))) : 0;
    if (type == 0) {
        if (xmin == xmax || ymin == ymax) {
            ReportRangeError(",zero range in X or Y.");
            return 1;
        }
    } else if (type == 1) {
        if (n != 5 && n != 7) {
            ReportParamCountError(", expecting bottom or left argument.");
            return 1;
        }
        if (xmin == xmax || ymin == ymax) {
            ReportRangeError(", zero range in X or Y.");
            return 1;
        }
        double left = n == 7 ? realParams_[5] : 50, bottom = n == 7 ? realParams_[6] : 50;
        left = std::clamp(left, 0.0, 100.0) * 0.01;
        bottom = std::clamp(bottom, 0.0, 100.0) * 0.01;
        double sx = (p2x_ - p1x_) / (xmax - xmin), sy = (p2y_ - p1y_) / (ymax - ymin);
        if (std::fabs(sy) < std::fabs(sx)) {
            double W = sy != 0 ? (p2x_ - p1x_) / sy : 0;
            xmin = xmin - (W - (xmax - xmin)) * left;
            xmax = xmin + W;
        } else {
            double H = sx != 0 ? (p2y_ - p1y_) / sx : 0;
            ymin = ymin - (H - (ymax - ymin)) * bottom;
            ymax = ymin + H;
        }
    } else if (type == 2) {
        double fx = xmax, fy = ymax;
        if (fx == 0 || fy == 0) {
            ReportRangeError("x-factor or y-factor in type-2 SC instruction is zero.");
            return 1;
        }
        xmax = xmin + std::fabs(p2x_ - p1x_) / fx;
        ymax = ymin + std::fabs(p2y_ - p1y_) / fy;
    } else {
        ReportParamCountError(".");
        return 1;
    }
    if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) ||
        !std::isfinite(ymax) || xmin == xmax || ymin == ymax)
        return 1;  // a degenerate window keeps the scaling as it was
    SetUserScaling(xmin, xmax, ymin, ymax);
    scalingOn_ = true;
    return 0;
}

int Interpreter::hIW() {
    int n = paramCount_;
    if (n == 0) {
        iwOn_ = false;
        return 0;
    }
    if (n != 4) {
        ReportParamCountError(".");
        return 1;
    }
    if (realParams_[0] == realParams_[2] || realParams_[1] == realParams_[3]) {
        ReportWarning("zero range in X or Y.");
        return 1;
    }
    iwOn_ = true;
    iwUnits_ = CurrentUnitsKind();
    iwX1_ = realParams_[0], iwY1_ = realParams_[1], iwX2_ = realParams_[2], iwY2_ = realParams_[3];
    return 0;
}

int Interpreter::hRO() {
    if (paramCount_ == 0) {
        rotation_ = 0;
        return 0;
    }
    if (paramCount_ < 0) {
        ReportParamCountError(".");
        return 1;
    }
    double v = realParams_[0];
    if (v == 0)
        rotation_ = 0;
    else if (v == 90)
        rotation_ = 1;
    else if (v == 180)
        rotation_ = 2;
    else if (v == 270)
        rotation_ = 3;
    else
        ReportRangeError(".");
    if (paramCount_ > 1) ReportParamCountError(".");
    return 0;
}

// The page of an HP-GL/2 job: the sheet's hard-clip area, with the origin of the plotter units
// at its lower left corner, as on every HP-GL/2 device (a plotter's and PCL's picture frame),
// so the page lies on the sheet whichever way the emulated plotter centres its paper.
void Interpreter::usePageFrame() {
    paper_ = paperSheet_;
    hcXMin_ = sheetClip_[0], hcXMax_ = sheetClip_[1], hcYMin_ = sheetClip_[2],
    hcYMax_ = sheetClip_[3];
    frameX_ = (long long)std::trunc(hcXMin_), frameY_ = (long long)std::trunc(hcYMin_);
    for (int i : {0, 1, 4, 6, 8, 9}) paper_[i] -= double(frameX_);
    for (int i : {2, 3, 5, 7, 10, 11}) paper_[i] -= double(frameY_);
    hcXMin_ -= double(frameX_), hcXMax_ -= double(frameX_);
    hcYMin_ -= double(frameY_), hcYMax_ -= double(frameY_);
    pageFrame_ = true;
}

// HP-GL/2 entered from PCL (ESC % B): the first entry lays the page out as PCL's picture frame
// does, the hard-clip area with P1 and P2 at its corners; a later entry keeps what the job set.
void Interpreter::enterFromPcl() {
    if (pageFrame_) return;
    usePageFrame();
    paper_[4] = paper_[0], paper_[5] = paper_[2], paper_[6] = paper_[1], paper_[7] = paper_[3];
    callDefault(&Interpreter::hIP);
}

// PS (plot size) in an HP-GL/2 job: the page of length along x and width along y, from the
// page's lower left corner and within the sheet. The hard-clip area becomes the page, and P1
// and P2 its corners; the input window is switched off. PS without parameters keeps the
// sheet's size; any PS of an HP-GL job leaves the paper as it is.
int Interpreter::hPS() {
    if (level_ != 2) return 0;
    const int n = paramCount_;
    if (n < 0 || n > 2) {
        ReportParamCountError(".");
        return 1;
    }
    if ((n >= 1 && realParams_[0] <= 0) || (n == 2 && realParams_[1] <= 0)) {
        ReportRangeError(".");
        return 1;
    }
    usePageFrame();
    const double length = paper_[1] - paper_[0], width = paper_[3] - paper_[2];
    if (n >= 1 && length > 0 && realParams_[0] < length) {
        paper_[1] = paper_[0] + realParams_[0];
        hcXMax_ = hcXMin_ + (hcXMax_ - hcXMin_) * realParams_[0] / length;
    }
    if (n == 2 && width > 0 && realParams_[1] < width) {
        paper_[3] = paper_[2] + realParams_[1];
        hcYMax_ = hcYMin_ + (hcYMax_ - hcYMin_) * realParams_[1] / width;
    }
    if (n >= 1)
        paper_[4] = paper_[0], paper_[5] = paper_[2], paper_[6] = paper_[1], paper_[7] = paper_[3];
    callDefault(&Interpreter::hIP);
    iwOn_ = false;
    return 0;
}

int Interpreter::hPG() {
    MovePen(0, 0);
    penDown_ = 0;
    pageAdvancePending_ = paramCount_ > 0 ? 2 : 1;
    return 0;
}

int Interpreter::hAF() {
    pageDrawn_ = false;
    return 0;
}

int Interpreter::hBP() {
    level_ = 2;  // BP only exists in HP-GL/2
    if (pageDrawn_) {
        pictureName_.clear();
        copyCount_ = 1;
        fileDisposition_ = 0;
    }
    ResetGraphics();
    for (;;) {
        int r = GlReadRealsUpTo(1);
        if (lastEmpty_ || paramCount_ != 1) return r;
        if (lastEnd_ < 0) return -1;
        int kind = intParams_[0];
        if (kind == 1) {
            int c;
            do c = GlReadChar();
            while (c >= 0 && c != '"');
            if (c < 0) return -1;
            pictureName_.clear();
            while ((c = GlReadChar()) >= 0 && c != '"' && pictureName_.size() < 80)
                pictureName_.push_back(char(c));
            if (c < 0) return -1;
        } else if (kind >= 2 && kind <= 4) {
            static const char* missing[] = {", missing number of copies parameter.",
                                            ", missing file disposition code.",
                                            ", missing unfinished plot."};
            static const char* range[] = {"", ", file disposition code.", ", unfinished plot."};
            r = GlReadRealsUpTo(1);
            if (lastEmpty_ || paramCount_ != 1) {
                ReportParamCountError(missing[kind - 2]);
                return r;
            }
            int v = intParams_[0];
            if (kind == 2) {
                copyCount_ = v;
            } else if (v != 0 && v != 1) {
                ReportRangeError(range[kind - 2]);
                return r;
            } else if (kind == 3) {
                fileDisposition_ = v;
            } else {
                plotUnfinished_ = v;
            }
        } else {
            ReportRangeError(", kind parameter.");
            return GlSkipParameters();
        }
        if (lastEnd_ < 0) return -1;
    }
}

int Interpreter::hSP() {
    int pen = paramCount_ > 0 ? intParams_[0] : 0;
    if (pen < 0 || pen > 255) return 1;
    curPenWidth_ = penWidths_[pen];
    if (opt_.colourMode == 2 && pen > 0) pen = 1;
    curPen_ = pen;
    return 0;
}

int Interpreter::hPC() {
    if (level_ == 1) return GlSkipParameters();
    int r = GlReadRealsUpTo(4);
    // The rest of an over-long list is left to the command reader, which skips it.
    int n = paramCount_;
    if (n == 0) {  // every pen back to its colour of the options
        colours_ = opt_.colours;
        return r;
    }
    if (n != 1 && n != 4) {
        ReportWarning("Parameter error.");
        if (n == -1) ReportWarning("Parameter error.");
        return r;
    }
    if (n == 4)
        SetPenColourRgb(intParams_[0], realParams_[1], realParams_[2], realParams_[3]);
    else if (intParams_[0] >= 0 && intParams_[0] <= 255)
        colours_.pen[intParams_[0]] = opt_.colours.pen[intParams_[0]];
    return r;
}

int Interpreter::hCR() {
    int n = paramCount_;
    if (n == 0) {
        for (int i = 0; i < 3; ++i) crMin_[i] = 0, crMax_[i] = 255;
        return 0;
    }
    if (n != 6) {
        ReportWarning("Parameter error.");
        if (n == -1) ReportWarning("Parameter error.");
        return 1;
    }
    for (int i = 0; i < 3; ++i) crMin_[i] = realParams_[2 * i], crMax_[i] = realParams_[2 * i + 1];
    return 0;
}

int Interpreter::hNP() {
    if (paramCount_ <= 0)
        numberOfPens_ = opt_.colourMode == 2 ? 2 : 8;
    else
        numberOfPens_ = std::min(intParams_[0], 257);
    return 0;
}

int Interpreter::hMC() {
    int v = paramCount_ > 0 ? intParams_[0] : 0;
    if (v != 0 && v != 1)
        ReportRangeError(", mode.");
    else
        mergeControl_ = v;
    return 0;
}

int Interpreter::hMT() {
    int v = paramCount_ > 0 ? intParams_[0] : 0;
    if (v < 0 || v > 5)
        ReportRangeError(". type.");
    else
        mediaType_ = v;
    return 0;
}

int Interpreter::hST() {
    int v = paramCount_ > 0 ? intParams_[0] : 0;
    if (!(v == -1 || v == 0 || v == 1 || v == 2 || v == 4)) ReportRangeError(", switch,");
    return 0;
}

// CO, HP-GL/2's comment: the text between its double quotes is passed over whole, whatever it
// holds (semicolons and letters included); a CO without text is a comment too.
int Interpreter::hCO() {
    int c = skipSeparators();
    if (c == '"') {
        GlReadChar();
        do c = GlReadChar();
        while (c >= 0 && c != '"');
        if (c < 0) return -1;
        c = skipSeparators();
    }
    if (c == ';') GlReadChar();
    return c < 0 ? -1 : 0;
}

int Interpreter::hIC() {
    int c = GlReadChar();
    return c < 0 ? -1 : 0;
}

int Interpreter::hWD() {
    std::string text;
    return GlReadLabelText(text);
}

}  // namespace garvine
