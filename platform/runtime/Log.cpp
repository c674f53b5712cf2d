/*
 * Sends each log line to an installed sink, or else to the standard error stamped with local time
 * and the thread's name. One mutex serialises both paths and sink changes, so lines do not
 * interleave and a sink is not swapped while it runs.
 */
#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <pthread.h>

namespace platform {

namespace {
// Function-local statics, so they exist before other static initialisers such as kSinkWatched use
// them.
std::mutex& logMutex() {
    static std::mutex m; // not watched: a lock, free between tests
    return m;
}
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

// A test that catches the log's lines gives them back to the standard error.
[[maybe_unused]] const bool kSinkWatched = WatchedStates::watch("the log's sink", [] {
    std::lock_guard<std::mutex> lock(logMutex());
    return std::string(logSink() ? "set" : "the standard error");
});
} // namespace

void log(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex());
    if (logSink()) {
        logSink()(line);
        return;
    }
    writeLogLine(line);
}

void writeLogLine(const std::string& line) {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Milliseconds within the second: 1234567 ms since the epoch gives 567.
    int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&t, &tm);
    char name[16] = "?";
    // Thread names are at most 16 bytes including the terminator.
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::fprintf(stderr, "%02d:%02d:%02d.%03d [%s] %s\n", tm.tm_hour, tm.tm_min, tm.tm_sec, ms, name, line.c_str());
}

// An empty function sends lines back to the standard error.
void setLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

} // namespace platform
