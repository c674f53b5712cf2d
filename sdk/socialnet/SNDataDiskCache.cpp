/*
 * Caches response bytes per URL in two layers: a cost-limited memory cache and files on disk whose
 * entries an SNCacheIndex keeps. The index decides which files exist and calls back through the
 * delegate methods to write or delete them; writes are queued on fileQueue_ and held in
 * pendingWrites_ until done, so a read in between still finds the bytes. Reads try memory, then a
 * pending write, then the file, whose size must match the index entry. One shared instance is made
 * lazily under a mutex.
 */
#include "sdk/socialnet/SNDataDiskCache.h"

#include "platform/foundation/FileSystem.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"
#include "sdk/socialnet/SNSession.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace socialnet {

namespace {

// Bytes go through unsigned char, so values above 127 are valid input to std::tolower.
std::string asciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// As SQL LIKE "%fragment%" without wildcards in the fragment: ASCII letters in any case.
bool containsIgnoringCase(const std::string& text, const std::string& fragment) {
    // For example, "/feed?Access_Token=x" contains "access_token".
    return asciiLower(text).find(asciiLower(fragment)) != std::string::npos;
}

bool writeCacheFile(const std::string& path, const std::string& data) {
    // Truncates any older file of the same name; 0600 limits it to the owner, and O_CLOEXEC keeps
    // the descriptor from child processes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        platform::log("SNDiskCache: cannot write " + path);
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // An interrupted write is retried; any other error, or a write of zero bytes, ends the
        // loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    if (done == data.size()) return true;
    // A partial file is deleted, so a later read finds no file rather than a short one.
    platform::log("SNDiskCache: could not write all of " + path);
    ::unlink(path.c_str());
    return false;
}

} // namespace

namespace {

// The mutex guards only this pointer; the cache itself is used without it.
struct Shared {
    std::mutex mutex;
    // Never destroyed: connections may still finish while the process exits.
    SNDataDiskCache* cache = nullptr;
};

Shared& shared() {
    static Shared* instance = new Shared();
    // Registered the first time shared() runs; the reporter takes the same lock.
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the social network's disk cache", [] {
        std::lock_guard lock(instance->mutex);
        return instance->cache ? "in " + instance->cache->dataCachePath() : std::string("not made");
    });
    return *instance;
}

} // namespace

SNDataDiskCache& SNDataDiskCache::sharedCache() {
    std::lock_guard lock(shared().mutex);
    // Made on first use under the lock, in the platform caches directory, and freed only by
    // resetSharedCacheForTesting.
    if (!shared().cache)
        shared().cache = new SNDataDiskCache(platform::joinPath(platform::cachesDirectory(), kFolderName));
    return *shared().cache;
}

void SNDataDiskCache::resetSharedCacheForTesting(const std::string& folder) {
    std::lock_guard lock(shared().mutex);
    // References from earlier sharedCache calls must not be used after this; an empty folder
    // leaves none, so the next sharedCache makes the default one.
    delete shared().cache;
    shared().cache = folder.empty() ? nullptr : new SNDataDiskCache(folder);
}

SNDataDiskCache::SNDataDiskCache(const std::string& folder) : dataCachePath_(folder) {
    platform::createDirectories(dataCachePath_);
    cacheIndex_ = SNCacheIndex::initWithCacheFolder(dataCachePath_);
    // Without an index the cache is memory-only: every later use of cacheIndex_ checks it.
    if (cacheIndex_) {
        cacheIndex_->setDiskCapacity(kDiskCapacity);
        cacheIndex_->setDelegate(this);
    }
    inMemoryCache_.setTotalCostLimit(kMemoryCapacity);
}

SNDataDiskCache::~SNDataDiskCache() {
    // Unhooked first, so the index cannot call back into this cache while it is released.
    if (cacheIndex_) cacheIndex_->setDelegate(nullptr);
    cacheIndex_.reset();
}

