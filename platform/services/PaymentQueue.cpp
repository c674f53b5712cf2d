/*
 * Imitates a store's payment queue. addPayment gives each payment an id and queues it as pending.
 * It then posts two main-thread deliveries: the transaction as first made, and its outcome. The
 * outcome is taken from a test's choice, then an environment variable, then Failed.
 * finishTransaction removes a pending transaction and delivers it as removed.
 * restoreCompletedTransactions redelivers this run's purchases as Restored. Observers are called
 * on the main thread from a copy of the list, each checked again before its call. The queue's
 * contents and the test settings are watched; resetForTesting returns both to their starting
 * values.
 */
#include "platform/services/PaymentQueue.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/WatchedStates.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

std::mutex& settingsMutex() {
    static std::mutex mutex; // not watched: a lock, free between tests
    return mutex;
}
// A test's choice of outcome; nullopt falls back to the environment.
std::optional<StoreOutcome>& testOutcome() {
    static std::optional<StoreOutcome> outcome;
    return outcome;
}
// Atomic, so it is read and written without settingsMutex; it starts true.
std::atomic<bool> paymentsAllowed{true};

// What a test chose for the store's answer and whether payments may be made.
[[maybe_unused]] const bool kStoreWatched = WatchedStates::watch("the store's outcome and payments", [] {
    std::lock_guard<std::mutex> lock(settingsMutex());
    const auto& outcome = testOutcome();
    // With no outcome chosen and payments allowed, the text is "none allowed 1".
    return (outcome ? std::to_string(int(*outcome)) : std::string("none")) + " allowed " +
           std::to_string(paymentsAllowed.load());
});

// The outcome in force: a test's choice, then the developer's environment, then Failed.
StoreOutcome currentOutcome() {
    {
        // The lock covers only the test's choice, so getenv and log run without it.
        std::lock_guard<std::mutex> lock(settingsMutex());
        if (testOutcome()) return *testOutcome();
    }
    const char* env = std::getenv("KAVO_STORE_OUTCOME");
    std::string chosen = env ? env : "";
    if (chosen == "purchased") return StoreOutcome::Purchased;
    if (chosen == "cancelled") return StoreOutcome::Cancelled;
    // An unknown value is logged and treated as Failed; an empty or missing value, or "failed",
    // gives Failed silently.
    if (!chosen.empty() && chosen != "failed") log("PaymentQueue: unknown KAVO_STORE_OUTCOME " + chosen);
    return StoreOutcome::Failed;
}

double secondsSince1970() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string isoDate(double seconds) {
    // Fractional seconds are truncated and the date is in UTC: 0.9 gives "1970-01-01T00:00:00Z".
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::vector<uint8_t> makeReceipt(const PaymentTransaction& t) {
    // ordered_json keeps insertion order, so the receipt bytes always list product, quantity,
    // transactionId and date, in that order.
    nlohmann::ordered_json receipt;
    receipt["product"] = t.productIdentifier;
    receipt["quantity"] = t.quantity;
    receipt["transactionId"] = t.transactionIdentifier;
    receipt["date"] = isoDate(t.date);
    std::string text = receipt.dump();
    return std::vector<uint8_t>(text.begin(), text.end());
}

} // namespace

PaymentQueue& PaymentQueue::defaultQueue() {
    static auto* queue = new PaymentQueue(); // lives for the process: deliveries may be queued
    // Its observers, what waits to be delivered, this run's purchases and the products known.
    [[maybe_unused]] static const bool watched = WatchedStates::watch("the payment queue", [] {
        // The same mutex_ every member takes, so the text is read without a delivery changing it
        // halfway.
        std::lock_guard<std::mutex> lock(queue->mutex_);
        std::string text = std::to_string(queue->observers_.size()) + " observers, " +
                           std::to_string(queue->pending_.size()) + " pending, " +
                           std::to_string(queue->products_.size()) + " products";
        for (const auto& bought : queue->purchased_)
            text += "\nbought " + bought.productIdentifier + " " + bought.transactionIdentifier;
        return text;
    });
    return *queue;
}

bool PaymentQueue::canMakePayments() {
    return paymentsAllowed.load();
}

void PaymentQueue::setCanMakePayments(bool can) {
    paymentsAllowed = can;
}

void PaymentQueue::setOutcome(std::optional<StoreOutcome> outcome) {
    std::lock_guard<std::mutex> lock(settingsMutex());
    testOutcome() = outcome;
}

