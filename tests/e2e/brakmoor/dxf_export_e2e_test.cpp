// The road of the DXF/SXF export end to end: Brakmoor's output window offscreen in mode 91
// (出力 › DXF･SXFﾌｧｲﾙ変換 › 標準図面DXF･SXF変換), a floor plan and an elevation face placed with
// clicks, the run with its format dialog and its save dialog answered (the save-file dialog
// behind 参照 too), the file written and offered to the desktop; the SFC read by the structural
// checker and the DXF by ezdxf's strict reader against the DXF.DUM records of the run.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/path_text.h"
#include "core/menu_states.h"
#include "output/output_fixture.h"
#include "output/runs/sheet_layout.h"
#include "output/sfc_checker.h"
#include "output/ui/form_plot.h"
#include "output/ui/form_sxfst.h"
#include "program_fixture.h"
#include "support/text_fit.h"

using e2e::chooseDrawing;
using e2e::clickSheet;
using e2e::Program;
using e2e::whenModalIs;
using namespace brak;
namespace fs = std::filesystem;

namespace {

// The test house saved as set HOUSE1, the settings with the DXF/SXF folder and A3 paper.
void saveHouse(Program& p) {
    p.app.s.FileName = "HOUSE1";
    p.app.s.EnvSetting(1) = p.dataDir;
    output_test::buildHouse(p.app.s);
    p.app.s.ReqCode = kReqSavePlan;
    ASSERT_TRUE(ZumenSave(p.app));
    output_test::buildElevation(p.app.s);
    p.app.s.ReqCode = kReqSaveElevation;
    ASSERT_TRUE(ZumenSave(p.app));
    emptyPlanTables(p.app.s);
    fs::create_directories(p.appDir + "DXF");
    vb::TextWriter w;
    for (const std::string& item :
         {p.dataDir, p.appDir + "DXF/", std::string(""), std::string("COM1"), std::string("HP-GL"),
          std::string("左下端"), std::string("0.1"), std::string("A3"), std::string("9600"),
          std::string("8"), std::string("なし"), std::string("1"), std::string("なし"),
          std::string("1820")})
        w.write({item});
    vb::safeSave(p.appDir + "Muprset.isu", w.bytes());
    setChosenMenus(p.app);
    notifyMain(p.app);
}

}  // namespace