std::optional<std::string> SNDataDiskCache::dataForURL(const std::string& url) {
    std::optional<std::string> data;
    try {
        data = inMemoryCache_.object(url);
        // Asked even when memory answers: it marks the entry used.
        auto file = cacheIndex_ ? cacheIndex_->fileForKey(url) : std::nullopt;
        // Disk is consulted only on a memory miss that the index knows; a memory hit still touched
        // the index above.
        if (!data && file) {
            // A queued write answers from its bytes, since its file may not exist yet or be partly
            // written.
            if (auto queued = pendingWrite(file->name)) {
                data = *queued;
            } else {
                data = platform::readTextFile(platform::joinPath(dataCachePath_, file->name));
                // A file that is gone or was cut short (files are written without a disk
                // sync) is a miss, and its entry goes.
                if (!data || data->size() != file->size) {
                    platform::log("SNDiskCache: dropping the entry of a missing or damaged file");
                    data.reset();
                    cacheIndex_->removeEntryForKey(url);
                }
            }
            // Cost is the byte count, as in setDataForURL.
            if (data) inMemoryCache_.setObject(url, *data, data->size());
        }
    } catch (const std::exception& error) {
        platform::log(std::string("SNDiskCache error: ") + error.what());
    }
    return data;
}

void SNDataDiskCache::setDataForURL(const std::string& data, const std::string& url) {
    try {
        // Index first: storing may call cacheIndexWriteFileWithName, which queues the file.
        if (cacheIndex_) cacheIndex_->storeFileForKey(url, data);
        inMemoryCache_.setObject(url, data, data.size());
    } catch (const std::exception& error) {
        platform::log(std::string("SNDiskCache error: ") + error.what());
    }
}

void SNDataDiskCache::removeDataForUrl(const std::string& url) {
    inMemoryCache_.removeObject(url);
    if (cacheIndex_) cacheIndex_->removeEntryForKey(url);
}

void SNDataDiskCache::removeDataForSession(const SNSession& session) {
    removeDataForToken(session.accessToken());
}

void SNDataDiskCache::removeDataForToken(const std::string& accessToken) {
    if (cacheIndex_) {
        cacheIndex_->removeEntries(std::string("access_token"), true);
        if (!accessToken.empty()) cacheIndex_->removeEntries(accessToken, false);
    }
    // Memory too: a signed-out session's data must not be answered from there.
    inMemoryCache_.removeObjectsIf([&](const std::string& url) {
        // Memory drops every URL without an access token, plus those holding this token; for
        // example with token "abc", "/img.png" and "/feed?access_token=abc" go while
        // "/feed?access_token=xyz" stays.
        return !containsIgnoringCase(url, "access_token") ||
               (!accessToken.empty() && containsIgnoringCase(url, accessToken));
    });
}

// Checks the disk only, ignoring queued writes.
bool SNDataDiskCache::doesFileExist(const std::string& name) const {
    return platform::fileExists(platform::joinPath(dataCachePath_, name));
}

std::shared_ptr<const std::string> SNDataDiskCache::pendingWrite(const std::string& name) {
    std::lock_guard lock(pendingWritesMutex_);
    auto it = pendingWrites_.find(name);
    // A shared pointer, so the caller keeps the bytes even if the write finishes and its entry is
    // erased.
    return it == pendingWrites_.end() ? nullptr : it->second;
}

void SNDataDiskCache::cacheIndexWriteFileWithName(SNCacheIndex&, const std::string& name, const std::string& data) {
    // One copy shared by the map and the queued task.
    auto bytes = std::make_shared<const std::string>(data);
    {
        // Until the file is written, lookups are answered from here.
        std::lock_guard lock(pendingWritesMutex_);
        pendingWrites_[name] = bytes;
    }
    std::string path = platform::joinPath(dataCachePath_, name);
    fileQueue_.async([this, path, name, bytes] {
        // Written in place without a disk sync: a file lost or cut short by a crash is
        // only a miss (see dataForURL).
        writeCacheFile(path, *bytes);
        std::lock_guard lock(pendingWritesMutex_);
        auto it = pendingWrites_.find(name);
        // Erased only if still the same bytes: a newer write of the same name queued meanwhile
        // keeps its entry.
        if (it != pendingWrites_.end() && it->second == bytes) pendingWrites_.erase(it);
    });
}

void SNDataDiskCache::cacheIndexDeleteFileWithName(SNCacheIndex&, const std::string& name) {
    {
        std::lock_guard lock(pendingWritesMutex_);
        // Dropped at once, so reads stop finding the bytes before the file goes; the removal runs
        // on the same queue as writes.
        pendingWrites_.erase(name);
    }
    std::string path = platform::joinPath(dataCachePath_, name);
    fileQueue_.async([path] { platform::removeFile(path); });
}

void SNDataDiskCache::waitUntilIdle() {
    // The index queue may queue file work, and file work queues nothing.
    if (cacheIndex_) cacheIndex_->databaseQueue().waitUntilIdle();
    // Once both return, queued file work has run and its pending entries are erased.
    fileQueue_.waitUntilIdle();
}

} // namespace socialnet
