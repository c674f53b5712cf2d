#include "platform/runtime/WatchedStates.h"

#include "platform/runtime/WaitGate.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {

struct Watched {
    std::string name;
    WatchedStates::Describe describe;
};

struct Work {
    std::string name;
    std::function<bool()> atRest;
};

struct Registry {
    std::mutex mutex;
    std::vector<Watched> states;
    std::vector<Work> work;
};

Registry& registry() {
    // not watched: the list of what is watched itself (lives for the process: a state may register late)
    static Registry* shared = new Registry();
    return *shared;
}

} // namespace

bool WatchedStates::watch(std::string name, Describe describe) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.states.push_back({std::move(name), std::move(describe)});
    return true;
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
        texts.push_back({state.name, state.describe()});
    return texts;
}

bool WatchedStates::settleFirst(std::string name, std::function<bool()> atRest) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.work.push_back({std::move(name), std::move(atRest)});
    return true;
}

std::vector<std::string> WatchedStates::settle(double bound) {
    std::vector<Work> work;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        work = r.work;
    }
    const WaitGate::Opened gate;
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
