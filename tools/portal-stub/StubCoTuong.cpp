/*
 * Plays the stub side of a two-seat Chinese chess table over one game command whose sub-ids carry
 * the moves, and runs a queue of timed work on its own thread. The rows from commands answer game
 * subs only while a game is played, holding mutex_. A start deals the stake, sets the clocks and
 * the position, and the stub answers each accepted player move a second later. Every change of
 * game state bumps generation_, and work queued by later runs under mutex_ only if generation_ is
 * unchanged. So a move, undo, join, start or end cancels the clocks and stub moves still pending.
 */
#include "tools/portal-stub/StubCoTuong.h"

#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubBoards.h"
#include "tools/portal-stub/StubLedger.h"
#include "tools/portal-stub/StubProfile.h"
#include "tools/portal-stub/StubResultSent.h"
#include "tools/portal-stub/StubRoster.h"
#include "tools/portal-stub/StubSettlement.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace portalstub {

using kavo::Message;
using portalserver::PortalServer;

namespace {

// Sub-ids of command 77.
constexpr int8_t kSubStart = 15;
constexpr int8_t kSubMove = 25;
constexpr int8_t kSubUndo = 26;
constexpr int8_t kSubUndoMade = 27;
constexpr int8_t kSubDraw = 30;
constexpr int8_t kSubDrawRefused = 31;
constexpr int8_t kSubLose = 35;
constexpr int8_t kSubResult = 40;
constexpr int8_t kSubStopped = 50;

} // namespace

// Delegates with kGameType and command 77; the four-argument form lets another game type use its
// own command number.
StubCoTuong::StubCoTuong(StubSender& sender, StubSeating& seating) : StubCoTuong(sender, seating, kGameType, 77) {}

// The later thread starts here and runs until the destructor sets stopping_.
StubCoTuong::StubCoTuong(StubSender& sender, StubSeating& seating, int8_t gameType, int16_t gameCommand)
    : sender_(sender), seating_(seating), tableType_(gameType), gameCommand_(gameCommand),
      laterThread_([this] { runLater(); }) {}

Message StubCoTuong::gameMessage(int8_t sub) const {
    Message message(gameCommand_);
    message.writeByte(sub);
    return message;
}

// Work still queued when stopping_ is set is dropped unrun; join waits for any work already
// running, which may be holding mutex_.
StubCoTuong::~StubCoTuong() {
    {
        std::lock_guard lock(laterMutex_);
        stopping_ = true;
    }
    laterChanged_.notify_all();
    laterThread_.join();
}

void StubCoTuong::setPlayer(int32_t id, const std::string& name) {
    std::lock_guard lock(mutex_);
    playerId_ = id;
    playerName_ = name;
}

// Its rows at its game: the joins, the start and each sub of its game command a row of its
// own (a move, an undo where moves are taken back, a draw offer, a resignation, and what a
// table adds), answered while a game is played.
std::vector<StubCommand> StubCoTuong::commands(std::function<int()> gameType) {
    // gameType_ must be set before any join, since onJoin refuses while it is empty.
    gameType_ = std::move(gameType);
    constexpr int32_t kEvery = StubCommand::kEverySub;
    const auto join = [this](Message& request, PortalServer::Reply& reply) { onJoin(request, reply); };
    // Both 8 and 1900 join the table; a draw offer is always refused, and a resignation hands the
    // game to the stub player.
    std::vector<StubCommand> rows = {
        boardJoin({8, kEvery, join}),
        boardJoin({1900, kEvery, join}),
        {20, kEvery, [this](Message&, PortalServer::Reply& reply) { onStart(reply); }},
        whilePlaying(kSubMove, [this](Message& request, PortalServer::Reply&) { onMove(request); }),
        whilePlaying(kSubDraw,
                     [this](Message&, PortalServer::Reply& reply) { reply.send(gameMessage(kSubDrawRefused)); }),
        whilePlaying(kSubLose, [this](Message&, PortalServer::Reply&) { endGame(kStubPlayerId); }),
    };
    // The undo row is added only when takesMovesBack is true.
    if (takesMovesBack())
        rows.push_back(
            whilePlaying(kSubUndo, [this](Message& request, PortalServer::Reply& reply) { onUndo(request, reply); }));
    for (StubCommand& row : moreRows())
        rows.push_back(std::move(row));
    return atGame(tableType_, std::move(rows));
}

