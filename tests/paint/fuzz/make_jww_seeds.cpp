// Writes the seed inputs of fuzz_jww with the tests' archive writer (run by hand after the
// writer changes): make_jww_seeds tests/data/fuzz/fuzz_jww
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

#include "jww_writer.h"

namespace {

void save(const std::string& folder, const std::string& name, const jwwtest::Drawing& d) {
    std::ofstream(folder + "/" + name, std::ios::binary) << d.bytes();
}

// Lines, texts, an arc, points, a solid, a dimension, a hidden layer and a hidden group, a
// block placed twice and a block inside a block.
void plan(jwwtest::Drawing& d) {
    const double pi = std::numbers::pi;
    d.layerState[0][2] = 0;
    d.groupState[3] = 0;
    d.add(d.line(0, 0, 100, 0));
    d.add(d.text(5, 5, "居間"));
    d.add(d.arc(50, 50, 20, 0, pi / 2, pi / 4, 0.5, false));
    d.add(d.line(0, 0, 0, 100, {2, 0}));
    d.add(d.point(1, 1, true));
    d.add(d.solid(10, 10));
    d.add(d.dimension(0, -10, 100, -10));
    d.add(d.line(1, 1, 2, 2, {0, 3}));
    d.add(d.block(1, 20, 20, 2, 1, pi / 2));
    d.add(d.block(2, -20, 20, 1, 1, 0));
    d.define(1, "窓", {d.line(0, 0, 10, 0), d.circle(5, 0, 2)});
    d.define(2, "二重", {d.block(1, 0, 0, 1, 1, 0), d.text(0, 0, "W")});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    for (uint32_t version : {230u, 351u, 420u, 600u, 700u}) {
        jwwtest::Drawing d(version, version % 5);
        plan(d);
        save(folder, "plan-" + std::to_string(version) + ".jww", d);
    }
    jwwtest::Drawing wide(700, 2);
    wide.wideStrings = true;
    plan(wide);
    save(folder, "plan-700-wide.jww", wide);
    return 0;
}
