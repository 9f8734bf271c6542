// The roof click handler's frame: the values every tool uses, the dispatch to the tool, the
// end-of-click passes and the error road; the prompt of the roof tools.
#include "plan/roof_input.h"

#include <cmath>
#include <utility>

#include "common/steps.h"
#include "common/vb_format.h"
#include "plan/roof_click.h"
#include "render/primitives.h"

namespace brak {

using vb::CInt;

int yaneHeightCode(double heightMm, int moduleMm) {
    return CInt((615 - heightMm / moduleMm * 96) * 10);
}

int yaneHeightOfCode(int code, int moduleMm) {
    return CInt(static_cast<double>(moduleMm) / 960 * (6150 - code));
}

std::string yaneKindName(int kind) {
    switch (kind) {
        case kYaneFascia:
            return "鼻隠し";
        case kYaneVerge:
            return "破風";
        case kYaneRidge:
            return "棟";
        case kYaneHip:
            return "隅棟";
        case kYaneValley:
            return "入隅";
        case kYaneWall:
            return "壁付";
        default:
            return "昇壁付";
    }
}

void RoofClick::tablesFull() {
    app.ask({"データの最大容量に達しましたので、一度保存して終って下さい｡", "屋根伏図入力",
             vb::Buttons::Ok, vb::Icon::None});
    throw RoofClickEnded{};
}

void RoofClick::prologue() {
    const int item = s.InputItem;
    const double module = s.ModuleMm;
    HalfModMm = CInt(module / 2);
    KetaHeight = CInt(vb::Val(palette.text[0]) + s.PlanSetting(1));
    KetaY = yaneHeightCode(KetaHeight, s.ModuleMm);
    Kobai = static_cast<float>(vb::Val(palette.text[2]) / 10);
    NokideMm =
        (item == kYaneRidgeBased || item == kYaneEaveTipBased) ? 1 : CInt(vb::Val(palette.text[1]));
    NokideLen = static_cast<float>(
        vb::Int(static_cast<double>(NokideMm) / HalfModMm * 480 / 40 + 0.5) * 40);
    MuneHeight = CInt(vb::Val(palette.text[3]) + s.PlanSetting(1));
    KawaraDir = palette.tileDirection;
    LineDeleted = false;
    AddKind = 14;

    const int style = s.PickStyle;
    if (style == kPickNone) {
        PickX1 = CInt(s.CursorX * 10.0);
        PickY1 = CInt(s.CursorY * 10.0);
    } else if (style == kPickLine || style == kPickRect) {
        PickX1 = CInt(s.PickX(1) * 10.0);
        PickY1 = CInt(s.PickY(1) * 10.0);
        PickX2 = CInt(s.CursorX * 10.0);
        PickY2 = CInt(s.CursorY * 10.0);
    }
    if (style == kPickLine) {
        // A line runs towards larger x, a vertical one towards larger y.
        if (PickY1 == PickY2) {
            if (PickX1 > PickX2) std::swap(PickX1, PickX2);
        } else if (PickX1 == PickX2) {
            if (PickY1 > PickY2) std::swap(PickY1, PickY2);
        } else if (PickX1 > PickX2) {
            std::swap(PickX1, PickX2);
            std::swap(PickY1, PickY2);
        }
    } else if (style == kPickRect) {
        if (PickX1 > PickX2) std::swap(PickX1, PickX2);
        if (PickY1 > PickY2) std::swap(PickY1, PickY2);
    }
}

void RoofClick::outlineClosed() {
    if (Canvas* c = app.canvas)
        for (int i = 1; i <= s.PickPhase - 1; ++i)
            LineSolid(*c, s.PickX(i) * 10.0, s.PickY(i) * 10.0, s.PickX(i + 1) * 10.0,
                      s.PickY(i + 1) * 10.0, 4);
    s.PickStyle = kPickRoof;
}

void RoofClick::dispatch() {
    // The fall of the roof over the eave projection, in height codes.
    auto eaveBase = [&] {
        return static_cast<float>(96.0 / s.ModuleMm * NokideMm * 10 * Kobai + KetaY);
    };
    switch (static_cast<int>(s.InputItem)) {
        case kYaneEaveRange:
            eaveRange();
            break;
        case kYaneEaveLine:
            eaveLines();
            break;
        case kYaneGuideLine:
            guideLine();
            break;
        case kYaneEaveBased:
        case kYaneEaveTipBased:
        case kYaneRidgeBased:
            if (s.PickStyle == kPickPolyline) {
                outlineClosed();
            } else if (s.InputItem == kYaneRidgeBased) {
                BaseY = static_cast<float>(
                    (615 - MuneHeight / static_cast<double>(s.ModuleMm) * 96) * 10);
                RoofBase = 1;
                YaneMenGen();
            } else {
                BaseY = eaveBase();
                RoofBase = 0;
                YaneMenGen();
            }
            break;
        case kYaneFlat:
            BaseY = static_cast<float>(KetaY);
            RoofBase = 2;
            YaneMenGen();
            s.PickPhase = 0;
            break;
        case kYaneShowLine:
            YaneNaiyoDsp();
            break;
        case kYaneDeleteFace:
            YaneSakujo();
            break;
        case kYaneBulk:
            BaseY = eaveBase();
            RoofBase = 0;
            YaneIkkatsu();
            break;
        default:
            break;
    }
}

void YaneInput(App& app, YanePalette& palette) {
    RoofClick click(app, palette);
    vb::Steps steps(app.reporter());
    bool ended = false;
    // A tool that ends the click skips the steps after it; a run-time error goes to the error
    // reporter, which lets the click go on with the next step, run the step again, or leave.
    auto step = [&](auto&& f) {
        if (ended) return;
        steps([&] {
            try {
                f();
            } catch (const RoofClickEnded&) {
                ended = true;
            }
        });
    };
    step([&] { click.prologue(); });
    step([&] { click.dispatch(); });
    step([&] {
        if (click.LineAdded) {
            YaneLineSeiri(app.s);
            click.LineAdded = false;
        }
    });
    step([&] {
        if (click.LineDeleted) {
            YaneAryPack(app.s);
            // The pack moves the entries: a displayed line's kind change would reach another.
            palette.kindChangeEnabled = false;
            app.s.DlgCode = 0;
            app.s.ReqCode = 0;
        }
    });
}

std::string yanePromptText(int item, int style, int phase) {
    std::string what;
    switch (item) {
        case kYaneEaveRange:
            what = std::string("軒の対角の") + (phase == 0 ? "始点" : "終点");
            break;
        case kYaneBulk:
            // The rectangle is the roof's eave tips (the walls' outline out by the overhang),
            // not the walls: say so, or a new user drags it over the walls.
            what = std::string("軒先の対角の") + (phase == 0 ? "始点" : "終点");
            break;
        case kYaneEaveLine:
        case kYaneGuideLine:
            what = std::string("線の") + (phase == 0 ? "始点" : "終点");
            break;
        case kYaneShowLine:
            what = "設定内容を表示する線";
            break;
        case kYaneDeleteFace:
            what = "削除する屋根面の線";
            break;
        default:
            if (style == kPickRoof)
                what = item == kYaneRidgeBased ? "棟の線" : "軒先の線";
            else if (phase == 0)
                what = "屋根の線の始点";
            else if (phase == 1)
                what = "屋根の線の２点目";
            else
                what = "屋根の線の" + vb::Str(phase + 1) + "点目";
            break;
    }
    return "◎" + what + "を指示して下さい｡";
}

void YaneMsg(App& app) {
    app.setMsg(yanePromptText(app.s.InputItem, app.s.PickStyle, app.s.PickPhase));
}

}  // namespace brak