void PaymentQueue::addObserver(PaymentObserver* observer) {
    if (!observer) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A null observer is ignored, and adding the same one twice keeps a single entry.
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void PaymentQueue::removeObserver(PaymentObserver* observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Removing an observer that was never added changes nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

std::vector<PaymentObserver*> PaymentQueue::observersCopy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return observers_;
}

bool PaymentQueue::isObserver(PaymentObserver* observer) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void PaymentQueue::notify(const std::vector<PaymentTransaction>& transactions, bool removed) {
    // An observer removed by an earlier one during this delivery is not called.
    for (PaymentObserver* observer : observersCopy()) {
        // The loop runs over a copy, so an observer may add or remove observers during its
        // callback; one added mid-delivery waits for the next delivery.
        if (!isObserver(observer)) continue;
        if (removed)
            observer->removedTransactions(*this, transactions);
        else
            observer->updatedTransactions(*this, transactions);
    }
}

void PaymentQueue::deliver(std::vector<PaymentTransaction> transactions, bool removed) {
    // The transactions move into the posted task, so deliver returns before any observer sees
    // them.
    runOnMainThread([this, transactions = std::move(transactions), removed] { notify(transactions, removed); });
}

void PaymentQueue::addPayment(const std::string& productIdentifier, int quantity) {
    PaymentTransaction purchasing;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The id is 1000000000 plus the counter before its increment: a counter at 3 gives
        // "1000000003".
        purchasing.transactionIdentifier = std::to_string(1000000000ULL + nextTransaction_++);
    }
    purchasing.productIdentifier = productIdentifier;
    // A quantity below 1 becomes 1: 0 or -2 give 1.
    purchasing.quantity = std::max(1, quantity);
    purchasing.date = secondsSince1970();

    // done starts as a copy, so it shares the id, product, quantity and date; only the state,
    // receipt and error differ.
    PaymentTransaction done = purchasing;
    // The outcome is fixed when the payment is added; a setOutcome call made before the answer is
    // delivered does not change it.
    switch (currentOutcome()) {
    case StoreOutcome::Purchased:
        done.state = TransactionState::Purchased;
        done.receipt = makeReceipt(done);
        break;
    case StoreOutcome::Cancelled:
        done.state = TransactionState::Cancelled;
        done.errorText = "cancelled by the player";
        done.errorCode = kPaymentCancelledErrorCode;
        break;
    case StoreOutcome::Failed:
        done.state = TransactionState::Failed;
        done.errorText = "store not available";
        break;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Pending holds the first-made copy until the answer replaces it by id.
        pending_.push_back(purchasing);
    }
    deliver({purchasing}, false);
    // The answer comes a run-loop turn later, as from a real store.
    runOnMainThread([this, done] {
        log("PaymentQueue: " + done.productIdentifier + " x" + std::to_string(done.quantity) +
            (done.state == TransactionState::Purchased ? " purchased" : " not purchased: " + done.errorText));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // If finishTransaction already removed this id, nothing here is replaced, but a
            // purchase is still recorded.
            for (auto& t : pending_)
                if (t.transactionIdentifier == done.transactionIdentifier) t = done;
            // Only purchases are kept, and only these can be restored.
            if (done.state == TransactionState::Purchased) purchased_.push_back(done);
        }
        notify({done}, false);
    });
}

void PaymentQueue::finishTransaction(const std::string& transactionIdentifier) {
    std::vector<PaymentTransaction> removed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const PaymentTransaction& t) {
            return t.transactionIdentifier == transactionIdentifier;
        });
        // An unknown or already finished id returns without any delivery.
        if (it == pending_.end()) return;
        removed.push_back(*it);
        pending_.erase(it);
    }
    // removed=true makes observers receive removedTransactions.
    deliver(std::move(removed), true);
}

std::vector<PaymentTransaction> PaymentQueue::transactions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_;
}

void PaymentQueue::restoreCompletedTransactions() {
    std::vector<PaymentTransaction> restored;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The copies keep their ids, dates and receipts; only their state becomes Restored.
        restored = purchased_;
    }
    for (auto& t : restored)
        t.state = TransactionState::Restored;
    // With nothing bought there is no Restored delivery, but the finished callback is still
    // posted.
    if (!restored.empty()) deliver(restored, false);
    runOnMainThread([this] {
        for (PaymentObserver* observer : observersCopy())
            if (isObserver(observer)) observer->restoreCompletedTransactionsFinished(*this);
    });
}

void PaymentQueue::requestProducts(
    const std::vector<std::string>& identifiers,
    std::function<void(std::vector<Product> products, std::vector<std::string> invalid)> completion) {
    std::vector<Product> found;
    std::vector<std::string> invalid;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Identifiers are checked in the order given, and a repeated one is repeated in the
        // output: "a" known and "b" unknown give products [a] and invalid ["b"].
        for (const auto& id : identifiers) {
            auto it =
                std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.identifier == id; });
            if (it != products_.end())
                found.push_back(*it);
            else
                invalid.push_back(id);
        }
    }
    // The lookup has already run, so a missing completion only skips the posted call.
    if (!completion) return;
    runOnMainThread([completion = std::move(completion), found = std::move(found),
                     invalid = std::move(invalid)]() mutable { completion(std::move(found), std::move(invalid)); });
}

void PaymentQueue::setProducts(std::vector<Product> products) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the whole catalog rather than merging with it.
    products_ = std::move(products);
}

// Clears the observers too, so one from an ended test is not called later. The transaction counter
// is not reset, so ids keep rising across tests.
void PaymentQueue::resetForTesting() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        observers_.clear();
        pending_.clear();
        purchased_.clear();
        products_.clear();
    }
    setOutcome(std::nullopt);
    setCanMakePayments(true);
}

} // namespace platform
