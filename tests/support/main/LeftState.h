#pragma once

#include <map>
#include <string>
#include <vector>

namespace kavo::test {

// What a test left behind of the process-wide states (platform::WatchedStates): every test
// program takes their texts as a test starts and compares them as it ends, and a test that
// left a difference fails, naming the state. The process's own states (the environment, the
// working folder, the temporary folder, open files, the processes it started and theirs, the
// threads running, the listening sockets) are registered here, before the first test; the
// program's single instances register where they are made.
class LeftState {
public:
    // Takes every state's text now.
    LeftState();
    // The states whose texts differ from those taken, by name. A state made since (registered
    // as its instance was made) is compared with its text as it was made.
    std::vector<std::string> changed() const;
    // The same, each with the lines of its text that went and that came.
    std::string report() const;
    // Waits, at most `bound` seconds and the wait gate open, until the states the test's own
    // work may still be winding down (threads ending, a server's socket closing, a child being
    // waited for) are as they were taken, or the bound has passed.
    void windDown(double bound) const;

private:
    std::map<std::string, std::string> texts_;
};

// Gives the program a temporary folder of its own ($TMPDIR, which the standard library's
// temporary_directory_path and the servers the tests start follow): what a test leaves in it
// is this process's. Removed at the end of the run.
void useOwnTemporaryFolder(const char* program);
void removeOwnTemporaryFolder();

// Fails each test that leaves a process-wide state other than it found it.
void checkLeftStateAfterEachTest();

} // namespace kavo::test
