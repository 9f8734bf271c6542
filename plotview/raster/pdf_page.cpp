// The directly written PDF page of a print.
#include "plotview/raster/pdf_page.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include <sys/stat.h>

#include "common/files.h"
#include "common/vb_error.h"

namespace garvine {

namespace {

// Also the size of the compressor's output buffer.
constexpr size_t kChunk = size_t(1) << 18;  // operators gathered before they are compressed

// UTF-8 as a PDF text string: UTF-16BE with its byte order mark, in hexadecimal.
std::string textString(const std::string& utf8) {
    std::u16string units;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = utf8[i];
        char32_t cp = 0xFFFD;
        // The sequence's length from its leading byte; 0 for a stray continuation byte or one that
        // can start nothing.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + size_t(n) > utf8.size()) {
            ++i;
        } else {
            // The mask keeps the leading byte's payload bits: for n = 2 it is 0x1F, so C3 gives 3,
            // and A9 then makes (3 << 6) | 0x29 = 0xE9.
            cp = n == 1 ? c : char32_t(c & (0x7F >> n));
            bool good = true;
            for (int k = 1; k < n; ++k) {
                const unsigned char d = utf8[i + size_t(k)];
                good = good && (d >> 6) == 2;
                cp = (cp << 6) | (d & 0x3F);
            }
            if (!good || cp > 0x10FFFF) cp = 0xFFFD;
            // A broken sequence is passed by one byte only, so that a good character starting
            // within it is still read.
            i += good ? size_t(n) : 1;
        }
        // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, which becomes D83D
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(char16_t(0xD800 + (cp >> 10)));
            units.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(char16_t(cp));
        }
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    for (char16_t u : units)
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 0xF];
    return out + ">";
}

}  // namespace

PdfPage::Layout PdfPage::Layout::of(const QPageLayout& page, int dpi) {
    Layout l;
    const QRectF full = page.fullRectPoints();
    l.widthPt = full.width(), l.heightPt = full.height(), l.dpi = dpi;
    // In full page mode the origin is the sheet's own corner, so left and top stay 0.
    if (page.mode() != QPageLayout::FullPageMode) {
        const QRect paint = page.paintRectPixels(dpi);
        l.left = paint.left(), l.top = paint.top();
    }
    return l;
}

void PdfPage::putReal(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "0 ";
        return;
    }
    if (v < 0) {
        out += '-';
        v = -v;
    }
    // The magnitude must fit an unsigned, or the conversion is undefined.
    unsigned whole = unsigned(v);
    // The fraction in billionths, cut off; should the product round up to a whole unit, the next
    // line carries it.
    long frac = long((v - double(whole)) * 1000000000);
    if (frac == 1000000000) ++whole, frac = 0;
    char digits[16];
    int n = 0;
    for (unsigned w = whole; w; w /= 10) digits[n++] = char('0' + w % 10);
    long place = 100000000;
    if (n == 0) {
        out += '0';
    } else {
        for (int i = n; i > 0; --i) {
            out += digits[i - 1];
            // Each integer digit takes one digit from the fraction's end: 12.5 has 500000000
            // billionths, cut to 5000000, and is written "12.5000000". A lone 0 before the point
            // takes none, so 0.5 keeps nine digits.
            place /= 10;
            frac /= 10;
        }
    }
    if (frac) {
        out += '.';
        for (; place; place /= 10) out += char('0' + (frac / place) % 10);
    }
    out += ' ';
}

PdfPage::PdfPage(Writer out, const Layout& layout, const std::string& titleUtf8,
                 const std::string& creatorUtf8)
    : out_(std::move(out)), layout_(layout), title_(titleUtf8), creator_(creatorUtf8) {
    zout_.resize(kChunk);
    // (Fails only for want of memory.)
    if (deflateInit(&z_, 1) != Z_OK) throw std::bad_alloc();
    zOpen_ = true;
    // The bytes above 127 in the second line mark the file as binary for programs that would
    // otherwise treat it as text.
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    // The content stream comes first, so that it is written as it is made; the objects that
    // point at it follow.
    objects_.resize(8);
    // Object 6, the content stream. Its length is unknown until the last operator is compressed,
    // so /Length refers to object 7, which finish() writes afterwards.
    objects_[5] = offset();
    write("6 0 obj\n<<\n/Length 7 0 R\n/Filter /FlateDecode\n>>\nstream\n");
    streamStart_ = offset();
    // The page's pixels from its printable area's top left corner, y downward, as the painter
    // of a PDF printer sets them up; every line is stroke-adjusted.
    const double s = 72.0 / layout.dpi;
    // The matrix turns page pixels into points and flips y. At 1200 dpi s is 0.06; on a page 842
    // points high with top = 100 the origin lies at 836, and pixel row 200 at 824. The closing q
    // saves this state, to which each change between stroking and filling returns.
    content_ = "/GSa gs /CSp cs /CSp CS\n";
    putReal(content_, s);
    content_ += "0 0 ";
    putReal(content_, -s);
    putReal(content_, s * layout.left);
    putReal(content_, layout.heightPt - s * layout.top);
    content_ += "cm\nq\n";
}

