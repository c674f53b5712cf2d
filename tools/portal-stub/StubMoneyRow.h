#pragma once

#include <string>

namespace portalstub {

// The row of the stub's table the calling thread answers now, and whether it moves money or
// ownership (a row marked movesMoney). The dispatch opens one around every row's handler and
// nothing else does. A marked row is one of the two moments in which the ledger writes a
// balance (the other is a table settling a hand it dealt, StubSettlement), and the one in
// which the profile keeps a thing owned: a change made outside one is refused
// (StubMoneyRefusal), naming it and the row it was made in. A row that moves money without
// its mark is so refused the first time it is sent, and the mark is what the walk over the
// table's money rows meets.
class StubMoneyRow {
public:
    // `row` names the row ("command C sub S game G", as the table prints it), `marked` whether
    // it moves money. Rows opened inside one (a join that play now makes) are answered in
    // their own right: the outer row is answered again once the inner one is done.
    StubMoneyRow(std::string row, bool marked);
    ~StubMoneyRow();
    StubMoneyRow(const StubMoneyRow&) = delete;
    StubMoneyRow& operator=(const StubMoneyRow&) = delete;

    // Whether the calling thread answers a marked row now.
    static bool answering();
    // The row the calling thread answers now, as named, or "no row".
    static std::string rowAnswered();
    // Whether `change` to what someone owns may be made now; false, refused (StubMoneyRefusal
    // names it and the row), when the calling thread answers no marked row.
    static bool admits(const std::string& change);

private:
    std::string outerRow_;
    bool outerMarked_;
};

} // namespace portalstub
