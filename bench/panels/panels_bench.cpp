// Reading a 20000-face model (about 6 MB of CR LF text): the reading and the counting pass over
// its faces, and the drawing pass into the seven model views; the counting pass over small files
// that place a circle, a line or a spline by arrays of many thousands, each ending at its budget
// of work.
#include <benchmark/benchmark.h>

#include <string>

#include "paint/import_fixtures.h"
#include "panels/face_model_reader.h"
#include "panels/model_import.h"

using namespace brak;

namespace {

const std::string& model() {
    static const std::string text = [] {
        std::string t;
        std::string t0 = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
        t += t0;
        for (int i = 0; i < 20000; ++i) {
            const int x = i % 200 * 10, y = i / 200 * 10;
            const int c[12] = {x, y, 0, x + 10, y, 0, x + 10, y + 10, 0, x, y + 10, 3000};
            t += "  0\r\n3DFACE\r\n  5\r\n" + std::to_string(i + 100) +
                 "\r\n100\r\nAcDbEntity\r\n  8\r\nWALL\r\n100\r\nAcDbFace\r\n";
            for (int k = 0; k < 4; ++k)
                for (int a = 0; a < 3; ++a)
                    t += std::to_string(10 * (a + 1) + k).insert(0, 1, ' ') + "\r\n" +
                         std::to_string(c[k * 3 + a]) + ".0\r\n";
        }
        return t + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    }();
    return text;
}

void BM_CountingPass(benchmark::State& state) {
    for (auto _ : state) {
        dxf::Drawing drawing;
        vb::LongWork work([] { return true; });
        readFaceModelFile(model(), drawing, &work);
        FaceModelScan scan;
        scanFaceModel(drawing, scan, &work, [](const FaceModelScan&) {});
        benchmark::DoNotOptimize(scan.faceCount);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(model().size()));
}
BENCHMARK(BM_CountingPass)->Unit(benchmark::kMillisecond);

void BM_ModelViews(benchmark::State& state) {
    ModelImport m;
    m.XMax = 2000, m.YMax = 1000, m.ZMax = 3000;
    dxf::Drawing drawing;
    readFaceModelFile(model(), drawing);
    vb::LongWork work([] { return true; });
    for (auto _ : state) benchmark::DoNotOptimize(DXFdsp(m, drawing, &work));
}
BENCHMARK(BM_ModelViews)->Unit(benchmark::kMillisecond);

void BM_CostlyFiles(benchmark::State& state) {
    static const std::string files[3] = {importfixtures::dxfSheetCircleArray(),
                                         importfixtures::dxfSheetDiagonalArray(),
                                         importfixtures::dxfSplineArray()};
    const std::string& file = files[size_t(state.range(0))];
    for (auto _ : state) {
        dxf::Drawing drawing;
        readFaceModelFile(file, drawing);
        FaceModelScan scan;
        scanFaceModel(drawing, scan);
        benchmark::DoNotOptimize(scan.cut);
    }
}
BENCHMARK(BM_CostlyFiles)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
