/*
 * Keeps a shared list of every attempt to open an address, and opens web addresses for the
 * program. canOpenURL only checks the scheme. openURL and show both go through the internal open,
 * which checks the scheme and hands an http or https address to a launcher set through
 * setBrowserLauncher, or else to the desktop's opener started as a child process. open then
 * appends a Record under the one mutex. openURL reports whether the address was accepted as a web
 * address, and show reports whether a browser actually took it. The list and the launcher are heap
 * objects that are never deleted; opened returns a copy of the list and clearRecord empties it.
 */
#include "platform/services/UrlOpener.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

std::mutex& stateMutex() {
    static std::mutex mutex; // not watched: a lock, free between tests
    return mutex;
}

std::vector<UrlOpener::Record>& records() {
    // Never deleted, so the list stays usable during static destruction whatever order other
    // statics are torn down in.
    static auto* list = new std::vector<UrlOpener::Record>();
    return *list;
}

std::function<bool(const std::string&)>& launcherOverride() {
    static auto* launcher = new std::function<bool(const std::string&)>();
    return *launcher;
}

// The addresses opened and whether a test put its own browser in place.
[[maybe_unused]] const bool kOpenedWatched = WatchedStates::watch("the addresses opened", [] {
    std::lock_guard<std::mutex> lock(stateMutex());
    std::string text = launcherOverride() ? "own browser" : "the system's browser";
    for (const auto& record : records())
        text += "\n" + record.url;
    return text;
});

std::string schemeOf(const std::string& url) {
    // No colon, or a colon at index 0, means no scheme: "Mailto:x" gives "mailto", and ":x" gives
    // an empty string.
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

bool isWebAddress(const std::string& url) {
    std::string scheme = schemeOf(url);
    return (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3;
}

bool hasDesktop() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as absent.
    return (display && *display) || (wayland && *wayland);
}

bool findInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    // Uses <= so an empty last entry after a trailing colon is still visited; empty entries are
    // skipped.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Starts the desktop's opener for the address and returns at once; a detached
// thread reaps the child so no zombie stays behind.
bool launchBrowser(const std::string& url) {
    // Without a display, or without xdg-open on PATH, nothing is spawned and the caller logs the
    // address instead.
    if (!hasDesktop() || !findInPath("xdg-open")) return false;
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Passes the current process environment, so the opener sees the same DISPLAY and PATH that
    // were checked above.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The child is waited for on its own thread, so this call returns as soon as the spawn
    // succeeds.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

// Opens the address and records how it went.
UrlOpener::Record open(const std::string& url) {
    UrlOpener::Record record;
    record.url = url;
    if (isWebAddress(url)) {
        std::function<bool(const std::string&)> launcher;
        {
            std::lock_guard<std::mutex> lock(stateMutex());
            // Copied under the lock and called outside it, so a launcher that calls
            // setBrowserLauncher or opened does not block on this non-recursive mutex.
            launcher = launcherOverride();
        }
        record.handedToBrowser = launcher ? launcher(url) : launchBrowser(url);
        if (!record.handedToBrowser) log("UrlOpener: no browser here; would open " + url);
        // Set for every web address, even one no browser took; handedToBrowser carries that
        // difference.
        record.opened = true;
    } else {
        log("UrlOpener: cannot open " + url);
    }
    // Refused addresses are recorded too, with both flags false.
    std::lock_guard<std::mutex> lock(stateMutex());
    records().push_back(record);
    return record;
}

} // namespace

bool UrlOpener::canOpenURL(const std::string& url) {
    return isWebAddress(url);
}

bool UrlOpener::openURL(const std::string& url) {
    return open(url).opened;
}

bool UrlOpener::show(const std::string& url) {
    return open(url).handedToBrowser;
}

std::vector<UrlOpener::Record> UrlOpener::opened() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return records();
}

void UrlOpener::clearRecord() {
    std::lock_guard<std::mutex> lock(stateMutex());
    records().clear();
}

void UrlOpener::setBrowserLauncher(std::function<bool(const std::string&)> launcher) {
    std::lock_guard<std::mutex> lock(stateMutex());
    launcherOverride() = std::move(launcher);
}

} // namespace platform
