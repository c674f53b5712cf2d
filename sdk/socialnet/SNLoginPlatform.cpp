/*
 * Holds the process's current login platform, the hooks sessions use to open URLs, reach a system
 * account store and delete cookies. It starts as a built-in desktop implementation that has no
 * system account and cannot switch applications, and setCurrent swaps it under a mutex. current
 * hands out a shared pointer, so a caller keeps its platform even while another is installed.
 */
#include "sdk/socialnet/SNLoginPlatform.h"

#include "platform/foundation/HttpClient.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/services/UrlOpener.h"

#include <mutex>

namespace socialnet {

namespace {

// The desktop's answers: no application switching, no system account of the network.
class SystemLoginPlatform : public SNLoginPlatform {
public:
    bool isMultitaskingSupported() override { return false; }
    bool openURL(const std::string& url) override { return platform::UrlOpener::openURL(url); }
    bool hasSystemAccountType() override { return false; }
    void requestSystemAccountAccess(const std::string&, const std::vector<std::string>&,
                                    const std::optional<std::string>&, AccessCompletion completion) override {
        // Completes on the main thread with a default-constructed answer, keeping the asynchronous
        // shape callers expect.
        platform::runOnMainThread([completion] { completion({}); });
    }
    void renewSystemAccountCredentials(std::function<void(int, std::string)> completion) override {
        // Reports result 0 with an empty error text, which SNSession logs nothing for.
        platform::runOnMainThread([completion] { completion(0, {}); });
    }
    // A new login never sees the cookies of an earlier one.
    void deleteCookiesForHost(const std::string& host) override { platform::HttpClient::deleteCookies(host); }
};

struct Installed {
    std::mutex mutex;
    std::shared_ptr<SNLoginPlatform> platform = std::make_shared<SystemLoginPlatform>();
};

Installed& installed() {
    static Installed shared;
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the social network's login platform", [] {
        std::lock_guard lock(shared.mutex);
        // The cast tells the built-in platform from any installed one.
        return std::string(dynamic_cast<SystemLoginPlatform*>(shared.platform.get()) ? "the system's" : "another");
    });
    return shared;
}

} // namespace

std::shared_ptr<SNLoginPlatform> SNLoginPlatform::current() {
    std::lock_guard lock(installed().mutex);
    return installed().platform;
}

void SNLoginPlatform::setCurrent(std::shared_ptr<SNLoginPlatform> platform) {
    std::lock_guard lock(installed().mutex);
    // A null platform restores the built-in one, so current never returns null.
    installed().platform = platform ? std::move(platform) : std::make_shared<SystemLoginPlatform>();
}

} // namespace socialnet
