// The frame of a tool that derives a drawing from a drawing set and renders it: the arguments
// read, the set copied into a scratch folder, an application over console services that
// answers the run's one question as asked and every other No, the run's messages printed, and
// the user scale that fits what was derived into the picture.
#pragma once

#include <QGuiApplication>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/canvas.h"
#include "tools/common/console_services.h"
#include "tools/common/scratch_set.h"
#include "tools/common/tool_args.h"

namespace tools {

// The user scale that shows the box from (x0, y0) to (x1, y1) with `margin` round it, at the
// picture's aspect ratio; the picture's own for an empty box (x0 above x1).
inline brak::UserScale fittedBox(double x0, double x1, double y0, double y1, double margin,
                                 double width, double height) {
    if (x0 > x1) return {0, 0, width, height};
    double w = x1 - x0 + 2 * margin, h = y1 - y0 + 2 * margin;
    if (w / h < width / height)
        w = h * width / height;
    else
        h = w * height / width;
    return {(x0 + x1) / 2 - w / 2, (y0 + y1) / 2 - h / 2, w, h};
}

// How a tool's derivation ended.
enum class DerivationEnd { Done, EndedEarly, NotLoaded };

struct SetRenderTool {
    const char* name;  // in its messages
    const char* usage;
    int width, height, maxSide;      // the picture's size by default, and its bound
    std::vector<OwnOption> options;  // besides FOLDER NAME OUTDIR, --elements and --size
    // The run's one question (by its title), the yes/no option that answers it and the answer
    // without that option.
    const char *question, *answerOption;
    bool answerByDefault;
    // The program folder whose startup tables the run reads (the scratch folder's when it
    // returns it); nothing ends the tool with 2.
    std::function<std::optional<std::string>(const SetRenderArgs&, const ScratchSet&)> program;
    // Derives the drawing into `work`, a copy of the application's state.
    std::function<DerivationEnd(brak::App&, brak::AppState& work)> derive;
    // Renders what was derived into the output folder: the tool's exit code.
    std::function<int(const brak::AppState& work, const SetRenderArgs&)> render;
};

// A line on the error output, as the tool's own.
inline int toolFailure(const char* tool, const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", tool, line.c_str());
    return 2;
}

inline int runSetRender(int argc, char** argv, const SetRenderTool& tool) {
    SetRenderArgs args;
    args.width = tool.width, args.height = tool.height;
    if (auto bad = parseSetRenderArgs(argc, argv, tool.options, tool.maxSide, tool.usage, args))
        return toolFailure(tool.name, *bad);
    const auto given = args.own.find(tool.answerOption);
    const bool yes = given == args.own.end() ? tool.answerByDefault : given->second == "yes";
    std::optional<ScratchSet> scratch;
    if (auto bad = copySetToRender(args, scratch)) return toolFailure(tool.name, *bad);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    ConsoleServices console;
    struct Messages : ConsoleMessages {
        std::string question;
        bool yes = false;
        vb::Answer show(const vb::MessageRequest& r) override {
            if (r.title == question) return yes ? vb::Answer::Yes : vb::Answer::No;
            return ConsoleMessages::show(r);
        }
    } messages;
    messages.question = tool.question;
    messages.yes = yes;
    brak::App app(
        brak::Services{messages, console.launcher, console.desktop, console.clock, console.ui});
    const std::optional<std::string> program = tool.program(args, *scratch);
    if (!program) return 2;
    brak::setupStartupTables(app.s, *program);
    app.s.EnvSetting(1) = scratch->folder();
    app.s.FileName = args.name;
    brak::AppState work = app.s;
    const DerivationEnd end = tool.derive(app, work);
    for (const std::string& m : messages.lines)
        std::fprintf(stderr, "%s: %s\n", tool.name, m.c_str());
    if (end == DerivationEnd::NotLoaded) return toolFailure(tool.name, "cannot load " + args.name);
    if (end != DerivationEnd::Done) return 1;
    return tool.render(work, args);
}

}  // namespace tools
