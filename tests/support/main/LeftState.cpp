#include "tests/support/main/LeftState.h"

#include "platform/runtime/WatchedStates.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

extern char** environ;

namespace kavo::test {

namespace fs = std::filesystem;

namespace {

std::string& ownTemporaryFolder() {
    static std::string folder;
    return folder;
}

std::string joinedLines(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

std::string environmentText() {
    std::vector<std::string> lines;
    for (char** entry = environ; entry && *entry; ++entry)
        lines.emplace_back(*entry);
    return joinedLines(std::move(lines));
}

std::string workingFolderText() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? "unknown: " + error.message() : folder.string();
}

// The entries of a folder, one a line (not those inside them: a folder left shows as itself).
std::string entriesText(const std::string& folder) {
    std::vector<std::string> lines;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") lines.push_back(name);
        }
        closedir(dir);
    }
    return joinedLines(std::move(lines));
}

// Each descriptor open on a file or a folder, with its path. Sockets, pipes and the kernel's
// own objects are left out: a server's end of a connection closes on its own thread after the
// test has seen what it waited for, and the process's pools keep theirs for the run.
std::string openFilesText() {
    std::vector<std::string> lines;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return "unknown";
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == std::to_string(own)) continue;
        char target[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
        // A descriptor that another thread closed between the listing and its look is not open.
        if (length <= 0) continue;
        const std::string path(target, size_t(length));
        if (path.rfind("socket:", 0) == 0 || path.rfind("pipe:", 0) == 0 || path.rfind("anon_inode:", 0) == 0) continue;
        lines.push_back(name + " " + path);
    }
    closedir(dir);
    return joinedLines(std::move(lines));
}

// Every child of every thread of the process, running or ended and not yet waited for, with
// its command line.
std::string childProcessesText() {
    std::vector<std::string> lines;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
        std::ifstream children(task.path() / "children");
        std::string pid;
        while (children >> pid) {
            std::ifstream commandFile("/proc/" + pid + "/cmdline");
            std::string command((std::istreambuf_iterator<char>(commandFile)), std::istreambuf_iterator<char>());
            std::replace(command.begin(), command.end(), '\0', ' ');
            lines.push_back(pid + " " + command);
        }
    }
    return joinedLines(std::move(lines));
}

[[maybe_unused]] const bool kProcessStates =
    platform::WatchedStates::watch("the environment", environmentText) &&
    platform::WatchedStates::watch("the working folder", workingFolderText) &&
    platform::WatchedStates::watch(
        "the temporary folder", [] { return ownTemporaryFolder().empty() ? "" : entriesText(ownTemporaryFolder()); }) &&
    platform::WatchedStates::watch("open files", openFilesText) &&
    platform::WatchedStates::watch("child processes", childProcessesText);

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}

// The lines of `from` that `to` lacks, each led by `mark`.
std::string linesMissing(const std::string& from, const std::string& to, const char* mark) {
    const auto kept = lines(to);
    const std::multiset<std::string> others(kept.begin(), kept.end());
    std::string text;
    for (const auto& line : lines(from))
        if (!others.count(line)) text += std::string("    ") + mark + " " + line + "\n";
    return text;
}

// Far above a request's own bound (20 s), so that it catches work that never ends.
constexpr double kSettleBound = 30;

class LeftStateCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { before_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!before_) return;
        // Work the test started on other threads ends first, so that what it posts is seen here.
        std::string busy;
        for (const auto& name : platform::WatchedStates::settle(kSettleBound))
            busy += "  " + name + "\n";
        const std::string report = before_->report();
        before_.reset();
        if (!busy.empty()) ADD_FAILURE() << "the test left work under way past " << kSettleBound << " s:\n" << busy;
        if (!report.empty()) ADD_FAILURE() << "the test left shared state other than it found it:\n" << report;
    }

private:
    std::optional<LeftState> before_;
};

} // namespace

LeftState::LeftState() {
    for (auto& state : platform::WatchedStates::look())
        texts_[state.name] = std::move(state.text);
}

std::vector<std::string> LeftState::changed() const {
    std::vector<std::string> names;
    for (const auto& state : platform::WatchedStates::look()) {
        const auto before = texts_.find(state.name);
        if (before != texts_.end() && state.text != before->second) names.push_back(state.name);
    }
    return names;
}

std::string LeftState::report() const {
    std::string report;
    for (const auto& state : platform::WatchedStates::look()) {
        const auto before = texts_.find(state.name);
        if (before == texts_.end() || state.text == before->second) continue;
        report += "  " + state.name + ":\n" + linesMissing(before->second, state.text, "was") +
                  linesMissing(state.text, before->second, "now");
    }
    return report;
}

void useOwnTemporaryFolder(const char* program) {
    // A test program that a test starts (a child that runs one of its tests) writes in its
    // parent's folder, which the parent watches and removes.
    const char* inherited = std::getenv("TMPDIR");
    const char* parents = std::getenv("KAVO_TEST_TEMPORARY_FOLDER");
    if (inherited && parents && std::string(inherited) == parents) return;
    std::error_code error;
    const fs::path parent = fs::temp_directory_path(error);
    std::string pattern = ((error ? fs::path("/tmp") : parent) / (std::string(program) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return;
    ownTemporaryFolder() = pattern;
    setenv("TMPDIR", pattern.c_str(), 1);
    setenv("KAVO_TEST_TEMPORARY_FOLDER", pattern.c_str(), 1);
}

void removeOwnTemporaryFolder() {
    if (ownTemporaryFolder().empty()) return;
    std::error_code ignored;
    fs::remove_all(ownTemporaryFolder(), ignored);
}

void checkLeftStateAfterEachTest() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftStateCheck);
}

} // namespace kavo::test
