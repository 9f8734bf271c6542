// setdump FOLDER NAME [--in-place] [--save-to FOLDER]
// Loads a drawing set through the real loader, prints its tables and header values as plain
// text, and with --save-to writes it again through the real saver into another folder (only
// when every part loaded). The loader runs on a private copy of the set's files, so the dump
// never changes the folder it reads. With --in-place it loads the set in its own folder as the
// program does: a save that was cut short is finished or undone there, files that hold no
// drawing go and copies of damaged ones are kept beside them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/folder_path.h"
#include "common/record_file.h"
#include "common/vb_error.h"
#include "core/app.h"
#include "project/drawing_files.h"
#include "project/drawing_load.h"
#include "project/drawing_save.h"
#include "project/set_management.h"
#include "tools/common/console_services.h"
#include "tools/common/output_folder.h"
#include "tools/common/scratch_set.h"

namespace {

// The message boxes of the loader and the saver, on the error stream.
void printMessages(tools::ConsoleMessages& m) {
    for (const std::string& line : m.lines) std::fprintf(stderr, "%s\n", line.c_str());
    m.lines.clear();
}

void printHeader(const std::string& path) {
    std::error_code ec;
    if (!vb::fs::exists(path, ec)) return;
    std::string b;
    try {
        b = vb::readWholeFile(path);
    } catch (const vb::VbError&) {
        return;  // no file to be read (a folder, a FIFO): the loader says so
    }
    vb::RecordFile f(std::vector<uint8_t>(b.begin(), b.end()), 256);
    std::printf("header %s (%d records):", vb::fs::path(path).filename().c_str(), f.recordCount());
    for (int v = 1; v <= 128 && f.hasRecord(1); ++v)
        if (f.value(1, v) != 0) std::printf(" [%d]=%d", v, f.value(1, v));
    std::printf("\n");
}

template <class T>
void printRow(const char* what, int a, int b, const T& table, int fields, bool fieldFirst) {
    std::printf("%s %d.%d:", what, a, b);
    for (int f = 1; f <= fields; ++f)
        std::printf(" %d", static_cast<int>(fieldFirst ? table(f, a, b) : table(a, f, b)));
    std::printf("\n");
}

void printPlan(const brak::AppState& s) {
    std::printf("module %d  settings", static_cast<int>(s.ModuleMm));
    for (int i = 1; i <= 11; ++i) std::printf(" %d", static_cast<int>(s.PlanSetting(i)));
    std::printf("\n");
    for (int fl = 1; fl <= brak::kFloors; ++fl) {
        std::printf("floor %d: area %.3f, plan %d, drafting %d, rooms %d, panels %d\n", fl,
                    s.FloorArea(fl), s.PlanElemNext(1, fl) - 1, s.KigoElemNext(1, fl) - 1,
                    s.RoomElemNext(fl) - 1, static_cast<int>(s.CgPanelNext(fl)));
        for (int i = 1; i < s.PlanElemNext(1, fl); ++i)
            printRow("plan", fl, i, s.PlanElem, 9, true);
        for (int i = 1; i < s.KigoElemNext(1, fl); ++i)
            printRow("drafting", fl, i, s.KigoElem, 8, true);
        for (int i = 1; i < s.RoomElemNext(fl); ++i) printRow("room", fl, i, s.RoomElem, 8, true);
        for (int p = 1; p <= s.CgPanelNext(fl); ++p) {
            std::printf("panel %d.%d:", fl, p);
            for (int f = 1; f <= 10; ++f)
                std::printf(" %g", static_cast<double>(s.CgPanel(f, fl, p)));
            std::printf(" \"%s\"\n", s.CgPanelFile(fl, p).c_str());
        }
    }
    std::printf("roof: param %g, lines %d, faces %d, counter3 %d\n",
                static_cast<double>(s.YaneParam), s.YaneCount(1, 1, 1) - 1,
                s.YaneCount(1, 1, 2) - 1, static_cast<int>(s.YaneCount(1, 1, 3)));
    for (int i = 1; i < s.YaneCount(1, 1, 1); ++i) printRow("roofline", 1, i, s.YaneLine, 9, false);
    for (int i = 1; i < s.YaneCount(1, 1, 2); ++i) printRow("roofface", 1, i, s.YaneFace, 9, false);
}

void printDraw(const brak::AppState& s, const char* what, int count) {
    std::printf("%s: param %d %d\n", what, static_cast<int>(s.DwgParam(1, 1)),
                static_cast<int>(s.DwgParam(1, 2)));
    for (int k = 1; k <= count; ++k) {
        std::printf("%s %d: %d elements\n", what, k, s.DrawElemNext(k) - 1);
        for (int i = 1; i < s.DrawElemNext(k); ++i) {
            std::printf("elem %d.%d:", k, i);
            for (int f = 1; f <= 5; ++f) std::printf(" %d", static_cast<int>(s.DrawElem(k, f, i)));
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool inPlace = false;
    std::string target;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--in-place" && !inPlace) {
            inPlace = true;
        } else if (args[i] == "--save-to" && target.empty() && i + 1 < args.size()) {
            target = args[++i];
        } else {
            args.clear();
            break;
        }
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: setdump FOLDER NAME [--in-place] [--save-to FOLDER]\n");
        return 2;
    }
    tools::ConsoleServices console;
    brak::App app(brak::Services{console.messages, console.launcher, console.desktop, console.clock,
                                 console.ui});
    brak::setupStartupTables(app.s, vb::programFolder());
    std::string folder = vb::withTrailingSlash(args[0]);
    const std::string saveTo = target;
    if (!target.empty()) target = vb::withTrailingSlash(target);
    app.s.EnvSetting(1) = folder;
    app.s.FileName = args[1];
    if (!vb::isValidSetName(app.s.FileName)) {
        std::fprintf(stderr, "not a drawing-set name: %s\n", args[1].c_str());
        return 2;
    }
    std::error_code ec;
    if (!vb::fs::is_directory(folder, ec)) {
        std::fprintf(stderr, "no such folder: %s\n", args[0].c_str());
        return 1;
    }
    if (!target.empty() && !tools::makeOutputFolder(target)) {
        std::fprintf(stderr, "cannot make the folder %s\n", saveTo.c_str());
        return 1;
    }
    std::optional<tools::ScratchSet> scratch;
    if (inPlace) {
        // A set whose save was cut short may have no file under its own name yet.
        bool found = vb::fs::exists(brak::saveRecordPath(app.s), ec);
        for (const std::string& ext : brak::setFileExtensions())
            found = found || vb::resolveFile(vb::fs::path(folder), app.s.FileName + ext);
        if (!found) {
            std::fprintf(stderr, "no drawing set %s in %s\n", args[1].c_str(), args[0].c_str());
            return 1;
        }
        // The loader finishes or undoes a save that was cut short; done first, the headers
        // printed are those of the set it then loads.
        try {
            brak::recoverSetSave(app.s);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot recover the set: %s\n", e.what());
            return 1;
        }
    } else {
        try {
            scratch.emplace(folder, app.s.FileName);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot copy the set: %s\n", e.what());
            return 1;
        }
        if (scratch->copied() == 0) {
            std::fprintf(stderr, "no drawing set %s in %s\n", args[1].c_str(), args[0].c_str());
            return 1;
        }
        folder = scratch->folder();
    }
    struct Part {
        const char* ext;
        const char* what;
        int load, save;
    } parts[] = {{".M1", "the plan set", brak::kReqPlanSet, brak::kReqSavePlan},
                 {".M3", "the elevation", brak::kReqElevation, brak::kReqSaveElevation},
                 {".HS", "the detailed plan", brak::kReqDetail, brak::kReqSaveDetail}};
    // Every part is loaded (and printed) first; a save writes its part from the tables its own
    // load filled, and only when nothing was refused, so a refused set writes nothing.
    struct Loaded {
        const Part* part;
        brak::AppState tables;
    };
    std::vector<Loaded> toSave;
    int status = 0;
    for (const Part& p : parts) {
        app.s.EnvSetting(1) = folder;
        printHeader(vb::pathInFolder(folder, app.s.FileName + p.ext));
        if (p.load == brak::kReqPlanSet)
            printHeader(vb::pathInFolder(folder, app.s.FileName + ".M2"));
        bool present = vb::fs::exists(vb::pathInFolder(folder, app.s.FileName + p.ext));
        app.s.ReqCode = p.load;
        std::string refused;
        bool loaded = brak::ZumenRead(app, &refused);
        printMessages(console.messages);
        if (!loaded) {
            std::fprintf(stderr, "loading %s failed\n", refused.empty() ? p.what : refused.c_str());
            status = 1;
            continue;
        }
        if (p.load == brak::kReqPlanSet)
            printPlan(app.s);
        else if (present)
            printDraw(app.s, p.load == brak::kReqElevation ? "face" : "floor",
                      p.load == brak::kReqElevation ? 4 : 5);
        if (present) toSave.push_back({&p, app.s});
    }
    if (target.empty()) return status;
    if (status != 0) {
        std::fprintf(stderr, "nothing saved to %s\n", saveTo.c_str());
        return status;
    }
    for (Loaded& l : toSave) {
        app.s = std::move(l.tables);
        app.s.EnvSetting(1) = target;
        app.s.ReqCode = l.part->save;
        bool saved = brak::ZumenSave(app);
        printMessages(console.messages);
        if (!saved) {
            std::fprintf(stderr, "saving %s failed\n", l.part->what);
            status = 1;
        }
    }
    return status;
}
