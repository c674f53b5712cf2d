#include "tools/portal-stub/StubSettlement.h"

#include "platform/runtime/Log.h"
#include "tools/portal-stub/StubLedger.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace portalstub {

namespace {

// The hand the calling thread settles now, and how many settlements it has open (one of a
// hand not dealt among them): a table's thread settles its own hands.
thread_local StubHand settlingNow;
thread_local int openNow = 0;

// Hands are numbered from 1 in each process, after the process's id: each connection is
// served by a process of its own, and one log tells them all.
std::atomic<uint64_t> handsDealt{0};

} // namespace

int32_t StubHand::stake() const {
    return dealt_ ? dealt_->stake : 0;
}

std::string StubHand::name() const {
    return dealt_ ? dealt_->name : "no hand dealt";
}

StubSettlement::StubSettlement(StubHand hand) : hand_(hand), outer_(std::exchange(settlingNow, std::move(hand))) {
    ++openNow;
}

StubSettlement::~StubSettlement() {
    settlingNow = std::move(outer_);
    --openNow;
}

std::string StubSettlement::accountOf(int32_t seat) const {
    if (!hand_.dealt_) return "";
    for (const StubHand::Seat& dealt : hand_.dealt_->seats)
        if (dealt.id == seat) return dealt.account;
    return "";
}

bool StubSettlement::settling() {
    return openNow > 0;
}

std::string StubSettlement::admits(const std::string& account, int64_t amount, std::string& why) {
    const auto& hand = settlingNow.dealt_;
    if (!hand) {
        why = "in a settlement of no hand dealt";
        return "";
    }
    std::lock_guard lock(hand->mutex);
    // A seat of that account not settled yet: one account may hold more than one seat.
    const auto seats = std::count_if(hand->seats.begin(), hand->seats.end(),
                                     [&](const StubHand::Seat& seat) { return seat.account == account; });
    const auto open = std::find_if(hand->seats.begin(), hand->seats.end(), [&](const StubHand::Seat& seat) {
        return seat.account == account && !seat.settled;
    });
    if (seats == 0)
        why = "in the settlement of " + hand->name + ", which dealt that account no seat";
    else if (open == hand->seats.end())
        why = "in the settlement of " + hand->name + ", which has settled that seat already";
    else if (amount > hand->most || amount < -hand->most)
        why = "in the settlement of " + hand->name + ", beyond its most of " + std::to_string(hand->most) + " a seat";
    if (!why.empty()) return "";
    open->settled = true;
    return "the settlement of " + hand->name;
}

StubHand StubSettlement::deal(const std::string& what, const std::vector<int32_t>& seats, int32_t stake, int64_t most) {
    std::vector<StubHand::Seat> dealt;
    for (int32_t seat : seats)
        dealt.push_back({seat, StubLedger::session().seatAccount(seat)});
    return made(what, std::move(dealt), stake, most);
}

StubHand StubSettlement::drawn(const std::string& person, int32_t openDraw, int64_t won) {
    return made("the tickets of " + person + " in the draws before " + std::to_string(openDraw),
                {{0, StubLedger::personAccount(person)}}, 0, won);
}

StubHand StubSettlement::made(const std::string& what, std::vector<StubHand::Seat> seats, int32_t stake, int64_t most) {
    StubHand hand;
    hand.dealt_ = std::make_shared<StubHand::Dealt>();
    StubHand::Dealt& dealt = *hand.dealt_;
    dealt.name = "hand " + std::to_string(::getpid()) + "." + std::to_string(++handsDealt) + " (" + what + ")";
    dealt.stake = stake;
    dealt.most = most;
    dealt.seats = std::move(seats);
    std::string to;
    for (const StubHand::Seat& seat : dealt.seats)
        to += (to.empty() ? "" : ", ") + seat.account.substr(1);
    platform::log("portal-stub: dealt " + dealt.name + " to " + to + " at a stake of " + std::to_string(stake) +
                  ", at most " + std::to_string(most) + " a seat");
    return hand;
}

} // namespace portalstub