TEST(DxfExportRoad, PlacedDrawingsToAnSxfFileThroughBothDialogsThenToADxf) {
    Program p;
    ASSERT_TRUE(p.window);
    saveHouse(p);
    p.choose("Pmenu21");
    auto* plot = p.window->findChild<ui::FormPlot*>();
    ASSERT_TRUE(plot);
    EXPECT_EQ(p.app.s.EditMode, kModeDxfStandard);
    EXPECT_EQ(plot->runButton()->text(), QStringLiteral("変換開始"));
    EXPECT_EQ(plot->summary(0)->text().toStdString(), p.appDir + "DXF/");
    testing_support::expectTextFits(plot);
    chooseDrawing(plot->drawingList(), 0);
    clickSheet(plot, 160, 180);
    chooseDrawing(plot->drawingList(), 5);
    clickSheet(plot, 260, 180);
    EXPECT_EQ(int(p.app.s.SheetLayout(1, kSheetPlaced)), 1);
    EXPECT_EQ(int(p.app.s.SheetLayout(6, kSheetPlaced)), 1);
    QApplication::processEvents();

    // SXF for a white background at 1.4 mm, saved through the save-file dialog as "house".
    const std::string chosen = p.appDir + "house";
    QString proposed, afterBrowse;
    whenModalIs<ui::FormSXFst>([&](ui::FormSXFst* d) {
        EXPECT_TRUE(d->option(0)->isChecked());
        testing_support::expectTextFits(d);
        QTest::mouseClick(d->option(2), Qt::LeftButton);
        d->widthList()->setFocus();
        for (int i = 0; i < 7; ++i) QTest::keyClick(d->widthList(), Qt::Key_Down);
        EXPECT_EQ(d->widthList()->currentText(), QStringLiteral("1.4"));
        whenModalIs<ui::FormSXsave>([&](ui::FormSXsave* s) {
            proposed = vb::shownPath(s->pathField());
            EXPECT_EQ(s->formatLabel()->text(), QStringLiteral("ＳＸＦ形式（白背景用）"));
            testing_support::expectTextFits(s, {{QStringLiteral("Text1")}});
            whenModalIs<QFileDialog>([&](QFileDialog* f) {
                auto* name = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name);
                // The name as a user leaves it in the field (set whole: typing opens the
                // completer's list, which an offscreen test cannot see).
                name->setText(QString::fromStdString(chosen));
                QTest::keyClick(name, Qt::Key_Return);
                whenModalIs<ui::FormSXsave>([&](ui::FormSXsave* again) {
                    afterBrowse = vb::shownPath(again->pathField());
                    QTest::mouseClick(again->saveButton(), Qt::LeftButton);
                });
            });
            QTest::mouseClick(s->browseButton(), Qt::LeftButton);
        });
        QTest::mouseClick(d->startButton(), Qt::LeftButton);
    });
    p.f.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(plot->runButton(), Qt::LeftButton);
    EXPECT_EQ(proposed.toStdString(), p.appDir + "DXF/HOUSE1M.SFC");
    EXPECT_EQ(afterBrowse.toStdString(), chosen + ".sfc");
    ASSERT_TRUE(fs::exists(chosen + ".sfc"));
    EXPECT_FALSE(fs::exists(p.appDir + "DXF.DUM"));
    EXPECT_EQ(p.f.messages.shown.back().text, "保存したファイルを開きますか？");
    EXPECT_EQ(p.f.desktop.opened, std::vector<std::string>{chosen + ".sfc"});
    const sfc_test::Check c = sfc_test::check(output_test::slurp(chosen + ".sfc"), 19500, 13600);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    EXPECT_GT(c.features.size(), 250u);
    EXPECT_EQ(p.app.s.SxfLineWidth, 8);
    EXPECT_TRUE(p.window->isEnabled());

    // Then DXF at the proposed path; the records of the run are kept while the path is asked.
    std::string dum;
    whenModalIs<ui::FormSXFst>([&](ui::FormSXFst* d) {
        EXPECT_TRUE(d->option(0)->isChecked());  // every time from DXF
        whenModalIs<ui::FormSXsave>([&](ui::FormSXsave* s) {
            dum = output_test::slurp(p.appDir + "DXF.DUM");
            QTest::mouseClick(s->saveButton(), Qt::LeftButton);
        });
        QTest::mouseClick(d->startButton(), Qt::LeftButton);
    });
    p.f.messages.answers = {vb::Answer::No};
    QTest::mouseClick(plot->runButton(), Qt::LeftButton);
    const std::string dxf = p.appDir + "DXF/HOUSE1M.DXF";
    ASSERT_TRUE(fs::exists(dxf));
    ASSERT_FALSE(dum.empty());
    EXPECT_EQ(p.f.desktop.opened.size(), 1u);
    std::ofstream(p.appDir + "run.dum", std::ios::binary) << dum;
#ifdef SUITE_PYTHON3
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(SUITE_PYTHON3, {EXPORT_DXF_CHECK, QString::fromStdString(dxf),
                                QString::fromStdString(p.appDir + "run.dum"), "--text", "洋"});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
#endif

    // Cancelled in the format dialog: nothing is asked further and nothing is written.
    const size_t asked = p.f.messages.shown.size();
    whenModalIs<ui::FormSXFst>(
        [&](ui::FormSXFst* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
    QTest::mouseClick(plot->runButton(), Qt::LeftButton);
    EXPECT_EQ(p.f.messages.shown.size(), asked);
    EXPECT_FALSE(fs::exists(p.appDir + "DXF.DUM"));
}
