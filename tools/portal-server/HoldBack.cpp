/*
 * Delays each given step by a fixed time and runs it on one worker thread. add stamps a step with
 * its due time and queues it. run waits for the head's time, then, when a gate exists, for the
 * gate to open, and runs the step with the mutex released. stop marks the queue stopped, clears
 * it, wakes every wait, including the gate's, and joins the thread.
 */
#include "tools/portal-server/HoldBack.h"

#include <cstdlib>

namespace portalserver {

double HoldBack::delayFromEnvironment() {
    const char* seconds = std::getenv("KAVO_PORTAL_HOLD_BACK");
    if (!seconds || !*seconds) return 0;
    // atof gives 0 for text that is not a number, and a negative value is turned into 0, so "abc"
    // and "-2" both mean no delay.
    const double delay = std::atof(seconds);
    return delay > 0 ? delay : 0;
}

HoldBack::HoldBack(double seconds)
    : delay_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds))),
      gate_(platform::WaitGate::fromEnvironment()), thread_([this] { run(); }) {}

HoldBack::~HoldBack() {
    stop();
}

bool HoldBack::add(Step step) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return false;
        queue_.push_back({Clock::now() + delay_, std::move(step)});
    }
    changed_.notify_all();
    return true;
}

void HoldBack::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        queue_.clear();
    }
    stopping_.store(true, std::memory_order_release);
    changed_.notify_all();
    if (gate_) gate_->wakeAll();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void HoldBack::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
        if (stopped_) return;
        const Clock::time_point due = queue_.front().due;
        // This returns true only when stopped. The head stays the earliest step, because every
        // step waits the same delay.
        if (changed_.wait_until(lock, due, [this] { return stopped_; })) return;
        if (gate_) {
            // Its time came; it goes once a test waits for a state (at once while one does).
            lock.unlock();
            // stopping_ is atomic, so the gate's wait sees stop() without taking mutex_.
            gate_->waitOpen(stopping_);
            lock.lock();
            if (stopped_) return;
        }
        Step step = std::move(queue_.front().step);
        queue_.pop_front();
        // A step takes the server's own locks: none of it runs under this one.
        lock.unlock();
        step();
        // The step is cleared before relocking, so what it captured is destroyed outside the lock.
        step = nullptr;
        lock.lock();
    }
}

} // namespace portalserver
