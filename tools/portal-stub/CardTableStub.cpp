/*
 * Answers a client's card-table commands for the stub portal (joining a board, readiness, stake,
 * kicks, chat and leaving) and hands the play of games 3 and 12 to tienLen_. Replies meant to
 * arrive later go through later(), which queues a message or an action with a due time in
 * pending_. The worker thread started in the constructor runs run(), which sends or calls each
 * entry once it falls due, earliest first. mutex_ guards pending_ along with the stake, places and
 * guest count, because the handlers and the worker reach them from different threads. onJoin fills
 * places_ and stake_, which the start and kick handlers read afterwards.
 */
#include "tools/portal-stub/CardTableStub.h"

#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubBoards.h"
#include "tools/portal-stub/StubCommands.h"
#include "tools/portal-stub/StubLedger.h"
#include "tools/portal-stub/StubNames.h"
#include "tools/portal-stub/StubProfile.h"
#include "tools/portal-stub/StubResultSent.h"
#include "tools/portal-stub/StubRoster.h"

#include <algorithm>

namespace portalstub {

using kavo::Message;
using portalserver::PortalServer;

namespace {

// Ids of the two stub guests seated at a joined board; onKick tests kGuestA to tell which place
// was emptied.
constexpr int32_t kGuestA = 4001;
constexpr int32_t kGuestB = 4002;
// onChat picks one of these by the length of the line it received.
constexpr const char* kReplies[] = {"ok", "hi!", "nhanh lên", "good luck"};

// The game types whose join this class answers; onJoin ignores a join at any other game.
bool isCardTable(int gameType) {
    return gameType == 3 || gameType == 12 || gameType == 2 || gameType == 11 || gameType == 16;
}

void logLine(const std::string& line) {
    platform::log("card table: " + line);
}

} // namespace

// tienLen_ receives three callbacks: sending a message, scheduling an action through later(), and
// announcing a finished game under a name that depends on whether the game type is 12.
CardTableStub::CardTableStub(StubSender& sender, StubSeating& seating, std::function<Player()> me,
                             std::function<int()> gameType)
    : sender_(sender), seating_(seating), me_(std::move(me)), gameType_(std::move(gameType)),
      tienLen_([this](const Message& message) { sender_.send(message); },
               [this](double seconds, std::function<void()> action) { later(seconds, std::move(action)); },
               [this] { tellResultSent(sender_, gameType_() == 12 ? "a game of Tien Len MB" : "a game of Tien Len"); }),
      worker_([this] { run(); }) {}

// stopping_ is set under the lock so that run() sees it after the notify wakes it; join then waits
// for the job in progress to finish.
CardTableStub::~CardTableStub() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// The delay is truncated to whole milliseconds, so 0.5 becomes 500 ms and 0.0004 becomes 0. An
// entry holds either a message or an action, and run() tells them apart by whether the action is
// empty.
void CardTableStub::later(double seconds, Message message) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000)),
                            std::move(message),
                            {}});
    }
    wake_.notify_all();
}

void CardTableStub::later(double seconds, std::function<void()> action) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000)),
                            Message(), std::move(action)});
    }
    wake_.notify_all();
}

int32_t CardTableStub::stake() {
    std::lock_guard lock(mutex_);
    return stake_;
}

void CardTableStub::setStake(int32_t stake) {
    std::lock_guard lock(mutex_);
    stake_ = stake;
}

int CardTableStub::guestsSeated() {
    std::lock_guard lock(mutex_);
    return guests_;
}

std::vector<int32_t> CardTableStub::places() {
    std::lock_guard lock(mutex_);
    return places_;
}

// With nothing queued it sleeps until later() or the destructor notifies it. Otherwise it waits
// for the earliest due time, rechecking each time it wakes, because a new entry may fall due
// sooner.
void CardTableStub::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = std::min_element(pending_.begin(), pending_.end(),
                                      [](const Pending& a, const Pending& b) { return a.at < b.at; });
        // A copy: the wait lets go of the lock and a new answer may move the list.
        const auto due = first->at;
        if (due > std::chrono::steady_clock::now()) {
            wake_.wait_until(lock, due);
            continue;
        }
        // The entry is moved out and erased while the lock is still held, so a clear in onJoin or
        // onLeave can't free it underneath. An entry already taken here still runs after such a
        // clear.
        Message message = std::move(first->message);
        std::function<void()> action = std::move(first->action);
        pending_.erase(first);
        // The lock is released before sending or calling because an action may itself call
        // later(), which locks mutex_.
        lock.unlock();
        if (action)
            action();
        else
            sender_.send(message);
        lock.lock();
    }
}

