/*
 * Decodes Phom game commands from the server and forwards each to PhomNewLogicHandler. The room
 * commands listed in roomRules are given to the RoomMessageHandler base through its constructor;
 * readGameCommand handles the game commands. For each command it reads the fixed fields, checks
 * them with whole(), and only then reads any trailing card bytes up to a cap. PhomPlaying is
 * filled with -1 and then with up to four player blocks. The handler is a single shared instance,
 * passed to watchGameHandler once.
 */
#include "games/phom/PhomNewMessageHandler.h"

#include "app/Resources.h"
#include "games/phom/PhomNewLogicHandler.h"
#include "platform/foundation/Text.h"
#include "platform/runtime/Log.h"
#include "portal/ReplyReader.h"
#include "table/base/TienLenPlayer.h"

#include <algorithm>

namespace kavo {

namespace {

// The game commands of the Phom table.
enum Command : int16_t {
    kStart = 20,
    kFire = 21,
    kSkip = 49,
    kFinish = 51,
    kPlaying = 62,
    kDrawn = 63,
    kEaten = 64,
    kLaid = 65,
    kU = 66,
    kLaidOff = 67,
    kCompensation = 69,
    kInstantWin = 70,
};

// Four places at a Phom table. kPlaying keeps at most this many player blocks.
constexpr size_t kPlaces = 4;
// Laid, U and lay-off card lists keep at most 12 bytes, and slotsOf pads to exactly 12.
constexpr size_t kLaidSlots = 12;

// Card bytes to the end of the message, at most `cap` kept (the rest read and dropped).
std::vector<int8_t> readRest(ReplyReader& reader, size_t cap) {
    // Reads every byte left in the message but keeps only the first cap. With cap 10 and 13 bytes
    // left, 10 are returned and the reader ends at the message end.
    std::vector<int8_t> bytes;
    while (reader.hasMore()) {
        const int8_t byte = reader.byte();
        if (bytes.size() < cap) bytes.push_back(byte);
    }
    return bytes;
}

std::array<int8_t, kLaidSlots> slotsOf(const std::vector<int8_t>& bytes) {
    // Unused slots stay -1. Five bytes fill slots 0 to 4 and leave slots 5 to 11 at -1; bytes past
    // the twelfth are dropped.
    std::array<int8_t, kLaidSlots> slots;
    slots.fill(-1);
    std::copy_n(bytes.begin(), std::min(bytes.size(), kLaidSlots), slots.begin());
    return slots;
}

// `count` card bytes, the first `cap` kept; false when cut short.
template <size_t N> bool readRow(ReplyReader& reader, std::array<int32_t, N>& row) {
    // The count byte is read unsigned, so it ranges from 0 to 255. For example, a count of 6 into
    // a four-slot row fills 4 slots and reads and drops 2.
    const int count = static_cast<uint8_t>(reader.byte());
    // The loop stops at the first failed read, and the function's result then reports false.
    for (int i = 0; i < count && reader.ok(); ++i) {
        const int8_t card = reader.byte();
        if (size_t(i) < N) row[size_t(i)] = card;
    }
    return reader.ok();
}

} // namespace

// Every user id, shown card and eaten card slot starts at -1, so places that kPlaying does not
// fill keep -1.
PhomPlaying::PhomPlaying() {
    for (auto& row : cardShow)
        row.fill(-1);
    for (auto& row : cardEat)
        row.fill(-1);
    userIds.fill(-1);
}

const std::shared_ptr<PhomNewMessageHandler>& PhomNewMessageHandler::getInstance() {
    // Both statics are set up on the first call only, so watchGameHandler runs once for the shared
    // instance.
    static const std::shared_ptr<PhomNewMessageHandler> instance = std::make_shared<PhomNewMessageHandler>();
    [[maybe_unused]] static const bool watched = watchGameHandler("the PhomNewMessageHandler's logic", instance.get());
    return instance;
}

PhomNewMessageHandler::PhomNewMessageHandler()
    : RoomMessageHandler(kGameType, "PhomNewMessageHandler", PhomNewLogicHandler::getInstance(), roomRules()) {}

// Names the table for the base, lists the room commands the base handles and sets four places.
RoomRules<TienLenPlayer> PhomNewMessageHandler::roomRules() {
    return {.table = "PhomNewMessageHandler",
            .commands = {room::kJoin, room::kChat, room::kKicked, room::kSitDown, room::kLeave, room::kReady,
                         room::kStake, room::kBonus, room::kMoveError, room::kBuzz},
            .places = kPlaces,
            .seatedPlayer = notFinished};
}

void PhomNewMessageHandler::readGameCommand(int16_t command, ReplyReader& reader, PhomNewLogicHandler& logic) {
    // Every command reads all its fields first: a command cut short reaches nobody.
    auto cutShort = [&] { return !whole(command, reader); };
    switch (command) {
    case kStart: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int8_t interval = reader.byte();
        const int32_t first = reader.int32();
        const int32_t firstHa = reader.int32();
        if (cutShort()) return;
        // A Phom hand holds at most ten cards; a longer list is no hand of this game.
        std::vector<int8_t> cards = readRest(reader, 10);
        logic.onStartGameWithRoomId(room, board, std::move(cards), interval, first, firstHa);
        return;
    }
    case kFire: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t fired = reader.int32();
        const int32_t next = reader.int32();
        const int8_t card = reader.byte();
        const int8_t slot = reader.byte();
        if (!cutShort()) logic.onMoveWithRoomId(room, board, fired, next, card, slot);
        return;
    }
    case kSkip: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t next = reader.int32();
        const int32_t firstHa = reader.int32();
        if (!cutShort()) logic.onSkipWithRoomId(room, board, next, firstHa);
        return;
    }
    case kFinish: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t who = reader.int32();
        const int32_t score = reader.int32();
        reader.int32(); // not used by the client
        // The count is unsigned (0 to 255). A read failure stops the loop, and cutShort then drops
        // the whole command.
        const int count = static_cast<uint8_t>(reader.byte());
        std::vector<int8_t> cards;
        for (int i = 0; i < count && reader.ok(); ++i)
            cards.push_back(reader.byte());
        if (cutShort()) return;
        // No hand holds more than ten loose cards.
        if (cards.size() > 10) cards.resize(10);
        // kept is the length after trimming. For example, 14 cards arrive as 10, with kept set to
        // 10.
        const auto kept = int32_t(cards.size());
        logic.onFinish(room, board, who, score, std::move(cards), kept);
        return;
    }
    case kPlaying: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int8_t interval = reader.byte();
        const int32_t current = reader.int32();
        const int32_t first = reader.int32();
        if (cutShort()) return;
        PhomPlaying playing;
        // Reads player blocks until the message ends. Each block is an id, a shown row of up to 4
        // cards and an eaten row of up to 3 cards. A block cut short ends the loop but keeps the
        // blocks already stored.
        for (size_t k = 0; reader.hasMore(); ++k) {
            const int32_t id = reader.int32();
            std::array<int32_t, 4> shown;
            std::array<int32_t, 3> eaten;
            shown.fill(-1);
            eaten.fill(-1);
            if (!reader.ok() || !readRow(reader, shown) || !readRow(reader, eaten)) break;
            if (k >= kPlaces) continue; // read and dropped
            playing.userIds[k] = id;
            playing.cardShow[k] = shown;
            playing.cardEat[k] = eaten;
        }
        // Sent even when a later block was cut short, with only the places read so far filled.
        logic.onPlaying(room, board, interval, current, first, playing);
        return;
    }
    case kDrawn: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t who = reader.int32();
        const int8_t card = reader.byte();
        if (!cutShort()) logic.onGetCard(room, board, who, card);
        return;
    }
    case kEaten: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t firstHa = reader.int32();
        // Only firstHa comes from the message. isEat true, numEat 2 and nCard 0 are fixed here.
        if (!cutShort()) logic.onEatCard(room, board, true, 2, firstHa, 0);
        return;
    }
    case kLaid: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        if (cutShort()) return;
        std::array<int32_t, 4> order;
        order.fill(-1);
        // Laying down always passes 12 padded slots, isU false, an order of four -1 values and
        // curId 0.
        logic.onHaPhom(room, board, true, slotsOf(readRest(reader, kLaidSlots)), false, order, 0);
        return;
    }
    case kU: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t winner = reader.int32();
        const int8_t kind = reader.byte();
        if (cutShort()) return;
        const std::vector<int8_t> cards = readRest(reader, kLaidSlots);
        // lenCard is the count kept (at most 12), not the padded 12.
        logic.onUWithRoomId(room, board, winner, kind, slotsOf(cards), int32_t(cards.size()));
        return;
    }
    case kLaidOff: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t receiver = reader.int32();
        const int8_t card = reader.byte();
        if (cutShort()) return;
        std::vector<int8_t> cards = readRest(reader, kLaidSlots);
        const auto length = int32_t(cards.size());
        // length already equals the list size (at most 12), so the clip in onAddCard leaves it
        // unchanged.
        logic.onAddCard(room, board, receiver, card, std::move(cards), length);
        return;
    }
    case kCompensation: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t winner = reader.int32();
        const int32_t order = reader.int32();
        if (!cutShort()) logic.onDenBai(room, board, winner, order);
        return;
    }
    case kInstantWin: {
        const int8_t room = reader.byte();
        const int8_t board = reader.byte();
        const int32_t amount = reader.int32();
        if (!cutShort()) logic.onOnceWin(room, board, amount);
        return;
    }
    default:
        return; // not a command of this table (68 from the server included)
    }
}

} // namespace kavo
