// planrender on the stored sample set: the picture's size, ink on the sample's walls, and the
// one-line refusal with exit code 2 for bad arguments and sets that do not load.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "core/view.h"

namespace {

struct Outcome {
    int exitCode = -1;
    QString errors;
};

Outcome planrender(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(PLANRENDER), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    Outcome r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split('\n'))
        if (line.startsWith("planrender:")) r.errors += line + "\n";
    return r;
}

const QString kSample = QStringLiteral(SUITE_TEST_DATA "/project");

// The pixel of a canvas point (canvas units) at the whole-area scale.
QPoint pixelOf(const QImage& im, double x, double y) {
    const brak::UserScale a = brak::kWholeArea;
    return {int((x - a.left) * im.width() / a.width), int((y - a.top) * im.height() / a.height)};
}

// Within `r` pixels of p a pixel of line ink: neither the background, the planning grid, nor
// the sample room's fill (its kind's colour and the grey band of the plan view).
bool inkNear(const QImage& im, QPoint p, int r = 2) {
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QRgb c = im.pixel(p.x() + dx, p.y() + dy) & 0xffffff;
            if (c != 0xffffff && c != 0xcccccc && c != 0xffcc33 && c != 0xc0c0c0) return true;
        }
    return false;
}

// Every pixel of the box is white or grid grey.
bool blankBox(const QImage& im, QRect box) {
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb c = im.pixel(x, y) & 0xffffff;
            if (c != 0xffffff && c != 0xcccccc) return false;
        }
    return true;
}

TEST(Planrender, DrawsTheSampleWallsInEveryMode) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    struct Case {
        int mode;
        QString size;
        int w, h;
    };
    for (const Case& k :
         {Case{0, "800x560", 800, 560}, Case{1, "800x560", 800, 560}, Case{2, "640x448", 640, 448},
          Case{3, "1200x840", 1200, 840}, Case{4, "800x560", 800, 560}}) {
        const QString png = out.filePath(QString("mode%1.png").arg(k.mode));
        Outcome r = planrender({kSample, "SAMPLE", "--floor", "1", "--mode",
                                QString::number(k.mode), "--size", k.size, png});
        ASSERT_EQ(r.exitCode, 0) << k.mode << " " << r.errors.toStdString();
        QImage im(png);
        ASSERT_FALSE(im.isNull()) << k.mode;
        EXPECT_EQ(im.size(), QSize(k.w, k.h)) << k.mode;
        // The sample's walls: (0, 0)-(96, 0) and (96, 0)-(96, 96) in canvas units.
        for (auto [x, y] : {std::pair{24.0, 0.0}, {72.0, 0.0}, {96.0, 24.0}, {96.0, 72.0}})
            EXPECT_TRUE(inkNear(im, pixelOf(im, x, y))) << k.mode << " at " << x << "," << y;
        // Far from the set only the grid is drawn.
        const QPoint a = pixelOf(im, 600, 600), b = pixelOf(im, 900, 900);
        EXPECT_TRUE(blankBox(im, QRect(a, b))) << k.mode;
    }
}

TEST(Planrender, RoomsViewFillsTheSampleRoomInItsKindColour) {
    QTemporaryDir out;
    const QString png = out.filePath("rooms.png");
    ASSERT_EQ(planrender({kSample, "SAMPLE", "--mode", "1", "--size", "800x560", png}).exitCode, 0);
    QImage im(png);
    // The sample's room (0, 0)-(96, 96) is of kind 3, 洋室, filled 255, 204, 51; its middle
    // clear of the drafting line across it.
    EXPECT_EQ(im.pixelColor(pixelOf(im, 70, 25)), QColor(255, 204, 51));
}

// The house of the README's pictures, on the drawing window's grid (its north-west corner at
// (32, 39)): its rooms view shows the 8-mat 和室 in its colour and the stair treads, its
// fittings view the external fittings in red and the internal ones in blue.
TEST(Planrender, TheStoredHouseInTheRoomsAndFittingsViews) {
    QTemporaryDir out;
    const QString house = QStringLiteral(SUITE_TEST_DATA "/house");
    auto render = [&](int floor, int mode) {
        const QString png = out.filePath(QString("house%1%2.png").arg(floor).arg(mode));
        EXPECT_EQ(planrender({house, "HOUSE", "--floor", QString::number(floor), "--mode",
                              QString::number(mode), "--size", "2592x1824", png})
                      .exitCode,
                  0);
        return QImage(png);
    };
    auto count = [](const QImage& im, QRgb c) {
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x) n += (im.pixel(x, y) & 0xffffff) == (c & 0xffffff);
        return n;
    };
    for (int floor : {1, 2}) {
        const QImage rooms = render(floor, 1);
        EXPECT_EQ(rooms.pixelColor(pixelOf(rooms, floor == 1 ? 52 : 492, 59)),
                  QColor(204, 255, 153));                                              // the 和室
        EXPECT_EQ(rooms.pixelColor(pixelOf(rooms, 272, 345)), QColor(206, 255, 206));  // the stair
        const QImage fittings = render(floor, 2);
        EXPECT_GT(count(fittings, qRgb(255, 0, 0)), 200) << floor;
        EXPECT_GT(count(fittings, qRgb(0, 0, 255)), 100) << floor;
    }
}

TEST(Planrender, RefusesInOneLineWithCodeTwo) {
    QTemporaryDir out;
    const QString png = out.filePath("x.png");
    struct Case {
        QStringList args;
        const char* says;
    };
    // A file where the picture's folder would be made.
    ASSERT_TRUE(QFile(out.filePath("plain")).open(QIODevice::WriteOnly));
    QTemporaryDir damaged;
    QFile::copy(kSample + "/SAMPLE.M1", damaged.filePath("SAMPLE.M1"));
    {
        QFile m1(damaged.filePath("SAMPLE.M1"));
        ASSERT_TRUE(m1.open(QIODevice::ReadWrite));
        m1.resize(1 << 20);  // larger than a plan file can be
    }
    for (const Case& k : {
             Case{{kSample, "SAMPLE"}, "usage"},
             Case{{kSample, "SAMPLE", "--mode", "5", png}, "bad mode"},
             Case{{kSample, "SAMPLE", "--mode", png}, "bad mode"},
             Case{{kSample, "SAMPLE", "--floor", "0", png}, "bad floor"},
             Case{{kSample, "SAMPLE", "--floor", "4", png}, "not in SAMPLE"},
             Case{{kSample, "SAMPLE", "--size", "800", png}, "bad size"},
             Case{{kSample, "SAMPLE", "--size", "0x560", png}, "bad size"},
             Case{{kSample, "SAMPLE", "--size", "99999x560", png}, "bad size"},
             Case{{kSample, "SAMPLE", "--size", "800x560x", png}, "bad size"},
             Case{{kSample, "SAMPLE", "--zoom", png}, "unknown option"},
             Case{{kSample, "NOSUCH", png}, "no drawing set"},
             Case{{kSample, "../SAMPLE", png}, "not a drawing-set name"},
             Case{{kSample + "/missing", "SAMPLE", png}, "no such folder"},
             Case{{damaged.path(), "SAMPLE", png}, "cannot load"},
             Case{{kSample, "SAMPLE", out.filePath("plain/x.png")}, "cannot write"},
         }) {
        Outcome r = planrender(k.args);
        EXPECT_EQ(r.exitCode, 2) << k.args.join(' ').toStdString();
        EXPECT_EQ(r.errors.count('\n'), 1) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(k.says)) << r.errors.toStdString();
        EXPECT_FALSE(QFileInfo::exists(png)) << k.args.join(' ').toStdString();
    }
}

}  // namespace
