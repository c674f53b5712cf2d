/*
 * Decodes the table's game commands from a reply body and passes each one to the Tien Len logic
 * handler as a single typed call; room-level commands are listed in the room rules given to the
 * RoomMessageHandler base. readGameCommand switches on the command id, reads that id's fields in
 * the fixed order its body lays them out, and calls the matching logic method. Ids it does not
 * know fall to the default and read nothing. getInstance builds one shared handler bound to the
 * logic handler's singleton and registers it once with watchGameHandler.
 */
#include "games/tienlen/TienLenMessageHandler.h"

#include "games/tienlen/TienLenLogicHandler.h"
#include "platform/runtime/Log.h"
#include "portal/ReplyReader.h"
#include "table/base/TienLenPlayer.h"

namespace kavo {

namespace {

// The game commands of the table; every other id is dropped without a line.
enum Command : int16_t {
    kStart = 20,
    kMove = 21,
    kSkip = 49,
    kStop = 50,
    kFinish = 51,
    kForceFinish = 53,
};

// The size of a dealt hand. kStart reads at most this many card bytes, and no count byte precedes
// them.
constexpr int kHand = 13;

// An unsigned count byte, then at most that many card ids: only those present.
std::vector<uint8_t> readCards(ReplyReader& reader) {
    // Casting through uint8_t keeps the count in 0..255 whatever the sign of byte()'s result, so
    // 0xC8 gives 200 rather than a negative count that would skip the loop.
    const int count = uint8_t(reader.byte());
    std::vector<uint8_t> cards;
    // The hasMore test stops early on a short body, so the vector may hold fewer than count ids.
    for (int i = 0; i < count && reader.hasMore(); ++i)
        cards.push_back(uint8_t(reader.byte()));
    return cards;
}

} // namespace

const std::shared_ptr<TienLenMessageHandler>& TienLenMessageHandler::getInstance() {
    // A function-local static, so the handler is built once on the first call and the same
    // shared_ptr is returned on every later call.
    static const std::shared_ptr<TienLenMessageHandler> instance = std::make_shared<TienLenMessageHandler>();
    // The registration happens only once, because a static's initializer runs only on the first
    // call.
    [[maybe_unused]] static const bool watched = watchGameHandler("the TienLenMessageHandler's logic", instance.get());
    return instance;
}

TienLenMessageHandler::TienLenMessageHandler()
    : TienLenMessageHandler(kGameType, "TienLenMessageHandler", TienLenLogicHandler::getInstance()) {}

TienLenMessageHandler::TienLenMessageHandler(int8_t gameType, const char* name, TienLenLogicHandler& logic)
    : RoomMessageHandler(gameType, name, logic, roomRules()) {}

RoomRules<TienLenPlayer> TienLenMessageHandler::roomRules() {
    // A body cut short still reaches the table with 0 and "" past its end.
    return {.table = "Tien Len",
            .commands = {room::kJoin, room::kChat, room::kKicked, room::kSitDown, room::kLeave, room::kReady,
                         room::kStake, room::kBonus, room::kMoveError, room::kBuzz},
            .places = TienLenLogicHandler::kPlaces,
            .dropCutShort = false,
            .seatedPlayer = notFinished};
}

// Takes every byte left in the body as a card, with no count byte, so the cards must be the last
// part of the force-finish body.
void TienLenMessageHandler::readForceFinishCards(ReplyReader& reader, CardInfo& info) const {
    while (reader.hasMore())
        info.cards.push_back(uint8_t(reader.byte()));
}

void TienLenMessageHandler::readGameCommand(int16_t command, ReplyReader& reader, TienLenLogicHandler& logic) {
    switch (command) {
    case kStart: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        // The interval is a single byte that comes after room and board and before the hand.
        const int interval = reader.byte();
        // A body that ends early yields only the cards it holds.
        std::vector<uint8_t> cards;
        for (int i = 0; i < kHand && reader.hasMore(); ++i)
            cards.push_back(uint8_t(reader.byte()));
        // This id is read after the hand, so on a body cut short inside the hand it is read from
        // past the end.
        const int32_t first = reader.int32();
        logic.onStartGameWithRoomId(room, board, std::move(cards), interval, first);
        break;
    }
    case kMove: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t who = reader.int32();
        std::vector<uint8_t> cards = readCards(reader);
        // The next player's id follows the counted cards, so it only lines up if readCards
        // consumes exactly the count byte's worth.
        const int32_t next = reader.int32();
        logic.onMoveWithRoomId(room, board, who, std::move(cards), next);
        break;
    }
    case kSkip: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t who = reader.int32();
        const int32_t next = reader.int32();
        // The trailing boolean is passed through as it is; its meaning is left to
        // onSkipWithRoomId.
        logic.onSkipWithRoomId(room, board, who, next, reader.boolean());
        break;
    }
    case kStop: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        // A stop body holding only room and board leaves who at -1 and cards empty, meaning that
        // no one's cards are shown.
        int32_t who = -1;
        std::vector<uint8_t> cards;
        if (reader.hasMore()) {
            who = reader.int32();
            cards = readCards(reader);
        }
        logic.onStopGameWithRoomId(room, board, who, std::move(cards));
        break;
    }
    case kFinish: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t who = reader.int32();
        // The finish position is a single byte, while money and exp are each four bytes.
        const int position = reader.byte();
        const int32_t money = reader.int32();
        const int32_t exp = reader.int32();
        logic.onSomeOneFinishWithRoomId(room, board, who, position, money, exp);
        break;
    }
    case kForceFinish: {
        // The board comes before the room here.
        const int8_t board = reader.byte();
        const int8_t room = reader.byte();
        CardInfo info;
        // The owner's id comes before the card list, which has no count.
        info.owner = reader.int32();
        readForceFinishCards(reader, info);
        logic.onForceFinishWithRoomId(room, board, std::move(info));
        break;
    }
    default:
        break;
    }
}

} // namespace kavo