StubCommand StubCoTuong::whilePlaying(int8_t sub, std::function<void(Message&, PortalServer::Reply&)> answer) {
    return {gameCommand_, sub, [this, answer](Message& request, PortalServer::Reply& reply) {
                // Rows fire only while this table's game type is current. The short read skips
                // room and board before the answer reads its own fields, and the answer runs
                // holding mutex_.
                if (gameType_() != tableType_) return;
                request.readShort(); // room, board
                std::lock_guard lock(mutex_);
                if (playing_) answer(request, reply);
            }};
}

bool StubCoTuong::onJoin(Message& request, PortalServer::Reply& reply) {
    // Returns false without reading anything when no game type is known or the game type is
    // another table's.
    if (!gameType_ || gameType_() != tableType_) return false;
    std::lock_guard lock(mutex_);
    room_ = request.readByte();
    board_ = request.readByte();
    stake_ = stakeOfBoard(board_);
    // A join ends any game without settling it: dealt_ is dropped, and the generation bump cancels
    // its pending clocks and moves.
    playing_ = false;
    dealt_ = StubHand();
    ++generation_;
    platform::log("Chinese chess table: room " + std::to_string(room_) + ", board " + std::to_string(board_));
    Message joined(8);
    joined.writeByte(room_);
    joined.writeByte(board_);
    // The player is written as owner and again as the first seat; the second seat is the stub
    // player.
    joined.writeInt(playerId_);
    joined.writeInt(stake_);
    joined.writeInt(playerId_);
    joined.writeUTF(playerName_);
    joined.writeLong(StubLedger::session().balance());
    joined.writeShort(StubProfile::avatarOf(playerName_));
    joined.writeInt(2500);
    joined.writeBool(0);
    joined.writeInt(kStubPlayerId);
    joined.writeUTF(kStubPlayerName);
    joined.writeLong(StubLedger::stubPlayerMoney(kStubPlayerName));
    joined.writeShort(stubPlayerAvatar(kStubPlayerId));
    joined.writeInt(1200);
    joined.writeBool(0);
    seating_.sat(room_, board_, {playerId_, kStubPlayerId});
    reply.send(joined);
    Message ready(16);
    ready.writeInt(kStubPlayerId);
    ready.writeBool(1);
    // The stub player is ready at once.
    reply.send(ready);
    return true;
}

void StubCoTuong::onStart(PortalServer::Reply& reply) {
    std::lock_guard lock(mutex_);
    // Sides alternate by game: game 0 gives the player black, game 1 gives black to the stub
    // player, and black moves first.
    playerIsBlack_ = games_ % 2 == 0;
    ++games_;
    blackId_ = playerIsBlack_ ? playerId_ : kStubPlayerId;
    turn_ = blackId_;
    playing_ = true;
    // The winner takes the loser's stake.
    dealt_ = StubSettlement::deal("a chess game", {playerId_, kStubPlayerId}, stake_, stake_);
    ++generation_;
    history_.clear();
    // KAVO_STUB_CHESS_QUOTA sets another quota (whole seconds), so that a time-out
    // can be tried.
    int32_t quota = kQuota;
    // Unset, non-numeric or non-positive values keep kQuota.
    if (const char* seconds = std::getenv("KAVO_STUB_CHESS_QUOTA"); seconds && std::atoi(seconds) > 0)
        quota = std::atoi(seconds);
    // Both clocks hold milliseconds, so a quota of 60 gives 60000 each.
    playerLeft_ = int64_t(quota) * 1000;
    stubLeft_ = int64_t(quota) * 1000;
    turnBegan_ = std::chrono::steady_clock::now();
    // Red from the bottom rows, black from the top.
    position_ = kavo::CoTuongPosition::opening(kRed, kBlack);
    onNewGame();
    Message start = gameMessage(kSubStart);
    start.writeByte(room_);
    start.writeByte(board_);
    start.writeInt(kInterval);
    start.writeInt(blackId_);
    start.writeInt(quota);
    start.writeInt(quota);
    reply.send(start);
    startClock();
    // When the stub player holds black, it opens a second after the start.
    if (!playerIsBlack_) later(1.0, [this] { stubMove(); });
}

void StubCoTuong::onMove(Message& request) {
    const int xs = request.readByte();
    const int ys = request.readByte();
    const int xd = request.readByte();
    const int yd = request.readByte();
    // The four bytes pass through toClientX and toClientY before they are checked against
    // position_.
    onPlayerMove(toClientX(xs), toClientY(ys), toClientX(xd), toClientY(yd));
}

