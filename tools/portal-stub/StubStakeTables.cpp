/*
 * Runs Bai Cao and Xi Zach hands for one person against two stub players, and settles each hand.
 * The command handlers and the timed actions on the worker thread share all table state under
 * mutex_. later() queues an action whose delay is scaled by pause_, and run() executes the
 * earliest due action with that lock held. deal() starts a hand: it bumps hand_, drops queued
 * actions, shuffles a fresh deck and opens a settlement. Every delayed action captures hand_ and
 * does nothing once hand_ has changed or running_ is false. Both games end in settle(), which
 * sends scores and cards, pays the best seat, records ledger moves and readies the guests again.
 */
#include "tools/portal-stub/StubStakeTables.h"

#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubLanguage.h"
#include "tools/portal-stub/StubLedger.h"
#include "tools/portal-stub/StubResultSent.h"
#include "tools/portal-stub/StubSettlement.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace portalstub {

using kavo::Message;
using portalserver::PortalServer;

namespace {

constexpr int kBaiCao = 11;
constexpr int kXiZach = 2;
// The subs of a Xi Zach move: a draw, a stand.
constexpr int32_t kDraw = 0;
constexpr int32_t kStand = 1;
// The card table stub's two stub players.
constexpr int32_t kGuests[] = {4001, 4002};
// kTimeLimit is both the Bai Cao time sent to the client and the delay of its end timer;
// kTurnSeconds does the same for each Xi Zach turn.
constexpr uint8_t kTimeLimit = 20;
constexpr uint8_t kTurnSeconds = 15;
// Sent in place of a hidden card, and returned by draw() when the deck is empty.
constexpr uint8_t kFaceDown = 255;

void logLine(const std::string& line) {
    platform::log("stake table: " + line);
}

// The card's rank value, ace 1 and court cards 10 (ace-low ids: rank = id / 4).
int rankValue(uint8_t card) {
    // Ids 0–3 give 1, ids 36–39 give 10, and ids 40–51 would give 11–13 but are capped at 10.
    return std::min(card / 4 + 1, 10);
}

} // namespace

StubStakeTables::StubStakeTables(StubSender& sender, std::function<Player()> me, std::function<int32_t()> stake)
    : sender_(sender), me_(std::move(me)), stake_(std::move(stake)), worker_([this] { run(); }) {
    // Scales every delay given to later(), floored at 0.01; for example 0.5 makes a 4-second wait
    // 2 seconds.
    if (const char* pause = std::getenv("KAVO_STUB_STAKE_PAUSE"); pause && *pause)
        pause_ = std::max(0.01, std::atof(pause));
    // A fixed seed makes the shuffles repeat from run to run.
    if (const char* seed = std::getenv("KAVO_STUB_STAKE_SEED"); seed && *seed)
        random_.seed(uint32_t(std::strtoul(seed, nullptr, 10)));
}

StubStakeTables::~StubStakeTables() {
    {
        std::lock_guard lock(mutex_);
        // Setting the flag under the lock means run() cannot check it and then sleep past this
        // notify.
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

int StubStakeTables::baiCaoPoints(const std::vector<uint8_t>& cards) {
    int sum = 0;
    for (uint8_t card : cards)
        sum += rankValue(card);
    // For example, ids 0, 20 and 44 give 1 + 6 + 10 = 17, which scores 7.
    return sum % 10;
}

int StubStakeTables::xiZachTotal(const std::vector<uint8_t>& cards) {
    int sum = 0;
    int aces = 0;
    for (uint8_t card : cards) {
        sum += rankValue(card);
        aces += card / 4 == 0 ? 1 : 0;
    }
    // Aces start at 1 and each is raised by 10 while the total stays at most 21; ace, ace, 9 gives
    // 11, then 21, and the second ace stays 1.
    for (; aces > 0 && sum + 10 <= 21; --aces)
        sum += 10;
    return sum;
}

// Every shown caller holds mutex_, which pending_ needs because run() reads it on the worker
// thread.
void StubStakeTables::later(double seconds, std::function<void()> action) {
    seconds *= pause_;
    pending_.push_back(
        {std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000)), std::move(action)});
    // Wakes the worker so it recomputes its wait if this action is due earlier than the one it
    // sleeps for.
    wake_.notify_all();
}

