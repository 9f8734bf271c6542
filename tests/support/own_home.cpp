// Every test program runs in a home of its own, made empty as the program starts and removed as
// it ends: no test reads or leaves state in the home of the user who runs the tests (the file
// dialog's saved columns, the programs' settings folders), so a first run on a new machine and
// the hundredth run on a developer's give the same results.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A death test's child, the program run again to die, ends without running destructors: it
// stays in the home and runtime folder of the program that runs it, which removes them.
bool inDeathTestChild() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return args.find("--gtest_internal_run_death_test") != std::string::npos;
}

struct OwnHome {
    std::string home;
    std::string runtime;  // empty where none could be made
    bool owned = !inDeathTestChild();

    OwnHome() {
        if (!owned) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/suite-test-home-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::perror("suite test home");
            std::abort();
        }
        home = pattern;
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
        // The runtime folder, where the programs take their single-copy locks and listen for a
        // second start, is the user's alone and has a short name, as the desktop makes it
        // (/run/user/N): a local socket's address holds 107 bytes at most, which a folder in a
        // long TMPDIR would overrun. The home's own folder serves where /tmp cannot be written.
        std::string shortRuntime = "/tmp/suite-run-XXXXXX";
        if (mkdtemp(shortRuntime.data())) {
            runtime = shortRuntime;
        } else if (mkdir((home + "/run").c_str(), 0700) == 0) {
            runtime = home + "/run";
        }
        if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    ~OwnHome() {
        if (!owned) return;
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        if (!runtime.empty()) std::filesystem::remove_all(runtime, ignored);
    }
};

const OwnHome ownHome;

}  // namespace
