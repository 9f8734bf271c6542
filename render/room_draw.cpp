// Room drawing and room names.
#include "render/room_draw.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "common/cp932.h"
#include "core/element_attributes.h"
#include "render/primitives.h"

namespace brak {

namespace {

// Draws single room entries and writes a floor's opening numbers and room names. RoomDraw takes
// the entry that CurFloor and PickPhase select, so the caller sets both first; it then draws an
// outline, a triangle or a box, depending on the kind and field 8. RoomNameView uses the same
// PickPhase as its loop counter and so overwrites the caller's value. Room colours are off while
// InputItem is 61 and KigoRoomColourCheck is 0. Both kinds of text go through printAt.
bool roomColoursOn(const AppState& s) {
    return !(s.InputItem == 61 && s.KigoRoomColourCheck == 0);
}

// Only kinds 1 to 22 have a fill colour; a room of any other kind is drawn as with room
// colours off.
std::optional<Rgb> roomFill(int kind) {
    auto info = roomKind(kind);
    if (!info) return std::nullopt;
    return info->fill;
}

int tenth(int v) {
    return vb::roundedTenth(v);
}

void printAt(App& app, double x, double y, const std::string& text, int colour, double size) {
    Canvas& c = *app.canvas;
    // Kept so that the size and the fore colour can be put back; the current point moved below is
    // not.
    FontSpec kept = c.font();
    const Rgb keptFore = c.foreColor();
    FontSpec f = kept;
    f.pointSize = size;
    f.family = QStringLiteral("ＭＳ ゴシック");
    c.setFont(f);
    c.setForeColor(planColor(colour));
    c.setCurrent(x, y);
    c.print(QString::fromStdString(text));
    kept.family = f.family;  // the font name stays
    c.setFont(kept);
    c.setForeColor(keptFore);
}

}  // namespace

void drawOutlineEntry(App& app, const int (&f)[9]) {
    Canvas& c = *app.canvas;
    // Corners are stored with 10000 added and a sign that is dropped here, except the first x,
    // which is read as it stands. Field 5, the kind elsewhere, is the third corner's x. It and
    // field 8 keep their last digit: 14553 gives 4553 there, but 4550 in a field that passes
    // through tenth.
    const double p1x = tenth(f[1]) * 10.0, p1y = std::abs(tenth(f[2])) * 10.0 - 10000;
    const double p2x = std::abs(tenth(f[3])) * 10.0 - 10000,
                 p2y = std::abs(tenth(f[4])) * 10.0 - 10000;
    const double p3x = std::abs(f[5]) - 10000.0, p3y = std::abs(tenth(f[6])) * 10.0 - 10000;
    const double p4x = std::abs(tenth(f[7])) * 10.0 - 10000, p4y = std::abs(f[8]) - 10000.0;
    LineSolid(c, p1x, p1y, p2x, p2y, 0);
    LineTo(c, p3x, p3y, 0);
    LineTo(c, p4x, p4y, 0);
    LineTo(c, p1x, p1y, 0);
}

void RoomDraw(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    Canvas& c = *app.canvas;
    c.setDrawMode(DrawMode::Copy);
    const int fl = s.CurFloor, i = s.PickPhase;
    // Index 0 selects no entry, so it must leave before the table is read.
    if (i == 0) return;
    const auto e = s.RoomElem.fields<8>(fl, i);
    // The fields arrive counted from 0 and are moved up by one, so that f[k] is field k of the
    // table.
    int f[9] = {};
    for (int k = 1; k <= 8; ++k) f[k] = e[size_t(k - 1)];
    const int kind = f[5];
    if (kind == 0) return;
    const std::optional<Rgb> kindFill = roomFill(kind);
    const bool colours = roomColoursOn(s) && kindFill;
    const int x1 = tenth(f[1]), y1 = tenth(f[2]), x2 = tenth(f[3]), y2 = tenth(f[4]),
              x3 = tenth(f[6]), y3 = tenth(f[7]);
    // The black fallback merely gives the variable a value: every use of fill below lies behind a
    // test of `colours`.
    const Rgb fill = kindFill.value_or(planColor(0));

    // Must come before the triangle test: in an outline entry field 8 is a coordinate with 10000
    // added and could pass for a triangle.
    if (std::abs(kind) > 100) {
        drawOutlineEntry(app, f);
        return;
    }
    // 10000 or more in field 8 marks a triangle; the remainder is the label code, so 10023 is a
    // triangle labelled like 23.
    if (f[8] >= 10000) {
        // Drawn even with room colours off. It is also the border in colour 8 that the flood below
        // stops at. The factor 10 turns the rounded canvas units back into stored ones.
        LineSolid(c, x1 * 10, y1 * 10, x2 * 10, y2 * 10, 8);
        LineTo(c, x3 * 10, y3 * 10, 8);
        LineTo(c, x1 * 10, y1 * 10, 8);
        if (!colours) return;
        const double cx = rnd((x1 + x2 + x3) / 3.0), cy = rnd((y1 + y2 + y3) / 3.0);
        // Both values are whole, so this means equal: first corner y 10 and others 10 and 11 give
        // 10.33, rounded to 10, and the triangle stays unfilled.
        if (std::abs(y1 - cy) < 1 || std::abs(x1 - cx) < 1) return;
        const double px[3] = {double(x1), double(x2), double(x3)},
                     py[3] = {double(y1), double(y2), double(y3)};
        fillTriangle(c, px, py, cx, cy, fill, planColor(8));
        // Recolours the outline after the flood; done earlier, it would take away the border the
        // flood needs.
        if (s.EditMode == kModeSymbols) {
            c.line(x1, y1, x2, y2, fill);
            c.lineTo(x3, y3, fill);
            c.lineTo(x1, y1, fill);
        }
        return;
    }
    if (!colours) return;
    // Half the wall thickness in whole units, without the floor and the 0.1 of WallHalfWidth: a
    // setting of 120 and a module of 1000 give 5.76, so 6.
    const double u = rnd(s.PlanSetting(8) / 2.0 * 96 / s.ModuleMm);
    if (s.EditMode == kModeRooms) {
        c.outlinedBox(x1, y1, x2, y2, fill, planColor(8));
    } else if (s.EditMode == kModeSymbols) {
        c.outlinedBox(x1, y1, x2, y2, fill, fill);
    } else {
        // The band straddles the room's edge: with x1 = 100 and u = 6 it runs from 94 to 106, and
        // the fill starts at 106.
        c.bandedBox(x1 - u, y1 - u, x2 + u, y2 + u, planColor(7), x1 + u, y1 + u, x2 - u, y2 - u,
                    fill);
    }
}

std::string roomLabel(int labelCode) {
    // The remainder drops the triangle mark. Code 23 gives "B3", 3 gives "/3" and 20 gives "B/".
    const int code = labelCode % 10000;
    if (code == 0) return {};
    const int letter = code / 10, digit = code % 10;
    auto chr = [](int v) -> std::string {
        if (v >= 0x21 && v <= 0x7E) return std::string(1, static_cast<char>(v));
        // Letter numbers from 97 to 159 land in this range of single-byte CP932 characters and
        // must be converted to the string's encoding.
        if (v >= 0xA1 && v <= 0xDF) return vb::fromCp932(std::string(1, static_cast<char>(v)));
        return {};
    };
    return (letter == 0 ? "/" : chr(64 + letter)) + (digit == 0 ? "/" : chr(48 + digit));
}

void writeOpeningNumber(App& app, int number, double x1, double y1, double x2, double y2,
                        int colour) {
    const std::string text = std::to_string(number);
    const double x = x1 == x2 ? x1 : (x1 + x2) / 2;
    const double y = y1 == y2 ? y1 : (y1 + y2) / 2;
    // Centres the text at 9 units a character: "12" around x = 100 starts at 91.
    printAt(app, x - text.size() * 9 / 2.0, y - 5, text, colour, 9);
}

void RoomNameView(App& app) {
    if (!app.canvas) return;  // the drawing window is closed
    AppState& s = app.s;
    const int fl = s.CurFloor;
    int number = 1;
    const int lastElem = s.PlanElemNext(1, fl) - 1;
    for (int i = 1; i <= lastElem; ++i) {
        s.PickPhase = i;
        if (!attr::isOpeningKind(planElemKind(s.PlanElem(5, fl, i)))) continue;
        auto gx = [&](int field) { return double(vb::roundedTenth(s.PlanElem(field, fl, i))); };
        // Counts up for openings alone, so the walls between them leave no gap in the numbers.
        writeOpeningNumber(app, number++, gx(1), gx(2), gx(3), gx(4), 9);
    }
    s.PickPhase = 0;
    app.canvas->setDrawMode(DrawMode::Copy);
    const int next = s.RoomElemNext(fl);
    // Entries start at 1, so a next index below 2 means no rooms; PickPhase then stays 0.
    if (next < 2) return;
    for (int i = 1; i <= next - 1; ++i) {
        s.PickPhase = i;
        int f[9] = {};
        for (int k = 1; k <= 8; ++k) f[k] = s.RoomElem(k, fl, i);
        const int kind = f[5];
        auto info = roomKind(kind);
        if (!info || std::abs(kind) > 100) continue;
        const int x1 = tenth(f[1]), y1 = tenth(f[2]), x2 = tenth(f[3]), y2 = tenth(f[4]),
                  x3 = tenth(f[6]), y3 = tenth(f[7]);
        double x, y;
        if (f[8] >= 10000) {
            x = rnd((x1 + x2 + x3) / 3.0);
            y = rnd((y1 + y2 + y3) / 3.0);
        } else {
            x = x1 == x2 ? x1 : rnd((x1 + x2) / 2.0);
            y = y1 == y2 ? y1 : rnd((y1 + y2) / 2.0);
        }
        const std::string name(info->name);
        const std::string label = roomLabel(f[8]);
        // Counted on the QString, since the std::string's size would count bytes, several for one
        // Japanese character.
        const int chars = QString::fromStdString(name).size();
        // A name character takes 18 units and a label character 9. Three characters around x = 100
        // start at 73, and a two-character label moves that to 64.
        x = rnd(x - chars * 18 / 2.0);
        if (!label.empty()) x -= 9;
        printAt(app, x, y - 4.5, name + label, 12, 9);
    }
    s.PickPhase = next;
    app.beep();
}

}  // namespace brak
