// The wait gate across processes: a wait under way in one process opens it for a server's
// thread asleep in another, and its end closes it again; a stopping server is woken; a wait
// that runs out under it is told.

#include "platform/runtime/WaitGate.h"

#include "platform/runtime/RunLoop.h"
#include "tests/platform/foundation/TempDir.h"
#include "tests/support/EnvironmentSetting.h"
#include "tests/support/StateWaits.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A server's thread asleep in the gate until it opens or `stop` is raised.
std::future<bool> sleeperIn(platform::WaitGate& gate, const std::atomic<bool>& stop) {
    return std::async(std::launch::async, [&gate, &stop] { return gate.waitOpen(stop); });
}

bool ended(std::future<bool>& sleeper) {
    return sleeper.wait_for(std::chrono::duration<double>(kavo::test::kStateWait)) == std::future_status::ready;
}

} // namespace

TEST(WaitGate, AWaitInAnotherProcessOpensItForASleeperHereAndItsEndClosesIt) {
    const platform::test::TempDir folder;
    ASSERT_FALSE(folder.path().empty());
    const kavo::test::EnvironmentSetting named("KAVO_WAIT_GATE", folder.file("gate"));
    int release[2];
    ASSERT_EQ(::pipe(release), 0);
    // The child makes and maps the file first; this process maps it after, on its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(release[1]);
        {
            const platform::WaitGate::Opened waiting(kavo::test::kStateWait); // a wait for a state, until released
            char byte;
            while (::read(release[0], &byte, 1) > 0) {
            }
        }
        ::_exit(0);
    }
    ::close(release[0]);

    platform::WaitGate* gate = platform::WaitGate::fromEnvironment();
    ASSERT_NE(gate, nullptr);
    std::atomic<bool> stop{false};
    auto sleeper = sleeperIn(*gate, stop);
    const bool opened = ended(sleeper);
    if (!opened) {
        stop = true;
        gate->wakeAll();
    }
    EXPECT_TRUE(opened) << "the child's wait did not wake the sleeper";
    EXPECT_TRUE(sleeper.get());
    EXPECT_EQ(gate->waits(), 1);

    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(gate->waits(), 0) << "the child's wait ended and the gate is still open";

    // Closed, a sleeper wakes when its server stops, and says that the gate is closed.
    std::atomic<bool> stopping{false};
    auto closedSleeper = sleeperIn(*gate, stopping);
    stopping = true;
    gate->wakeAll();
    ASSERT_TRUE(ended(closedSleeper)) << "the stop did not wake the sleeper";
    EXPECT_FALSE(closedSleeper.get());
}

// A wait still under way at its bound ran out: its state never came. Under a named gate it is
// told once, by the place that waited (a test's line, not the helper's); a wait whose state
// came, even at its last look past the bound, a look (a bound of no time), or a wait that ran
// out with no gate named is not told.
TEST(WaitGate, AWaitStillUnderWayAtItsBoundUnderAGateIsToldOnceByThePlaceThatWaited) {
    bool never = false;
    {
        const kavo::test::EnvironmentSetting none("KAVO_WAIT_GATE", "");
        EXPECT_FALSE(kavo::test::lookUntil([&] { return never; }, 0.01));
    }
    EXPECT_TRUE(platform::WaitGate::takeRanOut().empty()) << "told with no gate named";

    const platform::test::TempDir folder;
    ASSERT_FALSE(folder.path().empty());
    const kavo::test::EnvironmentSetting named("KAVO_WAIT_GATE", folder.file("gate"));
    bool always = true;
    EXPECT_TRUE(kavo::test::lookUntil([&] { return always; }, kavo::test::kStateWait));
    EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return always; }, kavo::test::kStateWait));
    EXPECT_FALSE(kavo::test::lookUntil([&] { return never; }, 0.0)) << "a look";
    EXPECT_TRUE(platform::WaitGate::takeRanOut().empty()) << "a wait whose state came, or a look, was told";

    const int looked = __LINE__ + 1;
    const bool came = kavo::test::lookUntil([&] { return never; }, 0.01);
    const int ran = __LINE__ + 1;
    const bool ranTo = platform::RunLoop::main().runUntil([&] { return never; }, 0.01);
    EXPECT_FALSE(came || ranTo);
    const auto told = platform::WaitGate::takeRanOut();
    ASSERT_EQ(told.size(), 2u);
    const std::string file = "tests/platform/runtime/WaitGateTest.cpp:";
    EXPECT_NE(told[0].find(file + std::to_string(looked) + " "), std::string::npos) << told[0];
    EXPECT_NE(told[1].find(file + std::to_string(ran) + " "), std::string::npos) << told[1];
    EXPECT_TRUE(platform::WaitGate::takeRanOut().empty()) << "told twice";

    // Past a bound of a nanosecond: a wait that answers is told by its answer, one that does
    // not by the time.
    {
        platform::WaitGate::Opened cameAtTheLastLook(1e-9);
        EXPECT_TRUE(cameAtTheLastLook.answer(true));
    }
    EXPECT_TRUE(platform::WaitGate::takeRanOut().empty()) << "a state seen at the last look was told";
    {
        platform::WaitGate::Opened neverCame(1e-9);
        EXPECT_FALSE(neverCame.answer(false));
    }
    { const platform::WaitGate::Opened untold(1e-9); }
    EXPECT_EQ(platform::WaitGate::takeRanOut().size(), 2u);
}
