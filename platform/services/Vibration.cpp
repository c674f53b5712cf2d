/*
 * Counts vibrate calls in an atomic, logging each one, so tests can read or reset the count and
 * the watched-state hook can report it.
 */
#include "platform/services/Vibration.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<int> vibrations{0};
[[maybe_unused]] const bool kVibrationsWatched =
    WatchedStates::watch("the vibrations", [] { return std::to_string(vibrations.load()); });
} // namespace

void Vibration::vibrate() {
    ++vibrations;
    log("Vibration: buzz");
}

int Vibration::count() {
    return vibrations.load();
}

void Vibration::clearRecord() {
    vibrations = 0;
}

} // namespace platform
