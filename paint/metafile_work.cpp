// The price of drawing a metafile: per record for its text layout and bitmap decoding, and per
// piece the GD device draws, from its size in pixels. The prices follow how libwmf's GD device
// draws: every pixel one by one and unclipped, a polygon by testing each of its edges on every
// row it spans and sorting those that cross it, a wide pen by stamping its whole nib at each
// pixel of the line, a glyph as a bitmap rendered whole, a bitmap by interpolating each
// destination pixel, and each pixel written checked against every clipping rectangle; then the
// picture is compressed as a PNG, slowly where bitmaps lie, and read back. Measured on a
// current desktop processor.
#include "paint/metafile_work.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>

#include "paint/part_images.h"

namespace pennwyl {

namespace {

constexpr double kBusyPixelNs = 350;     // and more for one of a bitmap's, compressed slowly
constexpr double kPixelNs = 6;           // one pixel filled
constexpr double kTiledPixelNs = 11;     // one pixel filled from a hatch or bitmap brush
constexpr double kLinePixelNs = 50;      // one pixel of a one-pixel line
constexpr double kNibPixelNs = 14;       // one pixel of a wide pen's nib stamped
constexpr double kEdgeNs = 12;           // one edge tested on one row of a polygon
constexpr double kSortNs = 3;            // one crossing of an edge and a row, per halving sorted
constexpr double kGlyphPixelNs = 5;      // one pixel of a glyph bitmap rendered and drawn
constexpr double kGlyphNs = 4000;        // a glyph sized and loaded for drawing
constexpr double kGlyphLayoutNs = 3500;  // a glyph loaded to measure a string
constexpr double kBitmapPixelNs = 40;    // one destination pixel of a bitmap
constexpr double kDecodePixelNs = 20;    // one pixel of a bitmap decoded
constexpr double kClipCheckNs = 1.0;     // one pixel checked against one clipping rectangle
constexpr double kClipRectNs = 50;       // one clipping rectangle set
constexpr double kCopyRectNs = 1;        // one clipping rectangle copied as the list grows
// One saved state passed in libwmf's list of blocks, per record: 3 to 4 ns here, priced with
// room, as the search and the copies of the growing lists vary with the allocator.
constexpr double kSavedStateNs = 10;
constexpr double kSaveNs = 500;  // one state copied or freed
constexpr int kArcSteps = 361;   // GD draws an arc one degree at a time

// The metafile's codes for brushes, pens and the background (defined here rather than taken
// from libwmf's definitions, whose names are the bare Windows ones).
constexpr unsigned kSolidBrush = 0, kNullBrush = 1, kBitmapBrush = 5;
constexpr unsigned kPenStyleMask = 0x0F, kNullPen = 5;
constexpr unsigned kOpaqueBackground = 2;

uint32_t le16(std::string_view b, size_t at) {
    return uint8_t(b[at]) | (uint32_t(uint8_t(b[at + 1])) << 8);
}

// The work of laying out a string of `n` characters: drawn whole, libwmf places each character
// by measuring the string up to it again; drawn one character at a time (with the spacing of
// each given), each is measured once. Either way it is measured whole when scanned and played.
double textLayoutNs(double n, bool oneByOne) {
    const double loads = (oneByOne ? n : n * (n + 1) / 2) + 2 * n;
    return loads * kGlyphLayoutNs;
}

DrawingBudget& budgetOf(wmfAPI* api) {
    return *static_cast<DrawingBudget*>(api->status.context);
}

// Pixels per point across and down, and a point of the frame in pixels.
double pixelsAcross(const wmf_gd_t& g) {
    return g.width / (double(g.bbox.BR.x) - g.bbox.TL.x);
}
double pixelsDown(const wmf_gd_t& g) {
    return g.height / (double(g.bbox.BR.y) - g.bbox.TL.y);
}
double pixelX(const wmf_gd_t& g, double x) {
    return (x - g.bbox.TL.x) * pixelsAcross(g);
}
double pixelY(const wmf_gd_t& g, double y) {
    return (y - g.bbox.TL.y) * pixelsDown(g);
}

// The pixels between two corners, both included.
double area(double w, double h) {
    return (std::abs(w) + 1) * (std::abs(h) + 1);
}

// The pixel rectangle round some points.
struct PixelBounds {
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;

