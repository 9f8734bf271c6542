// The room-allocation click handler, its stores and the lines of the room kinds; the prompt.
#include "plan/room_allocation.h"

#include <cmath>
#include <cstdlib>

#include "common/vb_format.h"
#include "core/click_dispatch.h"
#include "core/codes.h"
#include "core/helpers.h"
#include "plan/room_click.h"
#include "render/element_draw.h"
#include "render/room_draw.h"
#include "render/views.h"

namespace brak {

namespace {

using vb::CInt;

constexpr int kRoomKindBayWindow = 19;

// The lines some room kinds add over the stored room (closet and open-well diagonals, boards,
// the balcony's inner outline); false when the click ends.
bool kindLines(RoomClick& c, int item) {
    const double t = c.inset;
    const double ix1 = c.x1 + t, iy1 = c.y1 + t, ix2 = c.x2 - t, iy2 = c.y2 - t;
    auto r = [](double v) { return static_cast<double>(CInt(v)); };
    switch (item) {
        case 3:   // 押入
        case 13:  // 吹抜
        {
            const int code = item == 3 ? 1 : 2;
            return c.line(r(ix1), r(iy1), r(ix2), r(iy2), code) &&
                   c.line(r(ix1), r(iy2), r(ix2), r(iy1), code);
        }
        case 14: {  // 板の間: boards every 80 units across the shorter side
            const int dx = std::abs(c.x2 - c.x1), dy = std::abs(c.y2 - c.y1);
            if (dx > dy) {
                const int n = CInt(dy / 80.0 - 1);
                for (int i = 1; i <= n; ++i)
                    if (!c.line(c.x1 + 40, c.y1 + 80 * i, c.x2 - 40, c.y1 + 80 * i, 1))
                        return false;
            } else {
                const int n = CInt(dx / 80.0 - 1);
                for (int i = 1; i <= n; ++i)
                    if (!c.line(c.x1 + 80 * i, c.y1 + 40, c.x1 + 80 * i, c.y2 - 40, 1))
                        return false;
            }
            return true;
        }
        case 16:  // ﾍﾞﾗﾝﾀﾞ: the inner outline
            return c.line(ix1, iy1, ix2, iy1, 1) && c.line(ix1, iy2, ix2, iy2, 1) &&
                   c.line(ix1, iy1, ix1, iy2, 1) && c.line(ix2, iy1, ix2, iy2, 1);
        default:
            return true;
    }
}

// The room tools 0 … 19: the region, the kind's lines, tatami and the name.
void roomTool(RoomClick& c, int item) {
    c.kind = roomKindOfListIndex(item);
    if (!c.RoomRegionStore()) return;
    if (item == 0) {
        TatamiDivide(c);
    } else if (!kindLines(c, item)) {
        return;
    }
    if (c.ended()) return;
    RoomNameLetter(c);
}

// Stair set-up: the entrance ends ordered and handed to the stair input; nothing when the
// entrance ends lie closer than 20 in both directions.
void stairTool(RoomClick& c) {
    if (std::abs(c.x1 - c.x2) < 20 && std::abs(c.y1 - c.y2) < 20) return;
    if (c.y1 == c.y2 && c.x1 > c.x2) {
        std::swap(c.x1, c.x2);
    } else if (c.x1 == c.x2 && c.y1 > c.y2) {
        std::swap(c.y1, c.y2);
    } else if (c.x1 != c.x2 && c.y1 != c.y2 && c.x1 > c.x2) {
        std::swap(c.x1, c.x2);
        std::swap(c.y1, c.y2);
    }
    StairInput(c);
}

}  // namespace

const std::array<const char*, kRoomListEntries>& roomListEntries() {
    static const std::array<const char*, kRoomListEntries> kEntries{
        "和室", "洋室", "台所", "押入", "玄関",   "ポーチ", "広縁",   "洗面",   "浴室", "ＷＣ",
        "床間", "仏間", "廊下", "吹抜", "板の間", "店舗",   "ﾍﾞﾗﾝﾀﾞ", "事務所", "出窓", "その他"};
    return kEntries;
}

int roomKindOfListIndex(int index) {
    static constexpr int kKinds[kRoomListEntries] = {2,  3,  4,  1,  5,  6,  7,  8,  9,  10,
                                                     11, 14, 13, 15, 16, 17, 18, 20, 19, 22};
    return index >= 0 && index < kRoomListEntries ? kKinds[index] : 0;
}

const std::array<std::string, 73>& roomNumberEntries() {
    static const std::array<std::string, 73> kEntries = [] {
        std::array<std::string, 73> e;
        e[0] = "なし";
        static const char* const kLetters[8] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ"};
        static const char* const kDigits[9] = {"１", "２", "３", "４", "５",
                                               "６", "７", "８", "９"};
        for (int k = 1; k <= 72; ++k)
            e[static_cast<size_t>(k)] = std::string(kLetters[(k - 1) / 9]) + kDigits[(k - 1) % 9];
        return e;
    }();
    return kEntries;
}

int roomNumberCode(int index) {
    if (index <= 0 || index > 72) return 0;
    const int letter = (index - 1) / 9 + 1, digit = index - (letter - 1) * 9;
    return 10 * letter + digit;
}

std::string heyaPromptText(int item, int style, int phase) {
    if (item == kItemRoomDelete)
        return std::string("削除する領域の対角の") + (phase == 0 ? "始点" : "終点");
    if (item == kItemRoomNumber) return "室番設定する部屋";
    if (item >= kItemStairFirst && item <= kItemStairLast)
        return std::string("階段") + (phase == 0   ? "の昇降口の始点"
                                      : phase == 1 ? "の昇降口の終点"
                                                   : "領域の対角の３点目");
    if (style == kPickThreePoint)
        return std::string("室名設定領域の") + (phase == 0   ? "１点目"
                                                : phase == 1 ? "２点目"
                                                             : "３点目");
    return std::string("室名設定領域の") + (phase == 0 ? "対角の始点" : "対角の終点");
}

void HeyaMsg(App& app) {
    const AppState& s = app.s;
    app.setMsg(heyaPromptText(s.InputItem, s.PickStyle, s.PickPhase) + "を指示して下さい。");
}

void showRoomFullMessage(App& app) {
    vb::MessageRequest m;
    m.text = "データの最大容量に達しましたのて一度保存して終って下さい｡";
    m.title = "室名設定";
    app.ask(m);
}

RoomClick::RoomClick(App& a, HeyaPalette& p)
    : app(a),
      s(a.s),
      palette(p),
      steps(a.reporter()),
      inset(s.PlanSetting(8) / 2.0 * (96.0 / s.ModuleMm) * 10) {}

void RoomClick::showFull() {
    showRoomFullMessage(app);
    ended_ = true;
}

bool RoomClick::RoomRegionStore() {
    if (s.PickStyle == kPickThreePoint) {
        field8 = 10000;
        roomStore();
        return false;  // a triangle gets no lines and no name
    }
    if (kind != kRoomKindBayWindow) {
        const int f = s.CurFloor;
        bool overlap = false;
        steps([&] {
            for (int i = 1; i <= s.RoomElemNext(f) - 1 && !overlap; ++i) {
                const int k = s.RoomElem(5, f, i);
                if (k == 0 || s.RoomElem(8, f, i) >= 10000 || std::abs(k) > 100) continue;
                overlap = s.RoomElem(1, f, i) < x2 && s.RoomElem(3, f, i) > x1 &&
                          s.RoomElem(2, f, i) < y2 && s.RoomElem(4, f, i) > y1;
            }
        });
        if (ended()) return false;
        if (overlap) {
            vb::MessageRequest m;
            m.text = "設定領域が重なっていますのでやり直して下さい｡";
            m.title = "室名設定";
            app.ask(m);
            return false;
        }
    }
    field8 = 0;
    x3 = y3 = 0;
    return roomStore();
}

bool RoomClick::roomStore() {
    const int fields[9] = {0, x1, y1, x2, y2, kind, x3, y3, field8};
    return roomStore(fields);
}

bool RoomClick::roomStore(const int (&v)[9]) {
    if (ended()) return false;
    const int f = s.CurFloor;
    steps([&] {
        const int n = s.RoomElemNext(f);
        if (n > kRoomElemLimit) return showFull();
        // Every value is checked before the row is written, so a value that does not fit
        // leaves no half-written row.
        Integer checked[9];
        for (int k = 1; k <= 8; ++k) checked[k] = v[k];
        for (int k = 1; k <= 8; ++k) s.RoomElem(k, f, n) = checked[k];
        s.RoomElemNext(f) = n + 1;
        s.PickPhase = n;
        RoomDraw(app);
        // The fill covers what lies on the room's border and inside it: the walls, openings
        // and drafting lines are drawn again over it, as the room view's redraw lays them.
        RoomViewOverRooms(app);
        s.PickPhase = 0;
    });
    return !ended();
}

bool RoomClick::draftLineStore() {
    if (buf.x1 > buf.x2) {
        SwapVar(buf.x1, buf.x2);
        SwapVar(buf.y1, buf.y2);
    } else if (buf.x1 == buf.x2 && buf.y1 > buf.y2) {
        SwapVar(buf.y1, buf.y2);
    }
    return draftElemStore();
}

bool RoomClick::draftElemStore() {
    if (ended()) return false;
    const int f = s.CurFloor;
    steps([&] {
        const int n = s.KigoElemNext(1, f);
        if (n > kKigoElemLimit) return showFull();
        const Integer v[4] = {buf.x1, buf.y1, buf.x2, buf.y2};
        for (int k = 1; k <= 4; ++k) s.KigoElem(k, f, n) = v[k - 1];
        s.KigoElem(5, f, n) = buf.code;
        buf.code = 0;
        s.KigoElemNext(1, f) = n + 1;
        s.PickPhase = n;
        KigoElemDraw(app);
        s.PickPhase = 0;
    });
    return !ended();
}

bool RoomClick::line(double ax, double ay, double bx, double by, int code) {
    buf = {static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(bx),
           static_cast<float>(by), code};
    return draftLineStore();
}

void HeyaInput(App& app, HeyaPalette& palette) {
    AppState& s = app.s;
    RoomClick c(app, palette);
    auto st = [](float v) { return static_cast<int>(CInt(v * 10.0)); };
    bool go = true;
    c.steps([&] {
        if (s.PickStyle == kPickNone) {
            c.x1 = st(s.CursorX);
            c.y1 = st(s.CursorY);
            return;
        }
        c.x1 = st(s.PickX(1));
        c.y1 = st(s.PickY(1));
        if (s.PickStyle == kPickRect) {
            c.x2 = st(s.CursorX);
            c.y2 = st(s.CursorY);
            if (c.x1 > c.x2) std::swap(c.x1, c.x2);
            if (c.y1 > c.y2) std::swap(c.y1, c.y2);
        } else {
            c.x2 = st(s.PickX(2));
            c.y2 = st(s.PickY(2));
            c.x3 = st(s.CursorX);
            c.y3 = st(s.CursorY);
        }
        if (std::abs(c.x1 - c.x2) < 6 && std::abs(c.y1 - c.y2) < 6) {
            app.beep();
            go = false;
        }
    });
    if (!go || c.ended()) return;
    const int item = s.InputItem;
    if (item == kItemRoomNumber) {
        RoomLabelSet(c);
        c.steps([&] {
            Croff(app);
            RoomView(app);
        });
    } else if (item >= 0 && item < kRoomListEntries) {
        roomTool(c, item);
    } else if (item == kItemRoomDelete) {
        RoomRangeDelete(c);
    } else if (item >= kItemStairFirst && item <= kItemStairLast) {
        stairTool(c);
    }
}

}  // namespace brak
