// Single sliding doors of the detailed plan: six drawings chosen by field 7 and the side sign,
// or by the room classes on the two sides.
#include "detail/derive_pass.h"

namespace brak::hs {

// Draws one single sliding door in plan, in millimetres, with the first coordinate along the
// opening and the second across it. It first settles on one of six drawings, then runs that case
// alone, which lays down its lines, boxes and dotted line and ends with the same mark. In A to D
// the across values that depend on the side are multiplied by the side sign, so one set of numbers
// serves both sides. E and F are each tied to a side and carry their signs written out.
void HsPass::HsKatabiki() {
    // The local s hides the member s within this method. It must be 1 or -1: zero would collapse
    // the mirrored lines onto the axis.
    const float T = t, Lm = Lmm(), s = float(Side);
    auto ln = [&](float a1, float b1, float a2, float b2) { mmLine(a1, b1, a2, b2); };
    // Takes the across value in the middle, in the order the cases are written, and passes it last
    // as mmDotAlong expects.
    auto dot = [&](float a1, float b, float a2) { mmDotAlong(a1, a2, b); };
    // With Lm 1800 and T 60 the mark falls at 1350 - 120 = 1230, in the half where the panel is
    // drawn.
    auto cross = [&] { mmMark(3 * Lm / 4 - 2 * T); };
    // A quarter of the length is also the middle of the stretch from T to Lm / 2 - T, so the
    // middle stud is centred on it: for Lm 1800 and T 60, halfway between 60 and 840 is 450.
    const float q = Lm / 4;
    char variant;
    // A positive attr2 settles the drawing by side alone, and the room classes are not looked at.
    if (attr2 > 0) {
        variant = Side == 1 ? 'E' : 'F';
    } else {
        // Both classes index the table directly, so each must be 0 to 3. Swapping the sides
        // changes the result for one pair: 2 on the left with 3 on the right gives A, the reverse
        // gives B.
        static const char table[4][4] = {
            {'C', 'C', 'D', 'C'}, {'C', 'C', 'D', 'C'}, {'D', 'D', 'A', 'A'}, {'C', 'C', 'B', 'A'}};
        variant = table[LeftClass][RightClass];
    }
    switch (variant) {
        case 'A':
            ln(T, -T, Lm - T, -T);
            ln(T, T, Lm - T, T);
            ln(T, 0, Lm - T, 0);
            ln(Lm / 2 - T, -30 * s, Lm - T, -30 * s);
            // The panel outline needs just three lines, as its fourth edge is the line along 0
            // drawn above.
            ln(Lm / 2 - T, -30 * s, Lm / 2 - T, 0);
            ln(Lm - T, -30 * s, Lm - T, 0);
            dot(T, -15 * s, Lm / 2 - T);
            ln(T, 8 * s, Lm / 2 - T, 8 * s);
            ln(T, 28 * s, Lm / 2 - T, 28 * s);
            ln(T, 36 * s, Lm / 2 - T, 36 * s);
            ln(T, 8 * s, T, 28 * s);
            ln(T + 45, 8 * s, T + 45, 28 * s);
            ln(T, 28 * s, T + 45, 8 * s);
            // 22.5 either way of q keeps this stud 45 wide, like the two at the ends of the
            // stretch.
            ln(q - 22.5f, 8 * s, q - 22.5f, 28 * s);
            ln(q + 22.5f, 8 * s, q + 22.5f, 28 * s);
            ln(q - 22.5f, 28 * s, q + 22.5f, 8 * s);
            // This stud has no right edge of its own; the line at Lm / 2 - T drawn next, from 0
            // out to T, supplies it.
            ln(Lm / 2 - T - 45, 8 * s, Lm / 2 - T - 45, 28 * s);
            ln(Lm / 2 - T - 45, 28 * s, Lm / 2 - T, 8 * s);
            ln(Lm / 2 - T, 0, Lm / 2 - T, s * T);
            ln(Lm / 2 + T, 0, Lm / 2 + T, s * T);
            ln(Lm / 2 - T, s * T, Lm / 2 + T, 0);
            cross();
            break;
        case 'B':
            HsFrameBox(T, T + 30, -s * (25 + T / 2), 25 + T / 2);
            HsFrameBox(Lm / 2 - 15, Lm / 2 + 15, -s * T / 2, T / 2);
            ln(T, s * T, Lm - T, s * T);
            ln(T + 30, -s * (40 + T), Lm - T, -s * (40 + T));
            HsPanelBox(Lm / 2 - 25, Lm - T, -s * (15 + T), 15);
            // Uses the same across value as the panel box and stops where that box starts, so the
            // two must be changed together.
            dot(T + 30, -s * (15 + T), Lm / 2 - 25);
            ln(T + 30, -40 * s, Lm / 2 - 15, -40 * s);
            ln(T + 30, -20 * s, Lm / 2 - 15, -20 * s);
            ln(T, 0, Lm / 2 + T, 0);
            ln(T, 20 * s, Lm / 2 - T, 20 * s);
            ln(T, 28 * s, Lm / 2 - T, 28 * s);
            ln(T, 0, T, 20 * s);
            ln(T + 45, 0, T + 45, 20 * s);
            ln(T, 20 * s, T + 45, 0);
            ln(q - 22.5f, 0, q - 22.5f, 20 * s);
            ln(q + 22.5f, 0, q + 22.5f, 20 * s);
            ln(q - 22.5f, 20 * s, q + 22.5f, 0);
            ln(Lm / 2 - T - 45, 0, Lm / 2 - T - 45, 20 * s);
            ln(Lm / 2 - T - 45, 20 * s, Lm / 2 - T, 0);
            ln(Lm / 2 - T, 0, Lm / 2 - T, s * T);
            ln(Lm / 2 + T, 0, Lm / 2 + T, s * T);
            ln(Lm / 2 - T, s * T, Lm / 2 + T, 0);
            cross();
            break;
        // The braces keep qc inside this case; without them the later labels would jump past its
        // initialisation, which does not compile.
        case 'C': {
            // Here the studs fill the stretch up to the frame box at the middle, so the middle
            // stud shifts by T / 2 to stand halfway between T and Lm / 2: 480 for Lm 1800 and T
            // 60.
            const float qc = q + T / 2;
            HsFrameBox(T, T + 30, -s * (25 + T / 2), 25 + T / 2);
            HsFrameBox(Lm / 2 - 15, Lm / 2 + 15, s * (T - 10), T + 10);
            HsFrameBox(Lm - T - 30, Lm - T, 0, T + 50);
            ln(T + 30, -s * (40 + T), Lm - T - 30, -s * (40 + T));
            ln(T, s * (T - 45), Lm / 2 - 15, s * (T - 45));
            ln(Lm / 2 + 15, s * (T - 45), Lm - T - 30, s * (T - 45));
            HsPanelBox(Lm / 2 - 25, Lm - T - 30, s * (15 - T), 15);
            dot(T + 30, s * (15 - T), Lm / 2 - 25);
            ln(T + 30, s * (40 - T), Lm / 2 - 15, s * (40 - T));
            ln(T, s * T, Lm / 2 - 15, s * T);
            ln(T, s * (T + 20), Lm / 2 - 15, s * (T + 20));
            ln(T, s * (T + 40), Lm / 2 - 15, s * (T + 40));
            ln(T, s * (T - 45), T, s * T);
            ln(T + 45, s * (T - 45), T + 45, s * T);
            ln(T, s * T, T + 45, s * (T - 45));
            ln(qc - 22.5f, s * (T - 45), qc - 22.5f, s * T);
            ln(qc + 22.5f, s * (T - 45), qc + 22.5f, s * T);
            ln(qc - 22.5f, s * T, qc + 22.5f, s * (T - 45));
            // Ends at Lm / 2 - 15, where the middle frame box begins, so no right edge is drawn
            // here.
            ln(Lm / 2 - 60, s * (T - 45), Lm / 2 - 60, s * T);
            ln(Lm / 2 - 60, s * T, Lm / 2 - 15, s * (T - 45));
            cross();
            break;
        }
        case 'D':
            HsFrameBox(Lm / 2 - 15, Lm / 2 + 15, s * (25 + T), 25);
            ln(T, -s * T, Lm - T, -s * T);
            ln(T, 0, Lm - T, 0);
            ln(T, s * T, Lm - T, s * T);
            HsPanelBox(Lm / 2 - T, Lm - T, -15 * s, 15);
            dot(T, -15 * s, Lm / 2 - T);
            ln(T, 20 * s, Lm / 2 - T, 20 * s);
            ln(T, s * (T + 20), Lm / 2 - 15, s * (T + 20));
            ln(T, s * (T + 40), Lm / 2 - 15, s * (T + 40));
            // The studs reach from 20 to T, so their depth follows T: 40 when T is 60.
            ln(T, 20 * s, T, s * T);
            ln(T + 45, 20 * s, T + 45, s * T);
            ln(T, s * T, T + 45, 20 * s);
            ln(q - 22.5f, 20 * s, q - 22.5f, s * T);
            ln(q + 22.5f, 20 * s, q + 22.5f, s * T);
            ln(q - 22.5f, s * T, q + 22.5f, 20 * s);
            ln(Lm / 2 - T - 45, 20 * s, Lm / 2 - T - 45, s * T);
            ln(Lm / 2 - T - 45, s * T, Lm / 2 - T, 20 * s);
            ln(Lm / 2 - T, 0, Lm / 2 - T, s * T);
            ln(Lm / 2 + T, 0, Lm / 2 + T, s * T);
            ln(Lm / 2 - T, s * T, Lm / 2 + T, 0);
            cross();
            break;
        case 'E':
            HsFrameBox(Lm / 2 - 15, Lm / 2 + 15, -T / 2, T / 2);
            HsPanelBox(T, Lm - T, -(25 + T), 25);
            HsLeafPair(Lm / 2 - 45, Lm - T - 10, -(25 + T), 15);
            dot(T + 10, -(25 + T), Lm / 2 - 45);
            ln(T, 8 - T, Lm / 2 - 45, 8 - T);
            ln(T, 16 - T, Lm / 2 - 45, 16 - T);
            ln(T, 28, Lm / 2 - T, 28);
            ln(T, 20, Lm / 2 - T, 20);
            ln(T, 0, Lm / 2 + T, 0);
            ln(T, T, Lm / 2 + T, T);
            // Closes the lines at 8 - T and 16 - T where the leaf pair starts.
            ln(Lm / 2 - 45, -T, Lm / 2 - 45, 16 - T);
            ln(T, 0, T, 20);
            ln(T + 45, 0, T + 45, 20);
            ln(T, 20, T + 45, 0);
            ln(q - 22.5f, 0, q - 22.5f, 20);
            ln(q + 22.5f, 0, q + 22.5f, 20);
            ln(q - 22.5f, 20, q + 22.5f, 0);
            ln(Lm / 2 - T - 45, 0, Lm / 2 - T - 45, 20);
            ln(Lm / 2 - T - 45, 20, Lm / 2 - T, 0);
            ln(Lm / 2 - T, 0, Lm / 2 - T, T);
            ln(Lm / 2 + T, 0, Lm / 2 + T, T);
            ln(Lm / 2 - T, T, Lm / 2 + T, 0);
            cross();
            break;
        default:  // 'F'
            HsPanelBox(T, Lm - T, T / 2, T / 2);
            HsLeafPair(Lm / 2 + T - 20, Lm - T - 10, T / 2, 15);
            dot(T + 10, T / 2, Lm / 2 + T - 20);
            ln(T, -T, Lm / 2 + T, -T);
            ln(T, -20, Lm / 2 - T, -20);
            ln(Lm / 2 - T, -T, Lm / 2 - T, 0);
            ln(Lm / 2 + T, -T, Lm / 2 + T, 0);
            ln(Lm / 2 - T, 0, Lm / 2 + T, -T);
            // The two lines stay 8 apart round the corner: the outer turns at 45 beyond Lm / 2 + T
            // and the inner at 37, each ending exactly where its own return to the axis starts.
            ln(T, -(45 + T), Lm / 2 + T + 45, -(45 + T));
            ln(T, -(37 + T), Lm / 2 + T + 37, -(37 + T));
            ln(Lm / 2 + T + 45, -(45 + T), Lm / 2 + T + 45, 0);
            ln(Lm / 2 + T + 37, -(37 + T), Lm / 2 + T + 37, 0);
            // The same pair resumes 45 and 37 short of Lm - T, leaving the stretch between the two
            // returns open.
            ln(Lm - T - 45, -(45 + T), Lm - T, -(45 + T));
            ln(Lm - T - 37, -(37 + T), Lm - T, -(37 + T));
            ln(Lm - T - 45, -(45 + T), Lm - T - 45, 0);
            ln(Lm - T - 37, -(37 + T), Lm - T - 37, 0);
            cross();
            break;
    }
}

}  // namespace brak::hs
