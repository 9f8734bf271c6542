// Elevation faces into DXF.DUM records.
#include "output/dxf_dum_elevation.h"

#include <cmath>
#include <string>
#include <utility>

#include "common/cp932.h"
#include "common/vb_format.h"
#include "common/vb_types.h"
#include "output/plot_placement.h"
#include "output/sheet_layout.h"

namespace brak {

namespace {

// Turns the stored elements of one elevation face into DXF.DUM records. DxfRituMen builds a
// FaceConversion, whose constructor takes scale, origin and extents from the sheet row; these stay
// fixed, so elements do not affect one another. Each element then goes in stored order to element,
// which picks a shape by kind. Coordinates lose the drawing's minimum and a factor of ten, X and Y
// place them on the sheet, and ten times that less the extents reaches the writer.
class FaceConversion {
  public:
    FaceConversion(const VbArray<Integer>& sheet, int row, int paperCode, int moduleMm,
                   DxfDumWriter& out)
        : out_(out) {
        const Placement p = placementFor(sheet, row, paperCode, moduleMm);
        k_ = p.plotK;
        x0_ = p.orgX;
        y0_ = p.orgY;
        ox_ = p.extMinX;
        oy_ = p.extMinY;
        const int scale = sheet(row, kSheetScale);
        // Divides text height and figure width: scale 5 gives 1 + 0.5 * 2 = 2, so the height 275
        // becomes 137.5.
        textDiv_ = scale > 3 ? 1 + 0.5 * (scale - 3) : 1;
        const ExportSheet e = exportSheet(paperCode);
        hx_ = e.hx;
        hy_ = e.hy;
    }

    void element(int x1, int y1, int x2, int y2, int kind) {
        if (kind == 0) return;
        if (kind > 1000) return arc(x1, y1, x2, y2, kind);
        const float p1 = float(x1 - ox_) / 10, q1 = float(y1 - oy_) / 10;
        const float p2 = float(x2 - ox_) / 10, q2 = float(y2 - oy_) / 10;
        switch (kind) {
            case 1:
            case 4:
            case 5:
            case 10:
                return line(1, p1, q1, p2, q2);
            case 2:
                return line(2, p1, q1, p2, q2);
            case 3:
                return line(3, p1, q1, p2, q2);
            case 6:
                line(1, p1, q1, p2, q1);
                line(1, p2, q1, p2, q2);
                line(1, p2, q2, p1, q2);
                return line(1, p1, q2, p1, q1);
            case 7:
                return courses(p1, q1, p2, q2);
            case 11: {
                // Here x2 counts steps of 16 units, so x2 = 2 adds 33 to the position, and y2 is
                // the character code; the uint16_t cast below restores codes stored as negative
                // numbers.
                const double p = (x1 - ox_) / 10.0 + 16 * x2 + 1, q = (y1 - oy_) / 10.0 - 1;
                return out_.levelText(10 * X(p) - hx_, 10 * Y(q) - hy_, 275 / textDiv_,
                                      sjisCharacter(uint16_t(y2)));
            }
            case 12:
                return figure(x1, y1, x2, y2);
            default:
                return;
        }
    }

  private:
    double X(double p) const { return p * k_ + x0_; }
    double Y(double q) const { return y0_ - q * k_; }

    // The line writer: both ends equal after scaling write nothing.
    void line(int kind, double p1, double q1, double p2, double q2) {
        const double a = 10 * X(p1), b = 10 * Y(q1), c = 10 * X(p2), d = 10 * Y(q2);
        if (a == c && b == d) return;
        out_.line(kind, a - hx_, b - hy_, c - hx_, d - hy_);
    }

