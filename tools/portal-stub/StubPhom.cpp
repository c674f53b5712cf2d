/*
 * Runs a Phom table of four seats in one process: the player at seat 0 and the three stub players
 * of kStubIds at seats 1 to 3. commands() routes each client command to a handler; each handler
 * takes mutex_, checks and changes the seats, stock and turn, and answers through its Reply. Stub
 * turns, the player's turn clock, deal results and ready notices are queued with later() and run
 * one at a time on laterThread_. Each queued job captures generation_ when scheduled and does
 * nothing if it has changed since. A join, a start, a fire and the end of a deal each bump
 * generation_, which voids every job queued before.
 */
#include "tools/portal-stub/StubPhom.h"

#include "games/phom/PhomMelds.h"
#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubBoards.h"
#include "tools/portal-stub/StubLanguage.h"
#include "tools/portal-stub/StubLedger.h"
#include "tools/portal-stub/StubProfile.h"
#include "tools/portal-stub/StubResultSent.h"
#include "tools/portal-stub/StubRoster.h"
#include "tools/portal-stub/StubSettlement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace portalstub {

using kavo::Message;
using portalserver::PortalServer;

namespace {

// The stub players' names, by index alongside kStubIds and seats 1 to 3.
constexpr const char* kNames[3] = {"lan", "minh", "hoa"};

void logLine(const std::string& line) {
    platform::log("Phom table: " + line);
}

// Removes only the first copy of `card`; a card not held leaves the hand as it was and answers
// false.
bool takeCard(std::vector<int8_t>& hand, int8_t card) {
    auto found = std::find(hand.begin(), hand.end(), card);
    if (found == hand.end()) return false;
    hand.erase(found);
    return true;
}

// A hand as the sorted scan finds it: each card with its meld's tag (0: loose).
kavo::MeldHand scanned(const std::vector<int8_t>& hand) {
    // Every card starts loose (tag 0); intelligentSort gives the cards of each meld it finds one
    // shared nonzero tag.
    kavo::MeldHand melds;
    for (int8_t card : hand)
        melds.push_back({card, 0, false, -1});
    kavo::PhomTagCounter counter;
    kavo::phommelds::intelligentSort(melds, counter);
    return melds;
}

// The melds the scan finds in a hand, each in the order of the sorted hand.
std::vector<std::vector<int8_t>> meldsIn(const std::vector<int8_t>& hand) {
    // Keyed by tag, so the melds come out in ascending tag order.
    std::map<int8_t, std::vector<int8_t>> byTag;
    for (const auto& card : scanned(hand))
        if (card.tag != 0) byTag[card.tag].push_back(card.id);
    std::vector<std::vector<int8_t>> melds;
    for (auto& [tag, meld] : byTag)
        melds.push_back(std::move(meld));
    return melds;
}

// The highest card of a hand that no meld of the sorted scan holds (the highest card
// when every card is in a meld).
int8_t highestLoose(const std::vector<int8_t>& hand) {
    // -1 is below every card id (0 to 51), so any card beats it; an empty hand gives -1, which is
    // why myTimeIsUp checks for an empty hand first.
    int8_t best = -1, any = -1;
    for (const auto& card : scanned(hand)) {
        any = std::max(any, card.id);
        if (card.tag == 0) best = std::max(best, card.id);
    }
    return best != -1 ? best : any;
}

// Whether `card` extends the laid meld: one more of a set's rank, or the next card of
// a run at either end.
bool extends(const std::vector<int8_t>& meld, int8_t card) {
    // Fewer than three cards is no laid meld. A card's rank is its id / 4, so a set shares one
    // rank: for {16, 17, 18}, 19 extends it. Otherwise the meld is taken as a run, whose cards
    // step by 4: {16, 20, 24} is extended by 12 or 28.
    if (meld.size() < 3) return false;
    std::vector<int8_t> sorted = meld;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.front() / 4 == sorted.back() / 4) return card / 4 == sorted.front() / 4;
    return card == sorted.front() - 4 || card == sorted.back() + 4;
}

} // namespace

