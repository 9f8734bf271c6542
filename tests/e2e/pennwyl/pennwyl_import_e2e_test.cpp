// Pennwyl's drawing import through its window, on drawings that cost far more than their size:
// while the reading runs the window counts what it has drawn and its stop button works; a
// reading that runs out of its budget keeps what it drew and says so.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

#include "paint/import_fixtures.h"
#include "paint/ui/canvas_window.h"
#include "paint/ui/import_window.h"
#include "pennwyl_fixture.h"

using namespace pennwyl;
using e2e::Paint;
using e2e::whenShown;

namespace {

// The blank picture the drawings are imported into.
constexpr int kBlankW = 707, kBlankH = 500;

bool write(const QString& path, const std::string& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) &&
           f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// A white picture of the A3 proportion, opened in Pennwyl.
struct ImportRoad {
    QTemporaryDir folder;
    std::unique_ptr<Paint> p;
    TkpSaku* canvas = nullptr;

    ImportRoad() {
        const QString source = folder.filePath("blank.bmp");
        QImage blank(kBlankW, kBlankH, QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_EQ(savePicture({blank, 24, {}}, source.toStdString(), kFormatBmp, 24, 2), 0);
        p = std::make_unique<Paint>(folder.path().toStdString());
        p->frame->FilLOAD2(source.toStdString());
        canvas = p->frame->canvas();
    }
    ~ImportRoad() { p->messages.answers = {vb::Answer::Yes}; }

    const QImage& picture() const { return canvas->model.LeadS.bitmap.pixels; }

    // DXFﾌｧｲﾙを取込 with `file`; `whileReading` is called every few milliseconds while the
    // import window is shown.
    void import(const std::string& file, const std::function<void(TkpCad&)>& whileReading) {
        const QString path = folder.filePath("costly.dxf");
        ASSERT_TRUE(write(path, file));
        QTimer watch;
        watch.setInterval(2);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto* w = p->frame->findChild<TkpCad*>(); w && w->isVisible()) whileReading(*w);
        });
        watch.start();
        whenShown<QFileDialog>([&](QFileDialog* d) { e2e::chooseFile(d, path); });
        p->choose("FileAdd2_0");
        watch.stop();
    }
};

bool inkNear(const QImage& img, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (img.valid(x + dx, y + dy) && (img.pixel(x + dx, y + dy) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

}  // namespace

// A 499-byte file placing a circle the size of the sheet 32 767 × 32 767 times: the window's
// count grows while the reading runs, the reading ends at its budget with the message, and the
// circle it drew is taken into the picture.
TEST(PennwylImportRoad, ACostlyDrawingEndsAtItsBudgetKeepingWhatWasDrawn) {
    ImportRoad road;
    ASSERT_TRUE(road.canvas);
    const std::string file = importfixtures::dxfSheetCircleArray();
    EXPECT_LT(file.size(), 600u);
    std::vector<long> counts;
    road.import(file, [&](TkpCad& w) {
        const long n = w.Label1->text().toLong();
        if (counts.empty() || counts.back() != n) counts.push_back(n);
    });
    ASSERT_EQ(road.p->messages.shown.size(), 1u);
    EXPECT_EQ(road.p->messages.shown[0].text,
              "図面の要素が多すぎるため、図面の一部だけを取り込みました。");
    EXPECT_EQ(road.p->messages.shown[0].title, "図面ファイルの取込");
    // The count was shown as it grew, several times along the way.
    ASSERT_GE(counts.size(), 3u);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_GT(counts[i], counts[i - 1]);
    EXPECT_GT(counts.back(), 0);
    EXPECT_TRUE(road.p->frame->menuItem("MainEdit")->isEnabled());  // out of the busy state
    // The sheet-sized circle round the picture's centre, and nothing in its corners.
    const int cx = kBlankW / 2, cy = kBlankH / 2, r = kBlankH / 2;
    EXPECT_TRUE(inkNear(road.picture(), cx - r, cy));
    EXPECT_TRUE(inkNear(road.picture(), cx + r, cy));
    EXPECT_TRUE(inkNear(road.picture(), cx, 2));
    EXPECT_FALSE(inkNear(road.picture(), 20, 20));
    EXPECT_FALSE(inkNear(road.picture(), cx, cy));
}

// The stop button works while such a reading runs: once confirmed, the reading ends at the next
// element and the picture stays as it was, without a message. A drawing of one polyline of a
// million vertices is stopped inside that one element.
TEST(PennwylImportRoad, TheStopButtonEndsACostlyReading) {
    const struct {
        const char* what;
        std::string file;
        bool counted;  // the window counts an element drawn before the stop
    } cases[] = {{"circle array", importfixtures::dxfSheetCircleArray(), true},
                 {"one long polyline", importfixtures::dxfLongPolyline(1'000'000), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportRoad road;
        ASSERT_TRUE(road.canvas);
        const QImage before = road.picture().copy();
        bool clicked = false;
        long countAtStop = -1;
        road.import(c.file, [&](TkpCad& w) {
            if (clicked || (c.counted && w.Label1->text() == "0")) return;
            clicked = true;
            countAtStop = w.Label1->text().toLong();
            road.p->messages.answers = {vb::Answer::Yes};
            w.Command1->click();
        });
        ASSERT_TRUE(clicked);
        if (c.counted) {
            EXPECT_GT(countAtStop, 0);
        }
        ASSERT_EQ(road.p->messages.shown.size(), 1u);
        EXPECT_EQ(road.p->messages.shown[0].text, "図面ファイルの読込を中止しますか？");
        EXPECT_EQ(road.p->messages.shown[0].title, "読込中止確認");
        EXPECT_EQ(road.p->s.ImportStop, 1);
        EXPECT_EQ(road.picture(), before);
        EXPECT_TRUE(road.p->frame->menuItem("MainEdit")->isEnabled());
    }
}
