// Code tables of the drawings: room kinds with their names and fills, roof-line kinds,
// structure kinds, paper codes and the classic 16-colour palette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace brak {

struct Rgb {
    uint8_t r, g, b;
    constexpr bool operator==(const Rgb&) const = default;
    constexpr uint32_t argb() const {
        return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }
};

// The classic 16-colour palette.
inline constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};
// Classic palette colour 0 to 15 (of the index's lowest four bits).
inline Rgb paletteColor(int index) {
    return kPalette[static_cast<size_t>(index & 15)];
}

struct RoomKindInfo {
    std::string_view name;
    Rgb fill;
};
constexpr int kRoomKinds = 22;
// Name and fill of room kinds 1 to 22; nothing for any other kind.
std::optional<RoomKindInfo> roomKind(int kind);

// Roof-line kinds 1 to 7 (鼻隠し … 昇壁付); empty for other values.
std::string_view roofLineKindName(int kind);
constexpr Rgb kFasciaColor{255, 0, 255};

// Structure kinds 1 to 6 (木造 … 組積造); empty for other values.
std::string_view structKindName(int kind);

// Paper codes: 1 A1, 2 A2, 3 A3, anything else A4.
int normalizedPaperCode(int code);
double paperSheetScale(int code);

}  // namespace brak
