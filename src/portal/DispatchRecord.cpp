/*
 * Records, while turned on, the ids of arriving commands in arrival order, adding them on the main
 * thread; start and stop both empty the record, and a new connection empties it so only that
 * connection's commands remain.
 */
#include "portal/DispatchRecord.h"

#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"

namespace kavo {

DispatchRecord& DispatchRecord::shared() {
    static DispatchRecord record;
    // Main thread only, as the checks between tests are.
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the dispatch record", [] {
        return std::string(record.recording_ ? "recording, " : "") + std::to_string(record.commands_.size()) +
               " commands";
    });
    return record;
}

void DispatchRecord::start() {
    commands_.clear();
    recording_ = true;
}

void DispatchRecord::stop() {
    recording_ = false;
    commands_.clear();
}

void DispatchRecord::connected() {
    if (!recording_) return;
    platform::runOnMainThread([this] {
        if (recording_) commands_.clear();
    });
}

void DispatchRecord::arrived(int16_t commandId) {
    if (!recording_) return;
    platform::runOnMainThread([this, commandId] {
        // Checked again because a stop that runs after this hop was posted must leave the record
        // empty.
        if (recording_) commands_.push_back(commandId);
    });
}

} // namespace kavo
