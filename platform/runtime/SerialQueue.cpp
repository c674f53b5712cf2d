/*
 * Runs closures one at a time, in queue order, on a single named worker thread. async appends
 * under the mutex and wakes the worker; sync builds its own completion flag on top of async. The
 * worker marks running_ around each task and signals idle_ when the queue drains, which is what
 * waitUntilIdle waits for. The destructor sets stopping_, but the worker leaves only once the
 * deque is empty, so queued work still runs before the join.
 */
#include "platform/runtime/SerialQueue.h"

#include "platform/runtime/WatchedStates.h"

#include <pthread.h>

namespace platform {

SerialQueue::SerialQueue(std::string name, bool livesForTheRun)
    : name_(std::move(name)), livesForTheRun_(livesForTheRun) {
    // The thread starts in the body, after every member that work() reads has been initialized.
    thread_ = std::thread([this] { work(); });
}

SerialQueue::~SerialQueue() {
    std::function<void(TestMoment)> hook;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        hook = testHook_;
    }
    wake_.notify_one();
    // Called without the lock and after the wake, so a test holding here does not stop the
    // remaining tasks from running.
    if (hook) hook(TestMoment::Stopping);
    if (thread_.joinable()) thread_.join();
}

void SerialQueue::async(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialQueue::sync(const std::function<void()>& task) {
    if (isCurrent()) {
        task();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    // The closure refers to this frame's locals; the wait below keeps them alive until it sets
    // done.
    async([&] {
        task();
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == thread_.get_id();
}

void SerialQueue::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] {
        const bool idle = tasks_.empty() && !running_;
        if (!idle && testHook_) testHook_(TestMoment::IdleWaits);
        return idle;
    });
}

void SerialQueue::setTestHook(std::function<void(TestMoment)> hook) {
    std::lock_guard lock(mutex_);
    testHook_ = std::move(hook);
}

void SerialQueue::work() {
    // The thread is known by the queue's name in the log and the system's tools (which
    // keep 15 characters of it).
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    if (livesForTheRun_) WatchedStates::threadKeptForTheRun();
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        // Work queued before the queue went away still runs: it may close files.
        if (tasks_.empty()) return;
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        running_ = true;
        lock.unlock();
        task();
        // Destroys the task's captures before relocking, so a destructor that queues more work
        // does not deadlock on mutex_.
        task = nullptr;
        lock.lock();
        running_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
}

} // namespace platform
