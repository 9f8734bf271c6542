// The new-elevation pass: the plan set read again into the copy, the refusal of a roof plan
// without enough lines, the ridge-tile question, then the roof faces, the elevation line
// list, the cleaned plan and the hand-over to the creation pass.
#include "elevation/new_pass.h"

#include <algorithm>

#include "core/wall_openings.h"
#include "elevation/elevation_generation.h"
#include "project/drawing_load.h"

namespace brak {

std::array<RnewView, 4> rnewViewLayout(double mainLeft, double mainTop, double mainWidth,
                                       double mainHeight) {
    const float w = static_cast<float>((mainWidth - 1200) / 2);
    const float h = static_cast<float>((mainHeight - 1200) / 2);
    const float top = static_cast<float>(mainTop + 60), left = static_cast<float>(mainLeft + 510);
    return {RnewView{left, top, w, h}, RnewView{left + w, top, w, h}, RnewView{left, top + h, w, h},
            RnewView{left + w, top + h, w, h}};
}

namespace elev {

namespace {

constexpr int kLevelTileLines = 10;

}  // namespace

void NewPass::run() {
    s.ModuleMm = s.PlanSetting(10);
    // The tables hold five floors; a damaged count is taken within them.
    FloorCount = s.PlanSetting(9) == 0 ? 3 : std::clamp<int>(s.PlanSetting(9), 1, kFloors);

    // The polygon table; its vertex counts reach every polygon.
    s.KigoElem.ReDim({{1, 8}, {1, kPolygons}, {1, kPolygonVertices}});
    s.KigoElemNext.ReDim({{0, 2}, {0, kPolygons}});

    // Ten or more level tile lines: the ridges and hips take their smaller dimensions.
    LevelRoof = 0;
    int level = 1;
    for (int r = 1; r <= s.YaneCount(1, 1, 2) - 1; ++r) {
        if (!s.YaneFace.inBounds(1, 7, r)) break;
        if (s.YaneFace(1, 7, r) == 0) continue;
        if (s.YaneFace(1, 3, r) == s.YaneFace(1, 6, r) && ++level > kLevelTileLines) {
            LevelRoof = 1;
            break;
        }
    }

    RoofFaceCount = s.YaneCount(1, 1, 3) - 1;
    RituRidgesAgainstWalls();
    RituRoofFaces();
    WallPolyStart = s.YaneCount(1, 1, 3);
    RituRoofLines();
    s.YaneFace.ReDim({{0, 1}, {0, 9}, {0, 2}});
    s.YaneCount(1, 1, 2) = 1;

    // Inner sliding screens and every element with rooms on both sides leave the plan.
    for (FloorNo = 1; FloorNo <= FloorCount; ++FloorNo) {
        const int last = std::min<int>(s.PlanElemNext(1, FloorNo), s.PlanElem.UBound(3));
        takeFloorWalls(FloorNo);
        for (RowJ = 1; RowJ <= last; ++RowJ) {
            const int code = s.PlanElem(5, FloorNo, RowJ);
            if (code == 0) continue;
            KindNo = code % 100;
            if (KindNo == 2 && s.PlanElem(6, FloorNo, RowJ) >= 10000 &&
                s.PlanElem(7, FloorNo, RowJ) <= 0) {
                s.PlanElem(5, FloorNo, RowJ) = 0;
                continue;
            }
            RituInnerCheck(FloorNo, RowJ, KindNo);
            if (InRoomA == 1 && InRoomB == 1) s.PlanElem(5, FloorNo, RowJ) = 0;
        }
    }
    // Bay-window rooms go; porches and verandas become outline elements.
    for (FloorNo = 1; FloorNo <= FloorCount; ++FloorNo) {
        const int last = std::min<int>(s.RoomElemNext(FloorNo) - 1, s.RoomElem.UBound(3));
        for (RowJ = 1; RowJ <= last; ++RowJ) {
            if (s.RoomElem(5, FloorNo, RowJ) == kBayWindowRoom) {
                RituBaySides(FloorNo, RowJ);
                s.RoomElem(5, FloorNo, RowJ) = 0;
            }
            const int kind = s.RoomElem(5, FloorNo, RowJ);
            if (kind != kPorch && kind != kVeranda) continue;
            const int code = kind == kPorch ? 19 : 18;
            auto f = [&](int field) {
                return static_cast<float>(s.RoomElem(field, FloorNo, RowJ));
            };
            const float x1 = f(1), y1 = f(2), x2 = f(3), y2 = f(4);
            if (s.RoomElem(8, FloorNo, RowJ) < 1000) {
                RituPlanAdd(FloorNo, x1, y1, x2, y1, code);
                RituPlanAdd(FloorNo, x2, y1, x2, y2, code);
                RituPlanAdd(FloorNo, x1, y2, x2, y2, code);
                RituPlanAdd(FloorNo, x1, y1, x1, y2, code);
            } else {
                const float x3 = f(6), y3 = f(7);
                RituPlanAdd(FloorNo, x1, y1, x2, y2, code);
                RituPlanAdd(FloorNo, x2, y2, x3, y3, code);
                RituPlanAdd(FloorNo, x1, y1, x3, y3, code);
            }
        }
    }

    s.DwgParam(1, 1) = PolyNext;
    s.DwgParam(1, 2) = RoofFaceCount;
    s.DwgParam(1, 3) = RoofOutlineStart;
    s.DwgParam(1, 4) = WallPolyStart;
}

}  // namespace elev

PassEnd RituNew(App& app, AppState& work) {
    // The plan set is read again into the copy, never into the open tables. The copy itself is
    // lent to the loader and taken back, whole tables not copied once more.
    {
        App loader(app.svc);
        loader.s = std::move(work);
        loader.s.ReqCode = kReqPlanSet;
        const bool loaded = ZumenRead(loader);
        work = std::move(loader.s);
        if (!loaded) return PassEnd::NotLoaded;
    }
    // The elevation is made from the walls as drawn, stopping at their openings.
    layWallsAsDrawn(work);
    work.ReqCode = kReqPlanSet;
    if (work.YaneCount(1, 1, 1) < 5) {
        app.ask(
            {"必要な図面がまだ入っていませんので終ります。", "立面図新規作成", vb::Buttons::Ok});
        return PassEnd::Refused;
    }
    const vb::Answer answer = app.ask({"屋根の棟にのし瓦をのせますか？", "立面図新規作成の屋根確認",
                                       vb::Buttons::YesNo, vb::Icon::None, 1});
    elev::NewPass pass(app, work);
    pass.NoshiOmit = answer == vb::Answer::Yes ? 0 : 1;
    try {
        pass.run();
    } catch (...) {
        app.errCheck(vb::errorNumberOf(std::current_exception()));
        return PassEnd::Left;
    }
    work.ReqCode = kReqGoOnEditing;
    return PassEnd::Done;
}

}  // namespace brak
