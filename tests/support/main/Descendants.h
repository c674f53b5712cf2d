#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace kavo::test {

// The processes this test program started and those they started. A process whose parent
// ended is handed to another (the system's first process, or whichever process adopts orphans
// there), so walking the tree down from this program misses it: every process started once
// `markDescendants` has run carries a mark of this run (a variable in its environment, which a
// program started inherits, and a descriptor, which a copy forked without starting a program
// shares), and the processes carrying it are looked for among all the system's. Another run of
// the suite marks its own: its processes are never counted here.
//
// A process that starts a program with an environment of its own, without the mark, is found
// only while the processes between it and this program run.

// Marks the processes this program starts from now on. Called once, before the first test.
void markDescendants();

// Every process this program started and those they started, each with its command line:
// those under this program (running, or ended and not yet waited for), each with its parent
// when that is not this program, and those still running whose parent ended.
std::vector<std::string> descendantLines();

// Whether process `pid` is this program or one it started (or one they started): one seen so
// far, one carrying the mark, or one whose parents lead here.
bool isThisProgramOrDescendant(pid_t pid);

} // namespace kavo::test
