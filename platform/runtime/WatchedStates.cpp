#include "platform/runtime/WatchedStates.h"

#include "platform/runtime/WaitGate.h"

#include <chrono>
#include <mutex>
#include <set>
#include <unistd.h>
#include <thread>
#include <utility>

namespace platform {

namespace {

struct Watched {
    std::string name;
    WatchedStates::Describe describe;
    std::optional<std::string> asMade;
};

struct Work {
    std::string name;
    std::function<bool()> atRest;
};

struct Registry {
    std::mutex mutex;
    std::vector<Watched> states;
    std::vector<Work> work;
    bool tellAsMade = false;
    bool checked = true;
    std::set<long> keptThreads;
};

Registry& registry() {
    // not watched: the list of what is watched itself (lives for the process: a state may register late)
    static Registry* shared = new Registry();
    return *shared;
}

} // namespace

bool WatchedStates::watch(std::string name, Describe describe) {
    auto& r = registry();
    bool tell = false;
    {
        std::lock_guard lock(r.mutex);
        if (!r.checked) return true;
        tell = r.tellAsMade;
    }
    // Told outside the lock: the description may make another state, which registers.
    std::optional<std::string> asMade;
    if (tell) asMade = describe();
    std::lock_guard lock(r.mutex);
    if (r.checked) r.states.push_back({std::move(name), std::move(describe), std::move(asMade)});
    return true;
}

void WatchedStates::checkNothing() {
    auto& r = registry();
    Registry letGo;
    {
        std::lock_guard lock(r.mutex);
        r.checked = false;
        std::swap(letGo.states, r.states);
        std::swap(letGo.work, r.work);
        std::swap(letGo.keptThreads, r.keptThreads);
    }
    // What was let go is freed as letGo ends, outside the lock.
}

void WatchedStates::tellAsMade() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.tellAsMade = true;
}

std::vector<WatchedStates::Text> WatchedStates::look() {
    std::vector<Watched> states;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        states = r.states;
    }
    std::vector<Text> texts;
    texts.reserve(states.size());
    // Described outside the registry's lock: a description may make a state that registers.
    for (auto& state : states)
        texts.push_back({state.name, state.describe(), state.asMade});
    return texts;
}

bool WatchedStates::settleFirst(std::string name, std::function<bool()> atRest) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.checked) r.work.push_back({std::move(name), std::move(atRest)});
    return true;
}

void WatchedStates::threadKeptForTheRun() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (r.checked) r.keptThreads.insert(long(gettid()));
}

bool WatchedStates::keptForTheRun(long threadId) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.keptThreads.count(threadId) > 0;
}

std::vector<std::string> WatchedStates::settle(double bound) {
    std::vector<Work> work;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        work = r.work;
    }
    const WaitGate::Opened gate(bound);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(bound);
    std::vector<std::string> busy;
    while (true) {
        busy.clear();
        for (const auto& one : work)
            if (!one.atRest()) busy.push_back(one.name);
        if (busy.empty() || std::chrono::steady_clock::now() >= deadline) return busy;
        // The pace of the looks: the work ends on its own threads, not on this one.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace platform
