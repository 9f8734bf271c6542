// paint_ops OP IN.bmp [OUT.bmp] [ARGS]: one of Pennwyl's picture commands on a BMP file as a
// whole program, to be timed from outside against ImageMagick's convert doing the same work on
// the same file (see compare_convert.sh). Without OUT (or with "-") nothing is written, as
// convert writing to null:.
//   read                       the picture only
//   flood X Y                  the automatic selection at (X, Y) coloured red; prints its pixels
//   ellipse X Y W H            the ellipse in X Y W H filled red
//   gradation X Y W H          a top-to-bottom gradation red to blue in the ellipse in X Y W H
//   invert | gamma G100 | colors256 | rotate DEG100 | resize50
//   seeds X Y                  prints "X Y" of a pixel of the largest one-colour area that is
//                              not the area at (X, Y) (the largest room of a plan bitmap)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "paint/bitmap_ops.h"
#include "paint/colour_commands.h"
#include "paint/colouring.h"
#include "paint/image_files.h"
#include "paint/selection_commands.h"
#include "paint/transforms.h"

using namespace pennwyl;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: paint_ops "
                 "read|seeds|flood|ellipse|gradation|invert|gamma|colors256|rotate|resize50 "
                 "IN.bmp [OUT.bmp|-] [ARGS]\n");
    return 2;
}

int number(char** argv, int argc, int i) {
    if (i >= argc) {
        std::fprintf(stderr, "paint_ops: a number is missing\n");
        std::exit(2);
    }
    return std::atoi(argv[i]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    // The plan bitmaps timed here are larger than the reader's default allocation limit, as
    // large as Pennwyl opens.
    usePictureLimit();
    const std::string op = argv[1], in = argv[2];
    const std::string out = argc > 3 ? argv[3] : "-";
    Picture p;
    if (int e = loadPicture(in, p)) {
        std::fprintf(stderr, "paint_ops: %s does not open (%d)\n", in.c_str(), e);
        return 1;
    }
    if (op == "seeds") {
        // Every area met on a coarse grid, each measured once.
        const QPoint outside(number(argv, argc, 4), number(argv, argc, 5));
        const Region exterior = colourArea(p.pixels, outside);
        std::vector<uint8_t> seen(size_t(p.width()) * size_t(p.height()), 0);
        exterior.forEachSpan([&](int y, int x0, int x1) {
            std::fill(&seen[size_t(y) * size_t(p.width()) + size_t(x0)],
                      &seen[size_t(y) * size_t(p.width()) + size_t(x1)] + 1, uint8_t(1));
        });
        long long best = 0;
        QPoint at;
        for (int y = 0; y < p.height(); y += 16)
            for (int x = 0; x < p.width(); x += 16) {
                if (seen[size_t(y) * size_t(p.width()) + size_t(x)]) continue;
                const Region a = colourArea(p.pixels, {x, y});
                a.forEachSpan([&](int ry, int x0, int x1) {
                    std::fill(&seen[size_t(ry) * size_t(p.width()) + size_t(x0)],
                              &seen[size_t(ry) * size_t(p.width()) + size_t(x1)] + 1, uint8_t(1));
                });
                if (a.area() > best) best = a.area(), at = {x, y};
            }
        std::printf("%d %d\n", at.x(), at.y());
        return 0;
    }
    if (op == "flood") {
        const Region area = colourArea(p.pixels, {number(argv, argc, 4), number(argv, argc, 5)});
        fillRegion(p.pixels, qRgb(255, 0, 0), &area);
        std::printf("%lld\n", area.area());
    } else if (op == "ellipse") {
        const Region e = Region::ellipse(QRect(number(argv, argc, 4), number(argv, argc, 5),
                                               number(argv, argc, 6), number(argv, argc, 7)));
        fillRegion(p.pixels, qRgb(255, 0, 0), &e);
    } else if (op == "gradation") {
        const QRect r(number(argv, argc, 4), number(argv, argc, 5), number(argv, argc, 6),
                      number(argv, argc, 7));
        const Region e = Region::ellipse(r);
        drawFillShape(p.pixels, r, &e, kGradationOpaque, 1000,
                      {qRgb(255, 0, 0), qRgb(0, 0, 255), nullptr});
    } else if (op == "invert") {
        Invert(p.pixels);
    } else if (op == "gamma") {
        GammaCorrect(p.pixels, number(argv, argc, 4));
    } else if (op == "colors256") {
        ColorRes(p, 8, kOptimizedPalette, kNoDither);
    } else if (op == "rotate") {
        p.pixels = rotated(wholeImage(p.pixels), number(argv, argc, 4), true).pixels;
    } else if (op == "resize50") {
        p.pixels = resizedImage(p.pixels, p.width() / 2, p.height() / 2, true);
    } else if (op != "read") {
        return usage();
    }
    if (out != "-") {
        const int bits = op == "colors256" ? 8 : 24;
        if (int e = savePicture(p, out, kFormatBmp, bits, 2)) {
            std::fprintf(stderr, "paint_ops: %s is not saved (%d)\n", out.c_str(), e);
            return 1;
        }
    }
    return 0;
}
