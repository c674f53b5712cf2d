/*
 * Decodes Xi Zach's game commands from a ReplyReader and passes them to XiZachLogicHandler.
 * readGameCommand switches on the command number: start, move (with a kind byte for a drawn card,
 * a turn or shown cards), stop and playing. Each case reads room and board first and calls the
 * logic only if the reader is still ok after its last field. Hand lists are read one record at a
 * time by readHand through StakeTableLogic::readHands. Unknown commands return at once, while
 * handled ones, and also a move of unknown kind, go on to whole(command, reader).
 */
#include "games/xizach/XiZachMessageHandler.h"

#include "games/xizach/XiZachLogicHandler.h"
#include "platform/runtime/Log.h"
#include "portal/ReplyReader.h"

#include <algorithm>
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

// The kinds of 21.
constexpr int8_t kDrawn = 0;
constexpr int8_t kTurn = 1;
constexpr int8_t kShown = 2;

// One record: the player, a count and the card ids; at most five ids are kept (more
// are read and dropped). False when it cannot be read whole.
bool readHand(ReplyReader& reader, XiZachHand& hand) {
    // The count byte is read unsigned (0 to 255). For example, a count of 7 reads seven ids, keeps
    // the first five and sets count to 5. The loop stops early once the reader fails.
    hand.playerId = reader.int32();
    const int cards = uint8_t(reader.byte());
    for (int c = 0; c < cards && reader.ok(); ++c) {
        const int32_t id = uint8_t(reader.byte());
        if (c < XiZachHand::kMaxCards) hand.cards[size_t(c)] = id;
    }
    // Count is clamped even on a failed read; the false return is what marks the record as
    // unusable.
    hand.count = std::min(cards, XiZachHand::kMaxCards);
    return reader.ok();
}

std::vector<XiZachHand> readHands(ReplyReader& reader, int count) {
    return StakeTableLogic::readHands<XiZachHand>(reader, count, "XiZachMessageHandler", readHand);
}

} // namespace

const std::shared_ptr<XiZachMessageHandler>& XiZachMessageHandler::getInstance() {
    static const std::shared_ptr<XiZachMessageHandler> instance = std::make_shared<XiZachMessageHandler>();
    [[maybe_unused]] static const bool watched = watchGameHandler("the XiZachMessageHandler's logic", instance.get());
    return instance;
}

XiZachMessageHandler::XiZachMessageHandler()
    : RoomMessageHandler(kGameType, "XiZachMessageHandler", XiZachLogicHandler::getInstance(),
                         StakeTableLogic::roomRules("XiZachMessageHandler")) {}

void XiZachMessageHandler::readGameCommand(int16_t command, ReplyReader& reader, XiZachLogicHandler& logic) {
    switch (command) {
    case kStart: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t whoMove = reader.int32();
        const int8_t interval = reader.byte();
        // Exactly two bytes are read as the opening cards.
        const auto cards = reader.data(2);
        if (reader.ok()) logic.onStartGameWithRoomId(room, board, whoMove, cards, interval);
        break;
    }
    case kMove: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int8_t type = reader.byte();
        const int32_t who = reader.int32();
        // Room, board, kind and player must all be read whole before the kind's own field is read.
        if (!reader.ok()) break;
        // Shown cards carry an unsigned count byte and that many card bytes; a drawn card and a
        // turn carry one byte each.
        if (type == kShown) {
            const int count = uint8_t(reader.byte());
            const auto cards = reader.data(count);
            if (reader.ok()) logic.onMoveWithRoomId(room, board, who, cards);
        } else if (type == kDrawn) {
            const uint8_t card = uint8_t(reader.byte());
            if (reader.ok()) logic.onGetCardWithRoomId(room, board, who, card);
        } else if (type == kTurn) {
            const uint8_t seconds = uint8_t(reader.byte());
            if (reader.ok()) logic.onGetRemainTimeWithRoomId(room, board, who, seconds);
        } else {
            // An unknown kind is logged and dropped, but the command still goes on to whole().
            platform::log("XiZachMessageHandler: move of type " + std::to_string(type) + " dropped");
        }
        break;
    }
    case kStop: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int count = uint8_t(reader.byte());
        // The count is unsigned (0 to 255); readHands then reads that many records after it.
        if (reader.ok()) logic.onStopGameWithRoomId(room, board, readHands(reader, count));
        break;
    }
    case kPlaying: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int8_t interval = reader.byte();
        const int count = uint8_t(reader.byte());
        // Same layout as the stop's hand list, with an interval byte ahead of the count.
        if (reader.ok()) logic.onPlayingWithRoomId(room, board, interval, readHands(reader, count));
        break;
    }
    default:
        // Commands that aren't this game's skip whole().
        return;
    }
    whole(command, reader);
}

} // namespace kavo