void StubStakeTables::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (pending_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto first = std::min_element(pending_.begin(), pending_.end(),
                                      [](const Pending& a, const Pending& b) { return a.at < b.at; });
        const auto due = first->at;
        if (due > std::chrono::steady_clock::now()) {
            // This returns on timeout or on a notify, and the loop re-scans because pending_ may
            // have changed meanwhile.
            wake_.wait_until(lock, due);
            continue;
        }
        // The action is moved out and erased before it runs, so it can call later() or clear
        // pending_ without invalidating this iterator.
        auto action = std::move(first->action);
        pending_.erase(first);
        // The actions run under the lock, as the handlers do: one hand, one writer.
        action();
    }
}

void StubStakeTables::send(const Message& message) {
    sender_.send(message);
}

uint8_t StubStakeTables::draw() {
    if (deck_.empty()) return kFaceDown;
    const uint8_t card = deck_.back();
    deck_.pop_back();
    return card;
}

StubStakeTables::Seat* StubStakeTables::seatOf(int32_t id) {
    for (auto& seat : seats_)
        if (seat.id == id) return &seat;
    return nullptr;
}

void StubStakeTables::deal(int8_t room, int8_t board, int cards, const char* game) {
    room_ = room;
    board_ = board;
    ++hand_;
    // Actions of the previous hand are dropped; any already running still fail their hand_ check.
    pending_.clear();
    deck_.resize(52);
    std::iota(deck_.begin(), deck_.end(), uint8_t(0));
    std::shuffle(deck_.begin(), deck_.end(), random_);
    seats_.clear();
    // The stub players act first, the owner (the person) last.
    for (int32_t id : kGuests)
        seats_.push_back({id, {}, {}, false});
    // Each deal seats whoever me_() names at that moment.
    seats_.push_back({me_().id, {}, {}, false});
    for (auto& seat : seats_) {
        for (int c = 0; c < cards; ++c)
            seat.cards.push_back(draw());
        seat.up.assign(size_t(cards), false);
    }
    // The best points take the stake of every other seat.
    std::vector<int32_t> dealtTo;
    for (const Seat& seat : seats_)
        dealtTo.push_back(seat.id);
    const int32_t stake = stake_();
    // The pot is the stake times the other seats; a stake of 100 with three seats gives 200.
    dealt_ = StubSettlement::deal(std::string("a hand of ") + game, dealtTo, stake,
                                  int64_t(stake) * int64_t(seats_.size() - 1));
    running_ = true;
}

// The table's own commands answer at a Bai Cao or Xi Zach table, each game's start and move
// in rows of that game (a Xi Zach move's draw and stand each a sub of its own); a leave
// there ends the hand, then goes on to `tableLeave`.
std::vector<StubCommand> StubStakeTables::commands(portalserver::PortalServer::Handler tableLeave) {
    constexpr int32_t kEvery = StubCommand::kEverySub;
    // Leaving ends the hand under the lock: the hand_ bump voids queued actions, and dealt_ is
    // emptied so nothing is settled. The outer handler then runs without the lock.
    const auto leave = [this, tableLeave](Message& request, PortalServer::Reply& reply) {
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            ++hand_;
            dealt_ = StubHand();
            pending_.clear();
        }
        if (tableLeave) tableLeave(request, reply);
    };
    std::vector<StubCommand> rows =
        atGames({kBaiCao, kXiZach}, {
                                        {24, kEvery, answeredBy(this, &StubStakeTables::onStake)},
                                        {67, kEvery, answeredBy(this, &StubStakeTables::onCheck)},
                                        {15, kEvery, leave},
                                    });
    // Appends each game's start and move rows after the rows both games share.
    for (auto game : {atGame(kBaiCao,
                             {
                                 {20, kEvery, answeredBy(this, &StubStakeTables::onBaiCaoStart)},
                                 {21, kEvery, answeredBy(this, &StubStakeTables::onBaiCaoTurn)},
                             }),
                      atGame(kXiZach, {
                                          {20, kEvery, answeredBy(this, &StubStakeTables::onXiZachStart)},
                                          {21, kDraw, answeredBy(this, &StubStakeTables::onXiZachDraw)},
                                          {21, kStand, answeredBy(this, &StubStakeTables::onXiZachStand)},
                                      })})
        rows.insert(rows.end(), game.begin(), game.end());
    return rows;
}

