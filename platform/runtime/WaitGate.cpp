#include "platform/runtime/WaitGate.h"

#include "platform/runtime/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/futex.h>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace platform {

// Two words other processes change too, lock-free and so the same wherever mapped. No lock
// is shared: a process killed at any point (the stub's sessions are) leaves nobody stuck, as a
// process-shared mutex or condition variable could (a condition variable's broadcaster waits
// for its sleepers to leave it, and a killed one never does).
struct WaitGate::Page {
    std::atomic<int32_t> waits;     // the waits for a state under way in every process
    std::atomic<uint32_t> openings; // the futex word the sleepers sleep on: it moves at each
                                    // opening and at each wakeAll
};

namespace {

static_assert(std::atomic<int32_t>::is_always_lock_free && std::atomic<uint32_t>::is_always_lock_free);

// Sleeps while `word` still holds `seen` (or until a wake), whoever else maps it: a futex
// that is not private to the process.
void sleepWhile(std::atomic<uint32_t>& word, uint32_t seen) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT, seen, nullptr, nullptr, 0);
}

void wakeEvery(std::atomic<uint32_t>& word) {
    ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE, INT32_MAX, nullptr, nullptr, 0);
}

void* mapFile(int fd) {
    void* memory = ::mmap(nullptr, sizeof(WaitGate::Page), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return memory == MAP_FAILED ? nullptr : memory;
}

// Maps the gate's file, making it first unless it is there: a new file is all zeros, a gate
// with no wait under way, so that two processes that make it at once make the same.
void* makeOrMap(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    struct stat status {};
    const bool sized = ::fstat(fd, &status) == 0 && (size_t(status.st_size) >= sizeof(WaitGate::Page) ||
                                                     ::ftruncate(fd, sizeof(WaitGate::Page)) == 0);
    void* memory = sized ? mapFile(fd) : nullptr;
    ::close(fd);
    return memory;
}

} // namespace

WaitGate* WaitGate::fromEnvironment() {
    const char* path = std::getenv("KAVO_WAIT_GATE");
    if (!path || !*path) return nullptr;
    return map(path);
}

WaitGate* WaitGate::map(const std::string& path) {
    // Mapped for the rest of the process: a server's thread may sleep in it to the end.
    static std::mutex mutex; // not watched: a lock, free between tests
    // not watched: the gates of the test program's own processes, mapped once by name
    static auto* gates = new std::map<std::string, WaitGate*>();
    std::lock_guard lock(mutex);
    if (auto known = gates->find(path); known != gates->end()) return known->second;
    void* memory = makeOrMap(path);
    if (!memory) {
        log("the wait gate " + path + " cannot be mapped: " + std::strerror(errno));
        return nullptr;
    }
    auto* gate = new WaitGate(static_cast<Page*>(memory));
    (*gates)[path] = gate;
    return gate;
}

namespace {

// The waits that ran out under a gate, until the test programs take them.
struct RanOut {
    std::mutex mutex;
    std::vector<std::string> waits;
};

RanOut& ranOut() {
    // not watched: taken at each test's start and end by the test programs, which fail the
    // test that made one
    static auto* waits = new RanOut();
    return *waits;
}

// The path from the source folder, as the compiler named the file from the build's folder
// ("../../tests/...") or from the root: cut before the first of the tree's top folders.
std::string sourcePath(const char* file) {
    const std::string path = std::string("/") + file;
    size_t first = std::string::npos;
    for (const char* top : {"/platform/", "/tests/", "/tools/", "/src/", "/app/", "/sdk/", "/bench/", "/fuzz/"})
        first = std::min(first, path.find(top));
    return first == std::string::npos ? file : path.substr(first + 1);
}

} // namespace

WaitGate::Opened::Opened(double bound, SourcePlace where)
    : gate_(fromEnvironment()),
      deadline_(std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(bound))),
      bound_(bound), where_(where) {
    if (gate_) gate_->open();
}

WaitGate::Opened::~Opened() {
    if (!gate_) return;
    gate_->close();
    // A wait of no time is a look: it held the gate open for nothing.
    if (bound_ <= 0 || answer_ == Answer::Came) return;
    if (answer_ == Answer::Untold && std::chrono::steady_clock::now() < deadline_) return;
    std::ostringstream told;
    told << "a wait for a state of " << bound_ << " s ran out: " << sourcePath(where_.file_name()) << ":"
         << where_.line() << " (" << where_.function_name() << ")";
    auto& all = ranOut();
    std::lock_guard lock(all.mutex);
    all.waits.push_back(told.str());
}

std::vector<std::string> WaitGate::takeRanOut() {
    auto& all = ranOut();
    std::lock_guard lock(all.mutex);
    return std::exchange(all.waits, {});
}

void WaitGate::open() {
    // The count first: a sleeper that sees `openings` move then sees the count.
    if (page_->waits.fetch_add(1) == 0) {
        page_->openings.fetch_add(1);
        wakeEvery(page_->openings);
    }
}

void WaitGate::close() {
    page_->waits.fetch_sub(1);
}

bool WaitGate::waitOpen(const std::atomic<bool>& stop) {
    for (;;) {
        // `openings` before the count and the stop: an opening or a wakeAll after these looks
        // moves it, and the sleep does not begin.
        const uint32_t seen = page_->openings.load();
        if (page_->waits.load() > 0) return true;
        if (stop.load()) return false;
        sleepWhile(page_->openings, seen);
    }
}

void WaitGate::wakeAll() {
    page_->openings.fetch_add(1);
    wakeEvery(page_->openings);
}

int WaitGate::waits() {
    return page_->waits.load();
}

} // namespace platform
