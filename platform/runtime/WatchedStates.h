#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The process-wide states that a part of the program keeps for the whole run and that a test
// may change: a single instance's fields, a cache, a setting. Each says here, where it is made,
// how it is told: a text that differs whenever the state does. The test programs take every
// text before a test and again after it, and fail the test that left a difference, so that a
// test leaving shared state behind fails itself rather than whichever later test reads it. A
// state registered where its instance is made is registered in every program that makes it, and
// compared from the first test that begins after it was made.
class WatchedStates {
public:
    using Describe = std::function<std::string()>;

    // Registers a state under `name` (a short phrase a failure names). True, so that a static
    // can hold the call. `describe` is called on the main thread as a test starts and ends; it
    // takes the locks its state needs and never makes what it describes.
    static bool watch(std::string name, Describe describe);

    struct Text {
        std::string name;
        std::string text;
        // Its text as it registered, when it registered after tellAsMade: a state that a test
        // makes is compared at that test's end with how it was made.
        std::optional<std::string> asMade;
    };
    // Every registered state's text now, in the order they were registered.
    static std::vector<Text> look();

    // From now on each state is told as it registers (outside the registry's lock), so that the
    // test that first makes a state and leaves it other than it was made fails itself, and not
    // a later test that puts it back. The test programs call it before their first test, once
    // every static of the program is made.
    static void tellAsMade();

    // Registers work that other threads do for the main thread and end by posting to its loop
    // (a request under way): the look at a test's end first waits until each is at rest, so
    // that what the work leaves shows at the end of the test that started it, every run, and
    // not in whichever test is running when it lands. True, so that a static can hold the call.
    static bool settleFirst(std::string name, std::function<bool()> atRest);
    // The calling thread lives for the process (a pool's worker, started on first use): the
    // threads a test leaves running are compared without it.
    static void threadKeptForTheRun();
    static bool keptForTheRun(long threadId);

    // The program checks nothing after tests (the client itself): what registered is let go,
    // and from now on nothing registers and no thread is kept, so that a player's process holds
    // no description of its states, and a thread that otherwise never allocates (the audio
    // library's) does not allocate to say it lives for the run, which gave it an allocator
    // arena of its own. Call it on the main thread as the program starts.
    static void checkNothing();

    // Waits until every registered work is at rest, at most `bound` real seconds, the wait gate
    // open (a server held back answers while it waits); the names of those still under way.
    static std::vector<std::string> settle(double bound);
};

// Makes a T that lives for the process (it is never destroyed: a thread or a late registrant
// may still reach it at exit) and registers it in the same statement, so that a single
// instance cannot be made without saying how it is told:
//     static Foo& shared = platform::watchedInstance<Foo>("the foo", [](Foo& foo) { return foo.told(); });
// `describe` takes the locks its state needs.
template <class T, class... Args>
T& watchedInstance(std::string name, std::function<std::string(T&)> describe, Args&&... args) {
    T* made = new T(std::forward<Args>(args)...);
    WatchedStates::watch(std::move(name), [made, describe = std::move(describe)] { return describe(*made); });
    return *made;
}

} // namespace platform
