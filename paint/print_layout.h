// The print window's rules without its window: paper and minimal margins from the printer,
// the paper name, the margin limits, the preview layout and where the picture goes on the
// page. Sizes are millimetres unless named otherwise.
#pragma once

#include <QRectF>
#include <QSizeF>
#include <string>

namespace pennwyl {

// Paper codes of the printer as the paper-name table knows them.
enum PaperCode : int {
    kPaperA3 = 8,
    kPaperA4 = 9,
    kPaperA4Small = 10,
    kPaperA5 = 11,
    kPaperB4 = 12,
    kPaperB5 = 13,
    kPaperUser = 256,
    kPaperOther = 0,
};

// What the print window reads from the printer.
struct PrinterInfo {
    std::string name;
    QSizeF page;       // page size in its current orientation
    QSizeF printable;  // printable size
    int paperCode = kPaperOther;
    bool portrait = true;
};

// The paper name: by the paper code and orientation, else the first entry of the paper table
// whose size is exactly the paper's; "その他" when none is.
std::string paperName(int paperCode, bool portrait, int paperW, int paperH);

struct PrintLayout {
    int PaperW = 0, PaperH = 0;
    int MinMarginX = 0, MinMarginY = 0;
    int MarginTop = 0, MarginLeft = 0, MarginRight = 0, MarginBottom = 0;
    std::string paperLabel;

    // PsizeSet: paper and margins from the printer, the margins at their minimum.
    void setFromPrinter(const PrinterInfo& p);

    enum Box { kTop = 0, kLeft = 1, kRight = 2 };
    // A margin box's text is taken when its value lies inside the box's limits.
    bool accepts(Box box, double value) const;
    // Text1 Change: stores the value when accepted; true when it did.
    bool typed(Box box, const std::string& text);
    int margin(Box box) const;

    // The picture's printed height for a picture of the size, and MarginBottom after it.
    double printedHeight(QSizeF picture) const;
    void updateBottom(QSizeF picture);
    // Where the picture is drawn, in millimetres from the printable area's corner.
    QRectF pictureOnPrintable(QSizeF picture) const;
};

// The preview page and the picture on it, in pixels of the window's preview area: the page
// fills the space beside the button panel and keeps the paper's proportions.
struct PreviewLayout {
    QRectF page;     // relative to the preview area's corner
    QRectF picture;  // relative to the page's corner
};
PreviewLayout previewLayout(const PrintLayout& l, QSizeF windowArea, QSizeF picture);

}  // namespace pennwyl
