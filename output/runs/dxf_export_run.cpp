// The conversion run of the standard drawings to DXF or SXF.
#include "output/runs/dxf_export_run.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "common/beside.h"
#include "common/files.h"
#include "core/wall_openings.h"
#include "output/renderers/dxf_dum_elevation.h"
#include "output/renderers/dxf_dum_plan.h"
#include "output/renderers/plan_plot.h"
#include "output/runs/export_dialogs.h"
#include "output/runs/output_window.h"
#include "output/runs/plot_run.h"
#include "output/runs/sheet_layout.h"
#include "output/sinks/dxf_writer.h"
#include "output/sinks/sxf_writer.h"
#include "project/drawing_load.h"

namespace brak {

namespace {

bool anyExportPlaced(const VbArray<Integer>& sheet, int first, int last) {
    for (int row = first; row <= last; ++row)
        if (sheet.inBounds(row, kSheetPlaced) && sheet(row, kSheetPlaced) == 1) return true;
    return false;
}

std::tm localTime(std::chrono::system_clock::time_point t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm out{};
    localtime_r(&tt, &out);
    return out;
}

// The output phase: the path asked for, the file made from the DXF.DUM bytes still in memory,
// the question to open it.
void outputPhase(OutputWindow& w, const ExportRunSteps& run, std::string_view dumBytes,
                 vb::Steps& step) {
    App& app = w.app;
    AppState& s = app.s;
    const int format = s.ExportFormat;
    const std::string name = exportFileName(s.FileName, format, run.nameLetter);
    const std::filesystem::path dum = vb::filePath(s.AppDir, kDxfDumFileName);
    s.DlgText = exportProposedPath(w.c.summary[0], name);
    // A file of the chosen name may have been worked on in a CAD program since it was written:
    // it is replaced only when the user says so (いいえ, the default, asks for the path again).
    for (;;) {
        s.DlgText = w.host.confirmExportPath(s.DlgText, format);
        if (s.DlgText.empty()) {
            vb::removeWorkFile(dum);
            return;
        }
        const std::filesystem::path chosen = vb::fromStoredPath(s.DlgText);
        std::error_code ec;
        if (!std::filesystem::exists(chosen, ec)) break;
        if (app.ask({chosen.filename().string() + " は既にあります。上書きしてもよろしいですか？",
                     "ファイルの保存", vb::Buttons::YesNo, vb::Icon::Exclamation, 2}) ==
            vb::Answer::Yes)
            break;
    }
    const std::string path = s.DlgText;
    {
        BusyScope busy(w.host);
        app.setMsg(format == 1 ? "※　　ＤＸＦファイル書き込み中　　※"
                               : "※　　ＳＸＦファイル書き込み中　　※");
        s.PromptText.clear();
        // The file goes to its place piece by piece as it is made; one that could not be made
        // whole is never there, not even when the user goes on.
        const std::tm written = localTime(app.svc.clock.now());
        const bool saved = step([&] {
            vb::safeSave(vb::fromStoredPath(path), [&](const vb::ContentWriter& write) {
                run.file(dumBytes, format, name, written, write);
            });
        });
        if (step.left() || !saved) return;
        vb::removeWorkFile(dum);
    }
    // The file is written: the message line no longer says it is being written.
    app.setMsg("");
    vb::Answer a = app.ask({"保存したファイルを開きますか？", "ファイルを開く", vb::Buttons::YesNo,
                            vb::Icon::None, 1});
    if (a != vb::Answer::Yes) return;
    const bool opened = app.svc.desktop.openUrl(path);
    s.ShellResult = opened ? 1 : 0;
    // Without this word a Yes with no application for the file would show nothing at all.
    if (!opened)
        app.ask({"ファイルを開くアプリケーションが見つかりません。", "ファイルを開く",
                 vb::Buttons::Ok, vb::Icon::Exclamation, 1});
}

}  // namespace

void runDxfSxfExport(OutputWindow& w, const ExportRunSteps& run) {
    App& app = w.app;
    AppState& s = app.s;
    const ExportFormatChoice choice = w.host.chooseExportFormat(s.SxfLineWidth);
    s.ExportFormat = choice.format;
    s.SxfLineWidth = choice.lineWidth;
    if (s.ExportFormat < 1) return;
    if (run.anythingPlaced && !run.anythingPlaced()) return;
    vb::Steps step(app.reporter());
    std::string dum;
    {
        BusyScope busy(w.host);
        app.setMsg("※※※ 　 変　　換　　中　　※※※");
        s.PromptText.clear();
        if (!run.records(step, dum)) return;
        // A work file: the run keeps its bytes in memory and removes it once the export is
        // written, so its save does not wait for the disk; it is saved on a thread beside
        // while the file stage prepares what it can.
        step([&] {
            vb::Beside save(
                [&] { vb::saveWorkFile(vb::filePath(s.AppDir, kDxfDumFileName), dum); });
            if (run.prepare) run.prepare();
            save.join();
        });
        if (step.left()) return;
    }
    outputPhase(w, run, dum, step);
    if (step.left()) return;
    app.setMsg("");
    s.PromptText.clear();
}

namespace {

void runExport(OutputWindow& w) {
    App& app = w.app;
    AppState& s = app.s;
    int planStyle = 1;
    if (anyExportPlaced(s.SheetLayout, 1, 5))
        planStyle = planStyleOf(w.c.wallStyleIndex, w.c.roofIndex, w.drawing.PlanSetting(7));
    ExportRunSteps run;
    run.nameLetter = 'M';
    // The records as the file stage reads them, kept beside the bytes of DXF.DUM.
    std::vector<DxfDumRecord> records;
    SheetRecords sheet;
    run.records = [&](vb::Steps& step, std::string& bytes) {
        // The generators work on copies of their own: their work never reaches the window's
        // copy or the open set.
        DxfDumWriter dum;
        if (!standardExportRecords(app, w.drawing, s.SheetLayout, {planStyle, s.DwgParam(1, 2)},
                                   dum, step))
            return false;
        step([&] { records = dum.takeStandardRecords(); });
        if (step.left()) return false;
        bytes = dum.take();
        return true;
    };
    run.prepare = [&] { sheet = sheetRecords(std::move(records), s.DwgParam(1, 2)); };
    run.file = [&](std::string_view dum, int format, const std::string& name,
                   const std::tm& written, const vb::ContentWriter& write) {
        writeStandardExportFile(sheet, format, s.SxfLineWidth, name, written, dum, write);
    };
    runDxfSxfExport(w, run);
}

}  // namespace

namespace {

// The placed floor plans, drawn on `drawing`, the run's copy of `source` made here (with the
// request code of the plans' export), and where a second processor can take them the later
// parts of the floors on a thread beside, on a copy of their own made there meanwhile and into
// `later`, a writer of their own; the records of `out` and then those of `later` are those of
// drawing every floor in turn. True when `later` holds records drawn beside, which are yet to
// be appended to `out`. A run-time error there, where no report can ask the user, has those
// parts drawn again here in turn, as the drawing of the earlier ones goes on. The copies start
// with the walls as drawn, the grids of indoor rooms and the hollow outlines that `source` keeps,
// and `source` keeps those the copies worked out, so that the next run over the same floors does
// not work them out again.
bool placedPlans(App& app, const AppState& source, std::optional<AppState>& drawing,
                 const VbArray<Integer>& sheet, const DxfPlanParams& params, DxfDumWriter& out,
                 DxfDumWriter& later) {
    auto copyOfSource = [&source](std::optional<AppState>& into) {
        into.emplace(source);
        into->ReqCode = 8;
        sharePlanWorkedOut(source, *into);
    };
    // The parts of the placed floors (DxfPlanParts), each with a weight for the work it holds:
    // a wall, opening or column, with the wall ends worked out for it, takes about eight times
    // a drafting element's, a stair's or a room's.
    struct Part {
        int number;
        size_t weight;
    };
    std::vector<Part> parts;
    size_t total = 0;
    int placedFloors = 0;
    for (int f = 1; f <= std::min<int>(kFloors, source.PlanSetting(9)); ++f) {
        if (sheet(f, kSheetPlaced) != 1) continue;
        ++placedFloors;
        const size_t plan = 8 * size_t(std::max(0, source.PlanElemNext(1, f) - 1)) + 1;
        const size_t drafting = size_t(std::max(0, source.KigoElemNext(1, f) - 1)) +
                                size_t(std::max(0, source.RoomElemNext(f) - 1)) + 1;
        parts.push_back({2 * f, plan});
        parts.push_back({2 * f + 1, drafting});
        total += plan + drafting;
    }
    if (placedFloors < 2 || source.PlanSetting(9) > kFloors || !vb::secondProcessor()) {
        copyOfSource(drawing);
        const SteadyPlanTables steady(*drawing);  // the plans only read the tables
        DxfDumMake(*drawing, sheet, params, out, app.reporter());
        sharePlanWorkedOut(*drawing, source);
        return false;
    }
    // The last parts up to half of the work go beside, at least one.
    size_t split = parts.size() - 1, besideWeight = parts.back().weight;
    while (split > 1 && besideWeight + parts[split - 1].weight <= total / 2)
        besideWeight += parts[--split].weight;
    const int firstBeside = parts[split].number;
    // The floors with a part beside, for the room of their records.
    VbArray<Integer> there = sheet;
    for (int f = 1; f < firstBeside / 2; ++f) there(f, kSheetPlaced) = 0;
    bool reported = false;
    // The thread beside's copy, made and used there until it is joined.
    std::optional<AppState> copy;
    vb::Beside beside([&] {
        copyOfSource(copy);
        later.reserve(placedPlansOutputGuess(*copy, there));
        const SteadyPlanTables steady(*copy);
        DxfPlanParts(*copy, sheet, params, later, [&reported](int16_t) {
            reported = true;
            return 0;  // leave
        }).draw(firstBeside, INT_MAX);
    });
    copyOfSource(drawing);
    const SteadyPlanTables steady(*drawing);
    DxfPlanParts here(*drawing, sheet, params, out, app.reporter());
    const bool left = !here.draw(0, firstBeside);
    beside.join();
    // A generator that was left draws no later floor.
    if (reported || left) later = {};
    if (reported && !left) here.draw(firstBeside, INT_MAX);
    if (copy) sharePlanWorkedOut(*copy, source);
    sharePlanWorkedOut(*drawing, source);
    return !reported && !left;
}

// The placed faces of the elevation table loaded into `drawing`, whose sheet rows start at
// `firstRow`: with `sideBySide` and a second processor the later half drawn on a thread beside
// into a writer of its own while the earlier ones are drawn here, else every face here; the records
// as drawing every face in turn gives them. A fault there, where no report can ask the user, has
// those faces drawn again here in turn. False when an error report left the run.
bool placedFaces(const AppState& drawing, const VbArray<Integer>& sheet, int firstRow,
                 int paperCode, DxfDumWriter& out, vb::Steps& step, bool sideBySide) {
    std::vector<int> faces;
    for (int face = 1; face <= kFaces; ++face)
        if (sheet(firstRow + face - 1, kSheetPlaced) == 1) faces.push_back(face);
    auto draw = [&](int face, DxfDumWriter& into) {
        DxfRituMen(drawing, sheet, firstRow + face - 1, face, paperCode, into);
    };
    const size_t split =
        sideBySide && vb::secondProcessor() ? faces.size() - faces.size() / 2 : faces.size();
    DxfDumWriter later;
    bool faulted = false;
    vb::Beside beside(
        [&] {
            try {
                for (size_t k = split; k < faces.size(); ++k) draw(faces[k], later);
            } catch (...) {
                faulted = true;
            }
        },
        split < faces.size());
    for (size_t k = 0; k < split; ++k) {
        step([&] { draw(faces[k], out); });
        if (step.left()) return false;
    }
    beside.join();
    if (!faulted) {
        out.append(std::move(later));
        return true;
    }
    for (size_t k = split; k < faces.size(); ++k) {
        step([&] { draw(faces[k], out); });
        if (step.left()) return false;
    }
    return true;
}

}  // namespace

bool standardExportRecords(App& app, const AppState& source, const VbArray<Integer>& sheet,
                           const StandardExportParams& params, DxfDumWriter& out, vb::Steps& step) {
    // The run's own copy: the generators' work never reaches `source`.
    std::optional<AppState> copy;
    // The plans' records drawn beside, while they are still to follow those of `out`.
    DxfDumWriter plansBeside;
    bool pending = false;
    auto appendPending = [&] {
        if (pending) out.append(std::move(plansBeside));
        pending = false;
    };
    if (anyExportPlaced(sheet, 1, 5)) {
        out.reserve(placedPlansOutputGuess(source, sheet));
        pending = placedPlans(app, source, copy, sheet, {params.planStyle, params.paperCode}, out,
                              plansBeside);
    } else {
        copy.emplace(source);
    }
    AppState& drawing = *copy;
    struct Source {
        const char* ext;
        int firstRow;
    };
    for (const Source src : {Source{".M3", 6}, Source{".M4", 10}}) {
        if (!anyExportPlaced(sheet, src.firstRow, src.firstRow + 3)) continue;
        bool loaded = false;
        step([&] { loaded = ElevLoad(app, drawing, src.ext); });
        if (step.left()) {
            appendPending();
            return false;
        }
        if (!loaded) continue;
        if (!pending) {
            if (!placedFaces(drawing, sheet, src.firstRow, params.paperCode, out, step, true))
                return false;
            continue;
        }
        // The plans drawn beside are appended to those drawn here on a thread beside, while
        // the faces are drawn here into a writer of their own.
        DxfDumWriter faces;
        bool drawn = false;
        {
            vb::Beside append(appendPending);
            drawn = placedFaces(drawing, sheet, src.firstRow, params.paperCode, faces, step, false);
            append.join();
        }
        out.append(std::move(faces));
        if (!drawn) return false;
    }
    appendPending();
    return true;
}

namespace {

// Leaves out every line, circle and arc that repeats an earlier one of its kind (a line either
// way round), marking it kDumLeftOut where it stands, in one pass that hands each record kept to
// `kept`. Nothing is moved: a sheet holds over a hundred thousand records, and the writers pass
// over the marked ones. The records kept so far are found through a table of their own, open
// addressed by a hash of their values, whose entries hold a part of the hash beside the record's
// place, so that a look-up reads the record again only when that part matches.
template <class Kept>
void leaveOutRepeats(std::vector<DxfDumRecord>& records, Kept&& kept) {
    struct Key {
        int kind = 0;
        std::array<double, 5> v{};
        bool operator==(const Key& o) const { return kind == o.kind && v == o.v; }
    };
    // The values a line, circle or arc is compared by, in ten-thousandths of the records' unit
    // (1/100 mm of paper), so that two that differ only in their last digits, as the same point
    // worked out two ways does, are one; false for a text, never left out.
    auto keyOf = [](const DxfDumRecord& r, Key& k) {
        k.kind = r.kind;
        // Rounded by the sum with 1.5 · 2^52, which leaves no fraction (for the values a
        // sheet holds, below 2^51 ten-thousandths), and the difference after.
        constexpr double kRound = 6755399441055744.0;
        for (size_t i = 0; i < k.v.size(); ++i) k.v[i] = (r.v[i] * 1e4 + kRound) - kRound;
        switch (r.kind) {
            case kDumLine:
            case kDumDotted:
            case kDumDashDot:
            case kDumLine2:
                k.v[4] = 0;
                if (std::pair{k.v[2], k.v[3]} < std::pair{k.v[0], k.v[1]}) {
                    std::swap(k.v[0], k.v[2]);
                    std::swap(k.v[1], k.v[3]);
                }
                return true;
            case kDumCircle:
            case kDumCircle2:
                k.v[3] = k.v[4] = 0;
                return true;
            case kDumArc:
                return true;
            default:
                return false;
        }
    };
    // Equal values hash alike: −0 is taken as 0, which it equals.
    auto hash = [](const Key& k) {
        std::uint64_t h = 0x9e3779b97f4a7c15ull ^ std::uint64_t(std::uint32_t(k.kind));
        for (double d : k.v) {
            const double e = d == 0 ? 0.0 : d;
            std::uint64_t b;
            std::memcpy(&b, &e, sizeof b);
            h = (h ^ b) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
        }
        return h;
    };
    const size_t n = records.size();
    // At most two thirds full, so that a look-up takes few steps, and small enough to stay
    // in the cache as much as it can.
    size_t width = 16;
    while (width < n + n / 2) width *= 2;
    const size_t mask = width - 1;
    // An entry: the high half of the hash and one more than the record's place; 0 is empty.
    std::vector<std::uint64_t> table(width, 0);
    // The keys of the records a few places on, made beforehand so that their entries can be
    // fetched from memory while this one is looked up.
    constexpr size_t kAhead = 16;
    struct Ahead {
        Key key;
        std::uint64_t hash = 0;
        bool keyed = false;
    };
    std::array<Ahead, kAhead> ahead;
    auto prepare = [&](size_t i) {
        Ahead& a = ahead[i % kAhead];
        a.keyed = keyOf(records[i], a.key);
        if (!a.keyed) return;
        a.hash = hash(a.key);
        __builtin_prefetch(&table[a.hash & mask]);
    };
    for (size_t i = 0; i < std::min(n, kAhead); ++i) prepare(i);
    Key other;
    for (size_t i = 0; i < n; ++i) {
        const Ahead a = ahead[i % kAhead];
        if (i + kAhead < n) prepare(i + kAhead);
        bool repeat = false;
        if (a.keyed) {
            const auto tag = std::uint32_t(a.hash >> 32);
            for (size_t at = a.hash & mask;; at = (at + 1) & mask) {
                const std::uint64_t e = table[at];
                if (e == 0) {
                    table[at] = std::uint64_t(tag) << 32 | std::uint32_t(i + 1);
                    break;
                }
                if (std::uint32_t(e >> 32) != tag) continue;
                keyOf(records[std::uint32_t(e) - 1], other);
                if (other == a.key) {
                    repeat = true;
                    break;
                }
            }
        }
        if (repeat)
            records[i].kind = kDumLeftOut;
        else
            kept(records[i]);
    }
}

}  // namespace

void leaveOutRepeats(std::vector<DxfDumRecord>& records) {
    leaveOutRepeats(records, [](const DxfDumRecord&) {});
}

SheetRecords sheetRecords(std::vector<DxfDumRecord> records, int paperCode) {
    SheetRecords sheet;
    sheet.records = std::move(records);
    sheet.paperCode = paperCode;
    const ExportSheet e = exportSheet(paperCode);
    sheet.extent = DumExtent::ofSheet(e.hx, e.hy);
    // Every line of the sheet is written once; the extent holds what is written.
    leaveOutRepeats(sheet.records,
                    [&sheet](const DxfDumRecord& r) { sheet.extent.take(r, TextSlot::Angle); });
    return sheet;
}

void writeStandardExportFile(const SheetRecords& sheet, int format, int lineWidth,
                             const std::string& fileName, const std::tm& written,
                             std::string_view dum, const vb::ContentWriter& write) {
    const std::vector<DxfDumRecord>& records = sheet.records;
    const int paperCode = sheet.paperCode;
    const ExportSheet e = exportSheet(paperCode);
    if (format == 1) return writeDxfFile(records, sheet.extent, e.hx, e.hy, {}, dum, write);
    SxfParams p;
    p.format = format;
    p.lineWidth = lineWidth;
    p.hx = e.hx;
    p.hy = e.hy;
    // A drawing reaching past the paper gets a free-size sheet that holds it, its corner moved
    // out to the drawing's.
    const DumExtent& x = sheet.extent;
    if (x.beyond(e.hx, e.hy)) {
        // A work file's values may lie anywhere: the sheet stays within what its numbers hold
        // (a kilometre of paper).
        auto whole = [](double v) {
            return std::isfinite(v) ? int(std::clamp(std::ceil(v), 0.0, 1e8)) : 0;
        };
        p.hx = whole(-x.x0);
        p.hy = whole(-x.y0);
        p.freeWidthMm = whole((std::ceil(x.x1) + p.hx) / 100);
        p.freeHeightMm = whole((std::ceil(x.y1) + p.hy) / 100);
    }
    p.paperCode = paperCode;
    p.fileName = fileName;
    p.written = written;
    writeSxfFile(records, p, write);
}

std::string standardExportFile(std::vector<DxfDumRecord> records, int format, int lineWidth,
                               int paperCode, const std::string& fileName, const std::tm& written,
                               std::string_view dum) {
    std::string bytes;
    writeStandardExportFile(sheetRecords(std::move(records), paperCode), format, lineWidth,
                            fileName, written, dum,
                            [&bytes](std::string_view piece) { bytes += piece; });
    return bytes;
}

void DxfSxfOut(OutputWindow& w) {
    AppState& s = w.app.s;
    w.host.pumpEvents();
    const int row = w.c.drawingIndex + 1;
    switch (s.InputItem) {
        case 1:
            // Drawings go onto the export's sheet as they are, never turned.
            return placeChosenDrawing(w, row, 1, w.c.scaleIndex + 1);
        case 2:
            return removeDrawingsAtCursor(w);
        case 3:
            return runExport(w);
        default:
            return;
    }
}

void addStandardDxfMode(OutputModeTable& table) {
    table[kModeDxfStandard] = {PlotList, DxfSxfOut, SheetDsp};
}

}  // namespace brak
