// The DXF and SFC files of a small sheet (the test house's floor plan with roof lines and one
// elevation face on A3) against their golden files, with the DXF.DUM records they come from;
// the SFC read by the structural checker and held against the records. The golden DXF is read
// by ezdxf's strict reader in the ctest check_export_dxf. SUITE_REGENERATE_GOLDEN=1 rewrites
// the golden files and the picture of the records (by hand, after looking at the picture).
#include <gtest/gtest.h>

#include "output/dxf_export_run.h"
#include "output/sheet_layout.h"
#include "output_fixture.h"
#include "record_picture.h"
#include "sfc_checker.h"

using namespace brak;
using namespace output_test;

namespace {

struct GoldenExportSheet {
    World w;
    std::unique_ptr<Window> win;
    std::string dum;
    GoldenExportSheet() {
        w.saveHouse();
        win = std::make_unique<Window>(w, kModeDxfStandard);
        win->place(1, 160, 180);
        win->place(6, 260, 180);
        AppState copy = win->ow->drawing;
        DxfDumWriter out;
        vb::Steps step(w.app.reporter());
        EXPECT_TRUE(standardExportRecords(w.app, copy, w.s.SheetLayout, {11, 3}, out, step));
        dum = out.bytes();
    }
    std::string file(int format) const {
        return standardExportFile(readStandardDxfDum(dum), format, 3, 3, "HOUSE1M.DXF",
                                  fixedTime());
    }
};

}  // namespace

TEST(ExportGolden, TheRecordsAndTheDxfAndSfcFilesOfTheSheet) {
    GoldenExportSheet sheet;
    const std::string dxf = sheet.file(1), sfc = sheet.file(3);
    if (regenerate()) {
        std::ofstream(kGolden + "standard_sheet.dum", std::ios::binary) << sheet.dum;
        std::ofstream(kGolden + "standard_sheet.dxf", std::ios::binary) << dxf;
        std::ofstream(kGolden + "standard_sheet.sfc", std::ios::binary) << sfc;
        recordPicture(readStandardDxfDum(sheet.dum), 19500, 13600)
            .save(QString::fromStdString(kGolden + "standard_sheet.png"));
    }
    EXPECT_EQ(sheet.dum, slurp(kGolden + "standard_sheet.dum"));
    EXPECT_EQ(dxf, slurp(kGolden + "standard_sheet.dxf"));
    EXPECT_EQ(sfc, slurp(kGolden + "standard_sheet.sfc"));
}

TEST(ExportGolden, TheSheetHoldsEveryKindOfRecordAndTheSfcMatchesThem) {
    GoldenExportSheet sheet;
    const auto records = readStandardDxfDum(sheet.dum);
    std::map<int, int> perKind;
    for (const auto& r : records) ++perKind[r.kind];
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 9}) EXPECT_GT(perKind[kind], 0) << kind;
    EXPECT_GT(records.size(), 200u);
    bool glyph = false;
    for (const auto& r : records) glyph = glyph || (r.kind == 7 && r.text == "洋");
    EXPECT_TRUE(glyph);
    const std::string sfc = sheet.file(3);
    const sfc_test::Check c = sfc_test::check(sfc, 19500, 13600);
    EXPECT_TRUE(c.errors.empty()) << c.errors.front();
    const auto mismatch = sfc_test::matchesRecords(c, records, 19500, 13600);
    EXPECT_TRUE(mismatch.empty()) << mismatch.front();
    // The black-background file differs only in its colour codes.
    const sfc_test::Check black = sfc_test::check(sheet.file(2), 19500, 13600);
    EXPECT_TRUE(black.errors.empty());
    EXPECT_EQ(black.features.size(), c.features.size());
}
