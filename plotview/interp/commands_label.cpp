// Label and character commands: LB BL PB DT TD DI DR DU DV SI SR SU SL ES LO CP CF SS SA SD AD
// DL UC, and the user-defined character table.
#include <algorithm>
#include <cmath>

#include "plotview/interp/interpreter.h"

namespace garvine {

// Sets the state that decides how text looks and where it goes, and draws it. The attribute
// handlers store values, while hLB, hPB and hUC pass text to drawLabel, which runs with the state
// that stands at that moment. There are two sets of sizes and fonts, and hSS and hSA choose
// through charSetSel_ which size hSI, hSR and hSU write. hSD and hAD share fontDefinition, which
// also rewrites the size of its set, so the later of a font definition and a size command wins.
// hDL and hUC read point lists into tables whose flags mark moves and the last point.
int Interpreter::hLB() {
    std::string text;
    int r = GlReadLabelText(text);
    drawLabel(text);
    return r;
}

int Interpreter::hBL() {
    std::string text;
    int r = GlReadLabelText(text);
    labelBuffer_ = text;
    return r;
}

int Interpreter::hPB() {
    if (!labelBuffer_.empty()) drawLabel(std::string(labelBuffer_));
    return 0;
}

int Interpreter::hDT() {
    int c = GlReadChar();
    if (c < 0) return -1;
    // A null, newline or escape is put back for the next reader and leaves the terminator as it
    // was.
    if (c == 0 || c == '\n' || c == 27) {
        GlUnreadChar(c);
        return 0;
    }
    if (c == ';') {
        labelTerm_ = 3, termMode_ = 1;
        return 0;
    }
    labelTerm_ = c;
    int r = GlReadToken(token_);
    if (token_.empty()) {
        termMode_ = 1;
        return r;
    }
    long v;
    if (!tokenInt(token_, v))
        ReportWarning("mode parameter error.");
    else if (v == 0 || v == 1)
        termMode_ = int(v);
    else
        ReportRangeError(", mode parameter error.");
    return lastEnd_ < 0 ? -1 : 0;
}

int Interpreter::hTD() {
    int v = paramCount_ > 0 ? intParams_[0] : 0;
    if (paramCount_ < 0 || (v != 0 && v != 1))
        ReportRangeError(".");
    else
        transparent_ = v;
    return 0;
}

// DI, DR and DU differ only in the kind stored with run and rise. labelAngle turns these into an
// angle when it is asked, so a DR direction follows later changes of P1 and P2. Without parameters
// all three return to kind 0 and a horizontal label.
int Interpreter::direction(int kind) {
    if (paramCount_ == 0) {
        dirKind_ = 0, dirRun_ = 1, dirRise_ = 0;
    } else if (paramCount_ == 2) {
        dirKind_ = kind, dirRun_ = realParams_[0], dirRise_ = realParams_[1];
    } else {
        ReportParamCountError(kind == 2 ? "." : ", missing rise parametter.");
        return 1;
    }
    return 0;
}

int Interpreter::hDI() {
    return direction(0);
}
int Interpreter::hDR() {
    return direction(1);
}
int Interpreter::hDU() {
    return direction(2);
}

int Interpreter::hDV() {
    int n = paramCount_;
    if (n == 0) {
        labelPath_ = 0, lineFeedDir_ = 0;
    } else if (n == 1 || n == 2) {
        // Line feed and path are judged separately: DV 1,5 sets the path to 1 and the line feed
        // direction keeps its value.
        if (n == 2) {
            int lf = intParams_[1];
            if (lf != 0 && lf != 1)
                ReportRangeError(", line feed direction.");
            else
                lineFeedDir_ = lf;
        }
        int path = intParams_[0];
        if (path < 0 || path > 3)
            ReportRangeError(", path.");
        else
            labelPath_ = path;
    } else {
        ReportParamCountError(".");
    }
    return 0;
}

int Interpreter::hSI() {
    SizeRecord& s = size_[charSetSel_];
    if (paramCount_ == 0) {
        s = SizeRecord{0, 2.85, 3.75};
    } else if (paramCount_ == 2) {
        // SI gives centimetres and the record holds millimetres, hence the factor of 10: SI
        // 0.285,0.375 equals the default.
        s = SizeRecord{0, std::clamp(realParams_[0], -128.0, 127.9999) * 10,
                       std::clamp(realParams_[1], -128.0, 127.9999) * 10};
    } else {
        ReportParamCountError(", missing height parameter.");
    }
    return 0;
}

int Interpreter::hSR() {
    SizeRecord& s = size_[charSetSel_];
    if (paramCount_ == 0)
        s = SizeRecord{1, 0.75, 1.5};
    else if (paramCount_ == 2)
        s = SizeRecord{1, realParams_[0], realParams_[1]};
    else
        ReportParamCountError(", missing height parameter.");
    return 0;
}

int Interpreter::hSU() {
    SizeRecord& s = size_[charSetSel_];
    if (paramCount_ == 0)
        s = SizeRecord{1, 0.75, 1.5};
    else if (paramCount_ == 2)
        s = SizeRecord{2, realParams_[0], realParams_[1]};
    else
        ReportParamCountError(".");
    return 0;
}

int Interpreter::hSL() {
    if (paramCount_ == 0)
        slant_ = 0;
    else if (paramCount_ == 1) {
        double v = realParams_[0];
        // A slant out of range is reported and still applied at the limit: SL 2 sets 1.
        if (v < -1 || v > 1) ReportRangeError(".");
        slant_ = std::clamp(v, -1.0, 1.0);
    } else {
        ReportParamCountError(".");
    }
    return 0;
}

int Interpreter::hES() {
    if (paramCount_ == 0)
        escX_ = escY_ = 0;
    else if (paramCount_ == 1)
        escX_ = realParams_[0];
    else if (paramCount_ == 2)
        escX_ = realParams_[0], escY_ = realParams_[1];
    else
        ReportParamCountError(".");
    return 0;
}

int Interpreter::hLO() {
    if (paramCount_ == 0)
        labelOrigin_ = 1;
    else if (paramCount_ == 1) {
        int v = intParams_[0];
        if ((v >= 1 && v <= 9) || (v >= 11 && v <= 19))
            labelOrigin_ = v;
        else
            ReportRangeError(".");
    } else {
        ReportParamCountError(".");
    }
    return 0;
}

// A cell step and a line step are built on a nominal cell 96 wide and 128 high, passed through
// transformVector and then added to the pen position. With path 0, no extra space and CP 2,1 the
// steps before the transform are (96, 0) and (0, -128), and the move is (192, 128), because the
// line step is subtracted.
int Interpreter::hCP() {
    double adx, ady, lfx, lfy;
    auto vectors = [&] {
        switch (labelPath_) {
            case 0:
                adx = (1 + escX_) * 96, ady = 0;
                break;
            case 1:
                adx = 0, ady = -(1 + escY_) * 128;
                break;
            case 2:
                adx = -(1 + escX_) * 96, ady = 0;
                break;
            default:
                adx = 0, ady = (1 + escX_) * 128;
                break;
        }
        static const double lf[4][2] = {{0, -128}, {-96, 0}, {0, 128}, {96, 0}};
        lfx = lf[labelPath_][0], lfy = lf[labelPath_][1];
        if (lineFeedDir_ == 1) lfx = -lfx, lfy = -lfy;
        lfx *= 1 + escX_, lfy *= 1 + escY_;
        transformVector(adx, ady);
        transformVector(lfx, lfy);
    };
    double cells, lines;
    if (paramCount_ == 0) {
        // CP without parameters goes back to the carriage point and then one line feed onward;
        // lines is -1 because the line step is subtracted below.
        penPX_ = carX_, penPY_ = carY_;
        cells = 0, lines = -1;
    } else if (paramCount_ == 2) {
        cells = std::clamp(realParams_[0], -1e5, 1e5),
        lines = std::clamp(realParams_[1], -1e5, 1e5);
    } else {
        ReportParamCountError(".");
        return 1;
    }
    vectors();
    penPX_ += cells * adx - lines * lfx;
    penPY_ += cells * ady - lines * lfy;
    carX_ = penPX_, carY_ = penPY_;
    return 0;
}

int Interpreter::hCF() {
    int n = paramCount_;
    if (n == 0)
        charFillMode_ = 0, charEdgePen_ = 0;
    else if (n == 1 || n == 2) {
        if (n == 2) charEdgePen_ = intParams_[1];
        if (intParams_[0] < 0 || intParams_[0] > 3)
            ReportRangeError(", fill mode.");
        else
            charFillMode_ = intParams_[0];
    } else {
        ReportParamCountError(".");
    }
    return 0;
}

int Interpreter::hSS() {
    charSetSel_ = 0;
    return 0;
}
int Interpreter::hSA() {
    charSetSel_ = 1;
    return 0;
}

void Interpreter::fontDefaults(int set) {
    font_[set] = FontDef{};
    if (opt_.paperCode == 4) font_[set].pitch = 5.9, font_[set].points = 16;
}

// The size a font definition gives is absolute: its height in points, and its pitch as the
// advance from one character to the next (a character's width is two thirds of its advance).
void Interpreter::useFontSize(int set) {
    // For a pitch of 9 the advance is 25.4 / 9 = 2.82 mm and the width 1.88 mm; 11.5 points give a
    // height of 4.06 mm.
    size_[set] = SizeRecord{0, 25.4 / (1.5 * font_[set].pitch), font_[set].points * 25.4 / 72};
}

// Reads pairs of kind and value until the list ends and applies them as they come, so the pairs
// before an incomplete one stay in force.
int Interpreter::fontDefinition(int set) {
    bool any = false;
    int r = 0;
    for (;;) {
        r = GlReadRealsUpTo(2);
        if (lastEmpty_ && paramCount_ == 0) break;
        if (paramCount_ != 2) {
            ReportParamCountError(".");
            if (!lastEmpty_) r = GlSkipParameters();
            return r;
        }
        any = true;
        int kind = intParams_[0];
        double v = realParams_[1];
        int iv = intParams_[1];
        FontDef& f = font_[set];
        switch (kind) {
            case 1:
                f.charSet = iv;
                break;
            case 2:
                if (iv != 0 && iv != 1) ReportRangeError(", font spacing.");
                f.spacing = iv;
                break;
            case 3:
                // useFontSize divides by the pitch, so zero, a negative value or one too small to
                // divide by leaves the old pitch.
                if (v > 0 && std::isfinite(25.4 / v)) font_[set].pitch = v;
                break;
            case 4:
                font_[set].points = v;
                break;
            case 5:
                if (iv != 0 && iv != 1) ReportRangeError(", font slant.");
                f.posture = iv;
                break;
            case 6:
                f.weight = iv;
                break;
            case 7:
                f.typeface = iv;
                break;
            default:
                ReportRangeError(", kind parameter out of range.");
        }
        // This runs after each pair, whatever its kind, and so replaces a size that SI, SR or SU
        // set earlier for this set.
        useFontSize(set);
        if (lastEnd_ < 0) return -1;
        if (lastEmpty_) break;
    }
    if (!any) {
        fontDefaults(set);
        useFontSize(set);
    }
    return r;
}

int Interpreter::hSD() {
    return fontDefinition(0);
}
int Interpreter::hAD() {
    return fontDefinition(1);
}

// Defines the strokes of one character code as points with flags: 1 marks a move, 2 the last
// point. After the code, the list 0,0,10,20,-128,5,5 gives (0,0) with flag 1, (10,20) with 0 and
// (5,5) with 3. DL without parameters clears all definitions, and a code from 33 to 126 without
// points clears its own.
int Interpreter::hDL() {
    if (paramCount_ == 0) {
        for (auto& d : dl_) d.clear();
        return 0;
    }
    if (paramCount_ < 0) return GlSkipParameters();
    int code = intParams_[0];
    std::vector<GlyphPoint> entries;
    bool nextUp = true;  // the first entry is always a move
    int r = 0;
    // Fails at the end of the input, on an empty parameter or on anything but one number; the loop
    // below then stops.
    auto readOne = [&](int& v) -> bool {
        if (lastEnd_ < 0) return false;
        r = GlReadIntsUpTo(1);
        if (lastEmpty_ || paramCount_ != 1) return false;
        v = intParams_[0];
        return true;
    };
    for (;;) {
        int v;
        if (!readOne(v)) break;
        if (v < -128 || v > 127) {
            ReportRangeError(".");
            continue;
        }
        int x, y;
        if (v == -128) {
            if (!readOne(x) || !readOne(y)) {
                ReportParamCountError(", expect x,y.");
                break;
            }
            nextUp = true;
        } else {
            x = v;
            if (!readOne(y)) {
                ReportParamCountError(", expect y.");
                break;
            }
        }
        x = std::clamp(x, -127, 127), y = std::clamp(y, -127, 127);
        if (entries.size() < 20) entries.push_back({x, y, nextUp ? 1 : 0});
        nextUp = false;
    }
    if (!lastEmpty_ && lastEnd_ >= 0) r = GlSkipParameters();
    if (!entries.empty()) entries.back().flag |= 2;
    if (entries.size() == 20) ReportWarning(" too many parameters, ignore it.");
    // For a code outside 33 to 126 the list has been read, but nothing is stored.
    if (code >= 33 && code <= 126) dl_[code] = entries;
    return r;
}

// Builds the UC table from relative steps. A value of 99 or more puts the pen down and -99 or less
// lifts it, with no y after it; a value between them is an x step that needs a y step. The steps
// are summed before they are scaled, so truncation does not build up: x 2 and y 4 from the start
// become 32 and 64.
int Interpreter::ParseUserCharacter() {
    ucTable_ = {};
    ucTable_[0] = {0, 0, 1};
    int pen = 1, count = 1;
    double xs = 0, ys = 0;
    int r = GlReadRealsUpTo(1);
    for (;;) {
        if (lastEmpty_) break;
        if (paramCount_ != 1) {
            ReportParamCountError(".");
            r = GlSkipParameters();
            break;
        }
        double v = realParams_[0];
        if (v >= 99)
            pen = 0;
        else if (v <= -99)
            pen = 1;
        else {
            xs += v;
            if (lastEnd_ < 0) break;
            r = GlReadRealsUpTo(1);
            if (lastEmpty_) break;
            if (paramCount_ != 1) {
                ReportParamCountError(".");
                r = GlSkipParameters();
                break;
            }
            double w = realParams_[0];
            if (!(w > -99 && w < 99)) {
                ReportRangeError(", y value.");
                r = GlSkipParameters();
                break;
            }
            ys += w;
            if (count > 19) SystemError(", over ucFont table.");
            double tx = std::clamp(std::trunc(xs * 16), -1e6, 1e6);
            double ty = std::clamp(std::trunc(ys * 8 + 32), -1e6, 1e6);
            ucTable_[count++] = {int(tx), int(ty), pen};
        }
        if (lastEnd_ < 0) break;
        r = GlReadRealsUpTo(1);
    }
    // count is at least 1, so a list without points marks entry 0 as the last.
    ucTable_[count - 1].flag |= 2;
    return lastEnd_ < 0 ? -1 : r;
}

int Interpreter::hUC() {
    int r = ParseUserCharacter();
    drawLabel("a");
    return r;
}

}  // namespace garvine
