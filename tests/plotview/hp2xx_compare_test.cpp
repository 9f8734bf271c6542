// Side by side with an independent interpreter: the sample plots that Debian's hp2xx package
// installs are rendered by hp2xx and by our interpreter at the same resolution and frame, and
// the ink of the two pictures is compared. Skipped when the package or its samples are absent.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <cstdio>

#include "picture_geometry.h"
#include "plotview/raster/image_render.h"
#include "support/hp2xx_run.h"

namespace {

using garvine::test::inkBox;

const char* kSamples = "/usr/share/doc/hp2xx/hp-tests/";

}  // namespace

// Samples whose commands both interpreters support and whose drawing lies inside the HP7475
// A3 hard-clip frame (0..16158 by 0..11040 plotter units).
TEST(Hp2xxComparison, InkMatchesOnTheSamplePlots) {
    if (testing_support::hp2xxProgram().isEmpty() || !QFile::exists(kSamples))
        GTEST_SKIP() << "hp2xx or its samples absent";
    const int dpi = 75;
    // Frozen tolerances, calibrated on hp2xx 3.4.4: the ink ratio ours / hp2xx and the distance
    // of the ink boxes' edges in pixels.
    // (ul.hp and la.hp draw beyond the frame, lo.hp depends on the font's widths: left out.)
    const double minRatio = 0.85, maxRatio = 1.15;
    const int maxEdge = 4;
    const char* samples[] = {"iw.hp", "lt.hp", "at.hpg", "di.hp", "dt.plt", "charsize.hp"};
    QTemporaryDir tmp;
    int compared = 0;
    for (const char* name : samples) {
        QString path = QString(kSamples) + name;
        if (!QFile::exists(path)) continue;
        const QString out = QString(name) + ".png";
        ASSERT_TRUE(testing_support::runHp2xx(tmp.path(), out,
                                              {"-q", "-m", "png", "-t", "-d", QString::number(dpi),
                                               "-x", "0", "-X", "16158", "-y", "0", "-Y", "11040"},
                                              path)
                        .finished)
            << name;
        QImage theirs(tmp.filePath(out));
        ASSERT_FALSE(theirs.isNull()) << name;
        auto ours =
            garvine::renderPlotFile(path.toStdString(), dpi, {"-PT", "HP7475", "-PP", "A3"});
        ASSERT_FALSE(ours.image.isNull()) << name;
        EXPECT_NEAR(ours.image.width(), theirs.width(), 3) << name;
        EXPECT_NEAR(ours.image.height(), theirs.height(), 3) << name;
        double ratio =
            double(garvine::inkCount(ours.image)) / std::max(1L, garvine::inkCount(theirs));
        QRect a = inkBox(ours.image), b = inkBox(theirs);
        std::printf("%-12s ink ratio %.3f  box ours %d,%d-%d,%d  hp2xx %d,%d-%d,%d\n", name, ratio,
                    a.left(), a.top(), a.right(), a.bottom(), b.left(), b.top(), b.right(),
                    b.bottom());
        EXPECT_GE(ratio, minRatio) << name;
        EXPECT_LE(ratio, maxRatio) << name;
        EXPECT_LE(std::abs(a.left() - b.left()), maxEdge) << name;
        EXPECT_LE(std::abs(a.right() - b.right()), maxEdge) << name;
        EXPECT_LE(std::abs(a.top() - b.top()), maxEdge) << name;
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), maxEdge) << name;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

// A picture too large for memory is refused with a message, not drawn onto a null image.
TEST(ImageRender, APictureTooLargeIsRefusedWithAMessage) {
    auto r = garvine::renderPlotData("IN;SP1;PD1000,1000;", 2400, {"-PT", "HP7585", "-PP", "A0E"});
    if (!r.image.isNull()) GTEST_SKIP() << "this machine holds the picture";
    EXPECT_TRUE(r.fatal);
    ASSERT_FALSE(r.messages.empty());
    EXPECT_NE(r.messages.back().find("too large"), std::string::npos);
}

// Lines are drawn as a printer draws them: a one-pixel line leaves out its end pixel, the next
// segment completes it when it starts elsewhere, a zero-length segment draws nothing itself,
// except as the plot's last stroke: that is drawn as a dot.
TEST(ImageRender, SegmentsLeaveOutTheirEndPixelAsAPrinterDoes) {
    const std::vector<std::string> a3{"-PT", "HP7475", "-PP", "A3"};
    struct Case {
        const char* plot;
        long ink;
    } cases[] = {
        {"IN;SP1;PU1000,1000;PD;", 1},              // a dot alone: the last stroke
        {"IN;SP1;PU1000,1000;PD1000,1000;PU;", 1},  // a zero-length line last: a dot
        {"IN;SP1;PU1000,1000;PD;PU3000,1000;PD;PU;PD4016,1000;", 101},  // first dot too
        {"IN;SP1;PU1000,1000;PD2016,1000;PU;", 100},  // 2.54 cm at 100 dpi, end left out
        // Two lines apart: the first one's end pixel is completed by the second, not its own.
        {"IN;SP1;PU1000,1000;PD2016,1000;PU1000,3000;PD2016,3000;PU;", 201},
        // Two lines meeting end to start share their pixel once.
        {"IN;SP1;PU1000,1000;PD2016,1000;PD2016,2016;PU;", 200},
    };
    for (const Case& c : cases) {
        auto r = garvine::renderPlotData(c.plot, 100, a3);
        ASSERT_FALSE(r.image.isNull()) << c.plot;
        EXPECT_EQ(garvine::inkCount(r.image), c.ink) << c.plot;
    }
    // Line type 0 draws a dot at each end of a line: the first dot shows once the second is
    // drawn, the last as the plot's last stroke.
    auto dots = garvine::renderPlotData("IN;SP1;LT0;PU1000,1000;PD5000,1000;PU;", 100, a3);
    EXPECT_EQ(garvine::inkCount(dots.image), 2);
}
