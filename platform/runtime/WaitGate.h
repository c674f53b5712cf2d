#pragma once

#include <atomic>
#include <chrono>
#include "platform/runtime/SourcePlace.h"
#include <string>
#include <vector>

namespace platform {

// The gate between a test and the servers it talks to, across its processes: the test
// program, the portal stubs and the clients it starts. `KAVO_WAIT_GATE` names a file; each
// of those processes maps the same page of it, which counts the waits for a state under
// way in any of them. A server that holds back what it sends and what it reads lets each
// go only while that count is above zero, so a test that waits a fixed time, however long
// and however spelled, and then looks, finds nothing, and one that waits for the state
// gets it. A test between two waits simply gets nothing until it waits again.
//
// The page holds the count and a word the servers' threads sleep on (a futex shared by the
// processes), and no lock: a process killed anywhere leaves nobody stuck. One killed inside a
// wait leaves its count behind: the gate then stays open for the rest of the run of that
// file, less strict but never stuck.
//
// A wait that opens the gate says how long it may take. One that is still open at that bound
// ran out: the state it waited for never came. With a gate named, that is the failure of the
// test that waited, not a pause after which it may look at what came meanwhile (the test
// programs fail the running test for it, naming the wait): a check that something does not
// happen is a negative check, which leaves the gate shut (nothingComesWithin).
class WaitGate {
public:
    // The gate the environment names now, mapped once a process for each file; null when
    // `KAVO_WAIT_GATE` is unset or empty (no gate: nothing is held for it) or the file
    // cannot be mapped (a line in the log). The first process to map a file makes it.
    static WaitGate* fromEnvironment();

    // While one lives, the gate that was named when it was made is open: the span of a
    // wait for a state, which ends when its state comes or after `bound` seconds. One that
    // lives to a bound above zero under a gate is kept among the waits that ran out, named by
    // `where` (the wait's caller, when the wait passes its own on); one of no time is a look.
    class Opened {
    public:
        explicit Opened(double bound, SourcePlace where = SourcePlace::current());
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

        // The wait's answer, passed through: whether its state came. A wait that says so is
        // told by it rather than by the time, so that a state seen at the last look, past the
        // bound, is not taken for one that never came.
        bool answer(bool came) {
            answer_ = came ? Answer::Came : Answer::NeverCame;
            return came;
        }

    private:
        enum class Answer { Untold, Came, NeverCame };

        WaitGate* gate_;
        Answer answer_ = Answer::Untold;
        std::chrono::steady_clock::time_point deadline_;
        double bound_;
        SourcePlace where_;
    };

    // The waits of this process that ran out under a gate since the last call, each told
    // once: where it was made and its bound.
    static std::vector<std::string> takeRanOut();

    // Sleeps until the gate is open or `stop` holds, and says whether it is open. A
    // thread that raises `stop` then calls wakeAll().
    bool waitOpen(const std::atomic<bool>& stop);
    // Wakes every thread of any process sleeping in waitOpen, to look at its `stop` again.
    void wakeAll();
    // The waits under way in every process of the gate.
    int waits();

    // The shared page (defined where it is mapped).
    struct Page;

private:
    explicit WaitGate(Page* page) : page_(page) {}
    static WaitGate* map(const std::string& path);
    void open();
    void close();

    Page* page_;
};

} // namespace platform
