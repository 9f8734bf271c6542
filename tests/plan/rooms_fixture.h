// The room mode's click handler over a fresh application: picks in element units handed over
// as the drawing window hands them, and the rows they leave.
#pragma once

#include <array>
#include <vector>

#include "plan/room_allocation.h"
#include "support/test_app.h"

namespace rooms_test {

using A8 = std::array<int, 8>;

struct RoomsEditor {
    testing_support::TestApp t;
    brak::App& app = t.app;
    brak::AppState& s = t.s();
    brak::HeyaPalette palette;

    RoomsEditor() {
        brak::emptyPlanTables(s);
        s.EditMode = brak::kModeRooms;
    }
    // A rectangle (canvas × 10), as the drawing window hands it over.
    void rect(int item, int x1, int y1, int x2, int y2) {
        s.InputItem = item;
        s.PickStyle = brak::kPickRect;
        s.PickX(1) = x1 / 10.0f;
        s.PickY(1) = y1 / 10.0f;
        s.CursorX = x2 / 10.0f;
        s.CursorY = y2 / 10.0f;
        brak::HeyaInput(app, palette);
        s.PickPhase = 0;
    }
    // Three points; the drawing window leaves PickPhase at 2 for the mode to reset.
    void three(int item, int x1, int y1, int x2, int y2, int x3, int y3) {
        s.InputItem = item;
        s.PickStyle = brak::kPickThreePoint;
        s.PickPhase = 2;
        s.PickX(1) = x1 / 10.0f;
        s.PickY(1) = y1 / 10.0f;
        s.PickX(2) = x2 / 10.0f;
        s.PickY(2) = y2 / 10.0f;
        s.CursorX = x3 / 10.0f;
        s.CursorY = y3 / 10.0f;
        brak::HeyaInput(app, palette);
    }
    void point(int item, int x, int y) {
        s.InputItem = item;
        s.PickStyle = brak::kPickNone;
        s.CursorX = x / 10.0f;
        s.CursorY = y / 10.0f;
        brak::HeyaInput(app, palette);
    }
    A8 room(int i) const {
        A8 a{};
        for (int k = 1; k <= 8; ++k) a[static_cast<size_t>(k - 1)] = s.RoomElem(k, 1, i);
        return a;
    }
    int rooms() const { return s.RoomElemNext(1) - 1; }
    int beeps() const { return t.fakes.messages.beeps; }
    const std::vector<vb::MessageRequest>& boxes() const { return t.fakes.messages.shown; }
};

}  // namespace rooms_test
