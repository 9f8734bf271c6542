// Vector and polygon commands: PA PR PU PD PE SM PM EP FP LT UL LA PW WU TL XT YT.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {
// Moves the pen, draws lines, gathers polygons and sets the line attributes. PA, PR, PU and PD set
// a mode and hand their list to coordinateLoop; PE decodes its own compact points, but treats them
// alike: in polygon mode they become vertices, otherwise lines or moves. The pen is kept in user
// units and relative points are added to it, so it has to be placed after one point before the
// next is worked out. PM opens, splits and closes a polygon, while EP and FP just pass a marker to
// setVertex. LT, UL, LA, PW and TL change state for what is drawn later.
enum Action { kDrawIfDown = 0, kAlwaysDraw = 1, kAlwaysMove = 2 };
}

int Interpreter::hPA() {
    relativeMode_ = 0;
    return coordinateLoop(kDrawIfDown);
}
int Interpreter::hPR() {
    relativeMode_ = 1;
    return coordinateLoop(kDrawIfDown);
}
int Interpreter::hPU() {
    penDown_ = 0;
    return coordinateLoop(kAlwaysMove);
}
int Interpreter::hPD() {
    penDown_ = 1;
    return coordinateLoop(kAlwaysDraw);
}

// The points of a PA, PR, PU or PD list (their numbers are not kept rounded: no one reads them so).
int Interpreter::coordinateLoop(int action) {
    int r = readPoint();
    // PD without points marks a dot: a line from the pen to itself.
    if (lastEmpty_ && paramCount_ == 0 && action == kAlwaysDraw) {
        plotUserLine(penUX_, penUY_, penUX_, penUY_);
        return r;
    }
    // The pen's point on the path, once converted: the start of the next line.
    PathPoint at;
    bool haveAt = false;
    // Compares bits, not values, so that 0 and -0 count as different and a converted point is
    // reused only for the very same input.
    auto same = [](double a, double b) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    if (keptPen_.kept && same(keptPen_.ux, penUX_) && same(keptPen_.uy, penUY_))
        at = keptPen_.p, haveAt = true;
    // The list's last point converted, kept for the next list when this one ends.
    bool keep = false;
    double keepX = 0, keepY = 0;
    // Leaves the last converted point in keptPen_, so that a list starting there need not convert
    // it again; nothing new is kept if no point was placed.
    auto leave = [&](int result) {
        if (keep) keptPen_ = {keepX, keepY, at, true};
        return result;
    };
    for (;;) {
        if (lastEmpty_) return leave(r);
        if (stopped()) return -1;  // the rest of the plot is not read
        if (paramCount_ != 2) {
            ReportParamCountError(".");
            return leave(GlSkipParameters());
        }
        MarkDrawn();
        double x = realParams_[0], y = realParams_[1];
        // Relative points add to the pen as the previous point left it, so PR 10,0,10,0 ends 20
        // user units further along x.
        if (relativeMode_) x += penUX_, y += penUY_;
        if (polygonMode_) {
            addUserVertex(x, y);
            MovePen(x, y);
        } else {
            const bool draw = action == kAlwaysDraw || (action == kDrawIfDown && penDown_);
            if (draw && !haveAt) at = pathPoint(penUX_, penUY_), haveAt = true;
            // A point where the pen is (a list that starts from the pen) is converted once.
            if (!(haveAt && same(x, penUX_) && same(y, penUY_))) {
                const PathPoint to = pathPoint(x, y);
                if (draw) pathLine(at, to);
                at = to;
            } else if (draw) {
                pathLine(at, at);
            }
            placePen(x, y, at);
            haveAt = keep = true, keepX = x, keepY = y;
        }
        if (symbolMode_ && !polygonMode_) {
            DrawSymbolAtPen(symbolChar_);
            MovePen(x, y);
            // Drawing the symbol moved the pen and put it back, so the start of the next line is
            // converted afresh.
            haveAt = false;
        }
        if (lastEnd_ < 0) return leave(-1);
        r = readPoint();
    }
}

