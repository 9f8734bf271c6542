// What drawing a Windows Metafile through libwmf costs, priced before the work is done, so
// that a small hostile file cannot keep the program busy: the record walk prices what a record
// costs whatever size it is drawn at, and the drawing device prices each piece from its size in
// pixels before libwmf's GD device draws it. Only the metafile reader includes this.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// libwmf's headers name their integer types with macros that would clash with Qt's own names
// in whatever follows (a unity build puts other files after this one).
#include <libwmf/api.h>
#include <libwmf/font.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>
#undef U8
#undef U16
#undef S16
#undef U32
#undef S32
#undef U16_2_S16
#undef U16_2_S32

namespace pennwyl {

// The work a metafile may take to draw, in nanoseconds of a current desktop processor: some
// half a second at most, and for a large picture what making it leaves of one and a half.
constexpr double kDrawingWorkNs = 0.6e9;
constexpr double kMetafileWorkNs = 1.5e9;
// Making the picture, one pixel: the page made and filled white, compressed as a PNG and read
// back (120 to 150 ns here, priced with room for a slower processor).
constexpr double kPicturePixelNs = 200;
// What is left for drawing on a picture of `picturePixels`; negative when making the picture
// alone costs more than a metafile may.
double drawingWorkNs(double picturePixels);

// The work of one record that does not depend on the size it is drawn at: laying out its text
// (libwmf measures a string drawn whole once for each of its characters, so a long string
// costs as the square of its length) and decoding its bitmap. `params` is the record after its
// head; `dibPixels` the pixels of the bitmap it carries (0 for none).
double recordWork(uint32_t function, std::string_view params, double dibPixels);

// The work of the device-context stack, priced record by record in the file's order. libwmf
// keeps every block it allocates in one list and searches it from the start for each block it
// frees, and each saved state holds three blocks: with a deep stack every record costs as the
// stack is deep, and the saved states are freed at the end the same way. A SaveDC copies the
// state with its clipping rectangles; a RestoreDC frees one state, whatever its parameter asks,
// and hands the clipping of the state below to the device again. Both passes over the records
// (the scan and the play) do all of it.
class DcStackWork {
  public:
    double record(uint32_t function, std::string_view params);

  private:
    // What bounds the clipping rectangles of a state: the rectangles cut out of its clipping,
    // and the size of the region it was set to.
    struct Clip {
        double cutOut = 0;
        double regionWords = 0;
        double rects() const;
    };
    Clip clip_;
    std::vector<Clip> saved_;
    double largestRegionWords_ = 0;  // of the regions made
};

// The player passes over the records three times: the scan, the dry play (DrawingBudget) and
// the play. The prices of recordWork and DcStackWork are those of two passes, the scan's and the
// play's.
constexpr double kPlayerPassesPriced = 2, kPlayerPasses = 3;

// Prices each piece libwmf's GD device is asked to draw, from its size in pixels, and draws it
// only while the work stays within what is left; past that nothing more is drawn and the play
// stops. A flood fill is never drawn (the device fills recursively, one call a row, which a
// picture of narrow winding lanes takes past the end of the stack), nor text with a glyph that
// FreeType cannot render. Attach after wmf_scan, with the device's picture size and frame set;
// the budget must outlive the play. A dry budget prices every piece as the drawing one would
// and draws nothing, nor makes the picture (it only begins it): played dry first, a file that
// costs more than is left is refused before any of its drawing is done. Detach it before the
// drawing play, which draws on the picture the dry play began.
class DrawingBudget {
  public:
    DrawingBudget() = default;
    DrawingBudget(const DrawingBudget&) = delete;
    DrawingBudget& operator=(const DrawingBudget&) = delete;

    // Draws (or, `dry`, only prices) through the budget of `ns`.
    void attach(wmfAPI* api, double ns, bool dry = false);
    // Gives the device its own functions back.
    void detach(wmfAPI* api);
    bool dry() const { return dry_; }
    // Whether some piece was refused: the picture is incomplete and the file is refused.
    bool exceeded() const { return exceeded_; }

    // Takes `ns` from what is left; false (and nothing more drawn) when it is not there.
    bool take(double ns);
    const wmfFunctionReference& device() const { return device_; }
    const wmf_gd_t& picture() const { return *picture_; }
    // The clipping rectangles in force: each pixel written is checked against every one.
    double clipRects = 0;
    // The pixels bitmaps have been drawn over, at most the picture's.
    double bitmapPixels = 0;

  private:
    double left_ = 0;
    bool exceeded_ = false;
    bool dry_ = false;
    wmfFunctionReference device_{};
    const wmf_gd_t* picture_ = nullptr;
};

}  // namespace pennwyl
