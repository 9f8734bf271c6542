// importrender: draws a DXF, JW-CAD DOS (.jwc) or JW-CAD Windows (.jww) file onto the drawing
// import's preview surface as Pennwyl's import does, writes it as a PNG, and prints the count,
// the reading's note and the mapping. With --reference, a text file of polylines (one a line,
// "x y x y …" in drawing units) is drawn onto a second surface with the same mapping, and the
// two pictures are compared: the share of each one's ink that the other has within a pixel.
// With --model, a DXF file is read as Brakmoor's 3D model import reads it instead (the face
// count and extents, then the seven views); out.png gets the plan view.
// Usage: importrender [--size 1414x1000] [--reference lines.txt] [--model] in.dxf out.png
#include <QImage>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "paint/drawing_import.h"
#include "panels/face_model_reader.h"
#include "panels/model_import.h"
#include "tools/common/tool_args.h"

using namespace pennwyl;

namespace {

struct Surface : ImportSurface {
    using ImportSurface::ImportSurface;
    double map[4] = {0, 0, 0, 0};
    bool keep = false;
    bool mapped = false;
    bool mapping(double l, double t, double r, double b, bool k) override {
        map[0] = l, map[1] = t, map[2] = r, map[3] = b, keep = k;
        mapped = ImportSurface::mapping(l, t, r, b, k);
        return mapped;
    }
};

bool ink(const QImage& img, int x, int y) {
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
           (img.pixel(x, y) & 0xFFFFFF) == 0;
}

// The share of a's ink with ink of b within one pixel, and a's ink count.
double covered(const QImage& a, const QImage& b, long& total) {
    long hit = 0;
    total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!ink(a, x, y)) continue;
            ++total;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) near = ink(b, x + dx, y + dy);
            hit += near;
        }
    return total ? double(hit) / double(total) : 1;
}

// The model import's two passes over a face model, as its window runs them.
int modelImport(const std::string& data, const std::string& out) {
    dxf::Drawing drawing;
    brak::readFaceModelFile(data, drawing);
    brak::FaceModelScan scan;
    const brak::FaceScanEnd end = brak::scanFaceModel(drawing, scan);
    brak::ModelImport m;
    m.FaceCount = scan.faceCount;
    m.XMin = scan.min[0], m.XMax = scan.max[0];
    m.YMin = scan.min[1], m.YMax = scan.max[1];
    m.ZMin = scan.min[2], m.ZMax = scan.max[2];
    const bool drawn =
        scan.faceCount > 0 && end == brak::FaceScanEnd::Done && brak::DXFdsp(m, drawing);
    std::printf("faces %d  end %d  views %s\n", int(scan.faceCount), int(end),
                drawn ? "drawn" : "not drawn");
    if (drawn && !tools::savePng(m.views[brak::kViewPlan], out)) return 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 1414, h = 1000;
    std::string reference;
    bool model = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (a == "--reference" && i + 1 < argc)
            reference = argv[++i];
        else if (a == "--model")
            model = true;
        else
            files.push_back(a);
    }
    if (files.size() != 2 || w <= 0 || h <= 0 || w > 20000 || h > 20000) {
        std::fprintf(
            stderr,
            "usage: importrender [--size WxH] [--reference lines.txt] [--model] in out.png\n");
        return 2;
    }
    // A file that cannot be read as one (a folder, a FIFO, one past the size) is refused.
    std::string data;
    try {
        data = vb::readWholeFile(files[0], 512u << 20);
    } catch (const vb::VbError& e) {
        std::fprintf(stderr, "importrender: cannot read %s (error %d)\n", files[0].c_str(),
                     e.number());
        return 1;
    }
    if (model) return modelImport(data, files[1]);
    Surface s(QSize(w, h));
    const std::string& in = files[0];
    const std::string end = in.size() >= 4 ? in.substr(in.size() - 4) : "";
    ImportNote note;
    if (end == ".jww" || end == ".JWW")
        note = readJww(data, s);
    else if (isDosJwFile(in))
        note = readJwc(data, s);
    else
        note = readDxf(data, s);
    if (!tools::savePng(s.image, files[1])) {
        std::fprintf(stderr, "importrender: cannot write %s\n", files[1].c_str());
        return 1;
    }
    std::printf("count %ld  note \"%s\"  mapping %g %g %g %g  surface work %lld\n", s.count,
                importNoteText(note).c_str(), s.map[0], s.map[1], s.map[2], s.map[3], s.work());
    if (reference.empty() || !s.mapped) return 0;
    Surface r(QSize(w, h));
    r.mapping(s.map[0], s.map[1], s.map[2], s.map[3], s.keep);
    std::ifstream lines(reference);
    std::string line;
    long polylines = 0;
    while (std::getline(lines, line)) {
        std::istringstream v(line);
        std::vector<double> p;
        for (double x; v >> x;) p.push_back(x);
        for (size_t k = 0; k + 3 < p.size(); k += 2) r.line(p[k], p[k + 1], p[k + 2], p[k + 3]);
        ++polylines;
    }
    long ours = 0, theirs = 0;
    const double a = covered(s.image, r.image, ours), b = covered(r.image, s.image, theirs);
    std::printf(
        "reference %ld polylines: ink %ld / %ld; ours near theirs %.4f, theirs near ours %.4f\n",
        polylines, ours, theirs, a, b);
    r.image.save(QString::fromStdString(files[1] + ".reference.png"));
    return 0;
}
