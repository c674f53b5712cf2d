/*
 * Parses the Bai Cao game commands from a server reply and passes them to BaiCaoLogicHandler. Each
 * command reads room and board bytes first, then its own fields, and reaches the logic only if the
 * reader reports every read as good. Stop and playing commands carry a count byte followed by that
 * many hand records, which readHands collects through readHand. Handled commands then go on to
 * whole(); unrecognised commands return before it.
 */
#include "games/baicao/BaiCaoMessageHandler.h"

#include "games/baicao/BaiCaoLogicHandler.h"
#include "platform/runtime/Log.h"
#include "portal/ReplyReader.h"

#include <exception>

namespace kavo {

namespace {

// The game commands of the table, each in this game's own layout.
enum Command : int16_t {
    kStart = 20,
    kMove = 21,
    kStop = 50,
    kPlaying = 62,
};

// Start and move commands carry exactly this many card bytes.
constexpr int kHandSize = 3;

// One record: the player and his three card ids; false when it cannot be read whole.
bool readHand(ReplyReader& reader, BaiCaoHand& hand) {
    hand.playerId = reader.int32();
    for (auto& card : hand.cards)
        card = int32_t(uint8_t(reader.byte()));
    return reader.ok();
}

std::vector<BaiCaoHand> readHands(ReplyReader& reader, int count) {
    return StakeTableLogic::readHands<BaiCaoHand>(reader, count, "BaiCaoMessageHandler", readHand);
}

} // namespace

const std::shared_ptr<BaiCaoMessageHandler>& BaiCaoMessageHandler::getInstance() {
    static const std::shared_ptr<BaiCaoMessageHandler> instance = std::make_shared<BaiCaoMessageHandler>();
    // The watch is registered once, the first time the instance is fetched.
    [[maybe_unused]] static const bool watched = watchGameHandler("the BaiCaoMessageHandler's logic", instance.get());
    return instance;
}

BaiCaoMessageHandler::BaiCaoMessageHandler()
    : RoomMessageHandler(kGameType, "BaiCaoMessageHandler", BaiCaoLogicHandler::getInstance(),
                         StakeTableLogic::roomRules("BaiCaoMessageHandler")) {}

void BaiCaoMessageHandler::readGameCommand(int16_t command, ReplyReader& reader, BaiCaoLogicHandler& logic) {
    switch (command) {
    case kStart: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const uint8_t interval = uint8_t(reader.byte());
        const auto cards = reader.data(kHandSize);
        // A short reply makes the reader fail, and then nothing is dispatched.
        if (reader.ok()) logic.onStartGameWithRoomId(room, board, cards, interval);
        break;
    }
    case kMove: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t who = reader.int32();
        const auto cards = reader.data(kHandSize);
        if (reader.ok()) logic.onMoveWithRoomId(room, board, who, cards);
        break;
    }
    case kStop: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        // The count is read unsigned, so up to 255 records are expected.
        const int count = uint8_t(reader.byte());
        if (!reader.ok()) break;
        logic.onStopGameWithRoomId(room, board, readHands(reader, count));
        break;
    }
    case kPlaying: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const uint8_t interval = uint8_t(reader.byte());
        const int count = uint8_t(reader.byte());
        if (!reader.ok()) break;
        logic.onPlayingWithRoomId(room, board, interval, readHands(reader, count));
        break;
    }
    default:
        // An unknown command skips whole() entirely.
        return;
    }
    whole(command, reader);
}

} // namespace kavo
