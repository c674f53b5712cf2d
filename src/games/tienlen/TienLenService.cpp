/*
 * Builds outgoing Tien Len table messages and sends each one as soon as it is built; no state is
 * kept between calls.
 */
#include "games/tienlen/TienLenService.h"

#include "table/registry/GameRequest.h"

namespace kavo {

TienLenService& TienLenService::getInstance() {
    static TienLenService instance; // not watched: it holds no state: it sends what it is asked
    return instance;
}

void TienLenService::moveWithRoomId(int8_t roomId, int8_t boardId, const std::vector<uint8_t>& cards) {
    // The body is a count byte followed by the card ids, and the mask keeps only the low byte: 3
    // cards write 3, then the three ids. 21 is the id the handler reads as kMove.
    Message message = tableMessage(21, roomId, boardId, {int8_t(uint8_t(cards.size() & 0xff))});
    message.writeData(cards);
    sendGameMessage(std::move(message));
}

void TienLenService::forceFinishWithRoomId(int8_t roomId, int8_t boardId) {
    sendGameMessage(tableMessage(53, roomId, boardId));
}

void TienLenService::skipWithRoomId(int8_t roomId, int8_t boardId) {
    sendGameMessage(tableMessage(49, roomId, boardId));
}

void TienLenService::setMaxPlayerWithRoomId(int8_t roomId, int8_t boardId, int8_t max) {
    sendGameMessage(setMaxPlayerMessage(roomId, boardId, max));
}

} // namespace kavo
