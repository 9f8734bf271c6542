// The detailed-plan road: a set with a stored detailed plan is opened in the editor (新規作成
// しますか？ No), a dimension and a solid line are drawn through the palette and the canvas,
// the plan is saved with 保存して作図終了, opened again with the same elements and the same
// picture, plotted (平面詳細図出力) to GARVINE, which prints it into a PDF, and converted
// (平面詳細図変換) to a DXF read by ezdxf's strict reader and an SFC read by the structural
// checker.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>

#include "common/ui/path_text.h"
#include "core/menu_states.h"
#include "detail/detail_view.h"
#include "detail/element_table.h"
#include "detail/ui/form_detail_edit.h"
#include "output/output_fixture.h"
#include "output/runs/sheet_layout.h"
#include "output/sfc_checker.h"
#include "output/sinks/detail_dxf_dum.h"
#include "output/ui/form_plot.h"
#include "output/ui/form_sxfst.h"
#include "plotview/ui/garvine_app.h"
#include "plotview/ui/pen_width_dialog.h"
#include "program_fixture.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "support/text_fit.h"
#include "symbols/ui/detail_symbol_picker.h"

using e2e::clickSheet;
using e2e::Program;
using namespace brak;
namespace fs = std::filesystem;

namespace {

std::string floorText(const AppState& s, int floor) {
    std::string t;
    for (int e = 1; e < s.DrawElemNext(floor); ++e) {
        const HsElem el = hsElem(s, floor, e);
        if (el.kind == 0) continue;
        t += std::to_string(el.f1) + " " + std::to_string(el.f2) + " " + std::to_string(el.f3) +
             " " + std::to_string(el.f4) + " " + std::to_string(el.kind) + "\n";
    }
    return t;
}

// The set DETAIL: a one-room plan and its stored detailed plan on floor 1, a printer on A3.
void saveSet(Program& p) {
    AppState& s = p.app.s;
    s.FileName = "DETAIL";
    s.EnvSetting(1) = p.dataDir;
    emptyPlanTables(s);
    const int walls[4][4] = {
        {0, 0, 2880, 0}, {2880, 0, 2880, 1920}, {0, 1920, 2880, 1920}, {0, 0, 0, 1920}};
    for (const auto& w : walls) {
        const int e = s.PlanElemNext(1, 1);
        for (int f = 0; f < 4; ++f) s.PlanElem(f + 1, 1, e) = w[f];
        s.PlanElem(5, 1, e) = 1;
        s.PlanElemNext(1, 1) = e + 1;
    }
    s.ReqCode = kReqSavePlan;
    ASSERT_TRUE(ZumenSave(p.app));
    hsTablesEmpty(s);
    s.DwgParam(1, 1) = 10;
    s.DwgParam(1, 2) = 1820;
    for (const auto& w : walls) {
        const int e = s.DrawElemNext(1);
        for (int f = 0; f < 4; ++f) s.DrawElem(1, f + 1, e) = w[f];
        s.DrawElem(1, 5, e) = kHsSolid;
        s.DrawElemNext(1) = e + 1;
    }
    s.ReqCode = kReqSaveDetail;
    ASSERT_TRUE(ZumenSave(p.app));
    emptyPlanTables(s);
    vb::TextWriter w;
    w.write({p.dataDir});
    w.write({p.appDir + "DXF/"});
    fs::create_directories(p.appDir + "DXF");
    for (const char* item :
         {"", "COM1", "プリンタ", "中央", "0.1", "A3", "9600", "8", "なし", "1", "なし", "1820"})
        w.write({std::string(item)});
    vb::safeSave(p.appDir + "Muprset.isu", w.bytes());
    setChosenMenus(p.app);
    notifyMain(p.app);
}

// The detailed plan command's road for a stored plan: the plan read (新規作成しますか？ No)
// and the editor opened on it.
void openStored(Program& p) {
    AppState& s = p.app.s;
    showLauncher(p.app, false);
    s.EditMode = kModeDetail;
    s.ReqCode = kReqDetail;
    p.f.messages.answers.push_back(vb::Answer::No);
    ASSERT_TRUE(ZumenRead(p.app));
    HSOpen(p.app, *p.wiring->detail);
    QApplication::processEvents();
}

}  // namespace

