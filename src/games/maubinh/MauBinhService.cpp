/*
 * Builds the Mau Binh table requests and sends each one through sendGameMessage. Every request
 * carries the same command code, the room and board ids and a one-byte sub-command, and two of the
 * requests add bytes after it.
 */
#include "games/maubinh/MauBinhService.h"

#include "table/registry/GameRequest.h"

namespace kavo {

namespace {

constexpr int16_t kCommand = 47;
enum Sub : int8_t { kLimitTime = 10, kSortByOrder = 23, kSortByType = 24, kAutoArrange = 25, kFinish = 30 };

} // namespace

MauBinhService& MauBinhService::getInstance() {
    static MauBinhService instance; // not watched: it holds no state: it sends what it is asked
    return instance;
}

void MauBinhService::doSetLimitTime(int choice, int8_t roomId, int8_t boardId) {
    // The choice goes out as one signed byte, placed after the sub-command.
    sendGameMessage(tableMessage(kCommand, roomId, boardId, {kLimitTime, int8_t(choice)}));
}

void MauBinhService::doSortByOrder(int8_t roomId, int8_t boardId) {
    sendGameMessage(tableMessage(kCommand, roomId, boardId, {kSortByOrder}));
}

void MauBinhService::doSortByType(int8_t roomId, int8_t boardId) {
    sendGameMessage(tableMessage(kCommand, roomId, boardId, {kSortByType}));
}

void MauBinhService::doAutoArrange(int8_t roomId, int8_t boardId) {
    sendGameMessage(tableMessage(kCommand, roomId, boardId, {kAutoArrange}));
}

void MauBinhService::doFinishTurn(int8_t roomId, int8_t boardId, const std::vector<int>& cardList) {
    Message message = tableMessage(kCommand, roomId, boardId, {kFinish});
    // Each card id is appended as one byte, in list order, so the server reads the arrangement in
    // the order it was sent.
    for (int id : cardList)
        message.writeByte(int8_t(id));
    sendGameMessage(std::move(message));
}

} // namespace kavo