// The later thread starts here and runs until the destructor stops it. A negative or unreadable
// pause becomes 0, a turn length is taken only when positive, and an empty seed is ignored.
StubPhom::StubPhom(StubSender& sender, StubSeating& seating)
    : sender_(sender), seating_(seating), laterThread_([this] { runLater(); }) {
    if (const char* pause = std::getenv("KAVO_STUB_PHOM_PAUSE")) pause_ = std::max(0.0, std::atof(pause));
    if (const char* turn = std::getenv("KAVO_STUB_PHOM_TURN"); turn && std::atof(turn) > 0)
        turnSeconds_ = std::atof(turn);
    if (const char* seed = std::getenv("KAVO_STUB_PHOM_SEED"); seed && *seed)
        seed_ = uint32_t(std::strtoul(seed, nullptr, 10));
}

int8_t StubPhom::interval() const {
    return int8_t(std::clamp(std::ceil(turnSeconds_), 1.0, 127.0));
}

// stopping_ is set under laterMutex_ so that runLater, once woken, sees it. A job already running
// finishes before join returns; jobs still queued never run.
StubPhom::~StubPhom() {
    {
        std::lock_guard lock(laterMutex_);
        stopping_ = true;
    }
    laterChanged_.notify_all();
    laterThread_.join();
}

// Read by the join, start and draw handlers under the same mutex.
void StubPhom::setPlayer(int32_t id, const std::string& name) {
    std::lock_guard lock(mutex_);
    playerId_ = id;
    playerName_ = name;
}

// Each handler answers its command id for every sub-id. Join (8) is wrapped by boardJoin, and
// grouping (68) is only logged.
std::vector<StubCommand> StubPhom::commands(std::function<int()> gameType, Handler tableStake) {
    gameType_ = std::move(gameType);
    constexpr int32_t kEvery = StubCommand::kEverySub;
    return atGame(
        kGameType,
        {
            boardJoin({8, kEvery, [this](Message& request, Reply& reply) { onJoin(request, reply); }}),
            {20, kEvery, [this](Message&, Reply& reply) { onStart(reply); }},
            {21, kEvery, [this](Message& request, Reply& reply) { onFire(request, reply); }},
            {63, kEvery, [this](Message&, Reply& reply) { onDraw(reply); }},
            {64, kEvery, [this](Message& request, Reply& reply) { onEat(request, reply); }},
            {65, kEvery, [this](Message& request, Reply& reply) { onLay(request, reply); }},
            {67, kEvery, [this](Message& request, Reply& reply) { onLayOff(request, reply); }},
            {19, kEvery, [this, tableStake](Message& request, Reply& reply) { onStake(request, reply, tableStake); }},
            {68, kEvery,
             [](Message& request, Reply&) {
                 logLine("grouping, " + std::to_string(request.data().size()) + " bytes");
             }},
        });
}

// The bumped generation voids every clock, stub turn and result still queued from an earlier board
// or deal.
void StubPhom::onJoin(Message& request, Reply& reply) {
    std::lock_guard lock(mutex_);
    room_ = request.readByte();
    board_ = request.readByte();
    stake_ = stakeOfBoard(board_);
    playing_ = false;
    dealt_ = StubHand();
    ++generation_;
    logLine("join room " + std::to_string(room_) + ", board " + std::to_string(board_));
    Message joined(8);
    joined.writeByte(room_);
    joined.writeByte(board_);
    // The owner's id here is overwritten for the playing board below.
    joined.writeInt(playerId_); // the player owns the table
    joined.writeInt(stake_);
    joined.writeInt(playerId_);
    joined.writeUTF(playerName_);
    joined.writeLong(StubLedger::session().balance());
    joined.writeShort(StubProfile::avatarOf(playerName_));
    joined.writeInt(2500);
    joined.writeBool(0);
    for (int i = 0; i < 3; ++i) {
        joined.writeInt(kStubIds[i]);
        joined.writeUTF(kNames[i]);
        joined.writeLong(StubLedger::stubPlayerMoney(kNames[i]));
        joined.writeShort(stubPlayerAvatar(kStubIds[i]));
        joined.writeInt(3000);
        joined.writeBool(1);
    }
    seats_[0].id = playerId_;
    for (int i = 0; i < 3; ++i)
        seats_[i + 1].id = kStubIds[i];
    seating_.sat(room_, board_, {playerId_, kStubIds[0], kStubIds[1], kStubIds[2]});
    // Any other board shows the player as the owner of an idle table.
    if (board_ != kPlayingBoard) {
        reply.send(joined);
        return;
    }
    // The stub players' deal runs: the first of them owns the table.
    Message watching(8);
    watching.writeByte(room_);
    watching.writeByte(board_);
    watching.writeInt(kStubIds[0]);
    // The owner id follows the room and board bytes. `rest` skips those six bytes and the four of
    // the stake, so it starts at the player's id.
    const size_t head = 2 + 4;
    std::vector<uint8_t> rest(joined.data().begin() + long(head) + 4, joined.data().end());
    watching.writeInt(stake_);
    for (uint8_t byte : rest)
        watching.writeByte(int8_t(byte));
    reply.send(watching);
    reply.send(playingMessage());
}

