#include "tests/support/main/LeftState.h"
#include "tests/support/main/RanOutWaits.h"

#include <cstring>
#include <gtest/gtest.h>
#include <thread>

// Every test program's start: a temporary folder of its own, and each test checked for what it
// leaves of the process-wide states and, held back, for a wait that ran out.
int main(int argc, char** argv) {
    const char* slash = std::strrchr(argv[0], '/');
    kavo::test::useOwnTemporaryFolder(slash ? slash + 1 : argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    // The thread sanitizer's runtime starts a thread of its own beside the process's first
    // thread: one made and ended here, before any test looks at the threads running, keeps it out
    // of the count a test's end compares, where the first test to start a thread was named for it.
    std::thread([] {}).join();
    kavo::test::checkLeftStateAfterEachTest();
    kavo::test::failTestsWhoseWaitsRanOut();
    const int failed = RUN_ALL_TESTS();
    kavo::test::removeOwnTemporaryFolder();
    return failed;
}
