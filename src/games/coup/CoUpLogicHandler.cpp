/*
 * Hands Co Up table events to the Co Up screen that GameController currently holds, and is reached
 * through a single static instance. table() may only be called on the main thread. isTable
 * recognises a Co Up screen by its dynamic type. showTable widens the chess player list into a
 * plain PlayerList before opening the screen. onGetEatPiece moves the eaten-piece list onto the
 * main thread and drops it when no Co Up screen exists.
 */
#include "games/coup/CoUpLogicHandler.h"

#include "games/coup/CoUpView.h"
#include "platform/runtime/MainThreadCheck.h"
#include "platform/runtime/RunLoop.h"
#include "table/base/ChessPlayer.h"
#include "table/registry/GameController.h"

namespace kavo {

CoUpLogicHandler& CoUpLogicHandler::getInstance() {
    // not watched: it holds nothing a test can change: it hands messages to the table in force
    static CoUpLogicHandler instance;
    return instance;
}

std::shared_ptr<CoTuongView> CoUpLogicHandler::table() const {
    KAVO_ASSERT_MAIN_THREAD();
    return GameController::getCoUpView();
}

bool CoUpLogicHandler::isTable(const platform::ui::ViewControllerPtr& controller) const {
    return std::dynamic_pointer_cast<CoUpView>(controller) != nullptr;
}

void CoUpLogicHandler::showTable(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                 const ChessPlayerList& players) const {
    // The ChessPlayerList is copied element by element into a PlayerList, because the screen call
    // takes that type.
    GameController::showCoUpScreenWithRoom(roomId, boardId, ownerId, money, PlayerList(players.begin(), players.end()));
}

void CoUpLogicHandler::onGetEatPiece(std::vector<EatPiece> list) {
    // The list is moved into the task, so the caller's vector is empty afterwards. The screen is
    // looked up only when the task runs on the main thread.
    platform::runOnMainThread([list = std::move(list)] {
        if (auto view = GameController::getCoUpView()) view->getListEatPiece(list);
    });
}

} // namespace kavo
