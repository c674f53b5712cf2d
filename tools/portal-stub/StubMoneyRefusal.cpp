#include "tools/portal-stub/StubMoneyRefusal.h"

#include "platform/runtime/Log.h"

#include <atomic>

namespace portalstub {

namespace {

// Set once before the stub serves, read by any thread that refuses.
std::atomic<void (*)()> hookNow{nullptr};

} // namespace

void StubMoneyRefusal::refuse(const std::string& change, const std::string& why) {
    platform::log(std::string(kLine) + change + ": " + why);
    if (auto* hook = hookNow.load(std::memory_order_acquire)) hook();
}

void StubMoneyRefusal::setHook(void (*hook)()) {
    hookNow.store(hook, std::memory_order_release);
}

} // namespace portalstub