// A deal already under way: stub 1 is to play, stub 0's discard may be eaten, and each stub seat
// shows four cards and three eaten ones.
Message StubPhom::playingMessage() const {
    Message playing(62);
    playing.writeByte(room_);
    playing.writeByte(board_);
    playing.writeByte(interval());
    playing.writeInt(kStubIds[1]); // whose turn it is
    playing.writeInt(kStubIds[0]); // whose discard may be eaten
    static constexpr int8_t kShown[3][4] = {{44, 37, 30, 9}, {48, 41, 2, 19}, {50, 23, 14, 6}};
    static constexpr int8_t kEaten[3][3] = {{16, 17, 18}, {32, 33, 35}, {3, 7, 11}};
    for (int i = 0; i < 3; ++i) {
        playing.writeInt(kStubIds[i]);
        playing.writeByte(4);
        for (int8_t card : kShown[i])
            playing.writeByte(card);
        playing.writeByte(3);
        for (int8_t card : kEaten[i])
            playing.writeByte(card);
    }
    return playing;
}

// Each deal uses the next seed, so deals differ yet replay from KAVO_STUB_PHOM_SEED. The log
// prints the seed used (seed_ - 1). Ten cards to seat 0 and nine to each other seat use 37 of the
// 52, leaving 15 in the stock.
void StubPhom::onStart(Reply& reply) {
    std::lock_guard lock(mutex_);
    std::vector<int8_t> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[size_t(i)] = int8_t(i);
    std::mt19937 random(seed_++);
    std::shuffle(deck.begin(), deck.end(), random);
    size_t next = 0;
    for (size_t s = 0; s < 4; ++s) {
        seats_[s].fired.clear();
        seats_[s].laid.clear();
        seats_[s].fires = 0;
        seats_[s].hand.assign(deck.begin() + long(next), deck.begin() + long(next + (s == 0 ? 10 : 9)));
        next += s == 0 ? 10 : 9;
    }
    stock_.assign(deck.begin() + long(next), deck.end());
    turn_ = 0;
    firstHa_ = 0;
    mustFire_ = true; // the first player holds ten cards and fires first
    playing_ = true;
    // The winner takes the stake of each of the three others.
    dealt_ = StubSettlement::deal("a deal of Phom", {seats_[0].id, seats_[1].id, seats_[2].id, seats_[3].id}, stake_,
                                  3 * int64_t(stake_));
    // Voids any clock or job from before this deal; the player's clock then runs for his first
    // fire.
    ++generation_;
    startMyClock();
    std::string dealt;
    for (int8_t card : seats_[0].hand)
        dealt += " " + std::to_string(card);
    logLine("deal " + std::to_string(seed_ - 1) + ", the player's cards" + dealt);
    Message start(20);
    start.writeByte(room_);
    start.writeByte(board_);
    start.writeByte(interval());
    start.writeInt(playerId_);
    start.writeInt(playerId_);
    for (int8_t card : seats_[0].hand)
        start.writeByte(card);
    reply.send(start);
}

// The refusal message (54) with its reason in the player's language; callers send it and change no
// state.
Message StubPhom::refusal(const std::string& reason) const {
    Message refused(54);
    refused.writeByte(board_);
    refused.writeByte(room_);
    refused.writeUTF(reason);
    return refused;
}