// The last two moves taken back (the player's and the stub's answer).
void StubCoTuong::onUndo(Message& request, PortalServer::Reply& reply) {
    // Any first byte other than 0, or an empty history, is ignored with no reply.
    if (request.readByte() != 0 || history_.empty()) return;
    Message undone = gameMessage(kSubUndoMade);
    const size_t count = std::min<size_t>(2, history_.size());
    // The side that made the earliest undone move moves next. After the player's move and the
    // stub's answer, both are undone and the player moves again; with a single move, only that
    // move is taken back.
    const int32_t next = history_[history_.size() - count].mover;
    undone.writeInt(next);
    for (size_t i = 0; i < count; ++i) {
        const Played last = history_.back();
        history_.pop_back();
        // Moves run backwards from the newest, moving the piece home and restoring what it took.
        // Each is written destination first, then source, then the captured kind or -1.
        position_.move(last.xd, last.yd, last.xs, last.ys);
        if (last.captured) position_.add(*last.captured);
        undone.writeByte(int8_t(toClientX(last.xd)));
        undone.writeByte(int8_t(toClientY(last.yd)));
        undone.writeByte(int8_t(toClientX(last.xs)));
        undone.writeByte(int8_t(toClientY(last.ys)));
        undone.writeByte(last.captured ? int8_t(last.captured->kind) : int8_t(-1));
    }
    turn_ = next;
    // The bump cancels the clock and any stub move of the undone turn before a new clock starts
    // for next; the remaining times keep their values.
    ++generation_;
    reply.send(undone);
    startClock();
    if (turn_ == kStubPlayerId) later(1.0, [this] { stubMove(); });
}

void StubCoTuong::onPlayerMove(int xs, int ys, int xd, int yd) {
    const kavo::RuleUnit* piece = position_.unitAt(xs, ys);
    // A move out of turn, from an empty point, with the stub's piece or against the rules is
    // dropped without an answer.
    if (turn_ != playerId_ || !piece || piece->team != teamOf(playerId_) ||
        !kavo::CoTuongRules::isMoveAllowed(*piece, xd, yd, position_)) {
        platform::log("Chinese chess: a move the rules do not allow, dropped");
        return;
    }
    play(playerId_, xs, ys, xd, yd);
    // play may already have ended the game, by a captured Jiang or a spent clock.
    if (playing_) later(1.0, [this] { stubMove(); });
}

void StubCoTuong::stubMove() {
    // Runs from the later queue under mutex_; a finished game or a turn that is not the stub's
    // returns at once.
    if (!playing_ || turn_ != kStubPlayerId) return;
    const auto moves = position_.allowedMoves(teamOf(kStubPlayerId));
    // With no move left, the stub waits and its clock ends the game.
    if (moves.empty()) return;
    // Takes the first capturing move in allowedMoves' order, or else the first move.
    auto chosen = std::find_if(moves.begin(), moves.end(), [](const auto& m) { return m.captures; });
    if (chosen == moves.end()) chosen = moves.begin();
    play(kStubPlayerId, chosen->xs, chosen->ys, chosen->xd, chosen->yd);
}

Message StubCoTuong::moveMessage(int32_t mover, int xs, int ys, int xd, int yd, int32_t next, int8_t newType,
                                 int32_t secondsLeft) const {
    Message moved = gameMessage(kSubMove);
    moved.writeInt(mover);
    moved.writeByte(int8_t(toClientX(xs)));
    moved.writeByte(int8_t(toClientY(ys)));
    moved.writeByte(int8_t(toClientX(xd)));
    moved.writeByte(int8_t(toClientY(yd)));
    moved.writeInt(secondsLeft);
    moved.writeInt(next);
    moved.writeByte(newType);
    return moved;
}

int32_t StubCoTuong::chargeClock(int32_t mover) {
    const auto now = std::chrono::steady_clock::now();
    const int64_t used = std::chrono::duration_cast<std::chrono::milliseconds>(now - turnBegan_).count();
    turnBegan_ = now;
    int64_t& left = mover == playerId_ ? playerLeft_ : stubLeft_;
    // Example: 1500 ms left with 600 used leaves 900 ms, shown as 1 second.
    left = std::max<int64_t>(0, left - used);
    // Whole seconds, rounded up: a clock shows 0 only when nothing is left.
    return int32_t((left + 999) / 1000);
}