    void add(const wmf_gd_t& g, wmfD_Coord p) {
        left = std::min(left, pixelX(g, p.x));
        right = std::max(right, pixelX(g, p.x));
        top = std::min(top, pixelY(g, p.y));
        bottom = std::max(bottom, pixelY(g, p.y));
    }
    double rows() const { return bottom - top + 1; }
    double pixels() const { return area(right - left, bottom - top); }
};

// The pixels of a line from `a` to `b` (in points).
double linePixels(const wmf_gd_t& g, wmfD_Coord a, wmfD_Coord b) {
    const double dx = std::abs(pixelX(g, b.x) - pixelX(g, a.x));
    const double dy = std::abs(pixelY(g, b.y) - pixelY(g, a.y));
    return std::max(dx, dy) + 1;
}

// A piece's price as the clipping in force makes it: each pixel written is checked against the
// clipping rectangles in turn.
double clipped(const DrawingBudget& b, double pixels, double ns) {
    return ns + pixels * b.clipRects * kClipCheckNs;
}

// Drawing `pixels` of lines with the pen of `dc`: a pen wider than a pixel is a nib of its
// size, made once for the piece and stamped at each pixel.
double strokeNs(const DrawingBudget& b, const wmfDC* dc, double pixels) {
    if ((dc->pen->lopnStyle & kPenStyleMask) == kNullPen) return 0;
    const wmf_gd_t& g = b.picture();
    const double w = std::max(1.0, std::ceil(std::abs(dc->pen->width) * pixelsAcross(g)));
    const double h = std::max(1.0, std::ceil(std::abs(dc->pen->height) * pixelsDown(g)));
    const double nib = w * h;
    if (nib <= 1) return clipped(b, pixels, pixels * kLinePixelNs);
    return clipped(b, pixels * nib, 2 * nib * kPixelNs + pixels * nib * kNibPixelNs);
}

// Filling `pixels` with the brush of `dc`; a bitmap brush is copied into the device first.
double fillNs(const DrawingBudget& b, const wmfDC* dc, double pixels) {
    const wmfBrush* brush = dc->brush;
    if (brush->lbStyle == kNullBrush) return 0;
    if (brush->lbStyle == kSolidBrush) return clipped(b, pixels, pixels * kPixelNs);
    const double setup = brush->lbStyle == kBitmapBrush
                             ? double(brush->bmp.width) * brush->bmp.height * kDecodePixelNs
                             : 0;
    return clipped(b, pixels, setup + pixels * kTiledPixelNs);
}

// A polygon's outline and fill: each row it spans tests every edge and sorts those crossing
// it, then fills its spans.
double polygonNs(const DrawingBudget& b, const wmfDC* dc, const wmfD_Coord* pt, size_t n,
                 bool closed) {
    if (n == 0) return 0;
    const wmf_gd_t& g = b.picture();
    PixelBounds bounds;
    double outline = 0, crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        bounds.add(g, pt[i]);
        const wmfD_Coord next = pt[(i + 1) % n];
        if (i + 1 < n || closed) outline += linePixels(g, pt[i], next);
        crossings += std::abs(pixelY(g, next.y) - pixelY(g, pt[i].y)) + 1;
    }
    double ns = strokeNs(b, dc, outline);
    if (closed)
        ns += bounds.rows() * double(n) * kEdgeNs + crossings * std::log2(n + 1.0) * kSortNs +
              fillNs(b, dc, bounds.pixels());
    return ns;
}

// The pieces handed to the device to draw, in every play of the process.
std::atomic<uint64_t> piecesDrawn{0};

// Draws the piece when its price is still there (a dry budget only takes it).
template <typename Piece>
void drawPriced(wmfAPI* api, void (*draw)(wmfAPI*, Piece*), Piece* piece, double ns) {
    DrawingBudget& b = budgetOf(api);
    if (b.take(ns) && !b.dry()) {
        ++piecesDrawn;
        draw(api, piece);
    }
}

void pricedPolygon(wmfAPI* api, wmfPolyLine_t* p) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().draw_polygon, p, polygonNs(b, p->dc, p->pt, p->count, true));
}

