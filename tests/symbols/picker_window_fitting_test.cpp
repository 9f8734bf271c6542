// The fitting symbol picker window: its lists, the preview of a fitting and of an elevation
// symbol, deciding and cancelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "support/symbol_library_builder.h"
#include "support/test_app.h"
#include "support/text_fit.h"
#include "symbols/ui/fitting_picker.h"

using namespace brak;
using testing_support::Folder;
using testing_support::LibraryBuilder;

namespace {

struct FittingPicker : ::testing::Test {
    Folder dir;
    testing_support::TestApp t{dir.path};
    std::string caption;
    int unloads = 0;

    void SetUp() override {
        static int argc = 1;
        static char name[] = "picker";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        for (const char* lib : {"MUTGDAT.vtn", "MUPRDAT.vtn"})
            std::filesystem::copy_file(std::string(SUITE_RESOURCES_DIR) + "/" + lib,
                                       dir.path + lib);
    }
    std::unique_ptr<FormMuTa> open(FittingPickerList list) {
        FittingPickerRequest r;
        r.list = list;
        r.caption = &caption;
        r.onUnload = [this] { ++unloads; };
        auto form = std::make_unique<FormMuTa>(t.app, std::move(r));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static void clickEntry(FormMuTa& f, int row) {
        QListWidget* list = f.List1();
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Pixels of the preview in the magenta of the frame and in black.
    static int count(const FormMuTa& f, QRgb c) {
        const QImage& img = f.previewCanvas().image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c;
        return n;
    }
};

}  // namespace

TEST_F(FittingPicker, EntranceDoorsAreNumberedFromOneAndPreviewFittingsAbove80) {
    auto f = open(FittingPickerList::EntranceDoors);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("玄関戸勝手口選択"));
    ASSERT_EQ(f->List1()->count(), 19);
    EXPECT_EQ(f->List1()->item(0)->text(), QStringLiteral("01玄関ドア"));
    clickEntry(*f, 2);
    EXPECT_EQ(f->Text1()->text().left(2), QStringLiteral("03"));
    EXPECT_GT(count(*f, qRgb(128, 0, 128)), 100);  // the frame
    EXPECT_GT(count(*f, qRgb(0, 0, 0)), 100);      // the shape of fitting 83
    QTest::mouseClick(f->Command1(), Qt::LeftButton);
    EXPECT_EQ(caption.substr(0, 2), "03");
    EXPECT_EQ(unloads, 1);
}

TEST_F(FittingPicker, InternalFittingsAndTheEmptyPreview) {
    auto f = open(FittingPickerList::InternalFittings);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("内部建具選択"));
    ASSERT_EQ(f->List1()->count(), 80);
    EXPECT_EQ(f->List1()->item(79)->text().left(2), QStringLiteral("80"));
    clickEntry(*f, 60);  // an unnamed fitting without a shape: the frame is one point
    EXPECT_EQ(count(*f, qRgb(0, 0, 0)), 0);
    EXPECT_LE(count(*f, qRgb(128, 0, 128)), 1);
    // Cancel changes nothing; with no earlier choice nothing is selected.
    QTest::mouseClick(f->Command2(), Qt::LeftButton);
    EXPECT_EQ(caption, "");
    EXPECT_EQ(unloads, 0);
}

TEST_F(FittingPicker, DecideWithoutAClickAndCancelWithAnEarlierChoice) {
    caption = "02框戸";
    auto f = open(FittingPickerList::InternalFittings);
    EXPECT_EQ(f->Text1()->text(), QStringLiteral("02框戸"));
    QTest::mouseClick(f->Command1(), Qt::LeftButton);
    EXPECT_EQ(caption, "02框戸");
    EXPECT_EQ(unloads, 1);
    auto g = open(FittingPickerList::InternalFittings);
    QTest::mouseClick(g->Command2(), Qt::LeftButton);
    EXPECT_EQ(unloads, 2);  // the caller's tool is chosen again
}

TEST_F(FittingPicker, TheLongestEntriesFit) {
    testing_support::useProgramFont();
    caption = "80ＷＷＷＷ";
    auto f = open(FittingPickerList::InternalFittings);
    testing_support::expectTextFits(f.get());
}

TEST_F(FittingPicker, ElevationSymbols) {
    auto f = open(FittingPickerList::ElevationSymbols);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("登録記号"));
    ASSERT_EQ(f->List1()->count(), 60);
    clickEntry(*f, 0);  // 樹木: a circle and a trunk
    EXPECT_GT(count(*f, qRgb(0, 0, 0)), 50);
    EXPECT_GT(count(*f, qRgb(128, 0, 128)), 50);
}

TEST(FittingPreview, ScaleOfTheFrame) {
    // A frame 300 by 120 tenths: the preview spans -20 … 50 across and -15 … 45 down.
    Folder dir;
    LibraryBuilder lib(5 * 1 + 11);
    for (int rec = 1; rec <= 11; ++rec) lib.bytes(rec, 0, std::string(256, ' '));
    lib.value(12, 1, 0);
    lib.value(12, 2, 0);
    lib.value(12, 3, 300);
    lib.value(12, 4, 120);
    lib.write(dir.path + "MUTGDAT.vtn");
    testing_support::TestApp t(dir.path);
    TateguPreview(t.app, FittingPickerList::InternalFittings, 1, t.canvas);
    const UserScale sc = t.canvas.scale();
    EXPECT_EQ(sc.left, -20);
    EXPECT_EQ(sc.top, -15);
    EXPECT_EQ(sc.left + sc.width, 50);
    EXPECT_EQ(sc.top + sc.height, 45);
    EXPECT_EQ(t.canvas.calls.back(), "box 0 0 30 12 #800080");
}

// In the program's font, each list shows whole rows only, at its top and scrolled to its end:
// no entry stands half in view at the list's lower edge.
TEST_F(FittingPicker, EveryListShowsWholeRows) {
    testing_support::useProgramFont();
    for (FittingPickerList which :
         {FittingPickerList::InternalFittings, FittingPickerList::EntranceDoors,
          FittingPickerList::ElevationSymbols}) {
        auto f = open(which);
        QListWidget* list = f->List1();
        ASSERT_GT(list->count(), 0);
        for (bool atEnd : {false, true}) {
            if (atEnd) list->scrollToBottom();
            QApplication::processEvents();
            const int bottom = list->viewport()->height();
            for (int i = 0; i < list->count(); ++i) {
                const QRect r = list->visualItemRect(list->item(i));
                EXPECT_FALSE(r.top() < bottom && r.bottom() >= bottom)
                    << f->windowTitle().toStdString() << (atEnd ? " at its end" : "") << ": row "
                    << i << " at " << r.top() << ".." << r.bottom() << ", view " << bottom;
            }
        }
    }
}
