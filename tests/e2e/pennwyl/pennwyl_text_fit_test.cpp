// Pennwyl's windows that no road above reaches, opened offscreen in the program's font with the
// longest values they show: no caption, field, button or list entry is cut or covered.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>

#include "common/ui/translations.h"

#include "paint/ui/hatch_picker.h"
#include "paint/ui/import_window.h"
#include "paint/ui/paint_dialogs.h"
#include "paint/ui/resize_dialog.h"
#include "paint/ui/tool_dialogs.h"
#include "paint/ui/version_window.h"
#include "pennwyl_fixture.h"
#include "support/text_fit.h"

using namespace pennwyl;
using e2e::Paint;
using e2e::whenShown;

namespace {

struct PennwylTextFit : ::testing::Test {
    QTemporaryDir folder;
    std::unique_ptr<Paint> p;
    void SetUp() override {
        testing_support::useProgramFont();
        p = std::make_unique<Paint>(folder.path().toStdString());
        ASSERT_TRUE(p->exposed);
    }
};

// Each value dialog of the image and colour menus, as its command opens it on a picture.
TEST_F(PennwylTextFit, EveryValueDialogOfTheMenus) {
    const QString picture = folder.filePath("small.bmp");
    QImage img(64, 48, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_EQ(savePicture({img, 24, {}}, picture.toStdString(), kFormatBmp, 24, 2), 0);
    p->frame->FilLOAD2(picture.toStdString());
    ASSERT_TRUE(p->frame->canvas());
    for (const char* item :
         {"Effects_1", "Effects_3", "Effects_4", "Effects_5", "ColorBrightness_1",
          "ColorBrightness_2", "ColorBrightness_3", "ColorGamma"}) {
        SCOPED_TRACE(item);
        bool seen = false;
        whenShown<ValueDialog>([&](ValueDialog* d) {
            seen = true;
            // The widest number each box takes.
            for (QSpinBox* b : d->boxes)
                if (b) b->setValue(b->minimum() < 0 ? b->minimum() : b->maximum());
            testing_support::expectControlsWhole(d);
            testing_support::expectTextFits(d);
            d->reject();
        });
        p->choose(item);
        EXPECT_TRUE(seen);
    }
    bool seen = false;
    whenShown<ColourResolutionDialog>([&](ColourResolutionDialog* d) {
        seen = true;
        testing_support::expectControlsWhole(d);
        testing_support::expectTextFits(d);
        d->reject();
    });
    p->choose("ColorResolution");
    EXPECT_TRUE(seen);
}

// The angle dialog of 角度指定 and of 傾き, with the widest angle.
TEST_F(PennwylTextFit, AngleDialogs) {
    for (bool shear : {false, true}) {
        AngleDialog d(p->frame.get(), shear);
        d.show();
        d.angle->setValue(d.angle->minimum());
        testing_support::expectControlsWhole(&d);
        testing_support::expectTextFits(&d);
    }
}

// ﾘｻｲｽﾞ with the largest sizes, the hatch picker, the import window with a long count and a
// file deeper than the screen is wide, and the version window.
TEST_F(PennwylTextFit, ResizeHatchImportAndVersionWindows) {
    TkpSize size(p->frame.get());
    size.show();
    size.Value1Box->setText(QStringLiteral("99999"));
    size.Value2Box->setText(QStringLiteral("99999"));
    testing_support::expectControlsWhole(&size);
    testing_support::expectTextFits(&size);

    TkpHach hatch(QColor(Qt::black), p->frame.get());
    hatch.show();
    testing_support::expectControlsWhole(&hatch);
    testing_support::expectTextFits(&hatch);

    TkpCad import(p->s, p->messages, QSize(400, 300), p->frame.get());
    const QString deep =
        folder.filePath(QString(40, u'図') + "/" + QString(40, u'面') + "/plan.dxf");
    import.setPath(deep.toStdString());
    import.show();
    import.Label1->setText(QStringLiteral("9999999"));
    testing_support::expectControlsWhole(&import);
    testing_support::expectTextFits(&import);
    EXPECT_TRUE(import.Label3->text().endsWith("/plan.dxf")) << import.Label3->text().toStdString();

    TkpVer version(p->frame.get());
    version.show();
    testing_support::expectControlsWhole(&version);
    testing_support::expectTextFits(&version);
}

// JPEG保存 in Japanese, once its list has come in: the name column keeps room for the names
// beside the size, type and date columns, and the dates read in Japanese, as in the other file
// dialogs.
TEST_F(PennwylTextFit, JpegSaveDialogShowsTheNamesOfItsFolder) {
    vb::installJapaneseTranslations(*QCoreApplication::instance());
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.save(folder.filePath(QStringLiteral("間取り図.jpg")));
    JpegSaveDialog d(p->frame.get(), folder.path().toStdString(), "");
    d.files->setViewMode(QFileDialog::Detail);
    d.show();
    QTreeView* list = nullptr;
    for (QTreeView* v : d.files->findChildren<QTreeView*>())
        if (v->isVisibleTo(&d)) list = v;
    ASSERT_TRUE(list);
    for (int i = 0; i < 300 && list->model()->rowCount(list->rootIndex()) < 3; ++i)
        QTest::qWait(10);
    // The program folder's ﾊﾟﾀｰﾝ and 部品, and the picture.
    ASSERT_EQ(list->model()->rowCount(list->rootIndex()), 3);
    testing_support::expectTextFits(&d);
    auto* dates = dynamic_cast<vb::FileDateDelegate*>(list->itemDelegate());
    ASSERT_TRUE(dates);
    const QModelIndex first = list->model()->index(0, 3, list->rootIndex());
    EXPECT_TRUE(dates->dateText(first).value_or("").contains(QLatin1Char('/')));
}

}  // namespace
