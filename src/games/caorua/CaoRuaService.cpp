/*
 * Builds and sends the table's own requests: a move carrying card bytes, a forced finish and a
 * maximum player count. Each one wraps the room and board ids into a table message, and the class
 * keeps no state between calls.
 */
#include "games/caorua/CaoRuaService.h"

#include "table/registry/GameRequest.h"

namespace kavo {

namespace {

constexpr int16_t kMove = 21;
constexpr int16_t kForceFinish = 53;

} // namespace

CaoRuaService& CaoRuaService::getInstance() {
    static CaoRuaService instance; // not watched: it holds no state: it sends what it is asked
    return instance;
}

void CaoRuaService::moveWithRoomId(uint8_t roomId, uint8_t boardId, const std::vector<uint8_t>& cards) {
    // The casts to int8_t keep each id's byte pattern: room 200 goes out as the byte 0xC8.
    Message message = tableMessage(kMove, int8_t(roomId), int8_t(boardId));
    for (uint8_t card : cards)
        message.writeByte(int8_t(card));
    sendGameMessage(std::move(message));
}

void CaoRuaService::forceFinishWithRoomId(uint8_t roomId, uint8_t boardId) {
    sendGameMessage(tableMessage(kForceFinish, int8_t(roomId), int8_t(boardId)));
}

void CaoRuaService::setMaxPlayerWithRoomId(int8_t roomId, int8_t boardId, int8_t max) {
    sendGameMessage(setMaxPlayerMessage(roomId, boardId, max));
}

} // namespace kavo
