#pragma once

namespace kavo::test {

// Fails each test in which a wait for a state ran out under the wait gate (a held-back run:
// platform/runtime/WaitGate.h), naming the wait: its state never came, and the servers sent
// what they held all the while it waited, so that a check after it proves nothing.
void failTestsWhoseWaitsRanOut();

} // namespace kavo::test
