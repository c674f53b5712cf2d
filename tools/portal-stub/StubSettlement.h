#pragma once

#include <string>

namespace portalstub {

// A table settling a hand it dealt (the lottery a draw it drew), which no request pays for:
// beside a marked row being answered (StubMoneyRow), the one moment in which the ledger
// writes a balance. Only the tables open one, in their own settling code, for as long as
// they move the seats' balances: its constructor is theirs, so that no handler can open
// one, and the ledger moves a seat's balance only with one in hand (StubLedger::moveSeat).
class StubSettlement {
public:
    ~StubSettlement();
    StubSettlement(const StubSettlement&) = delete;
    StubSettlement& operator=(const StubSettlement&) = delete;

    // What the calling thread settles now ("a hand of Cao Rua"), or "" when it settles
    // nothing.
    static const std::string& settling();

private:
    explicit StubSettlement(std::string what);
    std::string outer_;

    friend class StubCaoRua;
    friend class StubCoTuong;
    friend class StubLottery;
    friend class StubMauBinh;
    friend class StubPhom;
    friend class StubStakeTables;
    friend class StubTienLen;
};

} // namespace portalstub
