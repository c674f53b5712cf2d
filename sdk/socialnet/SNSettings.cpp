/*
 * Holds two process-wide switches for the social network SDK: an optional set of logging
 * behaviors, and whether the install is published automatically, which starts as true. Every
 * getter and setter locks the one mutex in the shared Switches record, so a call from any thread
 * reads or writes a whole value.
 */
#include "sdk/socialnet/SNSettings.h"

#include "platform/runtime/WatchedStates.h"

#include <mutex>

namespace socialnet {

namespace {

// Read on the request threads of later work as well as on the main thread.
struct Switches {
    std::mutex mutex;
    std::optional<SNSettings::Behaviors> behaviors;
    bool autoPublishInstall = true;
};

Switches& switches() {
    static Switches shared;
    // The static initializer runs only on the first call to switches(), so the text dump of both
    // switches is registered with WatchedStates exactly once.
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the social network's switches", [] {
        std::lock_guard lock(shared.mutex);
        std::string text = shared.autoPublishInstall ? "publishes the install" : "does not publish the install";
        if (!shared.behaviors) return text + "\nno logging behaviors set";
        text += "\nlogging";
        for (const auto& behavior : *shared.behaviors)
            text += " " + behavior;
        return text;
    });
    return shared;
}

} // namespace

std::optional<SNSettings::Behaviors> SNSettings::loggingBehavior() {
    std::lock_guard lock(switches().mutex);
    return switches().behaviors;
}

void SNSettings::setLoggingBehavior(std::optional<Behaviors> behaviors) {
    std::lock_guard lock(switches().mutex);
    switches().behaviors = std::move(behaviors);
}

bool SNSettings::isLoggingBehaviorOn(const std::string& behavior) {
    std::lock_guard lock(switches().mutex);
    // While no behaviors are set (nullopt), every query answers false, just as an empty set would.
    return switches().behaviors && switches().behaviors->count(behavior) != 0;
}

bool SNSettings::shouldAutoPublishInstall() {
    std::lock_guard lock(switches().mutex);
    return switches().autoPublishInstall;
}

void SNSettings::setShouldAutoPublishInstall(bool on) {
    std::lock_guard lock(switches().mutex);
    switches().autoPublishInstall = on;
}

} // namespace socialnet