// One PE number; 0 on success, -1 on failure. At the end of the file nothing is stored.
int Interpreter::peDecode(int base, double& out, bool& stored) {
    // Digits come lowest first, 6 bits each in base 64 and 5 in base 32, and a second range of
    // characters marks the last digit. Bit 0 of the sum is the sign. In base 64 the characters 71
    // and 194 give 8 + 3 * 64 = 200, which is 100; in base 32 the characters 71 and 101 give 8 + 6
    // * 32, the same.
    long v = 0;
    int s = 0;
    stored = false;
    for (;;) {
        int c = GlReadChar();
        if (c < 0) return 0;
        if (base == 64) {
            if (c >= 63 && c <= 126) {
                v |= long(c - 63) << s;
                s += 6;
                // Two digits at most may precede the closing one in base 64, and three in base 32,
                // which keeps v within 18 and 20 bits.
                if (s > 12) return -1;
                continue;
            }
            if (c >= 191 && c <= 254) {
                v |= long(c - 191) << s;
                break;
            }
            return -1;
        }
        if (c >= 63 && c <= 94) {
            v |= long(c - 63) << s;
            s += 5;
            if (s > 15) return -1;
            continue;
        }
        if (c >= 95 && c <= 126) {
            v |= long(c - 95) << s;
            break;
        }
        return -1;
    }
    long n = v >> 1;
    out = double((v & 1) ? -n : n);
    stored = true;
    return 0;
}

int Interpreter::hPE() {
    int base = 64;
    double divisor = 1;
    bool absolute = false;
    penDown_ = 1;
    double x = 0, y = 0;  // a number cut off by the end of the file leaves 0
    for (;;) {
        if (stopped()) return -1;  // the rest of the plot is not read
        int c = GlReadChar();
        if (c < 0) return -1;
        if (c == ';') return 0;
        int low = c & 0x7F;
        // The test uses the low seven bits, so a space or control character with its top bit set
        // is skipped too.
        if (low == ' ' || low == 127 || low < 32) continue;
        bool stored;
        if (c == '7') {
            base = 32;
        } else if (c == ':') {
            double pen = 0;
            if (peDecode(base, pen, stored) < 0) return 0;
            if (stored && pen >= 0 && pen <= 255) curPen_ = int(pen);
        } else if (c == '<') {
            penDown_ = 0;
        } else if (c == '=') {
            absolute = true;
        } else if (c == '>') {
            double n = 0;
            if (peDecode(base, n, stored) < 0) {
                ReportParamCountError(",fraction-value.");
                return 0;
            }
            // The number counts binary fraction places: 3 makes the divisor 8, and a decoded 20
            // then moves the pen by 2.5.
            if (stored) divisor = std::ldexp(1.0, int(std::clamp(n, -60.0, 60.0)));
        } else {
            bool startsNumber = base == 64 ? ((c >= 63 && c <= 126) || (c >= 191 && c <= 254))
                                           : (c >= 63 && c <= 126);
            if (!startsNumber) return c;
            GlUnreadChar(c);
            bool sx = false, sy = false;
            if (peDecode(base, x, sx) < 0 || peDecode(base, y, sy) < 0) {
                ReportParamCountError(", x-value.");
                return 0;
            }
            if (!sx || !sy) return -1;  // the file ended inside the point: PE ends
            double px = x / divisor, py = y / divisor;
            if (!absolute) px += penUX_, py += penUY_;
            if (polygonMode_) {
                // In polygon mode PE's points join the polygon as PA's and PD's do, pen up
                // or down, so that FP fills what PE outlined.
                addUserVertex(px, py);
                MovePen(px, py);
            } else if (penDown_) {
                DrawTo(px, py);
                MarkDrawn();
            } else {
                MovePen(px, py);
            }
            // Pen up and absolute hold for one point only, while the number base and the fraction
            // stay until PE ends.
            penDown_ = 1;
            absolute = false;
            if (symbolMode_ && !polygonMode_) {
                DrawSymbolAtPen(symbolChar_);
                MovePen(px, py);
            }
        }
    }
}

int Interpreter::hSM() {
    int c = GlReadChar();
    if (c < 0) return -1;
    if (c == 0 || c == '\n' || c == 27) {
        GlUnreadChar(c);
        return 0;
    }
    if (c == ';') {
        symbolMode_ = 0;
        return 0;
    }
    symbolMode_ = 1;
    symbolChar_ = char(c);
    return 0;
}