TEST(DetailRoad, EditedSavedOpenedAgainAndPlotted) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    saveSet(p);
    AppState& s = p.app.s;
    openStored(p);
    auto* palette = p.window->findChild<FormHSsk*>();
    ASSERT_TRUE(palette);
    ASSERT_TRUE(p.drawing());
    EXPECT_EQ(s.EditMode, kModeDetail);
    EXPECT_EQ(p.window->label("Label2(5)")->text(), QStringLiteral(" 1階"));
    EXPECT_EQ(s.InputItem, kHsGuideBox);
    EXPECT_EQ(palette->combo1()->currentText(), QStringLiteral("□"));
    EXPECT_TRUE(p.window->menuItem("Fmenu12")->isEnabled());

    // 装飾線入力 with the solid line: a line across the room.
    QTest::mouseClick(palette->option1(1), Qt::LeftButton);
    palette->option2(0)->click();  // the swatch row has no caption to aim at
    ASSERT_EQ(s.InputItem, kHsLineSolid);
    p.clickAt(0, 96);
    p.clickAt(144, 96);
    // 寸法線入力: the length across the top, the proposed 1820 × 1.5 accepted.
    QTest::mouseClick(palette->option1(4), Qt::LeftButton);
    ASSERT_EQ(s.InputItem, kHsDimensionLine);
    EXPECT_EQ(p.window->msg()->text(), QStringLiteral("◎寸法線の始点を指示して下さい。"));
    e2e::whenModal([](QWidget* w) {
        if (auto* ok = w->findChild<QPushButton*>("Command1"))
            QTest::mouseClick(ok, Qt::LeftButton);
    });
    p.clickAt(0, 0);
    p.clickAt(144, 0);
    p.clickAt(144, 48);
    const std::string edited = floorText(s, 1);
    EXPECT_NE(edited.find(" 12\n"), std::string::npos) << edited;  // the figures
    EXPECT_EQ(s.DrawElemNext(1), 4 + 1 + 6 + 1) << edited;
    // The picture as a redisplay shows it (the cross-hair of the last click gone).
    HSDsp(p.app);
    const QImage picture = p.drawing()->picture().image().copy();

    p.choose("Fmenu12", {vb::Answer::Yes});  // 保存して作図終了
    EXPECT_EQ(s.EditMode, kModeNone);
    EXPECT_FALSE(p.window->findChild<FormHSsk*>());

    openStored(p);
    EXPECT_EQ(floorText(s, 1), edited);
    ASSERT_TRUE(p.drawing());
    HSDsp(p.app);
    EXPECT_TRUE(p.drawing()->picture().image() == picture);
    p.choose("Fmenu13", {vb::Answer::Yes});  // 作図を中止する
    EXPECT_EQ(s.EditMode, kModeNone);

    // 平面詳細図出力: floor 1 at 1/50 on the sheet, the run handed to GARVINE.
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "poppler absent";
    drawingWindowState(p.app).programFolders = {GARVINE_DIR};
    p.choose("Pmenu12");
    auto* plot = p.window->findChild<ui::FormPlot*>();
    ASSERT_TRUE(plot);
    EXPECT_EQ(s.EditMode, kModePlotDetail);
    EXPECT_EQ(plot->drawingList()->itemText(0), QStringLiteral("平詳1F"));
    plot->drawingList()->setFocus();
    while (plot->drawingList()->currentIndex() < 0)
        QTest::keyClick(plot->drawingList(), Qt::Key_Down);
    clickSheet(plot, 160, 250);
    EXPECT_EQ(int(s.SheetLayout(1, kSheetPlaced)), 1);
    p.f.messages.answers = {vb::Answer::Yes};
    QTest::mouseClick(plot->runButton(), Qt::LeftButton);
    EXPECT_EQ(p.f.messages.shown.back().text, "◎用紙への作図準備は出来ていますか？");
    ASSERT_EQ(p.f.processes.starts.size(), 1u);
    EXPECT_EQ(fs::path(p.f.processes.starts[0].program).filename(), "garvine");
    ASSERT_TRUE(fs::exists(p.appDir + "PLOTOUT.GL"));

    QTemporaryDir out;
    const std::string pdf = out.filePath("page.pdf").toStdString();
    garvine::GarvineEnvironment env;
    env.workFolder = p.appDir;
    env.settingsFolder = out.path().toStdString();
    env.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A3));
        return true;
    };
    fs::current_path(p.appDir);
    QTimer pen;
    pen.setInterval(20);
    QObject::connect(&pen, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<garvine::PenWidthDialog*>(QApplication::activeModalWidget()))
            QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    pen.start();
    EXPECT_EQ(garvine::runGarvine(env), 0);
    pen.stop();
    ASSERT_TRUE(fs::exists(pdf));
    QProcess raster;
    raster.start("pdftoppm", {"-r", "30", "-gray", "-singlefile", QString::fromStdString(pdf),
                              out.filePath("page")});
    ASSERT_TRUE(raster.waitForFinished(60000));
    QImage page(out.filePath("page.pgm"));
    ASSERT_FALSE(page.isNull());
    long dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 160;
    EXPECT_GT(dark, 100);

    // 平面詳細図変換: floor 1 at 1/50 on the sheet, to a DXF at the proposed path, then to an
    // SFC for a white background.
    p.choose("Pmenu22");
    // Straight from the plot's window: the conversion's window takes its place and is the one
    // prepared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(p.window->findChildren<ui::FormPlot*>().size(), 1);
    plot = p.window->findChild<ui::FormPlot*>();
    ASSERT_TRUE(plot);
    EXPECT_EQ(s.EditMode, kModeDxfDetail);
    EXPECT_EQ(plot->runButton()->text(), QStringLiteral("変換開始"));
    EXPECT_EQ(plot->summary(0)->text().toStdString(), p.appDir + "DXF/");
    EXPECT_EQ(plot->drawingList()->itemText(0), QStringLiteral("平詳1F"));
    plot->drawingList()->setFocus();
    while (plot->drawingList()->currentIndex() < 0)
        QTest::keyClick(plot->drawingList(), Qt::Key_Down);
    clickSheet(plot, 160, 250);
    EXPECT_EQ(int(s.SheetLayout(1, kSheetPlaced)), 1);
    QApplication::processEvents();
    auto exportAs = [&](int option) {
        std::string dum, proposed;
        e2e::whenModalIs<ui::FormSXFst>([&, option](ui::FormSXFst* format) {
            QTest::mouseClick(format->option(option), Qt::LeftButton);
            e2e::whenModalIs<ui::FormSXsave>([&](ui::FormSXsave* save) {
                proposed = vb::shownPath(save->pathField()).toStdString();
                dum = output_test::slurp(p.appDir + "DXF.DUM");
                QTest::mouseClick(save->saveButton(), Qt::LeftButton);
            });
            QTest::mouseClick(format->startButton(), Qt::LeftButton);
        });
        p.f.messages.answers = {vb::Answer::No};
        QTest::mouseClick(plot->runButton(), Qt::LeftButton);
        EXPECT_FALSE(fs::exists(p.appDir + "DXF.DUM"));
        EXPECT_EQ(p.f.messages.shown.back().text, "保存したファイルを開きますか？");
        return std::pair{proposed, dum};
    };
    const auto [dxf, dum] = exportAs(0);
    EXPECT_EQ(dxf, p.appDir + "DXF/DETAILH.DXF");
    ASSERT_TRUE(fs::exists(dxf));
    ASSERT_FALSE(dum.empty());
    std::ofstream(p.appDir + "run.dum", std::ios::binary) << dum;
