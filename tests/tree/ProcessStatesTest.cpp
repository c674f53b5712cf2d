// Every state the whole process shares (ProcessStates.h says which) in src/, platform/, sdk/
// and app/ either registers itself with platform::WatchedStates, so that the check after each test
// compares it, or says on its declaration why a test cannot leave it changed: a new single
// instance, cache or setting cannot be forgotten by that check.
#include "tests/tree/ProcessStates.h"

#include "tests/support/SourceDir.h"
#include "tests/tree/SourceTokens.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kavo::test {
namespace {

namespace fs = std::filesystem;

std::vector<ProcessState> processStatesOfTheTree(int& files) {
    std::vector<fs::path> paths;
    for (const char* folder : {"src", "platform", "sdk", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(sourceDir() + "/" + folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    // A macro one file defines may declare a state in another.
    std::string definitions;
    for (const fs::path& path : paths)
        definitions += macroDefinitions(textOf(path.string()));
    std::vector<ProcessState> found;
    for (const fs::path& path : paths) {
        ++files;
        for (ProcessState& state : processStatesInSource(fs::relative(path, sourceDir()).string(),
                                                         textOf(path.string()), definitions))
            found.push_back(std::move(state));
    }
    return found;
}

TEST(ProcessStates, EachIsWatchedOrSaysWhyATestCannotLeaveItChanged) {
    int files = 0;
    std::string faults;
    int watched = 0, reasoned = 0;
    for (const ProcessState& state : processStatesOfTheTree(files)) {
        if (state.watched) ++watched;
        if (!state.reason.empty()) ++reasoned;
        if (state.watched || !state.reason.empty()) continue;
        faults += state.file + ":" + std::to_string(state.line) + ": " + state.kind + " `" + state.name +
                  "` is neither watched nor says why it need not be\n";
    }
    EXPECT_EQ(faults, "")
        << "A state a test can change registers where it is made (platform::WatchedStates::watch, "
           "platform::watchedInstance, kavo::watchKeptScreen, named by a later watch call in its scope), "
           "with a text that differs whenever the state does; one a test cannot leave changed (a lock, "
           "a counter of ids, what is read once from the bundle, a thread's own) says why on its line: "
           "\"// not watched: <reason>\".";
    EXPECT_GT(files, 500) << "the sources were not read";
    RecordProperty("watched", watched);
    RecordProperty("reasoned", reasoned);
}

} // namespace
} // namespace kavo::test
