#include "tests/support/main/RanOutWaits.h"

#include "platform/runtime/WaitGate.h"

#include <gtest/gtest.h>

namespace kavo::test {

namespace {

class RanOutWaits : public ::testing::EmptyTestEventListener {
public:
    // What ran out before the test (a suite's set-up) is not the test's.
    void OnTestStart(const ::testing::TestInfo&) override { platform::WaitGate::takeRanOut(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const auto& wait : platform::WaitGate::takeRanOut())
            ADD_FAILURE() << wait
                          << "\n  held back, a state that never comes fails its test: a check that something "
                             "does not happen goes through nothingComesWithin";
    }
};

} // namespace

void failTestsWhoseWaitsRanOut() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RanOutWaits);
}

} // namespace kavo::test
