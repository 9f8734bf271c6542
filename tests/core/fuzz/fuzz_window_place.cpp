// Fuzzes the reader of ZKMA.siz, the main window's place, and its fitting to a screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/main_window_place.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    brak::SavedWindowPlace saved = brak::parseWindowPlace(bytes);
    for (const brak::PixelRect& screen :
         {brak::PixelRect{0, 0, 1920, 1080}, brak::PixelRect{-1280, 0, 1280, 1024},
          brak::PixelRect{0, 0, 100, 50}, brak::PixelRect{0, 0, 0, 0}})
        (void)brak::placeWindow(saved, screen);
    return 0;
}
