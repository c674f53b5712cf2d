/*
 * Turns Bai Cao table events into changes on the single Bai Cao screen that GameController holds.
 * Each event handler copies its arguments and posts the work to the main thread. There it looks
 * the screen up again, because the screen may have closed or changed tables since. view() limits
 * an event to the screen showing the given room and board, while move and stop events act on
 * whatever Bai Cao screen is open.
 */
#include "games/baicao/BaiCaoLogicHandler.h"

#include "games/baicao/BaiCaoMessageHandler.h"
#include "games/baicao/BaiCaoView.h"
#include "platform/runtime/MainThreadCheck.h"
#include "platform/runtime/RunLoop.h"
#include "table/registry/GameController.h"

namespace kavo {

BaiCaoLogicHandler& BaiCaoLogicHandler::getInstance() {
    // not watched: it holds nothing a test can change: it hands messages to the table in force
    static BaiCaoLogicHandler instance;
    return instance;
}

BaiCaoLogicHandler::BaiCaoLogicHandler() : StakeTableLogic(BaiCaoMessageHandler::kGameType) {}

// Must run on the main thread; the screen may be null.
std::shared_ptr<StakeTableView> BaiCaoLogicHandler::table() const {
    KAVO_ASSERT_MAIN_THREAD();
    return GameController::getBaiCaoView();
}

std::shared_ptr<BaiCaoView> BaiCaoLogicHandler::view(int8_t roomId, int8_t boardId) {
    KAVO_ASSERT_MAIN_THREAD();
    auto view = GameController::getBaiCaoView();
    // Yields null when no screen is open or when it shows another table.
    return view && view->isTable(roomId, boardId) ? view : nullptr;
}

void BaiCaoLogicHandler::showTable(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                   const std::vector<std::shared_ptr<Player>>& players) {
    GameController::showBaiCaoScreenWithRoom(roomId, boardId, ownerId, money, players);
}

void BaiCaoLogicHandler::showScoreText(StakeTableView& view, int32_t who, const std::string& des) {
    view.onChatFromWithId(who, "", des);
}

void BaiCaoLogicHandler::onStartGameWithRoomId(int8_t roomId, int8_t boardId, std::vector<uint8_t> cards,
                                               uint8_t interval) {
    platform::runOnMainThread([roomId, boardId, cards, interval] {
        // The lookup happens in the posted work, so a start that arrives after the table has
        // changed is dropped.
        auto table = view(roomId, boardId);
        if (!table) return;
        // Clears every seat's ready mark before the hand begins.
        for (const auto& player : table->players())
            player->setIsReady(0);
        table->startWithInterval(interval, cards);
    });
}

void BaiCaoLogicHandler::onMoveWithRoomId(int8_t roomId, int8_t boardId, int32_t whoMove, std::vector<uint8_t> cards) {
    platform::runOnMainThread([roomId, boardId, whoMove, cards] {
        auto table = GameController::getBaiCaoView();
        if (!table) return;
        // A turn at any table of the room means a hand runs: ready waits for its end.
        table->setDisableReady(true);
        if (table->isTable(roomId, boardId)) table->moveWithPlayerId(whoMove, cards);
    });
}

// Room and board are ignored: any open Bai Cao screen ends its hand and shows the hands.
void BaiCaoLogicHandler::onStopGameWithRoomId(int8_t, int8_t, std::vector<BaiCaoHand> hands) {
    platform::runOnMainThread([hands] {
        auto table = GameController::getBaiCaoView();
        if (!table) return;
        table->setDisableReady(false);
        table->stopGame();
        table->showCardsWithPlayers(hands);
    });
}

void BaiCaoLogicHandler::onPlayingWithRoomId(int8_t roomId, int8_t boardId, uint8_t interval,
                                             std::vector<BaiCaoHand> hands) {
    // Only the number of hands reaches the screen, not their cards.
    platform::runOnMainThread([roomId, boardId, interval, count = int(hands.size())] {
        if (auto table = view(roomId, boardId)) table->playingWithInterval(interval, count);
    });
}

} // namespace kavo
