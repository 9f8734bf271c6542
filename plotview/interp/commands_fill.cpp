// Fill type and hatch commands: FT AC PT RF UF, the hatch spacing in plotter units and the
// hatching of an axis-parallel rectangle.
#include <algorithm>
#include <cmath>

#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {
// Carries out the commands that choose how areas are filled and keeps the geometry that hatching
// needs. hFT turns a type number into one index, and that index addresses the spacing, angle and
// units arrays that hatch2pu reads. Most handlers find their parameters ready in paramCount_,
// intParams_ and realParams_, while hRF and hUF read on through their own lists and watch
// lastEmpty_ and lastEnd_. hRF fills the pattern slots and hFT selects from them, so a slot has to
// be defined before the FT that selects it.
constexpr int kMaxPatternSide = 255;  // RF rows and columns are clamped to this
}  // namespace

int Interpreter::hFT() {
    int n = paramCount_;
    int type = n > 0 ? intParams_[0] : 1;
    if (n < 0) {
        ReportRangeError(", type.");
        return 1;
    }
    int index = -1;
    if (level_ == 2) {
        if (type >= 1 && type <= 4)
            index = type - 1;
        else if (type == 10)
            index = 4;
        else if (type == 11)
            index = 5;
    } else {
        // Outside level 2 the numbers lead elsewhere: type 5 gives index 6, type 6 gives index 7,
        // and type 11 is refused.
        if (type >= 1 && type <= 4)
            index = type - 1;
        else if (type == 5)
            index = 6;
        else if (type == 6)
            index = 7;
        else if (type == 10)
            index = 4;  // shading, as the HP-GL/2 files that leave out BP write it
    }
    if (index < 0) {
        ReportRangeError(", type.");
        return 1;
    }
    if (index == 2 || index == 3 || index == 6) {
        if (n >= 2) {
            // A spacing of 0 is stored as units kind 0, for which hatch2pu ignores the spacing and
            // takes one percent of the P1-P2 distance.
            hatchUnits_[index] = realParams_[1] == 0 ? 0 : CurrentUnitsKind();
            hatchSpacing_[index] = realParams_[1];
        }
        if (n >= 3) hatchAngle_[index] = realParams_[2];
    } else if (index == 4) {
        if (n >= 2) shadingLevel_ = intParams_[1];
    } else if (index == 5) {
        patternIndex_ = n >= 2 ? intParams_[1] : 1;
        patternUsesPen_ = n >= 3 ? intParams_[2] : 0;
        if (patternUsesPen_ == 1) SelectPatternSlot(patternIndex_);
    }
    // Set last, so a refused type leaves the previous fill in force.
    fillType_ = index;
    return 0;
}

void Interpreter::ResetFillType() {
    fillType_ = 0;
    hatchUnits_[2] = hatchUnits_[3] = 0;
    hatchAngle_[2] = hatchAngle_[3] = 0;
    shadingLevel_ = patternIndex_ = patternUsesPen_ = 0;
}

double Interpreter::hatch2pu(int index) const {
    switch (hatchUnits_[index]) {
        case 0:
            // With P1 and P2 12000 units apart this gives 120.
            return 0.01 * P1P2Length();
        case 1:
            return hatchSpacing_[index];
        case 2:
            // The factor is user units per plotter unit, so a spacing of 5 at a factor of 0.1 is
            // 50 plotter units; fabs drops the sign of a mirrored axis.
            return scaleFx_ != 0 ? std::fabs(hatchSpacing_[index] / scaleFx_) : 0;
        default:
            return 0;
    }
}

int Interpreter::hAC() {
    if (paramCount_ == 0)
        SetAnchor(0, 0);
    else if (paramCount_ == 2)
        SetAnchor(realParams_[0], realParams_[1]);
    else
        ReportParamCountError(".");
    return 0;
}

// The anchor is kept in the units in force when it is set.
void Interpreter::SetAnchor(double x, double y) {
    anchorX_ = x, anchorY_ = y;
    anchorUnits_ = CurrentUnitsKind();
}

void Interpreter::GetAnchor(double& x, double& y) const {
    if (level_ == 2) {
        x = anchorX_, y = anchorY_;
        if (anchorUnits_ == 2) UserToPlotter(x, y);
    } else {
        x = penUX_, y = penUY_;
        UserToPlotter(x, y);
    }
}

int Interpreter::hPT() {
    if (paramCount_ == 0)
        penThickness_ = 0.3;
    else if (paramCount_ == 1) {
        if (realParams_[0] < 0.1 || realParams_[0] > 5)
            ReportRangeError(".");
        else
            penThickness_ = realParams_[0];
    } else {
        ReportParamCountError(".");
    }
    return 0;
}

int Interpreter::hRF() {
    int r = GlReadIntsUpTo(1);
    if (lastEmpty_ || paramCount_ != 1) return r;
    int slot = intParams_[0];
    if (lastEnd_ < 0) return -1;
    r = GlReadIntsUpTo(2);
    if (paramCount_ == 0 && lastEmpty_) {
        if (slot >= 0 && slot <= 8) DefaultPatternSlot(slot, curPen_);
        return r;
    }
    if (paramCount_ != 2) {
        ReportParamCountError(".");
        return lastEmpty_ ? r : GlSkipParameters();
    }
    int rows = std::clamp(intParams_[0], 0, kMaxPatternSide);
    int cols = std::clamp(intParams_[1], 0, kMaxPatternSide);
    PatternSlot p;
    p.rows = rows, p.cols = cols;
    // Cells the list does not supply stay 0: 3 rows and 2 columns with four values leave the last
    // two at 0.
    p.bytes.assign(size_t(rows) * cols, 0);
    size_t k = 0;
    while (lastEnd_ >= 0) {
        r = GlReadIntsUpTo(1);
        if (lastEmpty_) break;
        if (paramCount_ != 1) {
            r = GlSkipParameters();
            break;
        }
        if (k < p.bytes.size())
            p.bytes[k++] = std::uint8_t(intParams_[0] & 0xFF);
        else if (k >= p.bytes.size()) {
            r = GlSkipParameters();  // cells beyond rows x columns are read and dropped
            break;
        }
    }
    // The slot is checked only after the list has been read, so the cells given for a slot outside
    // 0 to 8 are not left behind as input.
    if (slot >= 0 && slot <= 8) slots_[slot] = std::move(p);
    return r;
}

int Interpreter::hUF() {
    userFillGaps_.clear();
    int r = 0;
    for (;;) {
        r = GlReadRealsUpTo(1);
        if (lastEmpty_) return r;
        if (paramCount_ != 1) return GlSkipParameters();
        if (realParams_[0] < 0)
            ReportRangeError(".");
        else
            userFillGaps_.push_back(int(std::trunc(realParams_[0])));
        // Twenty gaps at most are kept; the rest of the list is read past.
        if (userFillGaps_.size() >= 20) return lastEnd_ < 0 ? -1 : GlSkipParameters();
        if (lastEnd_ < 0) return -1;
    }
}

}  // namespace garvine
