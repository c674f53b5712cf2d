#include "platform/runtime/WatchedStates.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

struct Watched {
    std::string name;
    WatchedStates::Describe describe;
};

struct Registry {
    std::mutex mutex;
    std::vector<Watched> states;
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

} // namespace platform
