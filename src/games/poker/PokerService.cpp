/*
 * Sends poker table requests. All of them use command 82 except the max-player setting. The
 * observer choice is written after a leading byte 12, and the bet and buy-stack requests both
 * build tableMessageWithInt(82, room, board, money), so they produce the same message for the same
 * amount.
 */
#include "games/poker/PokerService.h"

#include "table/registry/GameRequest.h"

namespace kavo {

PokerService& PokerService::getInstance() {
    static PokerService instance; // not watched: it holds no state: it sends what it is asked
    return instance;
}

void PokerService::doSendObserver(int8_t roomId, int8_t boardId, int8_t choice) {
    sendGameMessage(tableMessage(82, roomId, boardId, {12, choice}));
}

void PokerService::setMaxPlayer(int8_t roomId, int8_t boardId, int8_t max) {
    sendGameMessage(setMaxPlayerMessage(roomId, boardId, max));
}

void PokerService::setBetMoney(int8_t roomId, int8_t boardId, int32_t money) {
    sendGameMessage(tableMessageWithInt(82, roomId, boardId, money));
}

void PokerService::doBuyStack(int8_t roomId, int8_t boardId, int32_t money) {
    sendGameMessage(tableMessageWithInt(82, roomId, boardId, money));
}

} // namespace kavo
