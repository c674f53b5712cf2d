#pragma once

#include "account/ShopViewDetail.h"
#include "account/TopupActions.h"
#include "account/WaitingGifts.h"
#include "app/KavoOnlineAppDelegate.h"
#include "app/MailStore.h"
#include "app/SMSDelegate.h"
#include "app/UIController.h"
#include "lobby/BoardView.h"
#include "net/MobileClient.h"
#include "platform/services/Pasteboard.h"
#include "platform/services/SmsComposer.h"
#include "platform/services/SystemSound.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/Vibration.h"
#include "portal/GlobalLogicHandler.h"
#include "portal/GlobalMessageHandler.h"
#include "portal/GlobalService.h"
#include "portal/model/Province.h"
#include "sdk/socialnet/SNSession.h"
#include "sdk/socialnet/SNSettings.h"
#include "table/registry/GameController.h"
#include "table/sheets/menuGift.h"

namespace kavo::test {

// What a client test's session and table leave in the states the client keeps for its whole
// run (the signed-in player and the switches, the game chosen on the board list, the tables
// kept, the boards listed, the mail store, the portal's address, the sounds and vibrations
// recorded, the shop detail's price, the text switch and its report, the messages queued and
// the client's listener, the game's handler, a new password pending, the provinces, the gift
// pages, the gifts and receipts waiting, the pasteboard, the addresses opened and the texts
// composed, the games' handlers the launch registered, the social network's active session,
// its app id and the install announcement the launch made):
// put back as a fresh program has them. Called as a test ends, so that it leaves them as it
// found them and the next test starts as the first did.
// Inline, for the test programs that do not link the client tests' support.
inline void putBackSessionStates() {
    UIController::setMyInfo(nullptr);
    UIController::setGameTitle("");
    UIController::setServerInfo("");
    UIController::setGameType(0);
    UIController::setRung(false);
    UIController::setInviting(false);
    UIController::setSound(false);
    UIController::setBtnAlertMessage(nullptr);
    BoardView::setType(0);
    BoardView::setnumOfTouchUp(0);
    GameController::reset();
    GlobalLogicHandler::getInstance().forgetBoardList();
    GlobalService::forgetAddress();
    (void)GlobalService::getInstance().takePendingNewPassword();
    GlobalMessageHandler::getInstance().setGameMessageHandler(nullptr);
    MobileClient::getInstance().setHandler(nullptr);
    Province::setList({});
    menuGift::clearCache();
    WaitingGifts::forget();
    TopupActions::forgetReceiptsSentAgain();
    MailStore::shared().reset();
    MobileClient::getInstance().forgetQueuedMessages();
    ShopViewDetail::setItemPrice(0);
    KavoOnlineAppDelegate::setSwitchOnSMS(false);
    SMSDelegate::setSentReporter(nullptr);
    platform::SystemSound::clearRecord();
    platform::Vibration::clearRecord();
    platform::Pasteboard::general().clear();
    platform::UrlOpener::clearRecord();
    platform::SmsComposer::clearRecord();
    GlobalLogicHandler::keepFirstGameMessageHandlers(0);
    socialnet::SNSession::setActiveSession(nullptr);
    socialnet::SNSession::setDefaultAppID(std::nullopt);
    socialnet::SNSettings::resetInstallPingForTesting();
}

} // namespace kavo::test
