// libFuzzer target: any byte string as a ASCII DXF file of the drawing import, drawn on a small
// preview surface.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paint/drawing_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pennwyl::ImportSurface surface({283, 200});
    pennwyl::readDxf(std::string_view(reinterpret_cast<const char*>(data), size), surface);
    return 0;
}