// Names the seat that fired and the seat that plays next. `slot` is the card's index in the
// firer's fired pile.
Message StubPhom::fireMessage(size_t seat, int8_t card, int slot) const {
    Message fired(21);
    fired.writeByte(room_);
    fired.writeByte(board_);
    fired.writeInt(seats_[seat].id);
    fired.writeInt(seats_[(seat + 1) % 4].id);
    fired.writeByte(card);
    fired.writeByte(int8_t(slot));
    return fired;
}

// The room and board bytes are read only to reach the card.
void StubPhom::onFire(Message& request, Reply& reply) {
    std::lock_guard lock(mutex_);
    request.readByte();
    request.readByte();
    const int8_t card = request.readByte();
    // The player fires only on his own turn and only after he has drawn or eaten, or on his first
    // turn of the deal.
    if (!playing_ || turn_ != 0 || !mustFire_) {
        reply.send(refusal(say("Chưa đến lượt", "Not your turn")));
        return;
    }
    if (!takeCard(seats_[0].hand, card)) {
        reply.send(refusal(say("Không có quân bài này", "No such card")));
        return;
    }
    const int slot = int(seats_[0].fired.size());
    seats_[0].fired.push_back(card);
    ++seats_[0].fires;
    reply.send(fireMessage(0, card, slot));
    nextTurn(0);
}

// Callers hold mutex_. Once every seat has fired four cards (sixteen fires), the deal ends without
// a U.
void StubPhom::nextTurn(size_t firedBy) {
    turn_ = (firedBy + 1) % 4;
    mustFire_ = false;
    ++generation_; // the clock of the turn that ended stops
    if (std::all_of(std::begin(seats_), std::end(seats_), [](const Seat& seat) { return seat.fires >= 4; })) {
        endDeal(false);
        return;
    }
    // On the player's turn only his clock runs; a stub turn is scheduled after pause_.
    if (turn_ == 0) {
        startMyClock();
        return;
    }
    // With the stock empty, no stub turn is scheduled and the table waits.
    if (stock_.empty()) {
        logLine("the stock is empty");
        return;
    }
    const uint64_t generation = generation_;
    later(pause_, [this, generation] { stubTurn(generation); });
}

// Runs on the later thread. A stale generation, an ended deal, the player's turn or an empty stock
// drops the job.
void StubPhom::stubTurn(uint64_t generation) {
    std::unique_lock lock(mutex_);
    if (generation != generation_ || !playing_ || turn_ == 0 || stock_.empty()) return;
    const size_t seat = turn_;
    const int8_t drawn = stock_.back();
    stock_.pop_back();
    seats_[seat].hand.push_back(drawn);
    Message draw(63);
    draw.writeByte(room_);
    draw.writeByte(board_);
    draw.writeInt(seats_[seat].id);
    // The draw goes out with -1 in place of the card, so the client is not told what the stub
    // player drew.
    draw.writeByte(-1); // others see no card
    const int8_t card = highestLoose(seats_[seat].hand);
    takeCard(seats_[seat].hand, card);
    const int slot = int(seats_[seat].fired.size());
    seats_[seat].fired.push_back(card);
    ++seats_[seat].fires;
    const Message fired = fireMessage(seat, card, slot);
    // Can queue the next stub turn or the player's clock, and bumps generation_. The messages are
    // sent after unlocking, draw first and fire second.
    nextTurn(seat);
    lock.unlock();
    sender_.send(draw);
    sender_.send(fired);
}

// Callers hold mutex_. A draw leaves generation_ alone, so the clock keeps running after it; if it
// fires then, mustFire_ is set and no second card is drawn.
void StubPhom::startMyClock() {
    const uint64_t generation = generation_;
    later(turnSeconds_, [this, generation] { myTimeIsUp(generation); });
}

