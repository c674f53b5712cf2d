/*
 * Turns the outcome of a text-message compose screen into a notice text and, for a message sent in
 * the ordinary mode, passes its body and recipient to one reporter callback. That reporter is
 * shared by every SMSDelegate, set through setSentReporter and guarded by its own mutex.
 */
#include "app/SMSDelegate.h"

#include "app/Text.h"
#include "app/UIController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"

#include <mutex>

namespace kavo {

namespace {

struct Reporter {
    std::mutex mutex;
    std::function<void(const std::string&, const std::string&)> report;
};

Reporter& reporter() {
    static Reporter shared;
    return shared;
}

[[maybe_unused]] const bool kReporterWatched = platform::WatchedStates::watch("the text report", [] {
    std::lock_guard lock(reporter().mutex);
    return std::string(reporter().report ? "set" : "none");
});

} // namespace

// Cancelled and Failed give the same key whatever the mode. Only Sent chooses a key by mode, with
// any mode other than registration or request getting the plain success text.
const char* SMSDelegate::resultTextKey(platform::SmsResult result, int mode) {
    switch (result) {
    case platform::SmsResult::Cancelled:
        return "KAVO_cancelSendMessage";
    case platform::SmsResult::Failed:
        return "KAVO_cantSendMessage";
    case platform::SmsResult::Sent:
        break;
    }
    if (mode == kModeRegistration) return "KAVO_sendMessageRegistrySuccess";
    if (mode == kModeRequest) return "KAVO_requestSendMessageSuccess";
    return "KAVO_sendMessageSuccess";
}

void SMSDelegate::messageComposeDidFinish(platform::SmsResult result, const std::string& body,
                                          const std::string& recipient) const {
    // Registration and request sends are not reported. A notice is posted below for every result,
    // reported or not.
    if (result == platform::SmsResult::Sent && mode_ != kModeRegistration && mode_ != kModeRequest) {
        std::function<void(const std::string&, const std::string&)> report;
        {
            std::lock_guard lock(reporter().mutex);
            report = reporter().report;
        }
        // Called after the lock is released, so the reporter may itself call setSentReporter
        // without deadlocking.
        if (report)
            report(body, recipient);
        else
            platform::log("SMSDelegate: no reporter for a sent message");
    }
    UIController::postNotice(text(resultTextKey(result, mode_)));
}

void SMSDelegate::setSentReporter(std::function<void(const std::string&, const std::string&)> report) {
    std::lock_guard lock(reporter().mutex);
    reporter().report = std::move(report);
}

} // namespace kavo