void pricedPolyLine(wmfAPI* api, wmfPolyLine_t* p) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().poly_line, p, polygonNs(b, p->dc, p->pt, p->count, false));
}

void pricedPolyPolygon(wmfAPI* api, wmfPolyPoly_t* p) {
    DrawingBudget& b = budgetOf(api);
    double ns = 0;
    for (size_t i = 0; i < p->npoly; ++i) ns += polygonNs(b, p->dc, p->pt[i], p->count[i], true);
    drawPriced(api, b.device().draw_polypolygon, p, ns);
}

void pricedLine(wmfAPI* api, wmfDrawLine_t* l) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().draw_line, l,
               strokeNs(b, l->dc, linePixels(b.picture(), l->from, l->to)));
}

void pricedRectangle(wmfAPI* api, wmfDrawRectangle_t* r) {
    DrawingBudget& b = budgetOf(api);
    const wmf_gd_t& g = b.picture();
    const double w = pixelX(g, r->BR.x) - pixelX(g, r->TL.x);
    const double h = pixelY(g, r->BR.y) - pixelY(g, r->TL.y);
    drawPriced(
        api, b.device().draw_rectangle, r,
        fillNs(b, r->dc, area(w, h)) + strokeNs(b, r->dc, 2 * (std::abs(w) + std::abs(h)) + 4));
}

// An ellipse, arc, chord or pie: GD steps round it a degree at a time, a pie filling a
// triangle at each step and a chord or ellipse one triangle.
double arcNs(const DrawingBudget& b, const wmfDrawArc_t* a, bool filled, int triangles) {
    const wmf_gd_t& g = b.picture();
    const double w = std::abs(pixelX(g, a->BR.x) - pixelX(g, a->TL.x));
    const double h = std::abs(pixelY(g, a->BR.y) - pixelY(g, a->TL.y));
    const double outline = std::numbers::pi * (w + h) / 2 + kArcSteps + w + h;
    double ns = strokeNs(b, a->dc, outline);
    if (filled) ns += triangles * (h + 1) * 3 * kEdgeNs + fillNs(b, a->dc, area(w, h));
    return ns;
}

void pricedEllipse(wmfAPI* api, wmfDrawArc_t* a) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().draw_ellipse, a, arcNs(b, a, true, 1));
}

void pricedChord(wmfAPI* api, wmfDrawArc_t* a) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().draw_chord, a, arcNs(b, a, true, 1));
}

void pricedPie(wmfAPI* api, wmfDrawArc_t* a) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().draw_pie, a, arcNs(b, a, true, kArcSteps));
}

void pricedArc(wmfAPI* api, wmfDrawArc_t* a) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().draw_arc, a, arcNs(b, a, false, 0));
}

void pricedPixel(wmfAPI* api, wmfDrawPixel_t* p) {
    drawPriced(api, budgetOf(api).device().draw_pixel, p, kPixelNs);
}

void pricedRop(wmfAPI* api, wmfROP_Draw_t* r) {
    DrawingBudget& b = budgetOf(api);
    const wmf_gd_t& g = b.picture();
    const double pixels =
        area(pixelX(g, r->BR.x) - pixelX(g, r->TL.x), pixelY(g, r->BR.y) - pixelY(g, r->TL.y));
    drawPriced(api, b.device().rop_draw, r, fillNs(b, r->dc, pixels));
}

void pricedBitmap(wmfAPI* api, wmfBMP_Draw_t* d) {
    DrawingBudget& b = budgetOf(api);
    const wmf_gd_t& g = b.picture();
    const double w = std::ceil(1 + d->crop.w * d->pixel_width * pixelsAcross(g));
    const double h = std::ceil(1 + d->crop.h * d->pixel_height * pixelsDown(g));
    // Where a bitmap lies, the picture is no longer plain, and compressing it is slow.
    const double busy = std::min(w * h, double(g.width) * g.height - b.bitmapPixels);
    if (b.take(busy * kBusyPixelNs)) b.bitmapPixels += busy;
    drawPriced(api, b.device().bmp_draw, d, clipped(b, w * h, w * h * kBitmapPixelNs));
}