// As for a stub player: the stock's card when none was taken, at his last turn the
// melds of his hand laid, then the highest loose card (the rightmost of the sorted
// hand; which card the client has raised never reaches the table) is fired for him.
void StubPhom::myTimeIsUp(uint64_t generation) {
    std::unique_lock lock(mutex_);
    if (generation != generation_ || !playing_ || turn_ != 0) return;
    std::vector<Message> out;
    auto& hand = seats_[0].hand;
    // The stock's card is drawn only if the player has neither drawn nor eaten this turn.
    if (!mustFire_ && !stock_.empty()) {
        const int8_t drawn = stock_.back();
        stock_.pop_back();
        hand.push_back(drawn);
        Message draw(63);
        draw.writeByte(room_);
        draw.writeByte(board_);
        draw.writeInt(playerId_);
        draw.writeByte(drawn);
        out.push_back(draw);
    }
    if (hand.empty()) return;
    // Three fires done means this is his fourth and last turn before the deal ends.
    if (seats_[0].fires == 3) {
        const auto melds = meldsIn(hand);
        if (!melds.empty()) {
            Message laid(65);
            laid.writeByte(room_);
            laid.writeByte(board_);
            for (const auto& meld : melds) {
                for (int8_t card : meld) {
                    takeCard(hand, card);
                    laid.writeByte(card);
                }
                laid.writeByte(-1);
                seats_[0].laid.push_back(meld);
            }
            out.push_back(laid);
            logLine("the player's last time is up: " + std::to_string(melds.size()) + " melds laid for him");
        }
    }
    if (hand.empty()) {
        // Every card laid: the deal ends by U, after what went out for him.
        endDeal(true);
        lock.unlock();
        for (const auto& message : out)
            sender_.send(message);
        return;
    }
    const int8_t card = highestLoose(hand);
    takeCard(hand, card);
    const int slot = int(seats_[0].fired.size());
    seats_[0].fired.push_back(card);
    ++seats_[0].fires;
    logLine("the player's time is up: card " + std::to_string(card) + " fired for him");
    out.push_back(fireMessage(0, card, slot));
    nextTurn(0);
    lock.unlock();
    for (const auto& message : out)
        sender_.send(message);
}

// Allowed once per turn, before the fire; mustFire_ then opens onFire and closes onDraw and onEat.
void StubPhom::onDraw(Reply& reply) {
    std::lock_guard lock(mutex_);
    if (!playing_ || turn_ != 0 || mustFire_ || stock_.empty()) {
        reply.send(refusal(say("Chưa đến lượt", "Not your turn")));
        return;
    }
    const int8_t card = stock_.back();
    stock_.pop_back();
    seats_[0].hand.push_back(card);
    mustFire_ = true;
    Message drawn(63);
    drawn.writeByte(room_);
    drawn.writeByte(board_);
    drawn.writeInt(playerId_);
    drawn.writeByte(card);
    reply.send(drawn);
}

// The request holds the discard to eat and the two cards of the player's that make a meld with it.
void StubPhom::onEat(Message& request, Reply& reply) {
    std::lock_guard lock(mutex_);
    request.readByte();
    request.readByte();
    const int8_t discard = request.readByte();
    const int8_t first = request.readByte();
    const int8_t second = request.readByte();
    if (!playing_ || turn_ != 0 || mustFire_) {
        reply.send(refusal(say("Chưa đến lượt", "Not your turn")));
        return;
    }
    // Seat 3 fires just before the player, so only its latest discard can be eaten.
    auto& firer = seats_[3];
    const bool isLast = !firer.fired.empty() && firer.fired.back() == discard;
    const auto& hand = seats_[0].hand;
    const bool held = std::count(hand.begin(), hand.end(), first) && std::count(hand.begin(), hand.end(), second);
    if (!isLast || !held || !kavo::phommelds::canBePhom(discard, first, second)) {
        reply.send(refusal(say("Không thành phỏm", "Not a meld")));
        return;
    }
    // The eaten card leaves seat 3's fired pile; the two cards that meld with it stay in the hand.
    firer.fired.pop_back();
    seats_[0].hand.push_back(discard);
    mustFire_ = true;
    Message eaten(64);
    eaten.writeByte(room_);
    eaten.writeByte(board_);
    // firstHa_ is set to 0 at each start and never changed here, so this sends the player's id.
    eaten.writeInt(seats_[firstHa_].id);
    reply.send(eaten);
}

