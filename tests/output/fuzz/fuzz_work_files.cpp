// Fuzzes the readers of the small work and list files, which share the text and record
// readers: the first byte chooses the file, the rest is its bytes. The finish-area list .S4
// into RM.csv, the detailed plan's work files DMH.KIG, DMH.HXS and DMH.DMD, both DXF.DUM
// readers with the DXF and SFC files written from what they read, DXFInfo.tmp, HomePage.txt,
// GARVINE's $ppaper.kq and the detailed-plan symbols MuHSdat.vtn.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/record_file.h"
#include "common/vb_error.h"
#include "core/commands.h"
#include "detail/work_files.h"
#include "output/detail_dxf_dum.h"
#include "output/detail_dxf_run.h"
#include "output/dxf_dum.h"
#include "output/dxf_export_run.h"
#include "panels/model_import.h"
#include "plotview/app/paper_db.h"
#include "schedules/schedule_csv.h"
#include "support/test_app.h"
#include "symbols/detail_symbol_library.h"

namespace {

struct Work {
    std::string folder;
    testing_support::TestApp t;
    brak::AppState detail;
    Work() : folder(makeFolder()), t(folder) {
        detail = t.s();
        detail.DrawElem.ReDim({{1, brak::kFloors}, {1, 5}, {1, brak::hs::kDetailElems}});
        detail.DrawElemNext.ReDim({{1, brak::kFloors}});
    }
    static std::string makeFolder() {
        std::string tmpl = (vb::fs::temp_directory_path() / "fuzz-work-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/";
    }
    void put(const char* name, const std::string& bytes) const {
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }
};

void readFile(Work& w, unsigned which, const std::string& in) {
    // Readers that take settings besides the file take them from its first byte.
    const unsigned char a = in.empty() ? 0 : static_cast<unsigned char>(in[0]);
    const std::string rest = in.empty() ? in : in.substr(1);
    const std::tm written{};
    switch (which % 8) {
        case 0:
            brak::roomsCsvText(in);
            break;
        case 1: {
            brak::hs::readRecords(in, 9);
            for (int f = 1; f <= brak::kFloors; ++f) w.detail.DrawElemNext(f) = 1;
            brak::hs::loadElementRecords(w.detail, brak::hs::readRecords(in, 6));
            break;
        }
        case 2:
            brak::standardExportFile(brak::readStandardDxfDum(rest), 1 + a % 3, 1 + a % 5,
                                     1 + a % 4, "FZM.SFC", written);
            break;
        case 3:
            brak::detailExportFile(brak::readDetailDxfDum(rest), 1 + a % 3, 1 + a % 5, 1 + a % 4,
                                   "FZH.SFC", written);
            break;
        case 4: {
            w.put("DXFInfo.tmp", in);
            brak::ModelImport m;
            brak::readModelInfoFile(w.t.s(), &m);
            brak::modelImportScale(m);
            break;
        }
        case 5:
            w.put("HomePage.txt", in);
            brak::readHomePageSetting(w.folder);
            break;
        case 6:
            garvine::lookUpPaper(rest, a % 16, (a >> 4) % 8, a >> 7, {});
            break;
        case 7: {
            brak::HsSymbolLibrary lib(
                vb::RecordFile(std::vector<uint8_t>(rest.begin(), rest.end()), 256));
            lib.listEntries();
            const int n = 1 + a % brak::kHsSymbolCount;
            if (lib.holdsSymbol(n)) lib.rows(n);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Work w;
    if (size == 0) return 0;
    const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        readFile(w, data[0], in);
    } catch (const vb::VbError& e) {
        // A run-time error is the reader's refusal; an index out of a table's bounds is a fault.
        if (e.number() == vb::kErrSubscript) std::abort();
    }
    return 0;
}