// The font of a string as GD sizes it: its height and width in pixels, and the turn of its
// glyphs (squeezed across, a glyph turns further than the escapement says).
struct GlyphScale {
    float height, ratio;
    double angle;
};

GlyphScale glyphScale(const wmf_gd_t& g, const wmfDrawText_t* t) {
    GlyphScale s;
    s.height = float(t->font_height * pixelsDown(g));
    s.ratio = float(t->font_height * t->font_ratio * pixelsAcross(g)) / s.height;
    // The font's escapement is in tenths of a degree.
    const double turn = -t->dc->font->lfEscapement / 10.0 * std::numbers::pi / 180;
    s.angle = std::atan2(std::sin(turn), s.ratio * std::cos(turn));
    return s;
}

// FreeType renders a glyph a row at a time into a pool of some hundreds of cells, one for each
// pixel the outline crosses; a wide glyph, turned or squeezed so that a row crosses more of it
// than the pool holds, is not rendered at all, and GD then draws the bitmap it did not get.
// A glyph that could be that wide is rendered here first, a tenth larger, to see that it can
// be; a string with one that cannot is not drawn.
constexpr double kSurelyRenderedWidth = 480;
constexpr double kRenderMargin = 1.1;

// The widest a glyph of `face` can be across the picture, in pixels.
double glyphWidthAcross(FT_Face face, const GlyphScale& s) {
    const double em = face->units_per_EM > 0 ? face->units_per_EM : 1;
    // FreeType makes a font of no width as wide as it is high, and none smaller than a pixel.
    const double high = std::max(1.0, double(s.height));
    const double wide = s.ratio == 0 ? high : std::max(1.0, double(s.height * s.ratio));
    const double w = double(face->bbox.xMax - face->bbox.xMin) / em * wide;
    const double h = double(face->bbox.yMax - face->bbox.yMin) / em * high;
    return std::abs(std::cos(s.angle) * w) + std::abs(std::sin(s.angle) * h);
}

bool glyphsRendered(FT_Face face, const GlyphScale& s, const char* str) {
    const double scale = 64 * kRenderMargin;
    if (FT_Set_Char_Size(face, FT_F26Dot6(scale * s.height * s.ratio), FT_F26Dot6(scale * s.height),
                         0, 0))
        return false;
    FT_Matrix turn;
    turn.xx = FT_Fixed(std::cos(s.angle) * 0x10000);
    turn.xy = FT_Fixed(std::sin(s.angle) * 0x10000);
    turn.yx = -turn.xy;
    turn.yy = turn.xx;
    FT_Set_Transform(face, &turn, nullptr);
    bool tried[256] = {};
    for (const char* c = str; *c; ++c) {
        const auto code = static_cast<unsigned char>(*c);
        if (tried[code]) continue;
        tried[code] = true;
        // GD loads the character as a (signed) char, as it is here.
        if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_RENDER)) return false;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.rows && bitmap.width && !bitmap.buffer) return false;
    }
    return true;
}