void StubPhom::onLay(Message& request, Reply& reply) {
    std::lock_guard lock(mutex_);
    request.readByte();
    request.readByte();
    // Read unsigned, so a byte above 127 counts as up to 255 melds rather than a negative number.
    const int count = static_cast<uint8_t>(request.readByte());
    if (!playing_ || turn_ != 0) {
        reply.send(refusal(say("Chưa đến lượt", "Not your turn")));
        return;
    }
    Message laid(65);
    laid.writeByte(room_);
    laid.writeByte(board_);
    // Each meld takes four bytes (three cards and a terminator); the loop stops when fewer than
    // four remain, so a short request never reads past its end.
    for (int m = 0; m < count && size_t(request.idx()) + 4 <= request.data().size(); ++m) {
        std::vector<int8_t> meld;
        for (int k = 0; k < 3; ++k)
            meld.push_back(request.readByte());
        request.readByte(); // the 255 that ends the meld
        for (int8_t card : meld) {
            takeCard(seats_[0].hand, card);
            laid.writeByte(card);
        }
        laid.writeByte(-1);
        seats_[0].laid.push_back(meld);
    }
    reply.send(laid);
    // Laying every card ends the deal by U.
    if (seats_[0].hand.empty()) endDeal(true);
}

void StubPhom::onLayOff(Message& request, Reply& reply) {
    std::lock_guard lock(mutex_);
    request.readByte();
    request.readByte();
    std::vector<int8_t> cards;
    // Every remaining byte is read, but only the first card is laid off.
    while (request.available())
        cards.push_back(request.readByte());
    if (!playing_ || turn_ != 0 || cards.empty()) {
        reply.send(refusal(say("Chưa đến lượt", "Not your turn")));
        return;
    }
    // Searches every seat's laid melds, the player's own included, and lays off onto the first one
    // the card extends.
    for (auto& seat : seats_) {
        for (auto& meld : seat.laid) {
            if (!extends(meld, cards.front())) continue;
            takeCard(seats_[0].hand, cards.front());
            meld.push_back(cards.front());
            Message laidOff(67);
            laidOff.writeByte(room_);
            laidOff.writeByte(board_);
            laidOff.writeInt(seat.id);
            laidOff.writeByte(cards.front());
            laidOff.writeByte(cards.front());
            reply.send(laidOff);
            if (seats_[0].hand.empty()) endDeal(true);
            return;
        }
    }
    reply.send(refusal(say("Không gửi được", "Nothing to lay off onto")));
}

void StubPhom::onStake(Message& request, Reply& reply, const Handler& tableStake) {
    // Reads from a copy, so tableStake gets the request unread.
    Message read(request.commandId(), request.data());
    read.readShort();                     // room, board
    const int32_t stake = read.readInt(); // 0 when cut short
    // A stake the table refuses (the card table says why) leaves the deal's as it was.
    if (stakeRefusal(stake).empty()) {
        std::lock_guard lock(mutex_);
        stake_ = stake;
    }
    if (tableStake) tableStake(request, reply);
    // The stub players are ready again after pause_, unless a join or deal has moved the
    // generation on.
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        generation = generation_;
    }
    later(pause_, [this, generation] {
        std::lock_guard lock(mutex_);
        if (generation == generation_) readyAgain();
    });
}

// A ready notice (16) for each stub player. Callers hold mutex_.
void StubPhom::readyAgain() {
    for (int32_t id : kStubIds) {
        Message ready(16);
        ready.writeInt(id);
        ready.writeBool(1);
        sender_.send(ready);
    }
}

