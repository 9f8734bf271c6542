// One corpus house entered through the click road and saved, for the corpus tests of the
// derived drawings.
#pragma once

#include <QGuiApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "support/symbol_library_builder.h"
#include "tools/common/house_corpus.h"

namespace corpus_test {

inline void startCorpusGui() {
    static int argc = 1;
    static char name[] = "test_corpus";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// One corpus house entered and saved into its own folder, ready for a derived drawing. The
// program folder is its own too: the derived drawings keep their work files there, and other
// test programs running at the same time use the shared one.
struct CorpusSet {
    testing_support::Folder data, program;
    tools::BuilderServices svc;
    brak::App app{svc.services()};
    brak::AppState& s = app.s;
    explicit CorpusSet(const tools::CorpusHouse& h) {
        startCorpusGui();
        std::filesystem::copy_file(ELEVATION_TEST_PROGRAM "MUTGDAT.vtn",
                                   program.path + "MUTGDAT.vtn");
        saved = tools::enterAndSaveCorpusHouse(app, program.path, data.path, h, &entered);
    }
    bool saved = false;
    // What the user entered on each floor.
    tools::EnteredCounts entered;
    // The boxes shown since the last call.
    std::vector<std::string> takeBoxes() {
        std::vector<std::string> out;
        out.swap(svc.messages.lines);
        return out;
    }
};

}  // namespace corpus_test