    // A rectangle filled with courses and staggered joints, 8 canvas units a stone.
    void courses(double p1, double q1, double p2, double q2) {
        if (p1 > p2) std::swap(p1, p2);
        if (q1 > q2) std::swap(q1, q2);
        const int S = vb::CInt(std::abs(q2 - q1));
        // One course per 4 units of height, stretched to fit: 21 units give R 5 and d 4.2.
        const int R = vb::CInt(S / 4.0);
        const double d = vb::Divide(S, R);
        for (int k = 1; k <= R - 1; ++k) line(1, p1, q1 + d * k, p2, q1 + d * k);
        // Joints in even courses lie 4, 12, 20 units in, those in odd courses 8, 16, 24. A width
        // of 20 gets 4, 8, 12 and 16, then stops as 20 < 20 fails.
        for (int n = 1;; ++n) {
            for (int m = 1; m <= R / 2; ++m) {
                const double x = p1 + 4 + 8 * (n - 1), y = q1 + d * (2 * m - 1);
                line(1, x, y, x, y + d);
            }
            if (p1 + 8 * n < p2)
                for (int m = 1; m <= (R + 1) / 2; ++m) {
                    const double x = p1 + 8 * n, y = q1 + 2 * d * (m - 1);
                    line(1, x, y, x, y + d);
                }
            if (!(p1 + 8 * n + 4 < p2)) break;
        }
    }

    void figure(int x1, int y1, int f3, int f4) {
        const double p = vb::CInt((x1 - ox_) / 10.0), q = vb::CInt((y1 - oy_) / 10.0);
        // f3 holds the last digit and, in its tens, the direction: f3 13 and f4 45 give 453,
        // written vertically.
        const Integer value = f4 * 10 + f3 % 10;  // checked: overflow is error 6
        const std::string text = vb::Str(int(value));
        // Half the text's width; Str puts a space before a non-negative number, which the - 1
        // leaves out. For 453 with textDiv_ 1 this is 1.5 * 14 = 21.
        const int w = vb::CInt((textLength(text) - 1) / 2.0 * (14 / textDiv_));
        const bool vertical = f3 / 10 == 1;
        const double x = vertical ? X(p) - 5 : X(p) - w;
        const double y = vertical ? Y(q) - w : Y(q) + 5;
        out_.textWithAngle(10 * x - hx_, 10 * y - hy_, vertical ? 90.0 : 0.0, 275 / textDiv_, text);
    }

    void arc(int x1, int y1, int r, int start, int kind) {
        int a1 = 0, a2 = 3600;
        if (kind % 10 != 4) {
            // Stored angles are thousandths of a radian, a1 and a2 tenths of a degree: 1571 comes
            // to about 900, that is 90 degrees. The end angle is carried in kind, offset by 1005.
            a1 = vb::CInt(180 / kPlotPi * start / 100);
            a2 = vb::CInt(180 / kPlotPi * (kind - 1005) / 100);
            // Keeps the end past the start: 2700 to 900 becomes 2700 to 4500.
            if (a1 > a2) a2 += 3600;
        }
        const double cx = X((x1 - ox_) / 10.0), cy = Y((y1 - oy_) / 10.0);
        const double radius = r / 10.0 * k_;
        if (a1 == 0 && a2 == 3600)
            out_.circle(false, 10 * cx - hx_, 10 * cy - hy_, 10 * radius);
        else
            out_.arc(10 * cx - hx_, 10 * cy - hy_, 10 * radius, a1 / 10.0, a2 / 10.0);
    }

    DxfDumWriter& out_;
    double k_ = 0, textDiv_ = 1;
    int x0_ = 0, y0_ = 0, ox_ = 0, oy_ = 0, hx_ = 0, hy_ = 0;
};

}  // namespace

void DxfRituMen(const AppState& d, const VbArray<Integer>& sheet, int row, int face, int paperCode,
                DxfDumWriter& out) {
    FaceConversion c(sheet, row, paperCode, d.ModuleMm, out);
    // DrawElemNext is one past the last element, so a value of 1 leaves the loop empty.
    const int n = d.DrawElemNext(face) - 1;
    for (int e = 1; e <= n; ++e) {
        auto f = [&](int k) { return int(d.DrawElem(face, k, e)); };
        c.element(f(1), f(2), f(3), f(4), f(5));
    }
}

}  // namespace brak