// A string: each glyph rendered as a bitmap of its size (turned as the font is), and with an
// opaque background the string's box filled first.
void pricedText(wmfAPI* api, wmfDrawText_t* t) {
    DrawingBudget& b = budgetOf(api);
    const wmf_gd_t& g = b.picture();
    const FT_Face face = WMF_FONT_FTFACE(t->dc->font);
    const GlyphScale s = glyphScale(g, t);
    if (!face || !(std::isfinite(s.height) && std::isfinite(s.ratio))) {
        b.take(INFINITY);
        return;
    }
    const double n = double(std::strlen(t->str));
    const double height = std::abs(s.height), ratio = t->font_ratio > 0 ? std::abs(s.ratio) : 1;
    const double c = std::abs(std::cos(s.angle)), sn = std::abs(std::sin(s.angle));
    const double glyph =
        (c * ratio * height + sn * height + 2) * (sn * ratio * height + c * height + 2);
    double ns = clipped(b, n * glyph, n * (kGlyphNs + glyph * kGlyphPixelNs));
    const bool tryFirst = glyphWidthAcross(face, s) * kRenderMargin > kSurelyRenderedWidth;
    if (tryFirst) ns += std::min(n, 256.0) * (kGlyphNs + glyph * kGlyphPixelNs) * 1.25;
    if (t->dc->bgmode == kOpaqueBackground) {
        PixelBounds box;
        for (wmfD_Coord p : {t->bbox.TL, t->bbox.TR, t->bbox.BR, t->bbox.BL, t->TL, t->BR})
            box.add(g, p);
        ns += box.rows() * 4 * kEdgeNs + clipped(b, box.pixels(), box.pixels() * kPixelNs);
    }
    if (!b.take(ns)) return;
    if (tryFirst && !glyphsRendered(face, s, t->str)) {
        b.take(INFINITY);
        return;
    }
    if (!b.dry()) {
        ++piecesDrawn;
        b.device().draw_text(api, t);
    }
}

double rectanglesPixels(const wmf_gd_t& g, const wmfPolyRectangle_t* r, double borderW,
                        double borderH) {
    double pixels = 0;
    for (unsigned i = 0; i < r->count; ++i) {
        const double w = pixelX(g, r->BR[i].x) - pixelX(g, r->TL[i].x);
        const double h = pixelY(g, r->BR[i].y) - pixelY(g, r->TL[i].y);
        pixels += borderW < 0 ? area(w, h)
                              : 2 * area(borderW, std::abs(h) + borderH) +
                                    2 * area(std::abs(w) + borderW, borderH);
    }
    return pixels;
}

void pricedRegionPaint(wmfAPI* api, wmfPolyRectangle_t* r) {
    DrawingBudget& b = budgetOf(api);
    drawPriced(api, b.device().region_paint, r,
               fillNs(b, r->dc, rectanglesPixels(b.picture(), r, -1, -1)));
}

void pricedRegionFrame(wmfAPI* api, wmfPolyRectangle_t* r) {
    DrawingBudget& b = budgetOf(api);
    const wmf_gd_t& g = b.picture();
    const double w = std::max(1.0, r->width * pixelsAcross(g));
    const double h = std::max(1.0, r->height * pixelsDown(g));
    const double pixels = rectanglesPixels(g, r, w, h);
    drawPriced(api, b.device().region_frame, r, clipped(b, pixels, pixels * kPixelNs));
}

// A new clipping region: GD grows its list eight rectangles at a time.
void pricedRegionClip(wmfAPI* api, wmfPolyRectangle_t* r) {
    DrawingBudget& b = budgetOf(api);
    const double n = r->count;
    b.clipRects = n;
    drawPriced(api, b.device().region_clip, r, n * kClipRectNs + n * n / 16 * kCopyRectNs);
}

void refusedFlood(wmfAPI* api, wmfFlood_t*) {
    budgetOf(api).take(INFINITY);
}

// The picture is made only when everything was drawn, and only by the drawing play.
void finishedPicture(wmfAPI* api) {
    DrawingBudget& b = budgetOf(api);
    if (!b.exceeded() && !b.dry()) b.device().device_end(api);
}

void alreadyBegun(wmfAPI*) {}

int stopWhenExceeded(void* context, float) {
    return static_cast<DrawingBudget*>(context)->exceeded() ? 1 : 0;
}

// Puts the priced drawing in place of the device's own, for what the device draws.
template <typename F>
void interpose(F& entry, F priced) {
    if (entry) entry = priced;
}

}  // namespace

double drawingWorkNs(double picturePixels) {
    return std::min(kDrawingWorkNs, kMetafileWorkNs - picturePixels * kPicturePixelNs);
}

