#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace portalstub {

// A hand a table dealt (a chess game it began, a person's tickets of the draws the lottery
// made), as its settlement may pay it: made by the deal alone, it names the accounts of its
// seats as they were at the deal, the stake it was dealt at and the most one seat may win or
// lose. A hand made empty was never dealt and settles no one.
class StubHand {
public:
    StubHand() = default;

    // Whether a deal made it.
    bool dealt() const { return dealt_ != nullptr; }
    // The stake it was dealt at (0 when not dealt): what its result multiplies, whatever the
    // table's stake became since.
    int32_t stake() const;
    // "hand 4121.3 (a hand of Cao Rua)", or "no hand dealt".
    std::string name() const;

private:
    struct Seat {
        int32_t id = 0;
        std::string account;  // his account, as the deal found it
        bool settled = false; // (Dealt::mutex)
    };
    struct Dealt {
        std::string name;
        int32_t stake = 0;
        int64_t most = 0;
        std::mutex mutex;
        std::vector<Seat> seats;
    };
    std::shared_ptr<Dealt> dealt_;

    friend class StubSettlement;
};

// A table settling a hand it dealt (the lottery a person's tickets of the draws it made),
// which no request pays for: beside a marked row being answered (StubMoneyRow), the one
// moment in which the ledger's door moves a balance, and then only a balance of one of the
// hand's seats, once, by no more than the hand's most. Only the tables deal and open one,
// in their own dealing and settling code: the constructors are theirs, and the ledger moves a
// seat's balance only with one in hand (StubLedger::moveSeat). A settlement of a hand not
// dealt, of a seat the hand did not deal to, of a seat settled already or beyond the hand's
// stakes moves nothing: the door refuses it.
class StubSettlement {
public:
    ~StubSettlement();
    StubSettlement(const StubSettlement&) = delete;
    StubSettlement& operator=(const StubSettlement&) = delete;

    // The account the hand dealt `seat` ("" when it dealt him none).
    std::string accountOf(int32_t seat) const;

    // Whether the calling thread settles a hand now.
    static bool settling();
    // Whether the settlement open on the calling thread may move the balance under
    // `account` by `amount`: the moment that admits it ("the settlement of hand ..."), the
    // account marked as settled; or, when it may not, "" and `why` says why.
    static std::string admits(const std::string& account, int64_t amount, std::string& why);

private:
    explicit StubSettlement(StubHand hand);
    // Deals a hand of `what` ("a hand of Cao Rua") to `seats` (their ids; a seat that is no
    // stub player's is the signed-in person's) at `stake`, each seat winning or losing at
    // most `most`; the log names it.
    static StubHand deal(const std::string& what, const std::vector<int32_t>& seats, int32_t stake, int64_t most);
    // The lottery's draws made before `openDraw` for the tickets of `person`, who won `won`
    // in them.
    static StubHand drawn(const std::string& person, int32_t openDraw, int64_t won);
    static StubHand made(const std::string& what, std::vector<StubHand::Seat> seats, int32_t stake, int64_t most);

    StubHand hand_;
    StubHand outer_;

    friend class StubCaoRua;
    friend class StubCoTuong;
    friend class StubLottery;
    friend class StubMauBinh;
    friend class StubPhom;
    friend class StubStakeTables;
    friend class StubTienLen;
};

} // namespace portalstub
