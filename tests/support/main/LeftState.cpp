#include "tests/support/main/LeftState.h"

#include "platform/runtime/WatchedStates.h"
#include "tests/support/StateWaits.h"
#include "tests/support/main/Descendants.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <optional>
#include <set>
#include <sstream>
#include <sys/fanotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

// Each descriptor of the process with what it is open on (a path, or "socket:[inode]" and the
// like), the one that lists them left out; none when they cannot be listed.
std::optional<std::map<int, std::string>> descriptors() {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return std::nullopt;
    std::map<int, std::string> open;
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == std::to_string(own)) continue;
        char target[4096];
        const ssize_t length = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target - 1);
        // A descriptor that another thread closed between the listing and its look is not open.
        if (length > 0) open.emplace(std::stoi(name), std::string(target, size_t(length)));
    }
    closedir(dir);
    return open;
}

// Each descriptor open on a file or a folder, with its path. Sockets, pipes and the kernel's
// own objects are left out: a server's end of a connection closes on its own thread after the
// test has seen what it waited for, and the process's pools keep theirs for the run.
std::string openFilesText() {
    const auto open = descriptors();
    if (!open) return "unknown";
    std::vector<std::string> lines;
    for (const auto& [fd, path] : *open)
        if (path.rfind("socket:", 0) != 0 && path.rfind("pipe:", 0) != 0 && path.rfind("anon_inode:", 0) != 0)
            lines.push_back(std::to_string(fd) + " " + path);
    return joinedLines(std::move(lines));
}

std::string firstLineOf(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The threads of the process by name, each with how many bear it; those that live for the run
// (a pool's workers, started on first use) are left out. A thread's id is not told: the same
// work may run on another thread next time.
std::string threadsText() {
    std::map<std::string, int> counts;
    DIR* dir = opendir("/proc/self/task");
    if (!dir) return "unknown";
    while (const dirent* entry = readdir(dir)) {
        const std::string id = entry->d_name;
        if (id == "." || id == "..") continue;
        if (platform::WatchedStates::keptForTheRun(std::stol(id))) continue;
        // A thread that ended between the listing and its look has no name and is not running.
        const std::string name = firstLineOf("/proc/self/task/" + id + "/comm");
        if (!name.empty()) ++counts[name];
    }
    closedir(dir);
    std::string text;
    for (const auto& [name, count] : counts)
        text += name + " x" + std::to_string(count) + "\n";
    return text;
}

// The address a listening socket was bound to, or empty when the descriptor is not one (or was
// closed, and perhaps opened again on something else, since it was listed).
std::string listeningAddress(int fd, const std::string& target) {
    int listening = 0;
    socklen_t size = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) return "";
    struct stat info {};
    if (fstat(fd, &info) != 0 || target != "socket:[" + std::to_string(info.st_ino) + "]") return "";
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
    char host[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
        return std::string("tcp ") + host + ":" + std::to_string(ntohs(in.sin_port));
    }
    if (address.ss_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &in.sin6_addr, host, sizeof host);
        return std::string("tcp [") + host + "]:" + std::to_string(ntohs(in.sin6_port));
    }
    if (address.ss_family == AF_UNIX) {
        const auto& un = reinterpret_cast<const sockaddr_un&>(address);
        const size_t pathLength = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        std::string path(un.sun_path, pathLength);
        if (!path.empty() && path[0] == '\0') path[0] = '@'; // an abstract name
        return "unix " + path.substr(0, path.find('\0'));
    }
    return "socket of family " + std::to_string(address.ss_family);
}

// Each socket of the process that listens for connections, by the address it was bound to: a
// server a test started and left running.
std::string listeningSocketsText() {
    const auto open = descriptors();
    if (!open) return "unknown";
    std::vector<std::string> lines;
    for (const auto& [fd, target] : *open) {
        if (target.rfind("socket:", 0) != 0) continue;
        const std::string address = listeningAddress(fd, target);
        if (!address.empty()) lines.push_back(address);
    }
    return joinedLines(std::move(lines));
}

