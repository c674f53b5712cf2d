// The once-per-process install announcement of SNSettings.

#include "platform/foundation/UserDefaults.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/Pasteboard.h"
#include "sdk/socialnet/SNGraphObject.h"
#include "sdk/socialnet/SNRequestConnection.h"
#include "sdk/socialnet/SNSession.h"
#include "sdk/socialnet/SNSettings.h"

#include <exception>
#include <mutex>

namespace socialnet {

namespace {

// The wait passed to performAfterDelay before publishInstall runs; autoPublishInstall itself sends
// nothing.
constexpr double kDelay = 0.1;
// Name of the pasteboard whose string, when present and non-empty, is sent as the event's
// "attribution" field.
constexpr const char* kAttributionPasteboard = "sn_app_attribution";

// Once-per-process guard: spent is flipped under the mutex, so concurrent callers schedule at most
// one publish. resetInstallPingForTesting and a failed post both clear it again.
struct OnceToken {
    std::mutex mutex;
    bool spent = false;
};

// Both statics are built on the first call, so the state watch is registered once, reporting
// "sent" or "not sent" from the same token under its mutex.
OnceToken& installPing() {
    static OnceToken token;
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the install announcement", [] {
        std::lock_guard lock(token.mutex);
        return std::string(token.spent ? "sent" : "not sent");
    });
    return token;
}

// The key carries the app id, so each app id keeps its own last-ping record.
std::string lastPingKey(const std::string& appID) {
    return "com.socialnet.sdk:lastAttributionPing" + appID;
}

// Stores now() under the app's key. publishInstall returns early once any value is stored there,
// so this ends announcements for that app id in later processes too.
void storePingDate(const std::string& appID) {
    auto& defaults = platform::UserDefaults::standard();
    defaults.setObject(platform::Value::date(SNSession::now()), lastPingKey(appID));
    defaults.synchronize();
}

// A bool is taken as is and a number is true when its integer value is nonzero; anything else, a
// string or a missing key included, is false. For example, 1 gives true and "true" gives false.
bool isTrue(const SNValue& value) {
    return value.isBool() ? value.boolValue() : value.isNumber() && value.number()->int64Value() != 0;
}

} // namespace

void SNSettings::autoPublishInstall(const std::optional<std::string>& appID) {
    // The token is spent before the delayed call runs, so a second call made during the delay
    // schedules nothing.
    if (!shouldAutoPublishInstall()) return;
    {
        std::lock_guard lock(installPing().mutex);
        if (installPing().spent) return;
        installPing().spent = true;
    }
    platform::performAfterDelay(kDelay, [appID] { publishInstall(appID); });
}

void SNSettings::resetInstallPingForTesting() {
    std::lock_guard lock(installPing().mutex);
    installPing().spent = false;
}

// Resolves the app id, skips apps already announced or with nothing to report, asks the server
// whether the app supports attribution, then posts a MOBILE_APP_INSTALL event.
void SNSettings::publishInstall(const std::optional<std::string>& givenAppID) {
    try {
        std::string appID = givenAppID.value_or(SNSession::defaultAppID());
        // No app id was given and no default is known, so there is nothing to address the query
        // to.
        if (appID.empty()) return;
        platform::Value lastPing = platform::UserDefaults::standard().objectForKey(lastPingKey(appID));
        std::optional<std::string> attribution;
        if (auto* board = platform::Pasteboard::existing(kAttributionPasteboard); board && board->hasString())
            if (!board->string().empty()) attribution = board->string();
        std::optional<std::string> advertiser;
        if (std::string id = platform::AdvertisingId::identifier(); !id.empty()) advertiser = id;
        // Sent only with at least one identifier, and only while no ping date is stored for this
        // app id.
        if ((!attribution && !advertiser) || !lastPing.isNull()) return;

        auto query = std::make_shared<SNRequest>(nullptr, appID + "?fields=supports_attribution");
        query->startWithCompletionHandler(
            [appID, attribution, advertiser](SNRequestConnection&, const SNValue& result, const SNErrorPtr& error) {
                try {
                    // On a request error no date is stored, so a later process asks again.
                    if (error) return;
                    // A non-dictionary answer or a false flag still stores the date, so an app
                    // without attribution support is not asked again.
                    if (!result.isDictionary() || !isTrue(result.dictionary()->objectForKey("supports_attribution"))) {
                        storePingDate(appID);
                        return;
                    }
                    auto event = SNGraphObject::graphObject();
                    event->setObject("MOBILE_APP_INSTALL", "event");
                    if (attribution) event->setObject(*attribution, "attribution");
                    if (advertiser) event->setObject(*advertiser, "advertiser_id");
                    auto post = SNRequest::initForPost(nullptr, appID + "/activities", event);
                    post->startWithCompletionHandler(
                        [appID](SNRequestConnection&, const SNValue&, const SNErrorPtr& error) {
                            try {
                                // Success stores the date; a failed post re-arms the once token,
                                // so a later autoPublishInstall in this process can try again.
                                if (!error) {
                                    storePingDate(appID);
                                } else {
                                    resetInstallPingForTesting();
                                }
                            } catch (const std::exception& failure) {
                                platform::log(std::string("Failure after install publish: ") + failure.what());
                            }
                        });
                } catch (const std::exception& failure) {
                    platform::log(std::string("Failure during install publish: ") + failure.what());
                }
            });
    } catch (const std::exception& failure) {
        // Failures are logged, never passed on, since this runs from delayed work and request
        // callbacks.
        platform::log(std::string("Failure before/during install ping: ") + failure.what());
    }
}

} // namespace socialnet
