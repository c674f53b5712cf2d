#include "tests/support/main/Descendants.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavo::test {

namespace fs = std::filesystem;

namespace {

// A whole file of /proc, or empty when it cannot be read (the process ended, or tells nothing).
std::string procFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[8192];
    ssize_t length = 0;
    while ((length = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(length));
    close(fd);
    return text;
}

std::string commandLine(const std::string& pid) {
    std::string command = procFile("/proc/" + pid + "/cmdline");
    std::replace(command.begin(), command.end(), '\0', ' ');
    return command;
}

// A number of a process's status line ("pid (command) state ppid ...": the command may hold
// spaces and parentheses), by its place after the command (the parent is the second); -1 when
// the process ended.
long statusNumber(const std::string& pid, int place) {
    const std::string stat = procFile("/proc/" + pid + "/stat");
    size_t at = stat.rfind(')');
    // The space before the state, then the one before each field up to the one asked for.
    if (at == std::string::npos || ++at >= stat.size()) return -1;
    for (int field = 1; field < place; ++field)
        if ((at = stat.find(' ', at + 1)) == std::string::npos) return -1;
    return std::atol(stat.c_str() + at + 1);
}

long parentOf(long pid) {
    return statusNumber(std::to_string(pid), 2);
}

// Whether the parents of process `pid` lead to this program.
bool underThisProgram(long pid) {
    const long self = getpid();
    for (int depth = 0; depth < 32 && pid > 1; ++depth)
        if ((pid = parentOf(pid)) == self) return true;
    return false;
}

// This run's mark and what the looks for it keep. The check after each test looks from the
// main thread; the lock keeps a look from any other thread apart.
struct Mark {
    std::mutex lock;
    // The variable as it stands in a marked process's environment ("NAME=VALUE"), between the
    // zero bytes that end each entry.
    std::string variable;
    // This program's environment as the system tells it (the one it started with, which the
    // variable set since is not part of): a copy forked without starting a program tells the
    // same, and holds the descriptor.
    std::string ownEnvironment;
    int descriptor = -1;
    dev_t device = 0;
    ino_t inode = 0;
    // The processes looked at and found unmarked, each with the inode of its entry in /proc,
    // which a later process given the same number does not share: each is read once. A mark
    // comes only by inheritance, so an unmarked process stays so, but for a copy of this
    // program that closed the descriptor: it may start a program that carries the variable.
    // (The entry of a process that ended stays: there are no more than the numbers a process
    // may be given.)
    std::map<long, ino_t> unmarked;
    // Every process seen among the descendants: one that has ended may still be named as what
    // made an entry of the system's temporary folder.
    std::set<long> seen;
    // What the last look found: the page faults of the children this program waited for, as
    // the system adds them up for it (none looked yet: -1), and whether a marked process ran
    // outside the tree under this program.
    long waitedFaults = -1;
    bool leftRunning = false;
};

Mark& mark() {
    static Mark shared;
    return shared;
}

// Whether process `pid`, whose environment as the system tells it is `environment`, carries
// the mark.
bool carriesMark(const Mark& mark, const std::string& pid, const std::string& environment) {
    if (mark.variable.empty()) return false;
    if (('\0' + environment).find(mark.variable) != std::string::npos) return true;
    if (environment != mark.ownEnvironment || mark.descriptor < 0) return false;
    struct stat held {};
    return stat(("/proc/" + pid + "/fd/" + std::to_string(mark.descriptor)).c_str(), &held) == 0 &&
           held.st_dev == mark.device && held.st_ino == mark.inode;
}

// Whether process `pid`, which tells no environment, is starting a program (its new one is
// not told yet), and not a process that ended or the kernel's own, which run no program.
bool startsAProgram(const std::string& pid) {
    char target[16];
    return readlink(("/proc/" + pid + "/exe").c_str(), target, sizeof target) >= 0;
}

// The processes running that carry the mark, this program left out. A process that ended and
// was not waited for yet tells no environment: it is not running. Each process is read once,
// but one that is starting a program and a copy of this program, read again at each look.
std::vector<std::string> markedRunning(Mark& mark) {
    std::vector<std::string> found;
    DIR* dir = opendir("/proc");
    if (!dir) return found;
    const long self = getpid();
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid == self) continue;
        if (const auto known = mark.unmarked.find(pid); known != mark.unmarked.end() && known->second == entry->d_ino)
            continue;
        const std::string environment = procFile("/proc/" + std::string(entry->d_name) + "/environ");
        if (carriesMark(mark, entry->d_name, environment))
            found.emplace_back(entry->d_name);
        else if (environment.empty() ? !startsAProgram(entry->d_name) : environment != mark.ownEnvironment)
            mark.unmarked[pid] = entry->d_ino;
    }
    closedir(dir);
    return found;
}

