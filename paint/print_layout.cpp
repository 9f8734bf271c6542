// Paper names, margins and the preview layout of printing.
#include "paint/print_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/vb_format.h"

namespace pennwyl {

namespace {

int cint(double v) {
    return int(std::nearbyint(v));
}

struct Paper {
    float w, h;
    const char* name;
};
// paperName scans this from the top and takes the first exact match. The orientation is part of
// the entry: 210 × 297 and 297 × 210 are separate rows.
const std::array<Paper, 13> kPaperTable = {{
    {148, 210, "Ａ５(縦)"},
    {210, 148, "Ａ５(横)"},
    {210, 297, "Ａ４(縦)"},
    {297, 210, "Ａ４(横)"},
    {297, 420, "Ａ３(縦)"},
    {420, 297, "Ａ３(横)"},
    {329, 483, "Ａ３ノビ"},
    {420, 594, "Ａ２(縦)"},
    {594, 420, "Ａ２(横)"},
    {182, 257, "Ｂ５(縦)"},
    {257, 182, "Ｂ５(横)"},
    {257, 364, "Ｂ４(縦)"},
    {364, 257, "Ｂ４(横)"},
}};

}  // namespace

std::string paperName(int code, bool portrait, int paperW, int paperH) {
    auto pick = [portrait](const char* p, const char* l) { return std::string(portrait ? p : l); };
    switch (code) {
        case kPaperUser:
            return "ユーザー";
        case kPaperA5:
            return pick("Ａ５(縦)", "Ａ５(横)");
        case kPaperA4Small:
        case kPaperA4:
            return pick("Ａ４(縦)", "Ａ４(横)");
        case kPaperA3:
            return pick("Ａ３(縦)", "Ａ３(横)");
        case kPaperB5:
            return pick("Ｂ５(縦)", "Ｂ５(横)");
        case kPaperB4:
            return pick("Ｂ４(縦)", "Ｂ４(横)");
        default:
            break;
    }
    // Reached when the code names no known paper. The comparison has no tolerance and ignores
    // `portrait`, so 210 × 297 finds the upright Ａ４ while 211 × 297 falls through to "その他".
    for (const Paper& p : kPaperTable)
        if (p.w == float(paperW) && p.h == float(paperH)) return p.name;
    return "その他";
}

// The unprintable width and height are split evenly between opposite sides: a page 210 wide with
// 200 printable gives a side margin of 5. The label comes last because the name lookup needs the
// rounded PaperW and PaperH.
void PrintLayout::setFromPrinter(const PrinterInfo& p) {
    MinMarginX = cint((p.page.width() - p.printable.width()) / 2);
    MinMarginY = cint((p.page.height() - p.printable.height()) / 2);
    MarginLeft = MarginRight = MinMarginX;
    MarginTop = MarginBottom = MinMarginY;
    PaperW = cint(p.page.width());
    PaperH = cint(p.page.height());
    paperLabel = paperName(p.paperCode, p.portrait, PaperW, PaperH);
}

// The lower limit is included and the upper one is not. On paper 297 high the top margin must stay
// below 222.75. Each side margin is limited by the other: with paper 210 wide and a right margin
// of 5, the left one must be below 205.
bool PrintLayout::accepts(Box box, double v) const {
    switch (box) {
        case kTop:
            return v >= MinMarginY && v < PaperH * 3.0 / 4.0;
        case kLeft:
            return v >= MinMarginX && v < PaperW - MarginRight;
        case kRight:
            return v >= MinMarginX && v < PaperW - MarginLeft;
    }
    return false;
}

// The limits are tested on the unrounded value, and a refused text leaves the stored margin as it
// was. MarginBottom is not touched here; updateBottom recomputes it.
bool PrintLayout::typed(Box box, const std::string& text) {
    double v = vb::Val(text);
    if (!accepts(box, v)) return false;
    (box == kTop ? MarginTop : box == kLeft ? MarginLeft : MarginRight) = cint(v);
    return true;
}

int PrintLayout::margin(Box box) const {
    return box == kTop ? MarginTop : box == kLeft ? MarginLeft : MarginRight;
}

// The picture fills the width between the side margins and its height follows in proportion: with
// paper 210, margins of 5 and a 400 × 300 picture, 200 * 300 / 400 = 150.
double PrintLayout::printedHeight(QSizeF picture) const {
    if (picture.width() <= 0) return 0;
    return (PaperW - MarginLeft - MarginRight) * picture.height() / picture.width();
}

void PrintLayout::updateBottom(QSizeF picture) {
    // On paper 297 high with a top margin of 5 and a printed height of 150 this leaves 142. A
    // picture that runs past the page gives 0, not a negative margin.
    MarginBottom = std::max(0, cint((PaperH - MarginTop) - printedHeight(picture)));
}

QRectF PrintLayout::pictureOnPrintable(QSizeF picture) const {
    double w = PaperW - MarginLeft - MarginRight;
    double h = picture.width() > 0 ? cint(w / (picture.width() / picture.height())) : 0;
    // The origin is the printable area's corner, so the minimal margins are taken off: a left
    // margin of 12 with a minimum of 5 starts at 7.
    return {double(MarginLeft - MinMarginX), double(MarginTop - MinMarginY), w, h};
}

PreviewLayout previewLayout(const PrintLayout& l, QSizeF area, QSizeF picture) {
    PreviewLayout out;
    if (l.PaperW <= 0 || l.PaperH <= 0) return out;
    double pw, ph;
    // Landscape paper takes the area's full width, upright or square paper its full height, and
    // the other side follows from the paper's proportions. Paper 210 × 297 in an area 594 high
    // becomes 420 × 594, so `s` below is 2.
    if (l.PaperH < l.PaperW) {
        pw = area.width();
        ph = pw / (double(l.PaperW) / l.PaperH);
    } else {
        ph = area.height();
        pw = double(l.PaperW) / l.PaperH * ph;
    }
    out.page = QRectF(0, 0, pw, ph);
    const double s = pw / l.PaperW;  // preview pixels a millimetre, both ways
    const double w = pw - s * (l.MarginLeft + l.MarginRight);
    const double h = picture.width() > 0 ? w * picture.height() / picture.width() : 0;
    out.picture = QRectF(s * l.MarginLeft, s * l.MarginTop, w, h);
    return out;
}

}  // namespace pennwyl