// With U, only the U (66) with up to twelve laid cards, a zero compensation (69) and each seat's
// points (51) are sent; `moves` stays empty, so no balance moves.
std::vector<Message> StubPhom::endMessages(bool byU, int32_t stake, std::vector<SeatMove>& moves) {
    std::vector<Message> out;
    if (byU) {
        Message u(66);
        u.writeByte(room_);
        u.writeByte(board_);
        u.writeInt(playerId_);
        u.writeByte(0);
        int written = 0;
        for (const auto& meld : seats_[0].laid)
            for (int8_t card : meld)
                if (written++ < 12) u.writeByte(card);
        out.push_back(u);
        Message compensation(69);
        compensation.writeByte(room_);
        compensation.writeByte(board_);
        compensation.writeInt(playerId_);
        compensation.writeInt(0);
        out.push_back(compensation);
    }
    // A seat's points are the sum of valueCard over the cards it did not lay.
    int scores[4] = {};
    for (size_t s = 0; s < 4; ++s) {
        // The player's hand holds what he did not lay; a stub player lays what the scan finds.
        std::vector<int8_t> loose;
        if (s == 0) {
            loose = seats_[0].hand;
        } else {
            for (const auto& card : scanned(seats_[s].hand))
                if (card.tag == 0) loose.push_back(card.id);
        }
        for (int8_t card : loose)
            scores[s] += kavo::phommelds::valueCard(card);
        Message finished(51);
        finished.writeByte(room_);
        finished.writeByte(board_);
        finished.writeInt(seats_[s].id);
        finished.writeInt(scores[s]);
        finished.writeInt(0);
        finished.writeByte(int8_t(loose.size()));
        for (int8_t card : loose)
            finished.writeByte(card);
        out.push_back(finished);
    }
    if (byU) return out;
    // The lowest score wins; because only a strictly lower score replaces the winner, a tie goes
    // to the lowest seat, so the player wins ties.
    size_t winner = 0;
    for (size_t s = 1; s < 4; ++s)
        if (scores[s] < scores[winner]) winner = s;
    for (size_t s = 0; s < 4; ++s) {
        const bool won = s == winner;
        Message bonus(52);
        bonus.writeByte(room_);
        bonus.writeByte(board_);
        bonus.writeInt(seats_[s].id);
        // At stake 100 the winner gets +300 and each other seat -100, which sums to zero.
        bonus.writeInt(won ? 3 * stake : -stake);
        moves.push_back({seats_[s].id, won ? 3 * stake : -stake});
        bonus.writeUTF(won ? say("Nhất", "First") : say("Thua", "Lost"));
        out.push_back(bonus);
    }
    return out;
}

// Callers hold mutex_. The bumped generation stops every clock and stub turn. dealt_ is taken out,
// so the next deal starts without it.
void StubPhom::endDeal(bool byU) {
    playing_ = false;
    ++generation_;
    logLine(byU ? "the player's U ends the deal" : "every player fired four cards, the deal ends");
    std::vector<SeatMove> moves;
    StubHand dealt = std::exchange(dealt_, StubHand());
    auto messages = endMessages(byU, dealt.stake(), moves);
    const uint64_t generation = generation_;
    // After the last fire or lay-off has gone out. The balances move as the messages tell
    // them: a balance told meanwhile (a gift's, a lottery win's) holds no change the client
    // has yet to add.
    later(std::min(pause_, 0.3),
          [this, generation, messages = std::move(messages), moves = std::move(moves), dealt = std::move(dealt)] {
              {
                  std::lock_guard lock(mutex_);
                  if (generation != generation_) return;
              }
              {
                  // Balances move before the messages that report them go out.
                  const StubSettlement deal(dealt);
                  for (const auto& move : moves)
                      StubLedger::session().moveSeat(deal, move.id, move.amount, "a deal of Phom");
              }
              for (const auto& message : messages) {
                  if (&message == &messages.back()) pauseBeforeResultsLastMessage();
                  sender_.send(message);
              }
              tellResultSent(sender_, "a deal of Phom");
              std::lock_guard lock(mutex_);
              if (generation == generation_) readyAgain();
          });
}

// upper_bound puts a job behind others with the same due time, so they run in the order they were
// queued. The delay is truncated to whole milliseconds: a pause of 0.25 s waits 250 ms.
void StubPhom::later(double seconds, std::function<void()> work) {
    {
        std::lock_guard lock(laterMutex_);
        // In the order they fall due: a turn's clock waits behind the stub players' pauses.
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
        const auto at = std::upper_bound(laterQueue_.begin(), laterQueue_.end(), due,
                                         [](const auto& time, const auto& entry) { return time < entry.first; });
        laterQueue_.emplace(at, due, std::move(work));
    }
    laterChanged_.notify_all();
}

// Re-checks the queue after every wakeup, whether from a notify, a due time or a spurious one.
void StubPhom::runLater() {
    std::unique_lock lock(laterMutex_);
    while (!stopping_) {
        if (laterQueue_.empty()) {
            laterChanged_.wait(lock);
            continue;
        }
        const auto due = laterQueue_.front().first;
        if (due > std::chrono::steady_clock::now()) {
            laterChanged_.wait_until(lock, due);
            continue;
        }
        auto work = std::move(laterQueue_.front().second);
        laterQueue_.pop_front();
        // Each job runs without laterMutex_, so it can queue more jobs; jobs run one at a time on
        // this thread.
        lock.unlock();
        work();
        lock.lock();
    }
}

} // namespace portalstub
