#include "tools/portal-stub/StubMoneyRow.h"

#include "tools/portal-stub/StubMoneyRefusal.h"

#include <utility>

namespace portalstub {

namespace {

// The row the calling thread answers now (a handler answers on the thread that dispatched
// it), and whether it is marked.
thread_local std::string rowNow;
thread_local bool markedNow = false;

} // namespace

StubMoneyRow::StubMoneyRow(std::string row, bool marked)
    : outerRow_(std::exchange(rowNow, std::move(row))), outerMarked_(std::exchange(markedNow, marked)) {}

StubMoneyRow::~StubMoneyRow() {
    rowNow = std::move(outerRow_);
    markedNow = outerMarked_;
}

bool StubMoneyRow::answering() {
    return markedNow;
}

std::string StubMoneyRow::rowAnswered() {
    return rowNow.empty() ? "no row" : rowNow;
}

bool StubMoneyRow::admits(const std::string& change) {
    if (markedNow) return true;
    StubMoneyRefusal::refuse(change, "outside a row that moves money (" + rowAnswered() + ")");
    return false;
}

} // namespace portalstub
