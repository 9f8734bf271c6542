// Fuzzes the registered-symbol libraries: the picker lists, the rows of a symbol with their
// quarter turns drawn into four previews, the fittings and the elevation symbols. The first
// byte chooses the symbol, the rest is the library file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "support/test_app.h"
#include "symbols/fitting_library.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::TestApp t("/fuzz/");
    if (size < 1) return 0;
    const int n = data[0] % 62;  // 0 and 61 lie outside the libraries
    t.fakes.messages.shown.clear();
    brak::RecordingCanvas boxes[4];
    brak::PreviewBoxes preview{&boxes[0], &boxes[1], &boxes[2], &boxes[3]};

    brak::SymbolLibraryFile plan(brak::SymbolLibrary::Plan, records(data + 1, size - 1));
    (void)plan.listEntries();
    brak::SymbolRows rows;
    plan.takePlanRows(n, rows);
    brak::FrameSize frame;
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
    (void)fittings.shape(n);
    brak::ElevationSymbolLibrary elevation(records(data + 1, size - 1));
    (void)elevation.name(n);
    std::vector<brak::LibraryElement> e = elevation.symbol(n);
    brak::moveToFrameOrigin(e, true);
    return 0;
}
