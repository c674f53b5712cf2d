/*
 * Static helpers shared by the top-up screens: they build and send an SMS top-up, start a store
 * purchase for a channel row, send a purchase receipt to the server, and send the signed-in user's
 * pending receipts again. The receipts sent again live in one process-wide set.
 * resendPendingReceipts fills it, takeAnswerToReceiptSentAgain removes one entry as its answer
 * comes, and forgetReceiptsSentAgain empties it. observe registers three notification-centre
 * observers and returns their tokens, which stopObserving removes. The purchase and failure
 * handlers run only for notifications whose sender pointer equals `buyer`.
 */
#include "account/TopupActions.h"

#include "account/KavoIAPHelper.h"
#include "account/PendingReceipts.h"
#include "app/Resources.h"
#include "app/UIController.h"
#include "platform/foundation/TextFormat.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/WatchedStates.h"
#include "platform/services/PaymentQueue.h"
#include "platform/services/SmsComposer.h"
#include "portal/GlobalService.h"

#include <set>

namespace kavo {

std::string TopupActions::smsBody(const ChargeMoneyInfo& channel) {
    // Plain concatenation with no separator, so the channel's content and the name run together
    // exactly as given.
    return channel.smsContent() + UIController::myInfo()->name();
}

void TopupActions::sendSms(const ChargeMoneyInfo& channel) {
    const std::string body = smsBody(channel);
    // Both the version check and the device's ability to send text must pass. Otherwise the player
    // gets a notice built from the syntax text, with the body and the recipient as its two
    // arguments.
    if (UIController::checkVersionToSendSMS() && platform::SmsComposer::canSendText()) {
        GlobalService::getInstance().sendSMSWithData(body, channel.smsTo());
        return;
    }
    UIController::showNotice(
        platform::formatText(Resources::getInstance().textWithKey("KAVO_syntaxSMS1"), {body, channel.smsTo()}));
}

void TopupActions::buyInApp(const ChargeMoneyInfo& channel, const void* buyer) {
    // The channel's info becomes the current purchase name, but the product identifier passed to
    // the helper is the channel's smsContent.
    Resources::getInstance().setCurrentPurchaseName(channel.info());
    KavoIAPHelper::sharedHelper().buyProductIdentifier(channel.smsContent(), buyer);
}

void TopupActions::sendReceipt(const std::vector<std::shared_ptr<ChargeMoneyInfo>>& rows, int row,
                               const platform::Notification& purchased) {
    // A negative row, a row past the end or a null entry only logs. For example, row 3 in a list
    // of 3 fails `3 >= 3`, and nothing is sent.
    if (row < 0 || size_t(row) >= rows.size() || !rows[size_t(row)]) {
        platform::log("purchase: the remembered row " + std::to_string(row) + " is gone; the receipt stays pending");
        return;
    }
    // The receipt text comes from the notification's "receipt" user-info entry.
    GlobalService::getInstance().sendReceiptString(*rows[size_t(row)], purchased.userInfo["receipt"].stringValue());
}

namespace {

// Receipts sent again at this sign-in whose answer has not come yet.
std::set<std::string>& receiptsSentAgain() {
    // A function-local static: one set for the whole process, made on first use.
    static std::set<std::string> receipts;
    return receipts;
}

// Main thread only, as the checks between tests are.
[[maybe_unused]] const bool kReceiptsWatched = platform::WatchedStates::watch("the receipts sent again", [] {
    // The watched text lists one receipt per line.
    std::string text;
    for (const auto& receipt : receiptsSentAgain())
        text += receipt + "\n";
    return text;
});

} // namespace

void TopupActions::resendPendingReceipts() {
    // Every resend goes out as the store channel built from kStore, not as any shown row.
    const ChargeMoneyInfo storeChannel(kStore);
    // Emptied first, so the set holds only this call's receipts: one sent at an earlier sign-in
    // and still unanswered is no longer awaited.
    receiptsSentAgain().clear();
    // A restore can record one receipt several times; the server needs it once.
    for (const auto& receipt : PendingReceipts::receiptsOf(PendingReceipts::currentUser()))
        if (receiptsSentAgain().insert(receipt).second)
            GlobalService::getInstance().sendReceiptString(storeChannel, receipt);
}

void TopupActions::forgetReceiptsSentAgain() {
    receiptsSentAgain().clear();
}

bool TopupActions::takeAnswerToReceiptSentAgain(const std::string& receipt) {
    // erase returns how many entries it removed. The first call for a receipt returns true, and
    // later calls return false until that receipt is sent again.
    return receiptsSentAgain().erase(receipt) > 0;
}

void TopupActions::showFailure(const platform::Notification& failed) {
    // A cancelled payment shows nothing; any other error code shows the notification's "error"
    // text.
    if (failed.userInfo["errorCode"].intValue() == platform::kPaymentCancelledErrorCode) return;
    UIController::showNotice(failed.userInfo["error"].stringValue());
}

// Each handler is moved into its lambda, so the Handlers passed in are consumed. Null handlers are
// skipped, and the sender is compared by pointer identity. The loaded observer has no sender
// filter.
std::vector<platform::NotificationCenter::Token> TopupActions::observe(const void* buyer, Handlers handlers) {
    auto& center = platform::NotificationCenter::defaultCenter();
    return {
        center.addObserver(IAPHelper::kProductPurchased,
                           [buyer, handler = std::move(handlers.purchased)](const platform::Notification& note) {
                               if (note.sender == buyer && handler) handler(note);
                           }),
        center.addObserver(IAPHelper::kProductPurchaseFailed,
                           [buyer, handler = std::move(handlers.failed)](const platform::Notification& note) {
                               if (note.sender == buyer && handler) handler(note);
                           }),
        center.addObserver(IAPHelper::kProductsLoaded,
                           [handler = std::move(handlers.loaded)](const platform::Notification&) {
                               if (handler) handler();
                           }),
    };
}

void TopupActions::stopObserving(std::vector<platform::NotificationCenter::Token>& tokens) {
    // The vector is cleared afterwards, so calling this again with the same vector removes
    // nothing.
    for (auto token : tokens)
        platform::NotificationCenter::defaultCenter().removeObserver(token);
    tokens.clear();
}

} // namespace kavo
