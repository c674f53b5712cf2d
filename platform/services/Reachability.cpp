/*
 * Tells whether the network can be reached. A status a test forces process-wide comes first; then
 * loopback hosts always count as reachable; then any IPv4 interface that is up and not loopback.
 * startNotifier polls on a repeating timer and posts a change notification only when the status
 * differs from the last one seen. The forced status is a watched state.
 */
#include "platform/services/Reachability.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/runtime/WatchedStates.h"

#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace platform {

namespace {

// -1 when no status is forced, else the forced NetworkStatus.
std::atomic<int> forcedStatus{-1};
// The text is -1 when nothing is forced, else the forced status's int value.
[[maybe_unused]] const bool kForcedWatched =
    WatchedStates::watch("the network status a test forces", [] { return std::to_string(forcedStatus.load()); });

bool isLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

} // namespace

std::shared_ptr<Reachability> Reachability::forInternetConnection() {
    // An empty host is not loopback, so the internet check always reaches the interface scan.
    return std::shared_ptr<Reachability>(new Reachability(std::string()));
}

std::shared_ptr<Reachability> Reachability::reachabilityForHost(const std::string& host) {
    return std::shared_ptr<Reachability>(new Reachability(host));
}

Reachability::~Reachability() {
    // Stops the timer, whose callback holds a raw pointer to this object.
    stopNotifier();
}

void Reachability::setForcedStatus(std::optional<NetworkStatus> status) {
    forcedStatus = status ? static_cast<int>(*status) : -1;
}

NetworkStatus Reachability::interfaceStatus() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkStatus::NotReachable;
    NetworkStatus status = NetworkStatus::NotReachable;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // Only IPv4 addresses count: a machine with only IPv6 addresses reports NotReachable. A
        // usable interface is reported as WiFi, never WWAN.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        status = NetworkStatus::ReachableViaWiFi;
        break;
    }
    freeifaddrs(list);
    return status;
}

NetworkStatus Reachability::currentStatus() const {
    int forced = forcedStatus.load();
    // A forced status overrides the host check for every instance.
    if (forced >= 0) return static_cast<NetworkStatus>(forced);
    if (isLoopbackHost(host_)) return NetworkStatus::ReachableViaWiFi;
    return interfaceStatus();
}

bool Reachability::startNotifier() {
    // A second call while the timer is still valid keeps both the timer and lastStatus_.
    if (timer_ && timer_->isValid()) return true;
    // The baseline, so the first poll posts only if the status changed after start.
    lastStatus_ = currentStatus();
    // The timer must not keep this object alive: the owner decides when it goes.
    Reachability* self = this;
    timer_ = Timer::scheduled(kPollInterval, true, [self] { self->poll(); });
    return true;
}

void Reachability::stopNotifier() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void Reachability::poll() {
    NetworkStatus status = currentStatus();
    // An unchanged status posts nothing.
    if (status == lastStatus_) return;
    lastStatus_ = status;
    Value info = Value::emptyDictionary();
    info.set("status", static_cast<int>(status));
    // The notification carries the new status as an int under "status", with this object as its
    // sender.
    NotificationCenter::defaultCenter().post(kReachabilityChangedNotification, info, this);
}

} // namespace platform