// Whether a marked process may run outside the tree under this program, told after the tree
// was walked. A marked process is started by this program or by another marked one, so one runs
// outside the tree only once a process it descends from ended; then the tree still holds a
// process (the ended one's parent, or the ended one, not waited for yet), or this program waited
// for its child (the page faults of the children it waited for, which the system adds up for
// it, grew: every process makes some), or a marked process ran outside the tree at the last
// look already. Otherwise the system's processes are not looked through: a look after a test
// that started nothing costs no more than the walk.
bool mayRunOutsideTheTree(Mark& mark, bool anyInTheTree) {
    const long waited = statusNumber("self", 9);
    const bool may = anyInTheTree || mark.leftRunning || waited < 0 || waited != mark.waitedFaults;
    mark.waitedFaults = waited;
    return may;
}

// The children of every thread of process `pid`, and theirs, each with its parent and its
// command line: a grandchild outlives the child that started it.
void addDescendants(Mark& mark, const std::string& pid, std::vector<std::string>& lines, std::set<std::string>& under,
                    int depth) {
    if (depth > 16) return;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + pid + "/task", error)) {
        std::istringstream children(procFile((task.path() / "children").string()));
        std::string child;
        while (children >> child) {
            lines.push_back(child + (depth ? " (started by " + pid + ") " : " ") + commandLine(child));
            under.insert(child);
            mark.seen.insert(std::stol(child));
            addDescendants(mark, child, lines, under, depth + 1);
        }
    }
}

} // namespace

void markDescendants() {
    Mark& shared = mark();
    std::lock_guard guard(shared.lock);
    if (!shared.variable.empty()) return;
    shared.ownEnvironment = procFile("/proc/self/environ");
    // The process's number and the time: no other run, before or beside this one, has both.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string name = "KAVO_TEST_RUN_" + std::to_string(getpid());
    const std::string value = std::to_string(now.tv_sec) + "." + std::to_string(now.tv_nsec);
    setenv(name.c_str(), value.c_str(), 1);
    shared.variable = '\0' + name + "=" + value + '\0';
    // Closed as a program starts: a program started carries the variable instead.
    shared.descriptor = memfd_create("kavo-test-run", MFD_CLOEXEC);
    struct stat own {};
    if (shared.descriptor >= 0 && fstat(shared.descriptor, &own) == 0) {
        shared.device = own.st_dev;
        shared.inode = own.st_ino;
    } else if (shared.descriptor >= 0) {
        close(shared.descriptor);
        shared.descriptor = -1;
    }
}

std::vector<std::string> descendantLines() {
    Mark& shared = mark();
    std::lock_guard guard(shared.lock);
    std::vector<std::string> lines;
    std::set<std::string> under;
    addDescendants(shared, std::to_string(getpid()), lines, under, 0);
    if (!mayRunOutsideTheTree(shared, !under.empty())) return lines;
    shared.leftRunning = false;
    for (const auto& pid : markedRunning(shared)) {
        // One started since the walk is found under its parent at the next look.
        if (under.count(pid) || underThisProgram(std::stol(pid))) continue;
        const std::string command = commandLine(pid);
        if (command.empty()) continue; // it ended since
        lines.push_back(pid + " (its parent ended) " + command);
        shared.seen.insert(std::stol(pid));
        shared.leftRunning = true;
    }
    return lines;
}

bool isThisProgramOrDescendant(pid_t pid) {
    Mark& shared = mark();
    std::lock_guard guard(shared.lock);
    const pid_t self = getpid();
    const std::string number = std::to_string(pid);
    if (pid != self && carriesMark(shared, number, procFile("/proc/" + number + "/environ"))) return true;
    for (int depth = 0; depth < 32 && pid > 1; ++depth, pid = pid_t(parentOf(pid)))
        if (pid == self || shared.seen.count(pid)) return true;
    return false;
}

} // namespace kavo::test
