/*
 * Builds and sends the Bai Cao table requests: a move carries the card bytes after the table
 * header, and a forced finish is only the header. The command numbers match the ones the message
 * handler reads.
 */
#include "games/baicao/BaiCaoService.h"

#include "table/registry/GameRequest.h"

namespace kavo {

namespace {
constexpr int16_t kMove = 21;
constexpr int16_t kForceFinish = 53;
} // namespace

BaiCaoService& BaiCaoService::getInstance() {
    static BaiCaoService instance; // not watched: it holds no state: it sends what it is asked
    return instance;
}

Message BaiCaoService::moveMessage(int8_t roomId, int8_t boardId, const std::vector<uint8_t>& cards) {
    Message message = tableMessage(kMove, roomId, boardId);
    // The card bytes follow the command, room and board that tableMessage writes.
    message.writeData(cards);
    return message;
}

void BaiCaoService::moveWithRoomId(int8_t roomId, int8_t boardId, const std::vector<uint8_t>& cards) {
    sendGameMessage(moveMessage(roomId, boardId, cards));
}

// Only builds the message; nothing here sends it.
Message BaiCaoService::forceFinishMessage(int8_t roomId, int8_t boardId) {
    return tableMessage(kForceFinish, roomId, boardId);
}

void BaiCaoService::setMaxPlayerWithRoomId(int8_t roomId, int8_t boardId, int8_t max) {
    sendGameMessage(setMaxPlayerMessage(roomId, boardId, max));
}

} // namespace kavo