// Every process the process started, and those they started, whoever their parent is now,
// running or ended and not yet waited for, with its command line.
std::string childProcessesText() {
    return joinedLines(descendantLines());
}

// What this process and the processes it started made in the system's temporary folder (the
// one this program's own folder is in) and left there. Other processes (another run of the
// suite, a compiler) write there at the same time, so each entry is attributed to the process
// that made it, as the kernel reports it (fanotify, which needs the right to watch a whole
// folder: without it, nothing is told). A folder anyone may write in (sticky, as the display
// server's socket folder) is the system's.
class SystemTemporaryEntries {
public:
    SystemTemporaryEntries(std::string folder, std::string own) : folder_(std::move(folder)), own_(std::move(own)) {
        fd_ = fanotify_init(FAN_CLASS_NOTIF | FAN_CLOEXEC | FAN_NONBLOCK | FAN_REPORT_DFID_NAME, O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            unwatched_ = std::string("not watched: ") + std::strerror(errno);
            return;
        }
        if (fanotify_mark(fd_, FAN_MARK_ADD | FAN_MARK_ONLYDIR, FAN_CREATE | FAN_MOVED_TO | FAN_ONDIR, AT_FDCWD,
                          folder_.c_str()) != 0) {
            unwatched_ = std::string("not watched: ") + std::strerror(errno);
            close(fd_);
            fd_ = -1;
        }
    }

    std::string text() {
        if (fd_ < 0) return unwatched_;
        readEvents();
        std::vector<std::string> lines;
        for (auto name = made_.begin(); name != made_.end();) {
            struct stat info {};
            if (lstat((folder_ + "/" + *name).c_str(), &info) != 0 ||
                (S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX))) {
                name = made_.erase(name);
                continue;
            }
            lines.push_back(folder_ + "/" + *name);
            ++name;
        }
        return joinedLines(std::move(lines));
    }

private:
    void readEvents() {
        char buffer[16384];
        while (true) {
            const ssize_t length = read(fd_, buffer, sizeof buffer);
            if (length <= 0) return;
            // The records are packed (an event's length need not keep the next one aligned):
            // each part is copied out before it is read.
            for (size_t at = 0; at + sizeof(fanotify_event_metadata) <= size_t(length);) {
                fanotify_event_metadata event;
                std::memcpy(&event, buffer + at, sizeof event);
                if (event.event_len < sizeof event || at + event.event_len > size_t(length)) return;
                const size_t next = at + event.event_len;
                const size_t info = at + event.metadata_len;
                fanotify_event_info_fid fid;
                file_handle handle;
                const size_t handleAt = info + offsetof(fanotify_event_info_fid, handle);
                if (event.vers == FANOTIFY_METADATA_VERSION && handleAt + sizeof handle <= next) {
                    std::memcpy(&fid, buffer + info, sizeof fid);
                    std::memcpy(&handle, buffer + handleAt, sizeof handle);
                    const size_t nameAt = handleAt + sizeof handle + handle.handle_bytes;
                    if (fid.hdr.info_type == FAN_EVENT_INFO_TYPE_DFID_NAME && nameAt < next) {
                        const std::string name(buffer + nameAt, strnlen(buffer + nameAt, next - nameAt));
                        if (name != own_ && isThisProgramOrDescendant(event.pid)) made_.insert(name);
                    }
                }
                at = next;
            }
        }
    }

    std::string folder_, own_, unwatched_;
    int fd_ = -1;
    std::set<std::string> made_;
};

// Made before the first test, by a program with a temporary folder of its own.
SystemTemporaryEntries* systemTemporaryEntries = nullptr;

std::string systemTemporaryText() {
    return systemTemporaryEntries ? systemTemporaryEntries->text() : "";
}

