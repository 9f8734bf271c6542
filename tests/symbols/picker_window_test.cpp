// The registered-symbol picker window, driven offscreen with mouse events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "support/symbol_library_builder.h"
#include "support/test_app.h"
#include "symbols/ui/symbol_picker.h"

using namespace brak;
using testing_support::Folder;
using testing_support::LibraryBuilder;

namespace {

struct PickerWindow : ::testing::Test {
    Folder dir;
    testing_support::TestApp t{dir.path};
    SymbolPickerResult result;
    int unloads = 0;

    void writePlanLibrary() {
        LibraryBuilder lib(64);
        lib.name(7, "WC");
        lib.planRow(7, 1, {0, 0, 600, 300, 1, 0});
        lib.planRow(7, 2, {0, 150, 600, 150, 1, 0});
        lib.planRow(7, 3, {100, 0, 500, 0, 4, 0});
        lib.write(dir.path + "MUHDAT.vtn");
    }
    std::unique_ptr<FormMuKi> open(int mode, bool standard = true) {
        SymbolPickerRequest r;
        r.editMode = mode;
        r.standardDraft = standard;
        r.target = SymbolPickerTarget::of(result);
        r.onUnload = [this] { ++unloads; };
        auto form = std::make_unique<FormMuKi>(t.app, std::move(r));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static void clickEntry(FormMuKi& f, int row) {
        QListWidget* list = f.List1();
        QRect r = list->visualItemRect(list->item(row));
        if (!r.isValid()) {
            list->scrollToItem(list->item(row));
            r = list->visualItemRect(list->item(row));
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Pixels that differ from the box's background (its top-left corner stays clear).
    static int ink(const QImageCanvas& c) {
        const QImage& img = c.image();
        const QRgb bg = img.pixel(0, 0);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != bg;
        return n;
    }
};

}  // namespace

TEST_F(PickerWindow, ChoosingASymbolAndAnAngleHandsBothBack) {
    writePlanLibrary();
    result.symbolCaption = "03OLD     ";
    auto f = open(kModePlan);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("登録記号呼出"));
    EXPECT_EQ(f->Text1()->text(), QStringLiteral("03OLD     "));
    EXPECT_EQ(f->Label1()->text(), QString());
    ASSERT_EQ(f->List1()->count(), 60);
    EXPECT_EQ(f->List1()->item(59)->text(), QStringLiteral("60        "));
    for (int q = 0; q < 4; ++q) EXPECT_EQ(ink(f->previewCanvas(q)), 0);

    clickEntry(*f, 6);
    EXPECT_EQ(f->Text1()->text(), QStringLiteral("07WC      "));
    for (int q = 0; q < 4; ++q) EXPECT_GT(ink(f->previewCanvas(q)), 20) << "box " << q;
    // The symbol is wider than high: box 1 shows it standing, box 0 lying.
    EXPECT_NE(f->previewCanvas(0).image(), f->previewCanvas(1).image());

    QTest::mouseClick(f->Command1(1), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(result.symbolCaption, "07WC      ");
    EXPECT_EQ(result.angleCaption, "90");
    EXPECT_EQ(result.libraryLabel, "");
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(t.fakes.messages.shown.empty());
}

TEST_F(PickerWindow, CancelWritesNothingAndReselectsOnlyAnEarlierChoice) {
    writePlanLibrary();
    result = {"05ABC     ", "180", ""};
    auto f = open(kModePlan);
    clickEntry(*f, 6);
    QTest::mouseClick(f->Command2(), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(result.symbolCaption, "05ABC     ");
    EXPECT_EQ(result.angleCaption, "180");
    EXPECT_EQ(unloads, 1);

    result = {"", "0", ""};
    auto g = open(kModePlan);
    QTest::mouseClick(g->Command2(), Qt::LeftButton);
    EXPECT_EQ(result.symbolCaption, "");
    EXPECT_EQ(unloads, 1);
}

TEST_F(PickerWindow, AngleWithoutAListClickHandsBackTheEarlierCaption) {
    writePlanLibrary();
    result = {"07WC      ", "0", ""};
    auto f = open(kModePlan);
    QTest::mouseClick(f->Command1(3), Qt::LeftButton);
    EXPECT_EQ(result.symbolCaption, "07WC      ");
    EXPECT_EQ(result.angleCaption, "270");
}

TEST_F(PickerWindow, DraftingLibraryIsNamedAndAMissingOneGivesAnEmptyList) {
    LibraryBuilder lib(604);
    lib.write(dir.path + "MULPDAT.vtn");
    auto f = open(kModeSymbols, true);
    EXPECT_EQ(f->Label1()->text(), QStringLiteral("標準記号"));
    EXPECT_EQ(f->List1()->count(), 60);
    EXPECT_TRUE(t.fakes.messages.shown.empty());
    f->close();

    auto g = open(kModeSymbols, false);
    EXPECT_EQ(g->Label1()->text(), QStringLiteral("フラット記号"));
    EXPECT_EQ(g->List1()->count(), 0);
    EXPECT_TRUE(t.fakes.messages.shown.empty());  // and no message
    EXPECT_EQ(t.fakes.messages.beeps, 0);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
