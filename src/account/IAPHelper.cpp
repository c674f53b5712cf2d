/*
 * Drives in-app purchases through the platform payment queue. It asks the store for the configured
 * product identifiers and sorts each transaction update by state. Each purchase or restore is
 * recorded as a pending receipt, and each outcome is announced through the notification center.
 * Buyers are queued per product identifier in purchase order; when a transaction for that product
 * completes or fails, the oldest one is taken and carried as the notification's object.
 * KavoIAPHelper::sharedHelper is the single process-wide instance.
 */
#include "account/IAPHelper.h"

#include "account/KavoIAPHelper.h"
#include "account/PendingReceipts.h"
#include "app/Resources.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"

#include <algorithm>

namespace kavo {

IAPHelper::IAPHelper(std::set<std::string> productIdentifiers) : productIdentifiers_(std::move(productIdentifiers)) {}

KavoIAPHelper& KavoIAPHelper::sharedHelper() {
    static KavoIAPHelper* instance = new KavoIAPHelper(); // the queue may call it until the process ends
    // Main thread only, as the checks between tests are.
    [[maybe_unused]] static const bool watched = platform::WatchedStates::watch("the store helper", [] {
        std::string text =
            std::to_string(instance->products().size()) + " products" + (instance->requestInFlight() ? ", asking" : "");
        for (const auto& identifier : instance->productIdentifiers())
            text += "\n" + identifier;
        return text;
    });
    return *instance;
}

// The buyer is queued before the payment goes out, so the transaction update that follows can find
// it with takeBuyer.
void IAPHelper::buyProductIdentifier(const std::string& identifier, const void* buyer) {
    buyers_.emplace_back(identifier, buyer);
    platform::PaymentQueue::defaultQueue().addPayment(identifier);
}

// Nulls the buyer instead of erasing its entry, so the queue keeps one entry per outstanding
// payment. The later transaction still consumes its slot, and its notification goes out with no
// object.
void IAPHelper::forgetBuyer(const void* buyer) {
    for (auto& entry : buyers_)
        if (entry.second == buyer) entry.second = nullptr;
}

// Takes the oldest entry for this identifier. Two purchases of one product are matched to
// transactions in the order they were bought. Returns nullptr when no entry exists or its buyer
// was forgotten.
const void* IAPHelper::takeBuyer(const std::string& identifier) {
    auto it =
        std::find_if(buyers_.begin(), buyers_.end(), [&](const auto& entry) { return entry.first == identifier; });
    if (it == buyers_.end()) return nullptr;
    const void* buyer = it->second;
    buyers_.erase(it);
    return buyer;
}

void IAPHelper::requestProducts() {
    // Cleared only in the completion handler, so requestInFlight() stays true until the store
    // answers. The handler captures this, which requires the helper to outlive the request.
    requestInFlight_ = true;
    const std::vector<std::string> identifiers(productIdentifiers_.begin(), productIdentifiers_.end());
    platform::PaymentQueue::defaultQueue().requestProducts(
        identifiers, [this](std::vector<platform::Product> products, std::vector<std::string>) {
            // Each answer replaces the whole product list. The notification carries the
            // identifiers of the products the store returned; the handler ignores its second list.
            products_ = std::move(products);
            requestInFlight_ = false;
            platform::Value names = platform::Value::emptyArray();
            for (const auto& product : products_)
                names.append(product.identifier);
            platform::Value info = platform::Value::emptyDictionary();
            info.set("products", std::move(names));
            platform::NotificationCenter::defaultCenter().post(kProductsLoaded, std::move(info));
        });
}

void IAPHelper::updatedTransactions(platform::PaymentQueue& queue,
                                    const std::vector<platform::PaymentTransaction>& transactions) {
    for (const auto& transaction : transactions) {
        // Purchasing is an interim state and needs no action. Every other state ends with
        // finishTransaction so the queue does not deliver it again.
        switch (transaction.state) {
        case platform::TransactionState::Purchased:
            completeTransaction(queue, transaction);
            break;
        // A cancellation is handled exactly like a failure: it is logged, announced as
        // kProductPurchaseFailed, and its buyer is taken.
        case platform::TransactionState::Failed:
        case platform::TransactionState::Cancelled:
            failedTransaction(queue, transaction);
            break;
        case platform::TransactionState::Restored:
            restoreTransaction(queue, transaction);
            break;
        case platform::TransactionState::Purchasing:
            break;
        }
    }
}

void IAPHelper::restoreCompletedTransactionsFailed(platform::PaymentQueue&, const std::string& error) {
    platform::log("purchase restore failed: " + error);
}

void IAPHelper::completeTransaction(platform::PaymentQueue& queue, const platform::PaymentTransaction& transaction) {
    // The buyer is taken before recording, so its queue entry is consumed even when the buyer was
    // forgotten (nullptr).
    recordTransaction(transaction, takeBuyer(transaction.productIdentifier));
    queue.finishTransaction(transaction.transactionIdentifier);
}

void IAPHelper::restoreTransaction(platform::PaymentQueue& queue, const platform::PaymentTransaction& transaction) {
    // A restore is nobody's purchase in progress: it is recorded and announced to all.
    recordTransaction(transaction, nullptr);
    queue.finishTransaction(transaction.transactionIdentifier);
}

void IAPHelper::failedTransaction(platform::PaymentQueue& queue, const platform::PaymentTransaction& transaction) {
    platform::log("purchase of " + transaction.productIdentifier + " failed: " + transaction.errorText);
    platform::Value info = platform::Value::emptyDictionary();
    info.set("errorCode", transaction.errorCode);
    info.set("error", transaction.errorText);
    info.set("transactionIdentifier", transaction.transactionIdentifier);
    platform::NotificationCenter::defaultCenter().post(kProductPurchaseFailed, std::move(info),
                                                       takeBuyer(transaction.productIdentifier));
    queue.finishTransaction(transaction.transactionIdentifier);
}

void IAPHelper::recordTransaction(const platform::PaymentTransaction& transaction, const void* buyer) {
    // The receipt is base64-encoded once and used both for the pending-receipt entry and for the
    // notification, so both carry the same text. An empty receipt gives an empty string.
    const std::string receipt = encode(transaction.receipt.data(), transaction.receipt.size());
    PendingReceipts::append(PendingReceipts::entryText(
        PendingReceipts::currentUser(), Resources::getInstance().currentPurchaseName(), receipt, transaction.date));
    platform::Value info = platform::Value::emptyDictionary();
    info.set("receipt", receipt);
    // A null buyer posts the notification with no object, as restores and forgotten buyers do.
    platform::NotificationCenter::defaultCenter().post(kProductPurchased, std::move(info), buyer);
}

std::string IAPHelper::encode(const uint8_t* bytes, size_t length) {
    // Without bytes, or with zero length, the result is an empty string and no encoder call is
    // made.
    if (!bytes || length == 0) return {};
    return platform::base64Encode(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

} // namespace kavo
