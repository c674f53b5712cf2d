/*
 * Keeps one process-wide list of shared Province pointers, guarded by a mutex that every reader
 * and writer takes through shared(). list hands out a copy, setList replaces the whole list, and
 * addIfUnknown appends a province only when its id is new. getProviceNameWithId turns an id into a
 * name and falls back to the number itself. A watcher registered during static initialization
 * prints one name per entry.
 */
#include "platform/runtime/WatchedStates.h"
#include "portal/model/Province.h"

#include <mutex>

namespace kavo {

namespace {

struct ProvinceList {
    std::mutex mutex;
    std::vector<std::shared_ptr<Province>> provinces;
};

// The function-local static is built on first call, so the watcher registration below can use it
// during static initialization.
ProvinceList& shared() {
    static ProvinceList list;
    return list;
}

[[maybe_unused]] const bool kProvincesWatched = platform::WatchedStates::watch("the provinces", [] {
    std::lock_guard lock(shared().mutex);
    std::string text;
    for (const auto& province : shared().provinces)
        text += (province ? province->name() : std::string("none")) + "\n";
    return text;
});

// Walks from the last entry down; ids compare as unsigned bytes.
std::shared_ptr<Province> findLocked(const std::vector<std::shared_ptr<Province>>& provinces, int8_t pId) {
    // The caller must hold the mutex; with duplicate ids from setList, the last one wins.
    for (auto it = provinces.rbegin(); it != provinces.rend(); ++it) {
        if (*it && uint8_t((*it)->pId()) == uint8_t(pId)) return *it;
    }
    return nullptr;
}

} // namespace

std::vector<std::shared_ptr<Province>> Province::list() {
    std::lock_guard lock(shared().mutex);
    return shared().provinces;
}

void Province::setList(std::vector<std::shared_ptr<Province>> provinces) {
    std::lock_guard lock(shared().mutex);
    shared().provinces = std::move(provinces);
}

bool Province::addIfUnknown(int8_t pId, const std::string& name) {
    // An id of -1 casts to 0xFF and is refused like an id already present; both return false.
    if (uint8_t(pId) == 0xFF) return false;
    std::lock_guard lock(shared().mutex);
    // The check and the push share one lock, so two callers cannot both add the same id.
    if (findLocked(shared().provinces, pId)) return false;
    shared().provinces.push_back(std::make_shared<Province>(pId, name));
    return true;
}

std::string Province::getProviceNameWithId(int8_t pId) {
    std::lock_guard lock(shared().mutex);
    if (auto province = findLocked(shared().provinces, pId)) return province->name();
    // Falls back to the signed decimal: an id compared as byte 200 prints as "-56".
    return std::to_string(int(pId));
}

} // namespace kavo
