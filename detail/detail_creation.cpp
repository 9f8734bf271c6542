// The detailed-plan command and its creation run. The run reads a copy of the open set; the
// room classes, jamb flags and exchanged waist-wall ends the derivation writes stay in that
// copy, and only the new detailed plan comes back. A run that ends early leaves no window
// behind and no work file in the program folder.
#include "detail/detail_creation.h"

#include "common/files.h"
#include "core/menu_states.h"
#include "core/wall_openings.h"
#include "detail/bay_windows.h"
#include "project/drawing_load.h"

namespace brak {

namespace {

void noDrawing(App& app) {
    app.s.EditMode = kModeNone;
    app.main.Label2_5.clear();
    showLauncher(app, true);
}

std::string workPath(const AppState& s, const char* name) {
    return (vb::fs::path(s.AppDir) / name).string();
}

void removeWorkFiles(const AppState& s) {
    std::error_code ec;
    for (const char* name : {hs::kKigFile, hs::kHxsFile, hs::kDmdFile})
        vb::fs::remove(workPath(s, name), ec);
}

void emptyDetailTable(AppState& s) {
    s.DrawElem.ReDim({{1, kFloors}, {1, 5}, {1, hs::kDetailElems}});
    s.DrawElemNext.ReDim({{1, kFloors}});
    for (int f = 1; f <= kFloors; ++f) s.DrawElemNext(f) = 1;
}

}  // namespace

CreationEnd HsNewInit(App& app, AppState& work) {
    {
        App loader(app.svc);
        loader.s = work;
        loader.s.ReqCode = kReqPlanSet;
        if (!ZumenRead(loader)) return CreationEnd::NotLoaded;
        work = std::move(loader.s);
    }
    // The detailed plan is made from the walls as drawn, stopping at their openings.
    layWallsAsDrawn(work);
    // A bay entered as the palette offers it is drawn as the bay's own elements draw it.
    hs::completePaletteBays(work);
    work.ReqCode = kReqPlanSet;
    work.DrawElemNext.ReDim({{1, kFloors}});
    for (int f = 1; f <= kFloors; ++f) work.DrawElemNext(f) = 1;
    work.YaneFace.ReDim({{1, 1}, {1, 9}, {1, 1}});
    work.YaneLine.ReDim({{1, 1}, {1, 10}, {1, 1}});
    work.CurFloor = std::clamp<int>(work.PlanSetting(9), 1, kFloors);
    return CreationEnd::Done;
}

CreationEnd HSNewMake(App& app, AppState& work, const hs::Previews& previews) {
    const vb::Answer answer = app.ask(
        {"記号取り込みしますか？", "平面詳細図新規作成", vb::Buttons::YesNo, vb::Icon::None, 1});
    hs::HsPass pass(work, previews, answer == vb::Answer::Yes, app.reporter());
    pass.run();
    // The work files are written whole, also what a pass that left had written.
    vb::Steps save(app.reporter());
    for (const hs::WorkFile* f : {&pass.Kig, &pass.Hxs, &pass.Dmd})
        save([&] { f->save(work.AppDir); });
    if (pass.left() || save.left()) return CreationEnd::Left;
    work.ReqCode = kReqEditStored;
    work.EnvSetting(2) = work.FileName;
    return CreationEnd::Done;
}

CreationEnd HSNewLoad(App& app, AppState& work, const hs::Previews& previews) {
    vb::Steps steps(app.reporter());
    work.ReqCode = kReqEditStored;
    work.EnvSetting(2) = work.FileName;
    for (int f = 1; f <= kFloors; ++f) work.DrawElemNext(f) = 1;
    std::vector<std::vector<int>> bays;
    steps([&] {
        const std::string dmd = workPath(work, hs::kDmdFile);
        bays = hs::readRecords(vb::readWholeFile(dmd), 9);
        std::error_code ec;
        vb::fs::remove(dmd, ec);
    });
    std::string hxs;
    steps([&] {
        hxs = vb::readWholeFile(workPath(work, hs::kHxsFile));
        hs::drawBayWindows(work, previews, bays, hxs);
        vb::safeSave(workPath(work, hs::kHxsFile), hxs);
    });
    steps([&] {
        emptyDetailTable(work);
        work.PlanElem.ReDim({{1, 1}, {1, 1}, {1, 1}});
        work.KigoElem.ReDim({{1, 1}, {1, 1}, {1, 1}});
        for (const char* name : {hs::kHxsFile, hs::kKigFile}) {
            const std::string path = workPath(work, name);
            hs::loadElementRecords(work, hs::readRecords(vb::readWholeFile(path), 6));
            std::error_code ec;
            vb::fs::remove(path, ec);
        }
    });
    if (steps.left()) return CreationEnd::Left;
    work.ReqCode = kReqEditStored;
    work.EnvSetting(2) = work.FileName;
    return CreationEnd::Done;
}

void HSMenu(App& app, DetailCreationWindows& windows) {
    if (app.s.EditMode != kModeDetail) return;
    app.s.ReqCode = kReqDetail;
    if (!ZumenRead(app)) {
        noDrawing(app);
        return;
    }
    if (app.s.ReqCode == kReqEditStored) {
        windows.openDetailEditor();
        return;
    }
    const hs::Previews previews = windows.openPreviewWindow();
    AppState work = app.s;
    CreationEnd end = HsNewInit(app, work);
    if (end == CreationEnd::Done) end = HSNewMake(app, work, previews);
    if (end == CreationEnd::Done) end = HSNewLoad(app, work, previews);
    app.s.CloseOk = 1;
    windows.closePreviewWindow();
    if (end != CreationEnd::Done) {
        removeWorkFiles(work);
        noDrawing(app);
        return;
    }
    app.s.DrawElem = std::move(work.DrawElem);
    app.s.DrawElemNext = std::move(work.DrawElemNext);
    app.s.ModuleMm = work.ModuleMm;
    app.s.ReqCode = kReqEditStored;
    app.s.EnvSetting(2) = app.s.FileName;
    app.s.CurFloor = 1;
    windows.openDetailEditor();
}

}  // namespace brak
