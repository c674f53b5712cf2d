/*
 * Records a connection listener's callbacks in order, with each message's command id and data kept
 * in a second list, all under one mutex. Test threads wait on changed_ for a count of events or
 * messages, bounded by a timeout, with the wait gate open while they wait. clear empties both
 * lists, so counts start again from zero.
 */
#include "tests/support/RecordingListener.h"

#include "platform/runtime/WaitGate.h"

#include <algorithm>
#include <chrono>

namespace kavo::test {

void RecordingListener::record(Event event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    // Notified after unlocking, so woken waiters do not block on the mutex at once.
    changed_.notify_all();
}

void RecordingListener::onConnectionOK() {
    record(Event::ConnectionOK);
}
void RecordingListener::onConnectionFail() {
    record(Event::ConnectionFail);
}
void RecordingListener::onDisconnected() {
    record(Event::Disconnected);
}

void RecordingListener::onMessage(Message& message) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back({message.commandId(), message.data()});
        // Both lists change together, so a waiter on either sees the message.
        events_.push_back(Event::Message);
    }
    changed_.notify_all();
    // The hook runs outside the lock, so it may call back into this listener without deadlocking.
    if (hook_) hook_(message);
}

std::vector<RecordingListener::Event> RecordingListener::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

int RecordingListener::count(Event event) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(events_.begin(), events_.end(), event));
}

int RecordingListener::ends() const {
    // Both kinds of end count, each taken under its own lock.
    return count(Event::ConnectionFail) + count(Event::Disconnected);
}

bool RecordingListener::waitFor(Event event, int count, double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a wait for a state
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(timeout),
                             [&] { return std::count(events_.begin(), events_.end(), event) >= count; });
}

bool RecordingListener::waitForEnd(double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a wait for a state
    std::unique_lock<std::mutex> lock(mutex_);
    // True at the first end of either kind; unlike waitFor it takes no count.
    return changed_.wait_for(lock, std::chrono::duration<double>(timeout), [&] {
        return std::count(events_.begin(), events_.end(), Event::ConnectionFail) +
                   std::count(events_.begin(), events_.end(), Event::Disconnected) >
               0;
    });
}

std::vector<RecordedMessage> RecordingListener::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

bool RecordingListener::waitForMessages(size_t count, double timeout) {
    const platform::WaitGate::Opened gate(timeout); // a wait for a state
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(timeout), [&] { return messages_.size() >= count; });
}

void RecordingListener::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
    messages_.clear();
}

} // namespace kavo::test