void StubCoTuong::play(int32_t mover, int xs, int ys, int xd, int yd) {
    const int32_t secondsLeft = chargeClock(mover);
    // A mover whose clock is spent loses before the move is made, and the move is never sent.
    if (secondsLeft == 0) {
        platform::log("Chinese chess: the mover's time ran out");
        endGame(mover == playerId_ ? kStubPlayerId : playerId_);
        return;
    }
    const auto captured = position_.move(xs, ys, xd, yd);
    const int8_t newType = onPieceMoved(xs, ys, xd, yd, captured);
    // History keeps the mover and the captured piece so that onUndo can reverse the move.
    history_.push_back({xs, ys, xd, yd, mover, captured});
    const int32_t next = mover == playerId_ ? kStubPlayerId : playerId_;
    turn_ = next;
    // The bump cancels the mover's running clock.
    ++generation_;
    sender_.send(moveMessage(mover, xs, ys, xd, yd, next, newType, secondsLeft));
    // Capturing the Jiang wins for the mover; otherwise the next side's clock starts.
    if (captured && captured->kind == kavo::PieceKind::Jiang)
        endGame(mover);
    else
        startClock();
}

void StubCoTuong::startClock() {
    const int64_t left = turn_ == playerId_ ? playerLeft_ : stubLeft_;
    // Fires when the side to move should run out; any move bumps generation_ first and so cancels
    // it.
    later(double(left) / 1000, [this] {
        if (!playing_) return;
        const int32_t mover = turn_;
        // The charge here also restarts turnBegan_, so the restarted clock counts from now.
        if (chargeClock(mover) > 0) {
            startClock(); // woken a little early: the rest of the time
            return;
        }
        platform::log("Chinese chess: the time of the side to move ran out");
        endGame(mover == playerId_ ? kStubPlayerId : playerId_);
    });
}

void StubCoTuong::endGame(int32_t winner) {
    // Runs under mutex_, whether called from a row or from later work.
    playing_ = false;
    turn_ = -1;
    ++generation_;
    Message result = gameMessage(kSubResult);
    // The game is settled once, at the stake it began at.
    const StubHand dealt = std::exchange(dealt_, StubHand());
    const int32_t stake = dealt.stake();
    const StubSettlement game(dealt);
    for (int32_t id : {playerId_, kStubPlayerId}) {
        // The winner gains the stake and the loser loses it, for example +500 and -500, with
        // result bytes 1 and -1.
        StubLedger::session().moveSeat(game, id, id == winner ? stake : -stake, "a chess game");
        result.writeInt(id);
        result.writeByte(id == winner ? 1 : -1);
        result.writeInt(id == winner ? stake : -stake);
    }
    sender_.send(result);
    sender_.send(gameMessage(kSubStopped));
    sendResultsLastMessage(sender_, StubLedger::session().balanceReply(), "a game of chess");
    // Queued after the bump, so the stub's ready goes out 2 s later unless a join or start comes
    // first.
    later(2.0, [this] {
        Message ready(16);
        ready.writeInt(kStubPlayerId);
        ready.writeBool(1);
        sender_.send(ready);
    });
}

void StubCoTuong::later(double seconds, std::function<void()> work) {
    // The generation is taken when the work is queued; every caller holds mutex_, so it matches
    // the state the caller has just set.
    const uint64_t position = generation_;
    auto guarded = [this, position, work = std::move(work)] {
        std::lock_guard lock(mutex_);
        if (generation_ == position) work();
    };
    {
        std::lock_guard lock(laterMutex_);
        const auto due =
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        // In the order they fall due: a turn's clock waits behind the stub player's answers.
        const auto at = std::upper_bound(laterQueue_.begin(), laterQueue_.end(), due,
                                         [](const auto& time, const auto& entry) { return time < entry.first; });
        // upper_bound places an entry after others due at the same instant, so work due together
        // runs in the order it was given.
        laterQueue_.emplace(at, due, std::function<void()>(std::move(guarded)));
    }
    laterChanged_.notify_all();
}

void StubCoTuong::runLater() {
    std::unique_lock lock(laterMutex_);
    while (!stopping_) {
        if (laterQueue_.empty()) {
            laterChanged_.wait(lock);
            continue;
        }
        const auto due = laterQueue_.front().first;
        // A notify means the queue or stopping_ changed, so the front is read again.
        if (laterChanged_.wait_until(lock, due) == std::cv_status::no_timeout && !stopping_) continue;
        if (stopping_) break;
        // A wait that returns before the front entry is due goes round again.
        if (std::chrono::steady_clock::now() < laterQueue_.front().first) continue;
        auto work = std::move(laterQueue_.front().second);
        laterQueue_.pop_front();
        // laterMutex_ is released while work runs, because work takes mutex_ and may call later,
        // which locks laterMutex_ again.
        lock.unlock();
        work();
        lock.lock();
    }
}

} // namespace portalstub