void StubStakeTables::dealFrom(Message& request, int cards, const char* game) {
    // Room and board are stored and reused in every message of the hand.
    const int8_t room = request.readByte();
    const int8_t board = request.readByte();
    deal(room, board, cards, game);
    logLine(std::string(game) + " hand starts");
}

void StubStakeTables::onBaiCaoStart(Message& request, PortalServer::Reply&) {
    std::lock_guard lock(mutex_);
    dealFrom(request, 3, "Bai Cao");
    startBaiCao();
}

void StubStakeTables::onXiZachStart(Message& request, PortalServer::Reply&) {
    std::lock_guard lock(mutex_);
    dealFrom(request, 2, "Xi Zach");
    startXiZach();
}

// The cards he turned, as he asks for them (a card he does not hold stays down).
void StubStakeTables::onBaiCaoTurn(Message& request, PortalServer::Reply&) {
    // Room and board bytes are skipped; the stored ones are used instead.
    request.readByte();
    request.readByte();
    std::vector<uint8_t> asked;
    while (request.available())
        asked.push_back(uint8_t(request.readByte()));
    // The request is parsed before locking; a turn arriving outside a running hand is ignored.
    std::lock_guard lock(mutex_);
    if (running_) turnBaiCao(me_().id, asked);
}

StubStakeTables::Seat* StubStakeTables::seatOnTurn() {
    const int32_t me = me_().id;
    // Null unless a hand runs and the turn index points at the owner's seat.
    if (!running_ || turn_ >= seats_.size() || seats_[turn_].id != me) return nullptr;
    return seatOf(me);
}

// His draw on his turn: the card, to him alone.
void StubStakeTables::onXiZachDraw(Message&, PortalServer::Reply&) {
    std::lock_guard lock(mutex_);
    Seat* seat = seatOnTurn();
    if (!seat) return;
    const uint8_t card = draw();
    seat->cards.push_back(card);
    Message drawn(21);
    drawn.writeByte(room_);
    drawn.writeByte(board_);
    // Sub 0 marks a draw; the owner gets the real card, while a stub player's draw shows
    // kFaceDown.
    drawn.writeByte(0);
    drawn.writeInt(seat->id);
    drawn.writeByte(int8_t(card));
    send(drawn);
}

// His stand on his turn ends the game: he acts last.
void StubStakeTables::onXiZachStand(Message&, PortalServer::Reply&) {
    std::lock_guard lock(mutex_);
    // The owner holds the last seat, so his stand leaves no one to move and ends the game at once.
    if (seatOnTurn()) endXiZach();
}

// Echoes the stake with the owner's id; the stake used for dealing still comes from stake_().
void StubStakeTables::onStake(Message& request, PortalServer::Reply& reply) {
    const int8_t room = request.readByte();
    const int8_t board = request.readByte();
    const int32_t money = request.readInt();
    logLine("stake " + std::to_string(money));
    Message answer(24);
    answer.writeByte(room);
    answer.writeByte(board);
    answer.writeInt(money);
    answer.writeInt(me_().id);
    reply.send(answer);
}

void StubStakeTables::onCheck(Message& request, PortalServer::Reply&) {
    request.readByte();
    request.readByte();
    const int32_t who = request.readInt();
    std::lock_guard lock(mutex_);
    Seat* seat = seatOf(who);
    if (!running_ || !seat) return;
    logLine("the owner checks " + std::to_string(who));
    Message shown(21);
    shown.writeByte(room_);
    shown.writeByte(board_);
    // Sub 2 reveals every card the seat holds, in draw order.
    shown.writeByte(2);
    shown.writeInt(who);
    shown.writeByte(int8_t(seat->cards.size()));
    for (uint8_t card : seat->cards)
        shown.writeByte(int8_t(card));
    send(shown);
}

