// The print window's paper names, margins and preview.
#include <gtest/gtest.h>

#include "paint/print_layout.h"

using namespace pennwyl;

namespace {

// Checks how a print layout turns a printer's page and printable sizes into paper labels, margins,
// a picture rectangle and a preview. Each test that needs a layout loads this fake A4 printer
// first, because the margin limits and the picture's place depend on it. The printable area is 10
// mm smaller than the page both ways, giving 5 mm minimum margins.
PrinterInfo a4(bool portrait) {
    PrinterInfo p;
    p.name = "PDF";
    p.page = portrait ? QSizeF(210, 297) : QSizeF(297, 210);
    p.printable = portrait ? QSizeF(200, 287) : QSizeF(287, 200);
    p.paperCode = kPaperA4;
    p.portrait = portrait;
    return p;
}

}  // namespace

TEST(Printing, PaperAndMinimalMargins) {
    PrintLayout l;
    l.setFromPrinter(a4(true));
    EXPECT_EQ(l.PaperW, 210);
    EXPECT_EQ(l.PaperH, 297);
    EXPECT_EQ(l.MinMarginX, 5);
    EXPECT_EQ(l.MarginLeft, 5);
    EXPECT_EQ(l.MarginRight, 5);
    EXPECT_EQ(l.MarginTop, 5);
    EXPECT_EQ(l.paperLabel, "Ａ４(縦)");
    l.setFromPrinter(a4(false));
    EXPECT_EQ(l.PaperW, 297);
    EXPECT_EQ(l.paperLabel, "Ａ４(横)");

    // With kPaperOther the name comes from the size, and 300 × 400 matches no known paper.
    EXPECT_EQ(paperName(kPaperOther, true, 329, 483), "Ａ３ノビ");
    EXPECT_EQ(paperName(kPaperOther, true, 300, 400), "その他");
    EXPECT_EQ(paperName(kPaperUser, false, 1, 1), "ユーザー");
    EXPECT_EQ(paperName(kPaperB5, true, 182, 257), "Ｂ５(縦)");
    EXPECT_EQ(paperName(kPaperOther, false, 594, 420), "Ａ２(横)");
}

TEST(Printing, MarginLimits) {
    PrintLayout l;
    l.setFromPrinter(a4(true));
    EXPECT_FALSE(l.typed(PrintLayout::kTop, "222.75"));  // three quarters of 297
    EXPECT_TRUE(l.typed(PrintLayout::kTop, "221.75"));
    EXPECT_EQ(l.MarginTop, 222);
    EXPECT_FALSE(l.typed(PrintLayout::kLeft, "205"));  // PaperW − MarginRight
    EXPECT_TRUE(l.typed(PrintLayout::kLeft, "15mm"));
    EXPECT_EQ(l.MarginLeft, 15);
    EXPECT_FALSE(l.typed(PrintLayout::kLeft, ""));  // below the printer's minimum
    EXPECT_EQ(l.MarginLeft, 15);
    EXPECT_FALSE(l.typed(PrintLayout::kRight, "4"));
    // MarginLeft is 15 by now, so the limit is 210 − 15 = 195, itself refused.
    EXPECT_FALSE(l.typed(PrintLayout::kRight, "195"));
}

TEST(Printing, PictureAtTheMarginsAndTheBottomDistance) {
    PrintLayout l;
    l.setFromPrinter(a4(true));
    l.typed(PrintLayout::kLeft, "20");
    l.typed(PrintLayout::kTop, "30");
    QSizeF picture(1000, 500);
    QRectF r = l.pictureOnPrintable(picture);
    // Measured from the printable corner: 20 − 5 = 15, 30 − 5 = 25, and width 210 − 20 − 5 = 185.
    EXPECT_EQ(r, QRectF(15, 25, 185, 92));  // 185 / 2 = 92.5 rounds to even
    l.updateBottom(picture);
    // Uses the unrounded height; 92 would give 175.
    EXPECT_EQ(l.MarginBottom, 174);     // 297 − 30 − 92.5 = 174.5
    l.updateBottom(QSizeF(100, 1000));  // taller than the page
    // At 185 wide the height is 1850, so the negative remainder becomes 0.
    EXPECT_EQ(l.MarginBottom, 0);

    PreviewLayout p = previewLayout(l, QSizeF(600, 594), picture);
    EXPECT_DOUBLE_EQ(p.page.height(), 594);
    EXPECT_DOUBLE_EQ(p.page.width(), 420);
    EXPECT_DOUBLE_EQ(p.picture.left(), 40);  // two preview pixels a millimetre
    EXPECT_DOUBLE_EQ(p.picture.top(), 60);
    EXPECT_DOUBLE_EQ(p.picture.width(), 370);
    EXPECT_DOUBLE_EQ(p.picture.height(), 185);
}
