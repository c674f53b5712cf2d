/*
 * Records each text message a caller asks to compose and answers with the result a test chose, or
 * Failed when none was chosen. The chosen result and the record share one never-destroyed struct
 * under its own mutex, registered as a watched state. Completions are posted to the main thread.
 */
#include "platform/services/SmsComposer.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"

#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    std::optional<SmsResult> testResult;
    std::vector<SmsComposer::Request> requests;
};

State& state() {
    static auto* s = new State();
    return *s;
}

// The result a test chose and the texts composed.
[[maybe_unused]] const bool kStateWatched = WatchedStates::watch("the text composer", [] {
    State& shared = state();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // With nothing chosen and no requests the text is "no result set"; each request adds its body
    // on a new line.
    std::string text = shared.testResult ? std::to_string(int(*shared.testResult)) : std::string("no result set");
    for (const auto& request : shared.requests)
        text += "\n" + request.body;
    return text;
});

} // namespace

bool SmsComposer::canSendText() {
    // A test that chose the composer's answer stands in for a device that can send.
    std::lock_guard<std::mutex> lock(state().mutex);
    // Only a chosen result makes this true; the machine itself is never asked.
    return state().testResult.has_value();
}

void SmsComposer::present(const std::vector<std::string>& recipients, const std::string& body,
                          std::function<void(SmsResult)> completion) {
    SmsResult result = SmsResult::Failed;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        // Recorded before the result is known, even when the result is Failed or there is no
        // completion.
        state().requests.push_back(Request{recipients, body});
        if (state().testResult) result = *state().testResult;
    }
    if (result == SmsResult::Failed) log("SmsComposer: cannot send a text message from this machine");
    if (!completion) return;
    // The result is copied into the posted task, so a later setTestResult does not change this
    // answer.
    runOnMainThread([completion = std::move(completion), result] { completion(result); });
}

void SmsComposer::setTestResult(std::optional<SmsResult> result) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().testResult = result;
}

std::vector<SmsComposer::Request> SmsComposer::requests() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().requests;
}

// Empties the record only; a chosen result stays until setTestResult(std::nullopt).
void SmsComposer::clearRecord() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().requests.clear();
}

} // namespace platform
