// Writes the drawing files that cost the imports far more than their size (run by hand, to
// measure the readers from outside): make_import_inputs FOLDER. With --seeds ROOT it writes the
// small ones as seed inputs of the reader fuzz targets instead (ROOT/fuzz_dxf, fuzz_face_model,
// fuzz_jww).
#include <fstream>
#include <string>

#include "import_fixtures.h"

using namespace importfixtures;

namespace {

void save(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const struct {
        const char* name;
        std::string (*make)();
    } small[] = {{"sheet-circle-array.dxf", dxfSheetCircleArray},
                 {"sheet-diagonal-array.dxf", dxfSheetDiagonalArray},
                 {"squeezed-arc-rows.dxf", dxfSqueezedArcRows},
                 {"spline-array.dxf", [] { return dxfSplineArray(); }},
                 {"spline-array-3.dxf", [] { return dxfSplineArray(3); }},
                 {"spline-fit-array.dxf", [] { return dxfSplineArray(3, true); }},
                 {"far-line.dxf", dxfFarLine}};
    if (argc == 3 && std::string(argv[1]) == "--seeds") {
        const std::string root = argv[2];
        for (const auto& f : small)
            for (const char* target : {"/fuzz_dxf/", "/fuzz_face_model/"})
                save(root + target + f.name, f.make());
        save(root + "/fuzz_jww/nested-sheet-circles.jww", jwwNestedSheetCircles());
        return 0;
    }
    if (argc != 2) return 2;
    const std::string folder = std::string(argv[1]) + "/";
    for (const auto& f : small) save(folder + f.name, f.make());
    save(folder + "nested-sheet-circles.jww", jwwNestedSheetCircles());
    save(folder + "sheet-circles.dxf", dxfSheetCircles());
    save(folder + "long-lwpolyline.dxf", dxfLongPolyline(26'700'000));
    save(folder + "lines-and-arcs.dxf", dxfLinesAndArcs(1'100'000));
    return 0;
}
