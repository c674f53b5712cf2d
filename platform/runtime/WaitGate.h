#pragma once

#include <atomic>
#include <string>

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
class WaitGate {
public:
    // The gate the environment names now, mapped once a process for each file; null when
    // `KAVO_WAIT_GATE` is unset or empty (no gate: nothing is held for it) or the file
    // cannot be mapped (a line in the log). The first process to map a file makes it.
    static WaitGate* fromEnvironment();

    // While one lives, the gate that was named when it was made is open: the span of a
    // wait for a state, or of a negative check's chance.
    class Opened {
    public:
        Opened();
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

    private:
        WaitGate* gate_;
    };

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