// The same row layout serves the seats in onJoin and a newcomer in onKick; the money comes from
// the ledger, by name.
Message CardTableStub::stubPlayerEntry(int32_t id, const std::string& name) {
    Message entry;
    entry.writeInt(id);
    entry.writeUTF(name);
    entry.writeLong(StubLedger::stubPlayerMoney(name));
    entry.writeShort(stubPlayerAvatar(id));
    entry.writeInt(3000);
    return entry;
}

// Its join at the card games; ready, stake, seats, kick, chat and leave at every game
// that has no answer of its own; the play of the games whose rules it deals.
std::vector<StubCommand> CardTableStub::commands() {
    constexpr int32_t kEvery = StubCommand::kEverySub;
    std::vector<StubCommand> rows =
        atGames({3, 12, 2, 11, 16}, {boardJoin({8, kEvery, answeredBy(this, &CardTableStub::onJoin)})});
    for (StubCommand& row : std::vector<StubCommand>{
             {16, kEvery, answeredBy(this, &CardTableStub::onReady)},
             {19, kEvery, answeredBy(this, &CardTableStub::onStake)},
             {56, kEvery, onSeats},
             {11, kEvery, answeredBy(this, &CardTableStub::onKick)},
             {9, kEvery, answeredBy(this, &CardTableStub::onChat)},
             {15, kEvery, answeredBy(this, &CardTableStub::onLeave)},
         })
        rows.push_back(std::move(row));
    for (StubCommand& row : playCommands())
        rows.push_back(std::move(row));
    return rows;
}

void CardTableStub::onJoin(Message& request, PortalServer::Reply& reply) {
    const int8_t room = request.readByte();
    const int8_t board = request.readByte();
    const std::string password = request.readUTF();
    logLine("join room " + std::to_string(room) + ", board " + std::to_string(board) + ", password \"" + password +
            "\"");
    // For other game types the request is still read and logged, but no state changes and nothing
    // is sent.
    if (!isCardTable(gameType_())) return;
    {
        std::lock_guard lock(mutex_);
        room_ = room;
        board_ = board;
        stake_ = stakeOfBoard(board);
        // Replies still queued from an earlier table are dropped, so a new board starts without
        // stale guest messages.
        pending_.clear();
    }
    tienLen_.reset();
    const Player me = me_();
    // A board created for fewer players leaves the later places empty.
    const int guests = std::min(2, playersAtBoard(board, 4) - 1);
    {
        std::lock_guard lock(mutex_);
        // Place 3 always stays -1, because guests never exceeds 2.
        places_ = {me.id, guests >= 1 ? kGuestA : -1, guests >= 2 ? kGuestB : -1, -1};
        guests_ = guests;
    }
    std::vector<int32_t> atTable;
    for (const int32_t id : places())
        if (id != -1) atTable.push_back(id);
    seating_.sat(room, board, atTable);
    Message joined(8);
    joined.writeByte(room);
    joined.writeByte(board);
    joined.writeInt(me.id); // the player owns the table
    joined.writeInt(stakeOfBoard(board));
    joined.writeInt(me.id);
    joined.writeUTF(me.name);
    joined.writeLong(StubLedger::session().balance());
    joined.writeShort(StubProfile::avatarOf(me.name));
    joined.writeInt(2500);
    joined.writeBool(0);
    const std::pair<int32_t, const char*> seated[] = {{kGuestA, "lan"}, {kGuestB, "minh"}};
    // Each of places 1 to 3 is written either as -1 when empty or as a player row followed by a
    // bool. With two guests, place 3 is still written as -1.
    for (int place = 1; place <= 3; ++place) {
        if (place > guests) {
            joined.writeInt(-1);
            continue;
        }
        joined.writeData(stubPlayerEntry(seated[place - 1].first, seated[place - 1].second).data());
        joined.writeBool(0);
    }
    reply.send(joined);
    // Each seated guest reports ready one second after the join answer has been sent.
    for (int place = 1; place <= guests; ++place) {
        const int32_t guest = seated[place - 1].first;
        Message ready(16);
        ready.writeInt(guest);
        ready.writeBool(1);
        later(1.0, std::move(ready));
    }
}

void CardTableStub::onReady(Message& request, PortalServer::Reply& reply) {
    request.readByte();
    request.readByte();
    const bool ready = request.readBool();
    logLine(std::string("ready ") + (ready ? "yes" : "no"));
    // The player's own readiness is echoed back under their id, with no check of the table state.
    Message answer(16);
    answer.writeInt(me_().id);
    answer.writeBool(ready ? 1 : 0);
    reply.send(answer);
}

