// libFuzzer target: any byte string as a DXF file (ASCII or binary) of the drawing import, drawn on
// a small preview surface as the import draws, within the fuzz targets' budget.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paint/drawing_import.h"
#include "support/fuzz_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pennwyl::ImportSurface surface({283, 200});
    pennwyl::readDxf(std::string_view(reinterpret_cast<const char*>(data), size), surface,
                     fuzzsupport::drawingBudget(size));
    return 0;
}
