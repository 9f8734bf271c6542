// The plot file of a whole sheet (two floor plans, one turned at 1/200, and an elevation face)
// against its golden files in both languages; read by hp2xx and by GARVINE's interpreter
// without an ignored command or a warning; and the single-letter file giving the same segments
// as the HP-GL file through a small reader of each. SUITE_REGENERATE_GOLDEN=1 rewrites the
// golden files and their pictures (by hand, after looking at the pictures).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <sstream>

#include "output/runs/plot_run.h"
#include "output/runs/sheet_layout.h"
#include "output_fixture.h"
#include "plotview/raster/image_render.h"
#include "support/hp2xx_run.h"

using namespace brak;
using namespace output_test;

namespace {

struct Sheet {
    World w;
    std::unique_ptr<Window> win;
    Sheet() {
        w.saveHouse();
        win = std::make_unique<Window>(w);
        win->place(1, 160, 180);
        win->place(6, 240, 180);
        win->place(2, 330, 180, 1, 3);
    }
    std::string plot(int language, int step) {
        PlotFileParams p;
        p.language = language;
        p.stepFactor = step;
        p.paperCode = 3;
        p.originCode = 1;  // the sheet centre, as GARVINE's plotter takes it
        p.planStyle = 11;
        auto text = plotFileText(w.app, win->ow->drawing, w.s.SheetLayout, p, win->ow->glyphs);
        return text.value_or("");
    }
};

// Segments and arc centres of a plot file in plot units: HP-GL "PD x1,y1,x2,y2;" and
// "PD;AA cx,cy,…;", single-letter "D x1,y1,x2,y2" and "W cx,cy,…" divided by the step.
struct Figures {
    std::vector<std::array<long, 4>> segments;
    std::vector<std::array<long, 2>> arcCentres;
    bool operator==(const Figures&) const = default;
};

std::vector<double> numbers(const std::string& s) {
    std::vector<double> out;
    std::string cur;
    for (char c : s + ",") {
        if (c == ',' || c == ';' || c == '\x03') {
            if (!cur.empty()) out.push_back(std::strtod(cur.c_str(), nullptr));
            cur.clear();
        } else if (c != ' ') {
            cur += c;
        }
    }
    return out;
}

Figures readHpgl(const std::string& text) {
    Figures f;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.rfind("PD;AA", 0) == 0) {
            auto v = numbers(l.substr(5));
            f.arcCentres.push_back({long(v[0]), long(v[1])});
        } else if (l.rfind("PD", 0) == 0 && l.size() > 3) {
            auto v = numbers(l.substr(2));
            if (v.size() == 4)
                f.segments.push_back({long(v[0]), long(v[1]), long(v[2]), long(v[3])});
        }
    }
    return f;
}

Figures readGpgl(const std::string& text, int step) {
    Figures f;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        if (l.empty()) continue;
        auto v = numbers(l.substr(1));
        if (l[0] == 'D' && v.size() == 4)
            f.segments.push_back(
                {long(v[0]) / step, long(v[1]) / step, long(v[2]) / step, long(v[3]) / step});
        else if (l[0] == 'W' && v.size() == 6)
            f.arcCentres.push_back({std::lround(v[0] / step), std::lround(v[1] / step)});
    }
    return f;
}

// The single-letter file's picture: its segments at 5 plot units (0.5 mm) a pixel.
QImage gpglPicture(const Figures& f) {
    QImage img(3960 / 5, 2680 / 5, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    for (const auto& s : f.segments)
        p.drawLine(QPointF(s[0] / 5.0, img.height() - s[1] / 5.0),
                   QPointF(s[2] / 5.0, img.height() - s[3] / 5.0));
    return img;
}

const std::vector<std::string> kInterpreterWords = {"-PT", "HP7585", "-PP", "A3"};

}  // namespace

TEST(GoldenSheet, ThePlotFilesOfTheSheetInBothLanguages) {
    Sheet sheet;
    const std::string hpgl = sheet.plot(2, 1), gpgl = sheet.plot(1, 4);
    ASSERT_FALSE(hpgl.empty());
    ASSERT_FALSE(gpgl.empty());
    if (regenerate()) {
        std::ofstream(kGolden + "house_a3.hpgl", std::ios::binary) << hpgl;
        std::ofstream(kGolden + "house_a3.gpgl", std::ios::binary) << gpgl;
        auto r = garvine::renderPlotData(hpgl, 100, kInterpreterWords);
        r.image.save(QString::fromStdString(kGolden + "house_a3.hpgl.png"));
        gpglPicture(readGpgl(gpgl, 4)).save(QString::fromStdString(kGolden + "house_a3.gpgl.png"));
    }
    EXPECT_EQ(hpgl, slurp(kGolden + "house_a3.hpgl"));
    EXPECT_EQ(gpgl, slurp(kGolden + "house_a3.gpgl"));
}

TEST(GoldenSheet, BothLanguagesDrawTheSameFigures) {
    Sheet sheet;
    const Figures hp = readHpgl(sheet.plot(2, 1));
    const Figures gp = readGpgl(sheet.plot(1, 4), 4);
    EXPECT_GT(hp.segments.size(), 250u);
    EXPECT_EQ(hp.arcCentres.size(), 6u);  // door, round column, circle; the face's arc, circle
    EXPECT_EQ(hp, gp);
}

TEST(GoldenSheet, Hp2xxReadsItWithoutAnIgnoredCommandOrAnUnexpectedEvent) {
    if (testing_support::hp2xxProgram().isEmpty()) GTEST_SKIP() << "hp2xx absent";
    TempDir tmp;
    const auto run =
        testing_support::runHp2xx(QString::fromStdString(tmp.path.string()), "sheet.png",
                                  {"-m", "png"}, QString::fromStdString(kGolden + "house_a3.hpgl"));
    EXPECT_GT(testing_support::expectReadWhole(run), 400);
    EXPECT_TRUE(fs::exists(tmp.path / "sheet.png"));
}

TEST(GoldenSheet, GarvinesInterpreterReadsItWithoutAWarningAndInksTheDrawings) {
    auto r = garvine::renderPlotData(slurp(kGolden + "house_a3.hpgl"), 50, kInterpreterWords);
    EXPECT_FALSE(r.fatal);
    EXPECT_TRUE(r.messages.empty()) << (r.messages.empty() ? "" : r.messages.front());
    ASSERT_FALSE(r.image.isNull());
    EXPECT_GT(garvine::inkCount(r.image), 2000);
}