// Only frees zlib's state, for a page abandoned before finish(); it writes nothing, so such a file
// stays incomplete.
PdfPage::~PdfPage() {
    if (zOpen_) deflateEnd(&z_);
}

// Every byte of the file must pass through here: the stream's length and the cross-reference table
// rest on this count.
void PdfPage::write(std::string_view bytes) {
    out_(bytes);
    written_ += long(bytes.size());
}

void PdfPage::compress(bool last) {
    z_.next_in = reinterpret_cast<Bytef*>(content_.data());
    z_.avail_in = uInt(content_.size());
    int rc;
    do {
        z_.next_out = zout_.data();
        z_.avail_out = uInt(zout_.size());
        rc = deflate(&z_, last ? Z_FINISH : Z_NO_FLUSH);
        const size_t n = zout_.size() - z_.avail_out;
        if (n) write(std::string_view(reinterpret_cast<const char*>(zout_.data()), n));
    } while (rc != Z_STREAM_ERROR && (z_.avail_out == 0 || (last && rc != Z_STREAM_END)));
    content_.clear();
}

void PdfPage::putInt(int v) {
    // Room for the longest int, "-2147483648", and the space, so to_chars cannot fail.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr++ = ' ';
    content_.append(buf, r.ptr);
}

// Appends three operands; the caller adds the operator. As 65535 is 255 * 257, the result is v /
// 255: 51 gives 0.2.
void PdfPage::putColour(Rgb c) {
    // A colour's components as the painter reads them: sixteen bits each, over their largest.
    for (int v : {c.r, c.g, c.b}) putReal(content_, (v * 257) / 65535.0);
}

// Writes nothing: the next drawing call compares this pen with the one last written. Width 0 is
// PDF's thinnest line.
void PdfPage::setPen(Rgb colour, int width) {
    pen_ = colour;
    penWidth_ = width <= 1 ? 0 : width;
}

void PdfPage::stroking() {
    // Coming from another mode, Q drops the graphics state back to the one saved after the matrix,
    // so colour and width must be written again even if unchanged.
    const bool fresh = mode_ != Mode::Stroke;
    if (fresh) content_ += "Q\nq\n";
    mode_ = Mode::Stroke;
    if (fresh || !penWrittenValid_ || !(pen_ == penWritten_) || penWidth_ != penWidthWritten_) {
        putColour(pen_);
        content_ += "SCN\n";
        putInt(penWidth_);
        // The one-pixel pen's ends are flat, a wide pen's round; joins are round.
        content_ += penWidth_ == 0 ? "w 0 J 1 j []0  d\n" : "w 1 J 1 j []0  d\n";
        penWritten_ = pen_, penWidthWritten_ = penWidth_, penWrittenValid_ = true;
    }
}

void PdfPage::filling(Rgb colour) {
    const bool fresh = mode_ != Mode::Fill;
    if (fresh) content_ += "Q\nq\n";
    mode_ = Mode::Fill;
    // brushWritten_ needs no validity flag, since the first fill always enters the mode afresh.
    if (fresh || !(colour == brushWritten_)) {
        content_ += "/CSp cs ";
        putColour(colour);
        content_ += "scn\n/GSa gs\n";
        brushWritten_ = colour;
    }
}

void PdfPage::drawLines(const std::vector<QLine>& lines) {
    if (lines.empty()) return;
    stroking();
    for (const QLine& l : lines) {
        putInt(l.x1()), putInt(l.y1());
        content_ += "m\n";
        putInt(l.x2()), putInt(l.y2());
        content_ += "l\nS\n";
        // The content is one continuous byte stream, so it may be cut between any two operators.
        if (content_.size() >= kChunk) compress(false);
    }
}

void PdfPage::drawDots(const std::vector<QRect>& dots) {
    if (dots.empty()) return;
    filling(pen_);
    for (const QRect& r : dots) {
        putInt(r.x()), putInt(r.y()), putInt(r.width()), putInt(r.height());
        content_ += "re\nf\n";
        if (content_.size() >= kChunk) compress(false);
    }
}

void PdfPage::fillDot(const QRect& dot) {
    drawDots({dot});
}

