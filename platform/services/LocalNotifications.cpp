/*
 * Keeps an in-process list of scheduled local notifications. schedule appends to it, cancelAll
 * empties it, and scheduled returns a copy, all under one mutex. The list is registered as a
 * watched state, so a test that leaves notifications scheduled fails itself.
 */
#include "platform/services/LocalNotifications.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"

#include <mutex>

namespace platform {

namespace {
std::mutex& listMutex() {
    static std::mutex mutex; // not watched: a lock, free between tests
    return mutex;
}
std::vector<LocalNotification>& list() {
    static auto* notifications = new std::vector<LocalNotification>();
    return *notifications;
}

[[maybe_unused]] const bool kListWatched = WatchedStates::watch("the scheduled notifications", [] {
    std::lock_guard<std::mutex> lock(listMutex());
    std::string text;
    for (const auto& notification : list())
        text += std::to_string(notification.fireDate) + " " + notification.body + "\n";
    return text;
});
} // namespace

void LocalNotifications::schedule(const LocalNotification& notification) {
    log("LocalNotifications: scheduled \"" + notification.body + "\"");
    std::lock_guard<std::mutex> lock(listMutex());
    // Appends without checking for duplicates: scheduling the same notification twice keeps two
    // entries.
    list().push_back(notification);
}

void LocalNotifications::cancelAll() {
    std::lock_guard<std::mutex> lock(listMutex());
    list().clear();
}

std::vector<LocalNotification> LocalNotifications::scheduled() {
    std::lock_guard<std::mutex> lock(listMutex());
    return list();
}

} // namespace platform