// Closes a subpolygon by adding its first point again, unless the last point already matches it
// once both are cut to whole units.
void Interpreter::pmClose() {
    if (std::trunc(lastVX_) != std::trunc(subFirstX_) ||
        std::trunc(lastVY_) != std::trunc(subFirstY_))
        addVertex(subFirstX_, subFirstY_);
}

// PM 0 saves the pen state and starts a polygon at the pen position, PM 1 closes a subpolygon so
// that another can follow, and PM 2 closes the last one and restores the pen state. In PM 2
// pmClose has to run before the end marker, since it may still add a vertex.
int Interpreter::hPM() {
    int mode = paramCount_ > 0 ? intParams_[0] : 0;
    if (paramCount_ > 1 || paramCount_ < 0) ReportParamCountError(".");
    if (paramCount_ < 0) return 1;
    if (mode == 0) {
        polygonPenSave_ = penDown_;
        polygonMode_ = 1;
        setVertex(0, 0, 0, 1, 1);
        subStart_ = 1;
        addUserVertex(penUX_, penUY_);
    } else if (mode == 1) {
        pmClose();
        subStart_ = 1;
    } else if (mode == 2) {
        pmClose();
        setVertex(0, 0, 0, 2, 1);
        polygonMode_ = 0;
        penDown_ = polygonPenSave_;
    } else {
        ReportRangeError(".");
    }
    return 0;
}

int Interpreter::hEP() {
    setVertex(0, 0, 0, 7, 1);
    return 0;
}

int Interpreter::hFP() {
    setVertex(0, 0, 0, 6, 1);
    return 0;
}

// Line type 9 stands for LT without parameters. The pattern before it is saved, so that LT 99 can
// bring its type back, but only while 9 is still current. startPattern runs at the end in all
// cases, even when the parameters were refused.
int Interpreter::hLT() {
    int n = paramCount_;
    if (n == 0) {
        patSaved_ = pat_;
        pat_.lineType = 9;
    } else if (n == -1 || n > 3) {
    } else if (n == 1 && realParams_[0] == 99) {
        if (pat_.lineType == 9) pat_.lineType = patSaved_.lineType;
    } else {
        int type = intParams_[0];
        if (realParams_[0] < -8 || realParams_[0] > 8 || type < -8 || type > 8) {
            ReportRangeError(", line type error.");
        } else {
            // A length of 0 or below is taken as it is: startPattern gives such a pattern under
            // a pixel and draws it solid, and the clamp keeps its pixels within range.
            patSaved_ = pat_;
            pat_.lineType = type;
            if (n >= 2) pat_.patternLength = std::clamp(realParams_[1], -1e6, 1e6);
            if (n == 3) {
                // The stored flag is the reverse of the parameter: mode 0 sets lengthMode to 1,
                // and mode 1 sets it to 0.
                if (intParams_[2] == 0)
                    pat_.lengthMode = 1;
                else if (intParams_[2] == 1)
                    pat_.lengthMode = 0;
                else
                    ReportRangeError(", mode error.");
            }
        }
    }
    startPattern();
    return 0;
}

int Interpreter::hUL() {
    if (paramCount_ == 0) {
        resetLineTypes();
        return 0;
    }
    if (paramCount_ < 0) return GlSkipParameters();
    // The sign is dropped because a pattern is stored for both signs: UL 3 fills entries 11 and 5
    // of curLt_.
    int index = std::abs(intParams_[0]);
    if (index < 1 || index > 8) {
        ReportRangeError(", index.");
        return GlSkipParameters();
    }
    LineTypeEntry e;
    int r = 0;
    while (e.count < 20) {
        if (lastEnd_ < 0) break;
        r = GlReadIntsUpTo(1);
        if (lastEmpty_) break;
        if (paramCount_ != 1) {
            r = GlSkipParameters();
            break;
        }
        int g = intParams_[0];
        if (g < 0) {
            ReportRangeError(", gap.");
            continue;
        }
        e.pct[e.count++] = std::uint8_t(g & 0xFF);
    }
    if (e.count == 20 && !lastEmpty_ && lastEnd_ >= 0) r = GlSkipParameters();
    if (e.count == 0)
        toDefaultLt(index);
    else
        curLt_[index + 8] = curLt_[-index + 8] = e;
    return r;
}

