/*
 * Locates the application's resource folder and reads files from it. The folder is the one
 * setMainPath set, or "resources" beside the running executable when none was set. Info.plist is
 * read on first use and cached until setMainPath clears the cache. One mutex guards both the path
 * and the cache.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/PropertyList.h"
#include "platform/runtime/WatchedStates.h"

#include <climits>
#include <unistd.h>

namespace platform {

namespace {

std::string executableDirectory() {
    char buffer[PATH_MAX];
    // A failed or empty read falls back to the current folder.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string exe(buffer, size_t(n));
    size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

} // namespace

Bundle& Bundle::main() {
    // Never deleted, so the bundle outlives static destruction; the watch is registered on the
    // first call only.
    static Bundle* bundle = new Bundle(); // lives for the process
    [[maybe_unused]] static const bool watched =
        WatchedStates::watch("the bundle's folder", [] { return bundle->path(); });
    return *bundle;
}

void Bundle::setMainPath(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = directory;
    infoLoaded_ = false;
    info_ = Value();
}

std::string Bundle::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pathLocked();
}

std::string Bundle::pathLocked() const {
    // The executable's folder is worked out on each call and never stored, so path_ stays empty.
    if (path_.empty()) return joinPath(executableDirectory(), "resources");
    return path_;
}

std::string Bundle::pathForResource(std::string_view name, std::string_view ext) const {
    if (name.empty()) return {};
    std::string file(name);
    if (!ext.empty()) {
        // "plist" and ".plist" both give "name.plist".
        if (ext.front() != '.') file += '.';
        file += ext;
    }
    std::string full = joinPath(path(), file);
    // A missing file gives an empty string.
    return fileExists(full) ? full : std::string();
}

Value Bundle::infoDictionary() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!infoLoaded_) {
        std::string infoPath = joinPath(pathLocked(), "Info.plist");
        // A missing Info.plist caches an empty Value, so it is not looked for again until
        // setMainPath.
        info_ = fileExists(infoPath) ? PropertyList::readFile(infoPath) : Value();
        infoLoaded_ = true;
    }
    return info_;
}

Value Bundle::objectForInfoKey(std::string_view key) {
    return infoDictionary().get(key);
}

Value Bundle::loadPlist(std::string_view name) const {
    std::string file = pathForResource(name, "plist");
    if (file.empty()) return {};
    return PropertyList::readFile(file);
}

} // namespace platform