// ---------------------------------------------------------------- Bai Cao

void StubStakeTables::startBaiCao() {
    const int32_t me = me_().id;
    Message start(20);
    start.writeByte(room_);
    start.writeByte(board_);
    start.writeByte(int8_t(kTimeLimit));
    // deal() always seats the owner, so this lookup finds a seat.
    for (uint8_t card : seatOf(me)->cards)
        start.writeByte(int8_t(card));
    send(start);
    const uint64_t hand = hand_;
    for (size_t i = 0; i < std::size(kGuests); ++i) {
        const int32_t guest = kGuests[i];
        // Guests turn at 4 and 6 seconds (times pause_), passing their own cards, so all of their
        // cards come up.
        later(4.0 + 2.0 * double(i), [this, hand, guest] {
            if (hand != hand_ || !running_) return;
            const Seat* seat = seatOf(guest);
            if (seat) turnBaiCao(guest, seat->cards);
        });
    }
    // The hand ends at the time limit even if the owner never turns his cards.
    later(kTimeLimit, [this, hand] { endBaiCao(hand); });
}

void StubStakeTables::turnBaiCao(int32_t who, const std::vector<uint8_t>& asked) {
    Seat* seat = seatOf(who);
    if (!seat) return;
    for (size_t i = 0; i < asked.size() && i < seat->cards.size(); ++i)
        if (asked[i] == seat->cards[i]) seat->up[i] = true;
    Message turned(21);
    turned.writeByte(room_);
    turned.writeByte(board_);
    turned.writeInt(who);
    for (size_t i = 0; i < seat->cards.size(); ++i)
        turned.writeByte(int8_t(seat->up[i] ? seat->cards[i] : kFaceDown));
    send(turned);
    const bool allUp = std::all_of(seats_.begin(), seats_.end(), [](const Seat& s) {
        return std::all_of(s.up.begin(), s.up.end(), [](bool up) { return up; });
    });
    // Once every card is up the end comes a second later. If the timer also fires, the second
    // endBaiCao returns because settle() cleared running_.
    if (allUp) {
        const uint64_t hand = hand_;
        later(1.0, [this, hand] { endBaiCao(hand); });
    }
}

void StubStakeTables::endBaiCao(uint64_t hand) {
    if (hand != hand_ || !running_) return;
    std::vector<int> points;
    std::vector<std::string> texts;
    for (const auto& seat : seats_) {
        points.push_back(baiCaoPoints(seat.cards));
        texts.push_back(std::to_string(points.back()) + say(" nút", " points"));
    }
    settle(points, texts, false);
}

// ---------------------------------------------------------------- Xi Zach

void StubStakeTables::startXiZach() {
    const int32_t me = me_().id;
    turn_ = 0;
    Message start(20);
    start.writeByte(room_);
    start.writeByte(board_);
    // The first mover named here is kGuests[0], seated first by deal().
    start.writeInt(seats_[0].id);
    start.writeByte(int8_t(kTurnSeconds));
    for (uint8_t card : seatOf(me)->cards)
        start.writeByte(int8_t(card));
    send(start);
    giveTurn(0);
}

void StubStakeTables::giveTurn(size_t index) {
    // turn_ is set even past the last seat, so seatOnTurn() and turn timers stop matching after
    // the owner's turn.
    turn_ = index;
    if (index >= seats_.size()) return;
    Message turn(21);
    turn.writeByte(room_);
    turn.writeByte(board_);
    turn.writeByte(1);
    turn.writeInt(seats_[index].id);
    turn.writeByte(int8_t(kTurnSeconds));
    send(turn);
    const uint64_t hand = hand_;
    if (seats_[index].id == me_().id) {
        // The person acts last; when his time runs out he stands and the game ends.
        later(kTurnSeconds, [this, index, hand] {
            // A draw does not reset this timer, so his whole turn is bounded by kTurnSeconds.
            if (hand == hand_ && running_ && turn_ == index) endXiZach();
        });
        return;
    }
    later(2.0, [this, index, hand] { stubPlays(index, hand); });
}

