// Stroke-font labels: the built-in font of codes 0 to 127, the glyph transform and the layout
// of a label (origin, advance, back-step, carriage return and line feed).
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "plotview/interp/interpreter.h"

namespace garvine {

namespace {

// Glyphs in the 64-unit grid (baseline 32, capitals to 96, descenders to 8): points "x,y",
// a leading "/" lifts the pen before the point.
constexpr const char* kPrintable[95] = {
    "",                                                   // ' '
    "/32,96 32,48 /32,36 32,32",                          // !
    "/20,96 20,80 /44,96 44,80",                          // "
    "/16,32 24,96 /40,32 48,96 /8,56 56,56 /8,72 56,72",  // #
    "/56,84 48,92 16,92 8,84 8,72 16,64 48,64 56,56 56,44 48,36 16,36 8,44 /32,100 32,28",
    "/0,32 64,96 /8,96 16,88 8,80 0,88 8,96 /56,48 64,40 56,32 48,40 56,48",        // %
    "/64,32 16,80 16,92 24,96 40,96 48,88 0,48 0,40 8,32 32,32 56,56",              // &
    "/32,96 32,80",                                                                 // '
    "/40,100 24,84 16,64 24,44 40,28",                                              // (
    "/24,100 40,84 48,64 40,44 24,28",                                              // )
    "/32,88 32,40 /12,76 52,52 /12,52 52,76",                                       // *
    "/32,80 32,40 /8,60 56,60",                                                     // +
    "/32,40 32,32 24,24",                                                           // ,
    "/8,64 56,64",                                                                  // -
    "/28,32 36,32 36,40 28,40 28,32",                                               // .
    "/0,32 64,96",                                                                  // /
    "/16,32 48,32 64,48 64,80 48,96 16,96 0,80 0,48 16,32 /0,48 64,80",             // 0
    "/16,80 32,96 32,32 /16,32 48,32",                                              // 1
    "/0,80 16,96 48,96 64,80 64,72 0,32 64,32",                                     // 2
    "/0,88 8,96 56,96 64,88 64,72 56,64 24,64 /56,64 64,56 64,40 56,32 8,32 0,40",  // 3
    "/48,32 48,96 0,48 64,48",                                                      // 4
    "/64,96 0,96 0,64 48,64 64,56 64,40 48,32 0,32",                                // 5
    "/56,96 16,96 0,80 0,40 8,32 56,32 64,40 64,56 56,64 0,64",                     // 6
    "/0,96 64,96 24,32",                                                            // 7
    "/8,64 0,72 0,88 8,96 56,96 64,88 64,72 56,64 8,64 0,56 0,40 8,32 56,32 64,40 64,56 56,64",
    "/64,64 8,64 0,72 0,88 8,96 56,96 64,88 64,48 48,32 8,32",  // 9
    "/32,72 32,64 /32,40 32,32",                                // :
    "/32,72 32,64 /32,40 32,32 24,24",                          // ;
    "/64,88 0,64 64,40",                                        // <
    "/8,72 56,72 /8,52 56,52",                                  // =
    "/0,88 64,64 0,40",                                         // >
    "/0,80 16,96 48,96 64,80 64,72 32,56 32,44 /32,36 32,32",   // ?
    ("/48,48 24,48 16,56 16,72 24,80 48,80 48,48 56,40 64,48 64,88 56,96 8,96 0,88 0,40 8,32 "
     "56,32"),                                                                 // @
    "/0,32 0,80 24,96 40,96 64,80 64,32 /64,64 0,64",                          // A
    "/0,32 0,96 48,96 64,88 64,72 48,64 0,64 /48,64 64,56 64,40 48,32 0,32",   // B
    "/64,88 56,96 8,96 0,88 0,40 8,32 56,32 64,40",                            // C
    "/0,32 0,96 40,96 64,80 64,48 40,32 0,32",                                 // D
    "/64,32 0,32 0,96 64,96 /0,64 40,64",                                      // E
    "/0,32 0,96 64,96 /0,64 40,64",                                            // F
    "/64,88 56,96 8,96 0,88 0,40 8,32 56,32 64,40 64,64 32,64",                // G
    "/0,32 0,96 /64,32 64,96 /0,64 64,64",                                     // H
    "/16,96 48,96 /32,96 32,32 /16,32 48,32",                                  // I
    "/64,96 64,40 56,32 8,32 0,40 0,48",                                       // J
    "/0,32 0,96 /64,96 0,56 /16,64 64,32",                                     // K
    "/0,96 0,32 64,32",                                                        // L
    "/0,32 0,96 32,64 64,96 64,32",                                            // M
    "/0,32 0,96 64,32 64,96",                                                  // N
    "/8,32 56,32 64,40 64,88 56,96 8,96 0,88 0,40 8,32",                       // O
    "/0,32 0,96 56,96 64,88 64,72 56,64 0,64",                                 // P
    "/8,32 56,32 64,40 64,88 56,96 8,96 0,88 0,40 8,32 /40,48 64,24",          // Q
    "/0,32 0,96 56,96 64,88 64,72 56,64 0,64 /24,64 64,32",                    // R
    "/64,88 56,96 8,96 0,88 0,72 8,64 56,64 64,56 64,40 56,32 8,32 0,40",      // S
    "/0,96 64,96 /32,96 32,32",                                                // T
    "/0,96 0,40 8,32 56,32 64,40 64,96",                                       // U
    "/0,96 32,32 64,96",                                                       // V
    "/0,96 16,32 32,72 48,32 64,96",                                           // W
    "/0,96 64,32 /0,32 64,96",                                                 // X
    "/0,96 32,64 64,96 /32,64 32,32",                                          // Y
    "/0,96 64,96 0,32 64,32",                                                  // Z
    "/40,100 24,100 24,28 40,28",                                              // [
    "/0,96 64,32",                                                             // backslash
    "/24,100 40,100 40,28 24,28",                                              // ]
    "/8,80 32,96 56,80",                                                       // ^
    "/0,24 64,24",                                                             // _
    "/24,96 40,80",                                                            // `
    "/8,72 48,72 56,64 56,32 /56,56 8,56 0,48 0,40 8,32 48,32 56,40",          // a
    "/0,96 0,32 /0,64 8,72 48,72 56,64 56,40 48,32 8,32 0,40",                 // b
    "/56,64 48,72 8,72 0,64 0,40 8,32 48,32 56,40",                            // c
    "/56,96 56,32 /56,64 48,72 8,72 0,64 0,40 8,32 48,32 56,40",               // d
    "/0,52 56,52 56,64 48,72 8,72 0,64 0,40 8,32 48,32 56,40",                 // e
    "/56,88 48,96 32,96 24,88 24,32 /8,72 48,72",                              // f
    "/56,48 40,32 8,32 0,40 0,64 8,72 48,72 56,64 56,16 48,8 8,8 0,16",        // g
    "/0,96 0,32 /0,64 8,72 48,72 56,64 56,32",                                 // h
    "/32,72 32,32 /32,84 32,88",                                               // i
    "/40,72 40,16 32,8 16,8 8,16 /40,84 40,88",                                // j
    "/0,96 0,32 /48,72 0,44 /16,52 56,32",                                     // k
    "/24,96 32,96 32,32 /24,32 40,32",                                         // l
    "/0,72 0,32 /0,64 8,72 24,72 32,64 32,32 /32,64 40,72 56,72 64,64 64,32",  // m
    "/0,72 0,32 /0,64 8,72 48,72 56,64 56,32",                                 // n
    "/8,32 48,32 56,40 56,64 48,72 8,72 0,64 0,40 8,32",                       // o
    "/0,72 0,8 /0,64 8,72 48,72 56,64 56,40 48,32 8,32 0,40",                  // p
    "/56,72 56,8 /56,64 48,72 8,72 0,64 0,40 8,32 48,32 56,40",                // q
    "/0,72 0,32 /0,56 16,72 48,72 56,64",                                      // r
    "/56,64 48,72 8,72 0,64 8,56 48,48 56,40 48,32 8,32 0,40",                 // s
    "/24,88 24,40 32,32 48,32 56,40 /8,72 48,72",                              // t
    "/0,72 0,40 8,32 48,32 56,40 /56,72 56,32",                                // u
    "/0,72 28,32 56,72",                                                       // v
    "/0,72 16,32 32,56 48,32 64,72",                                           // w
    "/0,72 56,32 /0,32 56,72",                                                 // x
    "/0,72 28,32 /56,72 16,8 0,8",                                             // y
    "/0,72 56,72 0,32 56,32",                                                  // z
    "/40,100 32,92 32,72 24,64 32,56 32,36 40,28",                             // {
    "/32,100 32,24",                                                           // |
    "/24,100 32,92 32,72 40,64 32,56 32,36 24,28",                             // }
    "/0,64 16,76 48,56 64,68",                                                 // ~
};

// The points a glyph's text gives, one for each "x,y".
constexpr size_t pointsIn(const char* text) {
    // A point holds exactly one comma, so counting commas counts points without parsing any
    // numbers: "/32,96 32,80" gives 2.
    size_t n = 0;
    for (; *text; ++text) n += *text == ',';
    return n;
}

// Control codes 1 to 31 are drawn as a small box with the code's bits as ticks inside: the box's
// five points and two for each tick.
constexpr int kBox[5][2] = {{16, 40}, {48, 40}, {48, 72}, {16, 72}, {16, 40}};

// Every glyph's points, of code c from start[c] to start[c + 1], made while compiling: a glyph
// of no points is one that draws nothing ({0, 0, 3}), and the last point of any other is marked
// as the end.
constexpr size_t kPoints = [] {
    // Each of these two codes takes a single slot, the {0, 0, 3} point that end() adds for a glyph
    // without points.
    size_t n = 2;  // codes 0 and 127
    // Five box points, then two for each set bit: code 5 (bits 0 and 2) takes 5 + 4 = 9 slots.
    // This sum has to agree with what kGlyphs adds below; if it were too small, the table would be
    // indexed past its end and would not compile.
    for (int c = 1; c < 32; ++c) n += 5 + 2 * size_t(std::popcount(unsigned(c)));
    // The blank's empty text still needs one slot for its end point, hence the minimum of 1.
    for (const char* text : kPrintable) n += std::max<size_t>(1, pointsIn(text));
    return n;
}();
// All glyphs lie end to end in one array. start has 129 entries for 128 codes, so that start[c +
// 1] is also valid for code 127 and a glyph's length is the difference of two neighbours.
struct GlyphTable {
    std::array<GlyphPoint, kPoints> points;
    std::array<uint16_t, 129> start;
};
constexpr GlyphTable kGlyphs = [] {
    GlyphTable t{};
    size_t at = 0;
    // Flag 1 moves to the point with the pen up and 0 draws a line to it. Adding 2 marks the
    // glyph's last point, so 2 draws and ends while 3 moves and ends.
    auto add = [&](int x, int y, int flag) { t.points[at++] = {x, y, flag}; };
    // Closes the glyph of this code. It compares with start[code], which must therefore be set
    // before any of the code's points are added; an unchanged position means that the glyph is
    // empty.
    auto end = [&](int code) {
        if (at == t.start[size_t(code)])
            add(0, 0, 3);
        else
            t.points[at - 1].flag |= 2;
    };
    for (int c = 0; c < 128; ++c) {
        t.start[size_t(c)] = uint16_t(at);
        if (c >= 1 && c < 32) {
            for (int k = 0; k < 5; ++k) add(kBox[k][0], kBox[k][1], k == 0);
            // Bit b puts an upright tick at x = 20 + 6b from y 48 to 60, so bits 0 to 4 stand at
            // 20 to 44, inside the box's 16 to 48. Code 5 has ticks at 20 and 32.
            for (int b = 0; b < 5; ++b)
                if (c & (1 << b)) add(20 + 6 * b, 48, 1), add(20 + 6 * b, 60, 0);
        } else if (c >= 32 && c < 127) {
            // Points "x,y", a leading "/" lifting the pen before the point.
            for (const char* p = kPrintable[c - 32]; *p;) {
                if (*p == ' ') {
                    ++p;
                    continue;
                }
                // The flag doubles as the step over the slash: p moves on by one only if there is
                // one. "/16,32 24,96" becomes {16, 32, 1} and {24, 96, 0}.
                const bool up = *p == '/';
                p += up;
                int x = 0, y = 0;
                for (; *p >= '0' && *p <= '9'; ++p) x = x * 10 + (*p - '0');
                // The leading ++p skips the comma. Only digits are read, so a coordinate in the
                // table can have neither a sign nor a fraction, and no blank may follow the comma.
                for (++p; *p >= '0' && *p <= '9'; ++p) y = y * 10 + (*p - '0');
                add(x, y, up ? 1 : 0);
            }
        }
        end(c);
    }
    // The closing offset, which gives code 127 its length.
    t.start[128] = uint16_t(at);
    return t;
}();

}  // namespace

// Returns a view into the constant table, so it stays valid for the whole run and nothing is
// copied. It holds at least one point for any code, the last one flagged as the end.
std::span<const GlyphPoint> strokeGlyph(int code) {
    if (code < 0 || code >= 128) code = 0;  // draws nothing, as code 0
    return {kGlyphs.points.data() + kGlyphs.start[size_t(code)],
            size_t(kGlyphs.start[size_t(code) + 1] - kGlyphs.start[size_t(code)])};
}

// Gives the label's width and height factors according to how the size of the selected character
// set was specified. A negative factor mirrors the glyphs in that direction.
void Interpreter::sizeFactors(double& W, double& H) const {
    const SizeRecord& s = size_[charSetSel_];
    switch (s.kind) {
        case 0:
            W = s.w * 39.3701, H = s.h * 39.3701;
            // An absolute size carries no direction of its own, so it takes the sign from P1 and
            // P2: with P2 left of P1 the text is mirrored across, with P2 below P1 it is turned
            // upside down.
            if (p2x_ < p1x_) W = -W;
            if (p2y_ < p1y_) H = -H;
            break;
        case 1:
            // A size in percent of the distance from P1 to P2: 2 with P1 at 0 and P2 at 10000
            // gives 200. The difference is already negative when the points are swapped, so no
            // separate sign change is needed here.
            W = s.w * 0.01 * (p2x_ - p1x_), H = s.h * 0.01 * (p2y_ - p1y_);
            break;
        case 2:
            W = s.w, H = s.h;
            UserToPlotter(W, H);
            break;
        default:
            W = s.w, H = s.h;
    }
}

// Works out size and direction once for a run of characters, so that the sine and cosine are not
// computed again for each point. The angle comes in degrees; c and s are filled in only together
// with turned.
Interpreter::GlyphFrame Interpreter::glyphFrame() const {
    GlyphFrame f;
    sizeFactors(f.w, f.h);
    const double th = labelAngle();
    if (th != 0) {
        const double r = th * M_PI / 180;
        f.turned = true, f.c = std::cos(r), f.s = std::sin(r);
    }
    return f;
}

// Draws the characters one after another from (px, py) and leaves there the place where the next
// one would start. The vertical part of the label origin is applied here, through dy; the caller
// has already shifted the start for the horizontal part.
void Interpreter::drawGlyphs(const std::string& text, double& px, double& py) {
    // The advance to the next character in glyph grid units: right for path 0, down for 1, left
    // for 2 and up otherwise. A cell is 96 by 128 before the extra spacing is added; on path 0 an
    // escX_ of 0.5 gives a step of 144.
    double ax, ay;
    switch (labelPath_) {
        case 0:
            ax = (1 + escX_) * 96, ay = 0;
            break;
        case 1:
            ax = 0, ay = -(1 + escY_) * 128;
            break;
        case 2:
            ax = -(1 + escX_) * 96, ay = 0;
            break;
        default:
            ax = 0, ay = (1 + escX_) * 128;
            break;
    }
    // Nothing a glyph's lines do changes the size or the direction.
    const GlyphFrame frame = glyphFrame();
    // Takes the advance through the same size and rotation as the glyph points, so that it can be
    // added directly to px and py.
    frame.apply(ax, ay);
    int o = labelOrigin_;
    int m = o % 10;
    // Brings the wanted height of the glyph to y = 0. Origins 1, 4 and 7 put the baseline (32)
    // there, 2, 5 and 8 the middle of the capitals (64), and 3, 6 and 9 their top (96). Origins
    // 11, 14 and 17 leave the baseline 48 above the point, while 13, 16 and 19 leave the top 48
    // below it.
    double dy = o < 10 ? (m % 3 == 1   ? -32
                          : m % 3 == 2 ? -64
                                       : -96)
                       : (m % 3 == 1   ? 16
                          : m % 3 == 2 ? -64
                                       : -144);
    double tanS = std::tan(slant_);
    for (unsigned char uc : text) {
        // Bytes from 128 up become negative here, so strokeGlyph gives them the empty glyph: they
        // draw nothing but still advance.
        signed char code = static_cast<signed char>(uc);
        // A backspace undoes one advance and draws nothing. In transparent mode it goes on to the
        // glyph code instead and is drawn as the box of code 8.
        if (code == 8 && !transparent_) {
            px -= ax, py -= ay;
            penPX_ = px, penPY_ = py;
            continue;
        }
        // For UC the glyph is the user's own table whatever the character is, so the text only
        // determines how many times it is drawn.
        const std::span<const GlyphPoint> g =
            cmdName_ == "UC" ? std::span<const GlyphPoint>(ucTable_) : strokeGlyph(code);
        // Each point converted once, for the lines on both sides of it.
        PathPoint last = plotterPoint(px, py);
        size_t n = 0;
        for (const GlyphPoint& gp : g) {
            if (++n > 100) SystemError(" over font table !!!");
            // The slant shifts x in proportion to the height above the origin line, so points on
            // that line stay put. With tanS 0.5 and origin 1, a point at y 96 moves by 0.5 * (96 -
            // 32) = 32. It must come before the frame, which scales and turns the slanted shape.
            double x = gp.x + roundHalfAway(tanS * (gp.y + dy)), y = gp.y + dy;
            frame.apply(x, y);
            const PathPoint p = plotterPoint(x + px, y + py);
            // Flags 1 and 3 only move the pen. As last begins at the character's own start, a
            // first point without the pen-up flag is joined to that start by a line.
            if (gp.flag == 0 || gp.flag == 2) pathLine(last, p, false);
            last = p;
            if (gp.flag == 2 || gp.flag == 3) break;
        }
        // Empty glyphs advance as well, which is what makes a blank leave a gap. The pen position
        // is stored after each character, so it stays in step with px and py.
        px += ax, py += ay;
        penPX_ = px, penPY_ = py;
    }
}

// Shifts the start for the horizontal part of the label origin, then draws the piece. The shift is
// not taken back afterwards: px and py end after the last character drawn, not at the label point.
void Interpreter::drawLabelPiece(const std::string& text, double& px, double& py) {
    long n = 0;
    for (char c : text)
        if (c != 8) ++n;
    // The offset in grid units, where e stretches the 96-unit cell by the extra spacing. For five
    // characters and e = 1, origins 4 to 6 start 240 to the left, which centres the text, and 7 to
    // 9 start 480 to the left, so that it ends at the point. Origins 1 to 3 keep 0.
    double e = 1 + escX_, off = 0;
    int o = labelOrigin_;
    if (o >= 4 && o <= 6)
        off = -0.5 * 96 * n * e;
    else if (o >= 14 && o <= 16)
        off = -0.5 * 96 * n * e;
    else if (o >= 7 && o <= 9)
        off = -96.0 * n * e;
    else if (o >= 11 && o <= 13)
        off = 32;
    else if (o >= 17 && o <= 19)
        off = -(96.0 * n + 1) * e;
    // The offset must be turned into the label's size and direction before it is added to a
    // position.
    double ox = off, oy = 0;
    transformVector(ox, oy);
    px += ox, py += oy;
    drawGlyphs(text, px, py);
}

// Splits the text at line feeds and carriage returns and draws the pieces between them one by one,
// so the origin's offset is worked out for each piece from its own length.
void Interpreter::drawLabel(const std::string& text) {
    labelBuffer_ = text;
    MarkDrawn();
    double px = penPX_, py = penPY_;
    // In transparent mode codes 10 and 13 do not move the pen: the whole text is one piece, and
    // they are drawn as control-code boxes.
    if (transparent_) {
        drawLabelPiece(text, px, py);
        return;
    }
    std::string piece;
    for (char c : text) {
        if (c != 10 && c != 13) {
            piece.push_back(c);
            continue;
        }
        // Two control codes in a row, or one at the start, leave an empty piece, for which no
        // origin offset may be added.
        if (!piece.empty()) drawLabelPiece(piece, px, py);
        piece.clear();
        if (c == 10) {
            // The line feed for each label path, a quarter turn clockwise from the advance: down
            // for text running right, left for text running down. There are four rows, so
            // labelPath_ must be 0 to 3.
            static const double lf[4][2] = {{0, -128}, {-96, 0}, {0, 128}, {96, 0}};
            double lx = lf[labelPath_][0], ly = lf[labelPath_][1];
            if (lineFeedDir_ == 1) lx = -lx, ly = -ly;
            lx *= 1 + escX_, ly *= 1 + escY_;
            transformVector(lx, ly);
            px += lx, py += ly;
            // The carriage return point moves along with the line feed, so a later return goes to
            // the start of the new line. CR LF and LF CR therefore end at the same place.
            carX_ += lx, carY_ += ly;
        } else {
            px = carX_, py = carY_;
        }
        penPX_ = px, penPY_ = py;
    }
    if (!piece.empty()) drawLabelPiece(piece, px, py);
    penPX_ = px, penPY_ = py;
    // The pen position in user units.
    double ux = px, uy = py;
    // Without scaling, user units equal plotter units. With it, the distance from P1 is measured
    // towards P2, so it counts as positive even when the two are swapped: P1 at 1000, P2 at 500
    // and px at 750 give 250, which is then scaled and added to the window's minimum.
    if (scalingOn_) {
        ux = uwXMin_ + (p1x_ < p2x_ ? px - p1x_ : p1x_ - px) * scaleFx_;
        uy = uwYMin_ + (p1y_ < p2y_ ? py - p1y_ : p1y_ - py) * scaleFy_;
    }
    penUX_ = ux, penUY_ = uy;
}

}  // namespace garvine
