#include "tests/support/main/LeftState.h"

#include <cstring>
#include <gtest/gtest.h>

// Every test program's start: a temporary folder of its own, and each test checked for what it
// leaves of the process-wide states.
int main(int argc, char** argv) {
    const char* slash = std::strrchr(argv[0], '/');
    kavo::test::useOwnTemporaryFolder(slash ? slash + 1 : argv[0]);
    ::testing::InitGoogleTest(&argc, argv);
    kavo::test::checkLeftStateAfterEachTest();
    const int failed = RUN_ALL_TESTS();
    kavo::test::removeOwnTemporaryFolder();
    return failed;
}
