#include "tools/portal-stub/StubSettlement.h"

#include <utility>

namespace portalstub {

namespace {

// What the calling thread settles now: a table's thread settles its own hands.
thread_local std::string settlingNow;

} // namespace

StubSettlement::StubSettlement(std::string what) : outer_(std::exchange(settlingNow, std::move(what))) {}

StubSettlement::~StubSettlement() {
    settlingNow = std::move(outer_);
}

const std::string& StubSettlement::settling() {
    return settlingNow;
}

} // namespace portalstub