// A stub player draws, a card a second, while below 15, then stands.
void StubStakeTables::stubPlays(size_t index, uint64_t hand) {
    if (hand != hand_ || !running_ || index >= seats_.size() || turn_ != index) return;
    Seat& seat = seats_[index];
    // A guest holding 10 and 4 (14) draws; one holding 7 and 8 (15) stands. Five cards stop
    // drawing whatever the total.
    if (xiZachTotal(seat.cards) < 15 && seat.cards.size() < 5) {
        const uint8_t card = draw();
        seat.cards.push_back(card);
        Message drawn(21);
        drawn.writeByte(room_);
        drawn.writeByte(board_);
        drawn.writeByte(0);
        drawn.writeInt(seat.id);
        drawn.writeByte(int8_t(kFaceDown)); // another player's draw stays face down until the end
        send(drawn);
        later(1.0, [this, index, hand] { stubPlays(index, hand); });
        return;
    }
    seat.done = true;
    // After the last guest this reaches the owner's seat.
    giveTurn(index + 1);
}

void StubStakeTables::endXiZach() {
    std::vector<int> points;
    std::vector<std::string> texts;
    for (const auto& seat : seats_) {
        const int total = xiZachTotal(seat.cards);
        // Over 21 is bust: it scores nothing.
        points.push_back(total > 21 ? 0 : total);
        texts.push_back(total > 21 ? say("Quắc (", "Bust (") + std::to_string(total) + ")"
                                   : std::to_string(total) + say(" điểm", " points"));
    }
    settle(points, texts, true);
}

// The best points take every other player's stake.
void StubStakeTables::settle(const std::vector<int>& points, const std::vector<std::string>& texts, bool xiZach) {
    running_ = false;
    for (size_t i = 0; i < seats_.size(); ++i) {
        Message score(91);
        score.writeInt(seats_[i].id);
        score.writeUTF(texts[i]);
        send(score);
    }
    Message stop(50);
    stop.writeByte(room_);
    stop.writeByte(board_);
    stop.writeByte(int8_t(seats_.size()));
    for (const auto& seat : seats_) {
        stop.writeInt(seat.id);
        if (xiZach) stop.writeByte(int8_t(seat.cards.size()));
        for (uint8_t card : seat.cards)
            stop.writeByte(int8_t(card));
    }
    send(stop);
    // max_element keeps the first maximum, so ties go to the earlier seat; if all bust, every seat
    // scores 0 and the first guest wins.
    const size_t best = size_t(std::max_element(points.begin(), points.end()) - points.begin());
    // The hand is settled once, at the stake it was dealt at.
    const StubHand dealt = std::exchange(dealt_, StubHand());
    const int32_t stake = dealt.stake();
    const StubSettlement settled(dealt);
    for (size_t i = 0; i < seats_.size(); ++i) {
        const bool won = i == best;
        // With stake 100 and three seats, the winner gets +200 and each other seat gets −100.
        const int32_t change = won ? stake * int32_t(seats_.size() - 1) : -stake;
        Message bonus(52);
        bonus.writeByte(room_);
        bonus.writeByte(board_);
        bonus.writeInt(seats_[i].id);
        bonus.writeInt(change);
        bonus.writeUTF(won ? say("Thắng", "Win") : say("Thua", "Lose"));
        // The pause runs just before the final bonus message is sent.
        if (i + 1 == seats_.size()) pauseBeforeResultsLastMessage();
        send(bonus);
        StubLedger::session().moveSeat(settled, seats_[i].id, change, "a hand at a stake table");
    }
    tellResultSent(sender_, xiZach ? "a hand of Xi Zach" : "a hand of Bai Cao");
    logLine("hand over, place " + std::to_string(best) + " wins");
    const uint64_t hand = hand_;
    // Two seconds on, the guests report ready unless a new hand has started or is running.
    later(2.0, [this, hand] {
        if (hand != hand_ || running_) return;
        for (int32_t guest : kGuests) {
            Message ready(16);
            ready.writeInt(guest);
            ready.writeBool(1);
            send(ready);
        }
    });
}

} // namespace portalstub