double recordWork(uint32_t function, std::string_view params, double dibPixels) {
    const size_t words = params.size() / 2;
    switch (function) {
        case 0x0521: {  // TextOut: the length, the string, then its place
            if (words < 1) return 0;
            const size_t n = le16(params, 0);
            return words >= 1 + (n + 1) / 2 ? textLayoutNs(double(n), false) : 0;
        }
        case 0x0A32: {  // ExtTextOut: place, length, options, a rectangle with options, the
                        // string, and the spacing of each character when the record holds it
            if (words < 4) return 0;
            const size_t n = le16(params, 4);
            const size_t head = le16(params, 6) ? 8 : 4, text = (n + 1) / 2;
            if (words < head + text) return 0;
            return textLayoutNs(double(n), words - head - text >= n);
        }
        default:
            return dibPixels * kDecodePixelNs;
    }
}

// The most rectangles a clipping region can have: each rectangle cut out of it crosses the
// bands of the others, so that their number grows as the square of the rectangles cut out,
// and a region made from the file holds at most one rectangle for each of its words.
// Intersecting with a rectangle adds none.
double DcStackWork::Clip::rects() const {
    return (1 + 2 * cutOut) * (1 + 2 * cutOut) + regionWords;
}

double DcStackWork::record(uint32_t function, std::string_view params) {
    const double ns = double(saved_.size()) * kSavedStateNs;
    switch (function) {
        case 0x001E:  // SaveDC
            saved_.push_back(clip_);
            return ns + 2 * (kSaveNs + clip_.rects() * kCopyRectNs);
        case 0x0127:  // RestoreDC: the state below, whatever the parameter asks
            if (!saved_.empty()) {
                clip_ = saved_.back();
                saved_.pop_back();
            }
            return ns + 2 * kSaveNs + clip_.rects() * kCopyRectNs;
        case 0x0415:  // ExcludeClipRect
            clip_.cutOut += 1;
            return ns;
        case 0x012C:  // SelectClipRegion
            clip_.regionWords = largestRegionWords_;
            return ns;
        case 0x06FF:  // CreateRegion
            largestRegionWords_ = std::max(largestRegionWords_, double(params.size()) / 2);
            return ns;
        default:
            return ns;
    }
}

bool DrawingBudget::take(double ns) {
    if (exceeded_ || !(ns <= left_)) {
        exceeded_ = true;
        return false;
    }
    left_ -= ns;
    return true;
}

void DrawingBudget::attach(wmfAPI* api, double ns, bool dry) {
    left_ = ns;
    dry_ = dry;
    exceeded_ = false;
    auto* fr = static_cast<wmfFunctionReference*>(api->function_reference);
    device_ = *fr;
    picture_ = WMF_GD_GetData(api);
    // The dry play begins the picture (white, nothing drawn on it), and the drawing play draws
    // on that picture: begun twice, the first would never be freed.
    if (!dry) interpose(fr->device_begin, alreadyBegun);
    interpose(fr->device_end, finishedPicture);
    interpose(fr->flood_interior, refusedFlood);
    interpose(fr->flood_exterior, refusedFlood);
    interpose(fr->draw_pixel, pricedPixel);
    interpose(fr->draw_pie, pricedPie);
    interpose(fr->draw_chord, pricedChord);
    interpose(fr->draw_arc, pricedArc);
    interpose(fr->draw_ellipse, pricedEllipse);
    interpose(fr->draw_line, pricedLine);
    interpose(fr->poly_line, pricedPolyLine);
    interpose(fr->draw_polygon, pricedPolygon);
    interpose(fr->draw_polypolygon, pricedPolyPolygon);
    interpose(fr->draw_rectangle, pricedRectangle);
    interpose(fr->rop_draw, pricedRop);
    interpose(fr->bmp_draw, pricedBitmap);
    interpose(fr->draw_text, pricedText);
    interpose(fr->region_frame, pricedRegionFrame);
    interpose(fr->region_paint, pricedRegionPaint);
    interpose(fr->region_clip, pricedRegionClip);
    wmf_status_function(api, this, stopWhenExceeded);
}

void DrawingBudget::detach(wmfAPI* api) {
    *static_cast<wmfFunctionReference*>(api->function_reference) = device_;
}

uint64_t metafilePiecesDrawn() {
    return piecesDrawn.load();
}

}  // namespace pennwyl
