/*
 * Builds and sends Xi Zach's table requests: a move carrying one kind byte (command 21), a forced
 * finish (53), a hand check carrying a player id (67) and a maximum-player setting. The …Message
 * methods only build the Message, and the …WithRoomId methods build it and pass it to
 * sendGameMessage.
 */
#include "games/xizach/XiZachService.h"

#include "table/registry/GameRequest.h"

namespace kavo {

namespace {
constexpr int16_t kMove = 21;
constexpr int16_t kForceFinish = 53;
constexpr int16_t kXetBai = 67;
} // namespace

XiZachService& XiZachService::getInstance() {
    static XiZachService instance; // not watched: it holds no state: it sends what it is asked
    return instance;
}

Message XiZachService::moveMessage(int8_t roomId, int8_t boardId, int8_t kindOf) {
    // The kind is the single payload byte, such as XiZachService::kDraw or kStand as the view
    // sends them.
    return tableMessage(kMove, roomId, boardId, {kindOf});
}

void XiZachService::moveWithRoomId(int8_t roomId, int8_t boardId, int8_t kindOf) {
    sendGameMessage(moveMessage(roomId, boardId, kindOf));
}

Message XiZachService::forceFinishMessage(int8_t roomId, int8_t boardId) {
    return tableMessage(kForceFinish, roomId, boardId);
}

Message XiZachService::xetBaiMessage(int8_t roomId, int8_t boardId, int32_t playerId) {
    // The player id goes in as the command's int payload after room and board.
    return tableMessageWithInt(kXetBai, roomId, boardId, playerId);
}

void XiZachService::xetBaiWithRoomId(int8_t roomId, int8_t boardId, int32_t playerId) {
    sendGameMessage(xetBaiMessage(roomId, boardId, playerId));
}

void XiZachService::setMaxPlayerWithRoomId(int8_t roomId, int8_t boardId, int8_t max) {
    sendGameMessage(setMaxPlayerMessage(roomId, boardId, max));
}

} // namespace kavo
