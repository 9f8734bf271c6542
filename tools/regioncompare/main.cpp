// regioncompare OLD NEW OUTDIR [--gap G] [--context C]
// Compares two folders of element lists, one line a drawn segment ("x1 y1 x2 y2 kind" as
// detailrender --elements and elevrender --elements write them, a line of fewer than four numbers
// skipped; a segment of another kind is another segment), file by file under the same relative
// paths (dump.sh writes them for a build; a file named face… is an elevation face, drawn with its
// heights up the page). For every
// file whose segments differ, the segments only in OLD (removed) and only in NEW (added) are
// grouped into regions: two differing segments within G stored units of each other (200 by
// default) are of one region. Each region is drawn into OUTDIR/PATH-rN.png, OLD on the left and
// NEW on the right, with the lines round it within C units (300 by default) in grey, the removed in
// red and the added in blue; OUTDIR/index.tsv lists path, region, its box, the segments removed and
// added, and the picture. Prints one line a differing file and the totals. Exits with 2 on a bad
// argument or a folder that cannot be read or written, else 0.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A drawn segment: its ends and its kind (the list's fifth number, 0 where it has none).
using Segment = std::array<double, 5>;

// A segment with its ends in order, so that a line drawn the other way round is the same.
Segment ordered(Segment s) {
    if (std::make_pair(s[2], s[3]) < std::make_pair(s[0], s[1])) {
        std::swap(s[0], s[2]);
        std::swap(s[1], s[3]);
    }
    return s;
}

std::vector<Segment> readSegments(const fs::path& path) {
    std::vector<Segment> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        Segment s{};
        if (!(words >> s[0] >> s[1] >> s[2] >> s[3])) continue;
        if (!(words >> s[4])) s[4] = 0;
        out.push_back(ordered(s));
    }
    return out;
}

// The element lists under a folder, by their path relative to it.
std::set<std::string> listFiles(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt")
            out.insert(fs::relative(it->path(), root).generic_string());
    return out;
}

// What is in `a` and not in `b`, counting repeats.
std::vector<Segment> without(std::vector<Segment> a, std::vector<Segment> b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<Segment> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void take(const Segment& s) {
        x0 = std::min({x0, s[0], s[2]}), x1 = std::max({x1, s[0], s[2]});
        y0 = std::min({y0, s[1], s[3]}), y1 = std::max({y1, s[1], s[3]});
    }
    bool near(const Box& o, double gap) const {
        return x0 <= o.x1 + gap && o.x0 <= x1 + gap && y0 <= o.y1 + gap && o.y0 <= y1 + gap;
    }
    bool meets(const Segment& s) const {
        return std::max(s[0], s[2]) >= x0 && std::min(s[0], s[2]) <= x1 &&
               std::max(s[1], s[3]) >= y0 && std::min(s[1], s[3]) <= y1;
    }
};

struct Region {
    Box box;
    std::vector<Segment> removed, added;
};

// The differing segments grouped: a segment joins every region whose box lies within `gap`, and
// regions it joins become one.
std::vector<Region> regions(const std::vector<Segment>& removed, const std::vector<Segment>& added,
                            double gap) {
    std::vector<std::pair<Segment, bool>> all;
    for (const Segment& s : removed) all.push_back({s, false});
    for (const Segment& s : added) all.push_back({s, true});
    std::vector<size_t> parent(all.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto find = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::vector<Box> boxes(all.size());
    for (size_t i = 0; i < all.size(); ++i) boxes[i].take(all[i].first);
    std::vector<size_t> order(all.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return boxes[a].x0 < boxes[b].x0; });
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size() && boxes[order[j]].x0 <= boxes[order[i]].x1 + gap;
             ++j)
            if (boxes[order[i]].near(boxes[order[j]], gap)) parent[find(order[i])] = find(order[j]);
    std::map<size_t, Region> byRoot;
    for (size_t i = 0; i < all.size(); ++i) {
        Region& r = byRoot[find(i)];
        r.box.take(all[i].first);
        (all[i].second ? r.added : r.removed).push_back(all[i].first);
    }
    std::vector<Region> out;
    for (auto& [root, r] : byRoot) out.push_back(std::move(r));
    std::sort(out.begin(), out.end(), [](const Region& a, const Region& b) {
        return std::make_pair(a.box.y0, a.box.x0) < std::make_pair(b.box.y0, b.box.x0);
    });
    return out;
}

