// Fuzzes the readers of the small work and list files, which share the text and record
// readers: the first byte chooses the file, the rest is its bytes. The finish-area list .S4
// into RM.csv, the detailed plan's work files DMH.KIG, DMH.HXS and DMH.DMD (its bay windows
// drawn), both DXF.DUM readers with the DXF and SFC files written from what they read,
// DXFInfo.tmp, HomePage.txt, GARVINE's $ppaper.kq and the detailed-plan symbols MuHSdat.vtn
// (the picker's list, and its previews drawn on pictures of the picker's boxes).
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
#include "detail/bay_windows.h"
#include "detail/work_files.h"
#include "output/runs/detail_dxf_run.h"
#include "output/runs/dxf_export_run.h"
#include "output/sinks/detail_dxf_dum.h"
#include "output/sinks/dxf_dum.h"
#include "panels/model_import.h"
#include "plotview/app/paper_db.h"
#include "schedules/schedule_csv.h"
#include "support/fuzz_surface.h"
#include "support/test_app.h"
#include "symbols/detail_symbol_library.h"
#include "symbols/detail_symbol_preview.h"

namespace {

struct Work {
    std::string folder;
    testing_support::TestApp t;
    brak::AppState detail;
    // The detailed-plan symbol picker's four boxes (1500 × 1500 twips).
    brak::QImageCanvas boxes[4] = {{100, 100}, {100, 100}, {100, 100}, {100, 100}};
    brak::PreviewBoxes preview{&boxes[0], &boxes[1], &boxes[2], &boxes[3]};
    Work() : folder(makeFolder()), t(folder) {
        fuzz_support::ensureGuiApplication();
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
            // An even first byte: DMH.KIG or DMH.HXS loaded; an odd one: DMH.DMD's bay windows
            // drawn into DMH.HXS, which is loaded then, as the build pass does.
            for (int f = 1; f <= brak::kFloors; ++f) w.detail.DrawElemNext(f) = 1;
            std::string hxs = rest;
            if (a & 1) {
                hxs.clear();
                brak::hs::drawBayWindows(w.detail, {}, brak::hs::readRecords(rest, 9), hxs);
                for (int f = 1; f <= brak::kFloors; ++f) w.detail.DrawElemNext(f) = 1;
            }
            brak::hs::loadElementRecords(w.detail, brak::hs::readRecords(hxs, 6));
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
            // The picker's list and the preview of one symbol in its four turns.
            // Called step by step as HsKigoListLoad and HsKigoPreview call them, so that an
            // index out of bounds is not only reported.
            w.put(brak::kHsSymbolFileName, rest);
            const brak::HsSymbolLibrary lib = brak::HsSymbolLibrary::open(w.folder);
            lib.listEntries();
            const int n = 1 + a % brak::kHsSymbolCount;
            brak::hsDrawPreview(lib.holdsSymbol(n) ? lib.rows(n) : std::vector<brak::HsSymbolRow>{},
                                w.preview);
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
    w.t.fakes.messages.shown.clear();
    return 0;
}
