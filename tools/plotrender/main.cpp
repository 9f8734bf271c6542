// plotrender: renders an HP-GL / HP-GL/2 plot file to a palette PNG at real size through
// GARVINE's interpreter. Usage: plotrender [--dpi N] [--model HP7585] [--paper A4] in.plt out.png
//                     [-- interpreter option words];  plotrender --ink picture.png
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plotview/raster/png_render.h"
#include "tools/common/output_folder.h"

int main(int argc, char** argv) {
    // The heap grows in steps of a few MiB and is not given back as it is freed: the tool ends
    // right after its one picture, and each growth or return of the heap is a call to the
    // system that takes about as long as drawing a band of a small plot.
    mallopt(M_TOP_PAD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    int dpi = 100;
    std::string model = "HP7585", paper = "A4";
    std::vector<std::string> files, extra;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            for (++i; i < argc; ++i) extra.push_back(argv[i]);
            break;
        }
        if (a == "--ink" && i + 1 < argc) {  // size and ink of an existing picture
            const auto ink = garvine::pngInk(argv[++i]);
            std::printf("%dx%d %ld\n", ink ? ink->width : 0, ink ? ink->height : 0,
                        ink ? ink->ink : 0L);
            return ink ? 0 : 1;
        }
        if (a == "--dpi" && i + 1 < argc)
            dpi = std::atoi(argv[++i]);
        else if (a == "--model" && i + 1 < argc)
            model = argv[++i];
        else if (a == "--paper" && i + 1 < argc)
            paper = argv[++i];
        else
            files.push_back(a);
    }
    if (files.size() != 2 || dpi <= 0 || dpi > 2400) {
        std::fprintf(stderr,
                     "usage: plotrender [--dpi N] [--model HP7585] [--paper A4] in.plt out.png "
                     "[-- options]\n");
        return 2;
    }
    std::vector<std::string> words{"-PT", model, "-PP", paper};
    words.insert(words.end(), extra.begin(), extra.end());
    if (!tools::makeFolderOf(files[1])) {
        std::fprintf(stderr, "cannot make the folder of %s\n", files[1].c_str());
        return 1;
    }
    auto r = garvine::renderPlotFileToPng(files[0], dpi, words, files[1]);
    for (const auto& m : r.messages) std::fprintf(stderr, "%s\n", m.c_str());
    if (r.written)
        std::fprintf(stderr, "%dx%d at %d,%d of the sheet's %dx%d, %ld segments\n", r.drawn.width,
                     r.drawn.height, r.drawn.x, r.drawn.y, r.width, r.height, r.segments);
    // The picture is written whole: the tool ends at once, without the exit's clean-up, which
    // in a program linked whole sorts the tables of the stack unwinder only to let them go, and
    // took as long as drawing a small plot.
    std::fflush(nullptr);
    _exit(r.written && !r.fatal ? 0 : 1);
}