void CardTableStub::onStake(Message& request, PortalServer::Reply& reply) {
    const int8_t room = request.readByte();
    const int8_t board = request.readByte();
    const int32_t stake = request.readInt();
    logLine("stake " + std::to_string(stake));
    // Each result multiplies the stake: one out of range is refused, the table keeps its own.
    if (const std::string refusal = stakeRefusal(stake); !refusal.empty()) {
        // Message 45 carries the refusal text; the stored stake stays unchanged.
        Message refused(45);
        refused.writeByte(0);
        refused.writeUTF(refusal);
        reply.send(refused);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stake_ = stake;
    }
    Message answer(19);
    answer.writeByte(room);
    answer.writeByte(board);
    answer.writeInt(stake);
    reply.send(answer);
}

// Only logged: no reply is sent and no seat count is kept.
void CardTableStub::onSeats(Message& request, PortalServer::Reply&) {
    request.readByte();
    request.readByte();
    logLine("seats " + std::to_string(request.readByte()));
}

void CardTableStub::onKick(Message& request, PortalServer::Reply& reply) {
    const int8_t room = request.readByte();
    const int8_t board = request.readByte();
    const int32_t kicked = request.readInt();
    logLine("kick " + std::to_string(kicked));
    Message answer(11);
    answer.writeByte(room);
    answer.writeByte(board);
    answer.writeInt(kicked);
    reply.send(answer);
    const StubPlayer* guest = nullptr;
    {
        std::lock_guard lock(mutex_);
        // kicks_ counts kicks over the stub's life, so each kick seats the next newcomer. Every
        // place holding the kicked id is overwritten.
        guest = &stubNewcomer(kicks_++);
        for (auto& place : places_)
            if (place == kicked) place = guest->id;
    }
    seating_.replaced(kicked, guest->id);
    // Another stub player takes the emptied place a little later.
    Message joins(12);
    // The place byte is 1 only when guest A was kicked; any other id, including an earlier
    // newcomer, is reported as place 2.
    joins.writeByte(kicked == kGuestA ? 1 : 2);
    joins.writeData(stubPlayerEntry(guest->id, guest->name).data());
    later(3.0, std::move(joins));
}

void CardTableStub::onChat(Message& request, PortalServer::Reply&) {
    const int8_t room = request.readByte();
    const int8_t board = request.readByte();
    const std::string line = request.readUTF();
    // The log repeats a line from the wire no further than a name's field shows one, as the
    // name search's does.
    logLine("chat \"" + shortenedName(line) + "\"");
    Message answer(9);
    answer.writeByte(room);
    answer.writeByte(board);
    answer.writeInt(kGuestA);
    // The index is the byte length of the line modulo 4, so "hello" (5 bytes) gets "hi!".
    // Multi-byte characters each count more than once.
    answer.writeUTF(kReplies[line.size() % std::size(kReplies)]);
    later(0.5, std::move(answer));
}

// Nothing is sent back. Clearing pending_ cancels queued guest replies, but not one the worker is
// already running.
void CardTableStub::onLeave(Message&, PortalServer::Reply&) {
    logLine("leave: the table ends");
    seating_.left();
    tienLen_.reset();
    std::lock_guard lock(mutex_);
    pending_.clear();
}

std::vector<StubCommand> CardTableStub::playCommands() {
    constexpr int32_t kEvery = StubCommand::kEverySub;
    const auto start = [this](Message& request, PortalServer::Reply&) {
        const StubCardRules* rules = stubCardRulesOf(gameType_());
        // A game type without card rules returns before reading the request, so start is then a
        // no-op.
        if (!rules) return;
        const int8_t room = request.readByte();
        const int8_t board = request.readByte();
        logLine("start");
        tienLen_.start(*rules, room, board, places(), me_().id, stake());
    };
    const auto play = [this](Message& request, PortalServer::Reply&) {
        request.readByte();
        request.readByte();
        // The count is read unsigned, so it ranges from 0 to 255. The loop also stops when the
        // request runs out of bytes, so a short request yields fewer cards instead of reading past
        // its end.
        const int count = uint8_t(request.readByte());
        std::vector<int8_t> cards;
        for (int i = 0; i < count && request.available(); ++i)
            cards.push_back(request.readByte());
        tienLen_.play(me_().id, cards);
    };
    // The play commands apply only to game types 3 and 12, the two that the result message names
    // as Tien Len.
    return atGames({3, 12}, {
                                {20, kEvery, start},
                                {21, kEvery, play},
                                {49, kEvery, [this](Message&, PortalServer::Reply&) { tienLen_.skip(me_().id); }},
                                {53, kEvery, [this](Message&, PortalServer::Reply&) { tienLen_.claim(me_().id); }},
                            });
}

} // namespace portalstub