#ifdef SUITE_PYTHON3
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(SUITE_PYTHON3,
                {EXPORT_DXF_CHECK, QString::fromStdString(dxf),
                 QString::fromStdString(p.appDir + "run.dum"), "--keep-repeats", "--text", "2730"});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
#endif
    const auto [sfcPath, sfcDum] = exportAs(2);
    EXPECT_EQ(sfcPath, p.appDir + "DXF/DETAILH.SFC");
    const sfc_test::Check c = sfc_test::check(output_test::slurp(sfcPath), 19500, 13600);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    EXPECT_TRUE(sfc_test::matchesRecords(c, readDetailDxfDum(sfcDum), 19500, 13600,
                                         sfc_test::detailRecordRules())
                    .empty());
    EXPECT_TRUE(p.window->isEnabled());
    EXPECT_TRUE(p.f.desktop.opened.empty());
}

// The palette with the widest symbol caption and the picker over the shipped library, in the
// program's font: every text whole. Choosing a symbol in the picker at 90 degrees selects
// 登録記号入力 with its placement box.
TEST(DetailRoad, PaletteAndPickerShowTheirTextsWhole) {
    Program p(SUITE_RESOURCES_DIR);
    ASSERT_TRUE(p.window && p.exposed);
    saveSet(p);
    openStored(p);
    auto* palette = p.window->findChild<FormHSsk*>();
    ASSERT_TRUE(palette);
    palette->state().palette.symbolCaption = "99ＷＷＷＷ";
    palette->state().palette.angleCaption = "270";
    palette->refresh();
    testing_support::expectTextFits(palette);
    palette->state().palette.symbolCaption.clear();
    palette->state().palette.angleCaption = "0";
    palette->refresh();

    bool checked = false;
    e2e::whenModal([&](QWidget* w) {
        auto* picker = qobject_cast<FormMuHs*>(w);
        ASSERT_TRUE(picker);
        testing_support::expectTextFits(picker);
        ASSERT_EQ(picker->List1()->count(), 99);
        EXPECT_EQ(picker->List1()->item(6)->text().left(2), QStringLiteral("07"));
        picker->List1()->setCurrentRow(6);
        checked = true;
        QTest::mouseClick(picker->Command1(1), Qt::LeftButton);
    });
    QTest::mouseClick(palette->option1(9), Qt::LeftButton);
    ASSERT_TRUE(checked);
    EXPECT_EQ(palette->angleLabel()->text(), QStringLiteral("90"));
    EXPECT_EQ(palette->symbolLabel()->text().left(2), QStringLiteral("07"));
    EXPECT_EQ(p.app.s.InputItem, kHsSymbolPlace);
    EXPECT_EQ(p.app.s.PickStyle, kPickPlacementBox);
    EXPECT_GT(p.app.s.PickX(2) + p.app.s.PickX(1), 0);
    // One click places the door after the question; its swing is an arc turned with it.
    p.f.messages.answers = {vb::Answer::Yes};
    const int before = p.app.s.DrawElemNext(1);
    p.clickAt(96, 96);
    EXPECT_EQ(p.f.messages.shown.back().text, "選択した登録記号を入れますか？");
    EXPECT_EQ(p.app.s.DrawElemNext(1), before + 2);
    p.choose("Fmenu13", {vb::Answer::Yes});
}