int Interpreter::hLA() {
    int n = paramCount_;
    if (n == 0) {
        lineEnds_ = 1, lineJoins_ = 1, miterLimit_ = 5.0;
        return 0;
    }
    if (n != 2 && n != 4 && n != 6) {
        ReportParamCountError(".");
        return 1;
    }
    for (int i = 0; i < n; i += 2) {
        // Clamped before the conversion, because a double outside the range of int has no defined
        // result.
        int kind = int(std::trunc(std::clamp(realParams_[i], -1e6, 1e6)));
        int v = int(std::trunc(std::clamp(realParams_[i + 1], -1e6, 1e6)));
        if (kind == 1) {
            // A bad line end or join is reported and set to 1, not left as it was.
            if (v < 1 || v > 4)
                ReportRangeError(", lineEnds."), lineEnds_ = 1;
            else
                lineEnds_ = v;
        } else if (kind == 2) {
            if (v < 1 || v > 6)
                ReportRangeError(", lineJoins."), lineJoins_ = 1;
            else
                lineJoins_ = v;
        } else if (kind == 3) {
            // The miter limit is clamped to the 1 to 32767 that HP-GL/2 allows.
            miterLimit_ = std::clamp(v, 1, 32767);
        } else {
            ReportRangeError(", kind.");
        }
    }
    return 0;
}

int Interpreter::hWU() {
    int v = paramCount_ > 0 ? intParams_[0] : 0;
    if (paramCount_ < 0 || (v != 0 && v != 1))
        ReportRangeError(", type.");
    else
        widthUnits_ = v;
    return 0;
}

int Interpreter::hPW() {
    int n = paramCount_;
    // Widths are millimetres or, after WU 1, a percentage of the P1-P2 diagonal in device pixels:
    // 0.1 percent of 5000 pixels is 5. Either way the result lies between 1 and 1000.
    auto widthFor = [&](double w) {
        if (widthUnits_ == 0) return PenMillimetresToPixels(w);
        double v = std::trunc(P1P2DeviceLength() * w * 0.01);  // percent of the diagonal
        // std::clamp would let a NaN through to the conversion to int, so it is replaced first.
        if (!std::isfinite(v)) v = 1;
        return int(std::clamp(v, 1.0, 1000.0));
    };
    if (n == 0) {
        penWidths_.fill(1);
        curPenWidth_ = 1;
    } else if (n == 1) {
        int w = widthFor(realParams_[0]);
        penWidths_.fill(w);
        curPenWidth_ = w;
    } else if (n == 2) {
        int pen = intParams_[1];
        if (pen >= 0 && pen <= 255) {
            int w = widthFor(realParams_[0]);
            penWidths_[pen] = w;
            if (pen == curPen_) curPenWidth_ = w;
        }
    } else {
        ReportParamCountError(".");
    }
    return 0;
}

int Interpreter::hTL() {
    int n = paramCount_;
    if (n == 0)
        tickPlus_ = tickMinus_ = 0.5;
    else if (n == 1)
        tickPlus_ = std::clamp(realParams_[0], -100.0, 100.0), tickMinus_ = 0;
    else if (n == 2) {
        tickPlus_ = std::clamp(realParams_[0], -100.0, 100.0);
        tickMinus_ = std::clamp(realParams_[1], -100.0, 100.0);
    } else {
        ReportParamCountError(".");
    }
    return 0;
}

int Interpreter::hXT() {
    double x = penUX_, y = penUY_;
    UserToPlotter(x, y);
    // A tick on the x axis runs along y, so its length is a percentage of the P1-P2 height: 0.5
    // percent of 10000 units is 50 to each side.
    double h = std::fabs(p2y_ - p1y_);
    PlotLine(x, y + h * tickPlus_ * 0.01, x, y - h * tickMinus_ * 0.01);
    return 0;
}

int Interpreter::hYT() {
    double x = penUX_, y = penUY_;
    UserToPlotter(x, y);
    double w = std::fabs(p2x_ - p1x_);
    PlotLine(x + w * tickPlus_ * 0.01, y, x - w * tickMinus_ * 0.01, y);
    return 0;
}

}  // namespace garvine
