// Fuzzes the registered-symbol libraries: the picker lists, the rows of a symbol with their
// quarter turns drawn into the four previews of the symbol picker, the fittings and the
// elevation symbols drawn into the fitting picker's preview, all on pictures of the pickers'
// sizes as the program draws them. The first byte chooses the symbol, the rest is the library
// file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/vb_error.h"
#include "support/fuzz_surface.h"
#include "support/test_app.h"
#include "symbols/fitting_library.h"
#include "symbols/fitting_preview.h"
#include "symbols/symbol_preview.h"

namespace {

vb::RecordFile records(const uint8_t* data, size_t size) {
    return vb::RecordFile(std::vector<uint8_t>(data, data + size), 256);
}

// Runs one step as the preview runs it: a run-time error is reported and ends the preview; a
// table index out of bounds is a fault of the code.
template <class F>
bool step(F&& f) {
    try {
        f();
        return true;
    } catch (const vb::VbError& e) {
        if (e.number() == vb::kErrSubscript) std::abort();
        return false;
    }
}

// A program folder of its own, where the fitting picker reads its libraries.
std::string programFolder() {
    std::string tmpl = (vb::fs::temp_directory_path() / "fuzz-symbols-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl + "/";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = programFolder();
    static testing_support::TestApp t(folder);
    fuzz_support::ensureGuiApplication();
    // The symbol picker's four boxes (975 × 855 twips) and the fitting picker's (1500 × 1500).
    static brak::QImageCanvas boxes[4] = {{65, 57}, {65, 57}, {65, 57}, {65, 57}};
    static brak::QImageCanvas fittingBox(100, 100);
    if (size < 1) return 0;
    const int n = data[0] % 62;  // 0 and 61 lie outside the libraries
    t.fakes.messages.shown.clear();
    brak::PreviewBoxes preview{&boxes[0], &boxes[1], &boxes[2], &boxes[3]};

    brak::SymbolLibraryFile plan(brak::SymbolLibrary::Plan, records(data + 1, size - 1));
    (void)plan.listEntries();
    brak::SymbolRows rows;
    plan.takePlanRows(n, rows);
    brak::FrameSize frame;
    for (brak::QImageCanvas& c : boxes) c.cls();
    if (step([&] { frame = brak::preparePlanSymbol(rows); }))
        brak::KigoDrawPlan(t.app, rows, frame, preview);

    brak::SymbolLibraryFile draft(brak::SymbolLibrary::StandardDraft, records(data + 1, size - 1));
    rows.clear();
    draft.takeDraftRows(n, rows);
    if (step([&] { frame = brak::prepareDraftSymbol(rows, 1820); }))
        brak::KigoDrawDraft(t.app, rows, frame, preview);

    brak::FittingLibrary fittings(records(data + 1, size - 1));
    (void)fittings.pickerName(n);
    (void)fittings.listName(n);
    brak::ElevationSymbolLibrary elevation(records(data + 1, size - 1));
    (void)elevation.name(n);
    // The fitting picker reads its library afresh for each entry it shows.
    for (const char* name : {brak::kFittingLibraryName, brak::kElevationSymbolLibraryName})
        std::ofstream(folder + name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
    for (brak::FittingPickerList list :
         {brak::FittingPickerList::InternalFittings, brak::FittingPickerList::EntranceDoors,
          brak::FittingPickerList::ElevationSymbols})
        step([&] { brak::TateguPreview(t.app, list, n, fittingBox); });
    return 0;
}