// OLD beside NEW within the region's box widened by `context`, each half 800 pixels across at
// most; `upward` for an elevation face, whose heights grow up the page.
QImage picture(const Region& r, const std::vector<Segment>& oldLines,
               const std::vector<Segment>& newLines, double context, bool upward) {
    Box view = r.box;
    view.x0 -= context, view.y0 -= context, view.x1 += context, view.y1 += context;
    const double w = view.x1 - view.x0, h = view.y1 - view.y0, k = 800 / std::max(w, h);
    const int pw = std::max(1, int(w * k)), ph = std::max(1, int(h * k));
    QImage img(2 * pw + 10, ph, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(pw, 0, 10, ph, QColor(220, 220, 220));
    auto draw = [&](const std::vector<Segment>& lines, const std::vector<Segment>& marked,
                    QColor colour, int left) {
        auto at = [&](double x, double y) {
            return QPointF(left + (x - view.x0) * k,
                           upward ? (view.y1 - y) * k : (y - view.y0) * k);
        };
        p.setClipRect(left, 0, pw, ph);
        p.setPen(QPen(QColor(110, 110, 110), 0));
        for (const Segment& s : lines)
            if (view.meets(s)) p.drawLine(at(s[0], s[1]), at(s[2], s[3]));
        p.setPen(QPen(colour, 2));
        for (const Segment& s : marked) p.drawLine(at(s[0], s[1]), at(s[2], s[3]));
    };
    draw(oldLines, r.removed, QColor(220, 0, 0), 0);
    draw(newLines, r.added, QColor(0, 60, 255), pw + 10);
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> folders;
    double gap = 200, context = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--gap" && i + 1 < argc)
            gap = std::atof(argv[++i]);
        else if (a == "--context" && i + 1 < argc)
            context = std::atof(argv[++i]);
        else if (a.rfind("--", 0) != 0)
            folders.push_back(a);
        else
            folders.clear(), i = argc;
    }
    if (folders.size() != 3 || gap < 0 || context < 0) {
        std::fprintf(stderr, "usage: regioncompare OLD NEW OUTDIR [--gap G] [--context C]\n");
        return 2;
    }
    const fs::path oldRoot = folders[0], newRoot = folders[1], out = folders[2];
    std::error_code ec;
    if (!fs::is_directory(oldRoot) || !fs::is_directory(newRoot) ||
        (fs::create_directories(out, ec), !fs::is_directory(out))) {
        std::fprintf(stderr, "regioncompare: cannot read %s or %s, or write %s\n", oldRoot.c_str(),
                     newRoot.c_str(), out.c_str());
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::set<std::string> paths = listFiles(oldRoot);
    for (const std::string& p : listFiles(newRoot)) paths.insert(p);
    std::ofstream index(out / "index.tsv");
    index << "path\tregion\tx0\ty0\tx1\ty1\tremoved\tadded\tpicture\n";
    int files = 0, differing = 0, total = 0;
    for (const std::string& path : paths) {
        ++files;
        const std::vector<Segment> oldLines = readSegments(oldRoot / path),
                                   newLines = readSegments(newRoot / path);
        const std::vector<Segment> removed = without(oldLines, newLines),
                                   added = without(newLines, oldLines);
        if (removed.empty() && added.empty()) continue;
        ++differing;
        const std::vector<Region> found = regions(removed, added, gap);
        std::printf("%s: %zu regions, %zu removed, %zu added\n", path.c_str(), found.size(),
                    removed.size(), added.size());
        std::string stem = path.substr(0, path.size() - 4);
        std::replace(stem.begin(), stem.end(), '/', '-');
        for (size_t n = 0; n < found.size(); ++n) {
            const Region& r = found[n];
            const std::string name = stem + "-r" + std::to_string(n + 1) + ".png";
            const bool face = fs::path(path).filename().string().rfind("face", 0) == 0;
            if (!picture(r, oldLines, newLines, context, face)
                     .save(QString::fromStdString((out / name).string())))
                std::fprintf(stderr, "regioncompare: cannot write %s\n", name.c_str());
            index << path << '\t' << n + 1 << '\t' << r.box.x0 << '\t' << r.box.y0 << '\t'
                  << r.box.x1 << '\t' << r.box.y1 << '\t' << r.removed.size() << '\t'
                  << r.added.size() << '\t' << name << '\n';
            ++total;
        }
    }
    std::printf("files %d, differing %d, regions %d\n", files, differing, total);
    return index ? 0 : 2;
}