// The states that the test's own work may still be winding down as its end is looked at (a
// server's thread closing its socket and ending, a child being waited for, the files it
// removes as it ends): the check looks at them again until they are as the test found them,
// within a bound.
constexpr const char* kChildren = "child processes";
constexpr const char* kThreads = "threads running";
constexpr const char* kListening = "listening sockets";
constexpr const char* kSystemTemporary = "the system's temporary folder";
const std::map<std::string, std::string (*)()> kWindingDown = {{kChildren, childProcessesText},
                                                               {kThreads, threadsText},
                                                               {kListening, listeningSocketsText},
                                                               {kSystemTemporary, systemTemporaryText}};

[[maybe_unused]] const bool kProcessStates =
    platform::WatchedStates::watch("the environment", environmentText) &&
    platform::WatchedStates::watch("the working folder", workingFolderText) &&
    platform::WatchedStates::watch(
        "the temporary folder", [] { return ownTemporaryFolder().empty() ? "" : entriesText(ownTemporaryFolder()); }) &&
    platform::WatchedStates::watch("open files", openFilesText) &&
    platform::WatchedStates::watch(kChildren, childProcessesText) &&
    platform::WatchedStates::watch(kThreads, threadsText) &&
    platform::WatchedStates::watch(kListening, listeningSocketsText);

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
        before_->windDown(kSettleBound);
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

void LeftState::windDown(double bound) const {
    // What is still under way is named by the comparison that follows.
    (void)lookUntil(
        [&] {
            for (const auto& [name, describe] : kWindingDown)
                if (auto before = texts_.find(name); before != texts_.end() && describe() != before->second)
                    return false;
            return true;
        },
        bound);
}

namespace {

// The text a state is compared with: the one taken as the test began, or, for a state made
// since, the one it had as it was made (none when it was made before the check began).
const std::string* foundText(const std::map<std::string, std::string>& texts, const platform::WatchedStates::Text& state) {
    const auto before = texts.find(state.name);
    if (before != texts.end()) return &before->second;
    return state.asMade ? &*state.asMade : nullptr;
}

} // namespace

std::vector<std::string> LeftState::changed() const {
    std::vector<std::string> names;
    for (const auto& state : platform::WatchedStates::look()) {
        const std::string* found = foundText(texts_, state);
        if (found && state.text != *found) names.push_back(state.name);
    }
    return names;
}

std::string LeftState::report() const {
    std::string report;
    for (const auto& state : platform::WatchedStates::look()) {
        const std::string* found = foundText(texts_, state);
        if (!found || state.text == *found) continue;
        const bool made = !texts_.count(state.name);
        report += "  " + state.name + (made ? " (made by this test, other than it was made)" : "") + ":\n" +
                  linesMissing(*found, state.text, "was") + linesMissing(state.text, *found, "now");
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
    // Its home too: what follows the home (the standard user defaults' folder, a cache) is
    // written here and not in the real one, whichever test reads it outside a fixture. A
    // folder of its own, made now: what a library caches in it is not a test's leaving.
    const std::string home = pattern + "/home";
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    for (const char* follower : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetenv(follower);
}

void removeOwnTemporaryFolder() {
    if (ownTemporaryFolder().empty()) return;
    std::error_code ignored;
    fs::remove_all(ownTemporaryFolder(), ignored);
}

void checkLeftStateAfterEachTest() {
    // Before any test starts a process: each it starts is found however it ends up.
    markDescendants();
    // A program another test program started writes in its parent's folder, which the parent
    // watches; a program with a folder of its own watches the one its folder is in.
    if (!ownTemporaryFolder().empty()) {
        const fs::path own = ownTemporaryFolder();
        systemTemporaryEntries = new SystemTemporaryEntries(own.parent_path().string(), own.filename().string());
        platform::WatchedStates::watch(kSystemTemporary, systemTemporaryText);
    }
    platform::WatchedStates::tellAsMade();
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftStateCheck);
}

} // namespace kavo::test
