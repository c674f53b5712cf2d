/*
 * Decodes the table's game commands from a server reply and passes each decoded result to the Cao
 * Rua logic handler. A single handler instance is built once and set up with the shared room
 * rules: the room commands it also accepts, the number of places, and the predicate for a seated
 * player. readGameCommand switches on the command id and reads the fields in wire order. When a
 * read comes up short it hands the command to whole() instead of forwarding partial data. Command
 * ids it does not know are ignored.
 */
#include "games/caorua/CaoRuaMessageHandler.h"

#include "games/caorua/CaoRuaLogicHandler.h"
#include "platform/runtime/Log.h"
#include "portal/ReplyReader.h"
#include "table/base/TienLenPlayer.h"

namespace kavo {

namespace {

// The game commands of the table, each in this game's own layout.
enum Command : int16_t {
    kStart = 20,
    kMove = 21,
    kStop = 50,
    kPlaying = 62,
};

// One hand: the id and three card bytes; false when it cannot be read whole.
bool readRecord(ReplyReader& reader, CaoRuaCardRecord& record) {
    // Fields come in wire order, a 32-bit id and then one byte per card. ok() is checked once at
    // the end, so a short read at any field yields false.
    record.playerId = reader.int32();
    for (auto& card : record.cards)
        card = reader.byte();
    return reader.ok();
}

} // namespace

// Function-local statics are initialized once, so the handler is built and registered for watching
// only on the first call; registration runs after the instance exists.
const std::shared_ptr<CaoRuaMessageHandler>& CaoRuaMessageHandler::getInstance() {
    static const std::shared_ptr<CaoRuaMessageHandler> instance = std::make_shared<CaoRuaMessageHandler>();
    [[maybe_unused]] static const bool watched = watchGameHandler("the CaoRuaMessageHandler's logic", instance.get());
    return instance;
}

CaoRuaMessageHandler::CaoRuaMessageHandler()
    : RoomMessageHandler(kGameType, "CaoRuaMessageHandler", CaoRuaLogicHandler::getInstance(), roomRules()) {}

RoomRules<TienLenPlayer> CaoRuaMessageHandler::roomRules() {
    return {.table = "cao rua",
            .commands = {room::kJoin, room::kChat, room::kKicked, room::kSitDown, room::kLeave, room::kReady,
                         room::kStake, room::kStakeMoneyFirst, room::kStakePlayerFirst, room::kBonus, room::kScoreText,
                         room::kBuzz},
            .places = size_t(kCaoRuaPlaces),
            .seatedPlayer = notFinished};
}

void CaoRuaMessageHandler::readGameCommand(int16_t command, ReplyReader& reader, CaoRuaLogicHandler& logic) {
    auto cut = [&] { whole(command, reader); };
    switch (command) {
    case kStart: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int8_t interval = reader.byte();
        const int32_t bet = reader.int32();
        std::vector<int8_t> cards;
        for (int i = 0; i < 3; ++i)
            cards.push_back(reader.byte());
        // A start is forwarded only when every field, including all three card bytes, was read.
        if (!reader.ok()) return cut();
        logic.onStartGameWithRoomId(room, board, std::move(cards), bet, interval);
        break;
    }
    case kMove: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t who = reader.int32();
        // Unlike a start, which reads signed bytes one by one, a move takes its three cards as one
        // block of unsigned data.
        std::vector<uint8_t> cards = reader.data(3);
        if (!reader.ok()) return cut();
        logic.onMoveWithRoomId(room, board, who, std::move(cards));
        break;
    }
    case kStop: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        // The count goes through uint8_t so a byte read as -1 gives 255 rather than a negative
        // count that would skip the loop.
        const int count = uint8_t(reader.byte());
        if (!reader.ok()) return cut();
        CaoRuaCardRecords records;
        for (int i = 0; i < count; ++i) {
            CaoRuaCardRecord record;
            // A truncated record ends the loop, but the records read before it are still forwarded
            // to the logic handler.
            if (!readRecord(reader, record)) break;
            records.push_back(record);
        }
        logic.onStopGameWithRoomId(room, board, std::move(records));
        break;
    }
    case kPlaying: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t bet = reader.int32();
        if (!reader.ok()) return cut();
        CaoRuaCardRecords records;
        int extra = 0;
        // This command carries no record count, so records are read until the reader is empty.
        // Only the first kCaoRuaPlaces are kept and the rest are only counted.
        while (reader.hasMore()) {
            CaoRuaCardRecord record;
            if (!readRecord(reader, record)) break;
            if (records.size() < size_t(kCaoRuaPlaces))
                records.push_back(record);
            else
                ++extra;
        }
        if (extra > 0) platform::log("cao rua: " + std::to_string(extra) + " hands past six dropped");
        logic.onPlayingWithRoomId(room, board, bet, std::move(records));
        break;
    }
    default:
        break;
    }
}

} // namespace kavo
