// A one-page PDF of a printed plot written directly: the page's content is the operators a PDF
// printer's painter writes for the printer sink's lines, pixels and areas, with the same pen
// and colour state at each of them, so that a viewer draws the same page; the content is
// compressed at zlib's fastest level as it is written (the painter's PDF compressed it at the
// default level, which took most of the time of a large sheet's print).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include <QPageLayout>

#include "plotview/raster/sink.h"

namespace garvine {

class PdfPage : public PageCanvas {
  public:
    struct Layout {
        double widthPt = 595, heightPt = 842;  // the whole page in points
        int dpi = 1200;                        // page pixels an inch
        int left = 0, top = 0;                 // where the printable area starts, in page pixels
        // The page of a layout at `dpi`, as a PDF printer's painter places it.
        static Layout of(const QPageLayout& page, int dpi);
    };
    // The file's bytes go to `out` as they are made; what it throws (a failed write) leaves
    // the page. The title and the creator go into the document's information.
    using Writer = std::function<void(std::string_view)>;
    PdfPage(Writer out, const Layout& layout, const std::string& titleUtf8,
            const std::string& creatorUtf8);
    ~PdfPage() override;
    PdfPage(const PdfPage&) = delete;
    PdfPage& operator=(const PdfPage&) = delete;

    // Writes the rest of the file: the page is whole.
    void finish();

    void setPen(Rgb colour, int width) override;
    void drawLines(const std::vector<QLine>& lines) override;
    void drawDots(const std::vector<QRect>& dots) override;
    void fillDot(const QRect& dot) override;
    void fillBoxes(const std::vector<QRectF>& boxes, bool strokeToo) override;

    // A number as the PDF printer's painter writes it: the integer part, then as many of the
    // fraction's digits as make nine in all, cut off, and none when they are all zero.
    static void putReal(std::string& out, double v);

  private:
    enum class Mode { None, Stroke, Fill };
    void stroking();
    void filling(Rgb colour);
    void putInt(int v);
    void putColour(Rgb c);
    void boxPath(const std::vector<QRectF>& boxes);
    void compress(bool last);
    void write(std::string_view bytes);
    long offset() const { return written_; }

    Writer out_;
    long written_ = 0;
    Layout layout_;
    std::string title_, creator_;
    z_stream z_{};
    bool zOpen_ = false, finished_ = false;
    long streamStart_ = 0;
    std::string content_;  // operators not yet compressed
    std::vector<unsigned char> zout_;
    std::vector<long> objects_;  // each object's offset, by number - 1

    Mode mode_ = Mode::None;
    Rgb pen_, penWritten_, brushWritten_;
    int penWidth_ = 1, penWidthWritten_ = -1;
    bool penWrittenValid_ = false;
};

// A page drawn by `draw` and written into the PDF file at `path` as every file of the suite is
// saved: into a new file beside it, which replaces the old one once the page is whole, so that a
// print cut short (also by a killed program) leaves the old file as it was. What `draw` or
// `beforeCommit` (called when the page is whole, before it replaces the old file) throws
// abandons the new file and goes on to the caller; a file that cannot be written throws
// vb::VbError, and so does a path that names anything but a plain file (a device, a folder).
void writePdfFile(const std::string& path, const PdfPage::Layout& layout,
                  const std::string& titleUtf8, const std::string& creatorUtf8,
                  const std::function<void(PdfPage&)>& draw,
                  const std::function<void()>& beforeCommit = {});

}  // namespace garvine
