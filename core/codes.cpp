// Code tables of the drawings.
#include "core/codes.h"

#include <array>

namespace brak {

namespace {

// Answers questions about the numeric codes of a drawing: names and fills of rooms, names of roof
// lines and structures, and the scale of a paper size. Codes count from 1, so each table is read
// at code - 1 after a range test; room kind 2 is entry 1, 和室.
constexpr std::array<RoomKindInfo, kRoomKinds> kRooms{{
    {"押入", {204, 204, 255}},   {"和室", {204, 255, 153}},   {"洋室", {255, 204, 51}},
    {"台所", {255, 255, 102}},   {"玄関", {255, 153, 102}},   {"ポーチ", {203, 203, 203}},
    {"広縁", {204, 153, 51}},    {"洗面", {204, 255, 255}},   {"浴室", {51, 255, 255}},
    {"ＷＣ", {102, 204, 255}},   {"床間", {204, 204, 51}},    {"階段", {206, 255, 206}},
    {"廊下", {204, 153, 51}},    {"仏間", {153, 153, 204}},   {"吹抜", {0, 255, 102}},
    {"板間", {204, 102, 0}},     {"店舗", {255, 153, 255}},   {"ベランダ", {153, 204, 204}},
    {"出窓", {51, 102, 204}},    {"事務所", {102, 153, 204}}, {"作業室", {0, 213, 200}},
    {"その他", {255, 204, 255}},
}};

constexpr std::array<std::string_view, 7> kRoofLines{"鼻隠し", "破風", "棟",    "隅棟",
                                                     "入隅",   "壁付", "昇壁付"};

constexpr std::array<std::string_view, 6> kStructs{"木造", "２×４",  "鉄骨",
                                                   "ＲＣ", "ＳＲＣ", "組積造"};

}  // namespace

std::optional<RoomKindInfo> roomKind(int kind) {
    if (kind < 1 || kind > kRoomKinds) return std::nullopt;
    return kRooms[static_cast<size_t>(kind - 1)];
}

std::string_view roofLineKindName(int kind) {
    // The bound must follow the length of kRoofLines.
    if (kind < 1 || kind > 7) return {};
    return kRoofLines[static_cast<size_t>(kind - 1)];
}

std::string_view structKindName(int kind) {
    if (kind < 1 || kind > 6) return {};
    return kStructs[static_cast<size_t>(kind - 1)];
}

int normalizedPaperCode(int code) {
    // Unknown codes count as the smallest sheet: 0 and 9 both become 4.
    return (code >= 1 && code <= 3) ? code : 4;
}

double paperSheetScale(int code) {
    // Factors are relative to code 3, which is 1.0, and grow as the sheet gets smaller. After
    // normalizing, the default branch is code 4.
    switch (normalizedPaperCode(code)) {
        case 1:
            return 0.4994;
        case 2:
            return 0.707;
        case 3:
            return 1.0;
        default:
            return 1.4157;
    }
}

}  // namespace brak
