// A program that checks nothing after tests (the client itself) keeps nothing of what registers
// for that check.

#include "platform/runtime/WatchedStates.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(WatchedStates, AProgramThatChecksNothingKeepsNothing) {
    // In a copy of this program: the test program's own check after each test stays whole.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::WatchedStates::watch("a state registered before", [] { return std::string("before"); });
        platform::WatchedStates::checkNothing();
        int failures = 0;
        if (!platform::WatchedStates::watch("a state registered after", [] { return std::string("after"); }))
            failures |= 1;
        platform::WatchedStates::threadKeptForTheRun();
        if (!platform::WatchedStates::look().empty()) failures |= 2;
        if (platform::WatchedStates::keptForTheRun(long(::gettid()))) failures |= 4;
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: a registration failed, 2: a state registered before or after is still listed, "
           "4: a thread is still kept for the run";
}

} // namespace