// Only builds the path; the caller adds the painting operator. Boxes of positive size all run the
// same way round, so under f's nonzero winding rule overlapping ones stay filled.
void PdfPage::boxPath(const std::vector<QRectF>& boxes) {
    for (const QRectF& b : boxes) {
        const double x0 = b.left(), y0 = b.top(), x1 = b.left() + b.width(),
                     y1 = b.top() + b.height();
        const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (int i = 0; i < 5; ++i) {
            putReal(content_, corners[i][0]);
            putReal(content_, corners[i][1]);
            content_ += i == 0 ? "m\n" : "l\n";
        }
        content_ += "h\n";
        if (content_.size() >= kChunk) compress(false);
    }
}

void PdfPage::fillBoxes(const std::vector<QRectF>& boxes, bool strokeToo) {
    if (boxes.empty()) return;
    filling(pen_);
    boxPath(boxes);
    content_ += "f\n";
    // The fill has used up the path, and stroking() writes Q and q, which may not stand inside
    // one; so the boxes are traced again after it.
    if (strokeToo) {
        stroking();
        boxPath(boxes);
        content_ += "S\n";
    }
}

void PdfPage::finish() {
    if (finished_) return;
    // Set before anything is written, so a second call does nothing even if a write threw in the
    // first.
    finished_ = true;
    content_ += "Q\n";
    compress(true);
    if (zOpen_) deflateEnd(&z_), zOpen_ = false;
    // Taken after the last compressed byte and before the line break that precedes endstream,
    // which the length leaves out.
    const long length = offset() - streamStart_;
    write("\nendstream\nendobj\n");
    // Notes where each object starts just before writing it; the table finds objects by offset, so
    // they may come in any order.
    auto object = [&](int number, const std::string& body) {
        objects_[size_t(number) - 1] = offset();
        write(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
    };
    object(7, std::to_string(length));
    char date[32] = "D:19700101000000Z";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc);
    object(1, "<<\n/Title " + textString(title_) + "\n/Creator " + textString(creator_) +
                  "\n/Producer " + textString("GARVINE") + "\n/CreationDate (" + date + ")\n>>");
    object(2, "<<\n/Type /Catalog\n/Pages 3 0 R\n>>");
    object(3, "<<\n/Type /Pages\n/Kids [4 0 R]\n/Count 1\n>>");
    std::string box = "[0 0 ";
    putReal(box, layout_.widthPt);
    putReal(box, layout_.heightPt);
    // Replaces the space putReal leaves after the number.
    box.back() = ']';
    object(4, "<<\n/Type /Page\n/Parent 3 0 R\n/Contents 6 0 R\n/Resources 5 0 R\n/MediaBox " +
                  box + "\n>>");
    object(5,
           "<<\n/ColorSpace <<\n/CSp /DeviceRGB\n>>\n/ExtGState <<\n/GSa 8 0 R\n>>\n"
           "/ProcSet [/PDF]\n>>");
    object(8,
           "<<\n/Type /ExtGState\n/SA true\n/SM 0.02\n/ca 1.0\n/CA 1.0\n/AIS false\n"
           "/SMask /None\n>>");
    const long xref = offset();
    std::string table = "xref\n0 9\n0000000000 65535 f \n";
    for (long at : objects_) {
        // A table row must be exactly 20 bytes, since readers reach an entry by multiplication:
        // object 6, right after the 15-byte header, gives "0000000015 00000 n " and a line feed.
        // Entry 0, the free list's head, makes the size 9 for eight objects.
        char row[24];
        std::snprintf(row, sizeof row, "%010ld 00000 n \n", at);
        table += row;
    }
    table += "trailer\n<<\n/Size 9\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n" +
             std::to_string(xref) + "\n%%EOF\n";
    write(table);
}

void writePdfFile(const std::string& path, const PdfPage::Layout& layout,
                  const std::string& titleUtf8, const std::string& creatorUtf8,
                  const std::function<void(PdfPage&)>& draw,
                  const std::function<void()>& beforeCommit) {
    // Only a plain file is replaced: a device or a pipe in the file's place is never written
    // to, nor renamed over.
    struct stat st {};
    // A path that does not exist yet passes, as stat fails on it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw vb::VbError(vb::kErrNotRegularFile, path);
    // finish() is called here and not by the destructor, so that an exception from draw never
    // completes the page.
    vb::safeSave(
        path,
        [&](const vb::ContentWriter& write) {
            PdfPage page(write, layout, titleUtf8, creatorUtf8);
            draw(page);
            page.finish();
        },
        beforeCommit);
}

}  // namespace garvine
