#pragma once

#include <chrono>
#include <cstdlib>
#include <string>

namespace platform {

// When a wait for a state looks at it (the driver's waits, RunLoop::runUntil, the tests'
// lookUntil and prefix players): at once, then after every turn of the loop. A wait held up
// on a busy machine looks late, and misses a state that one message shows and the next ends
// (a turn that leaves the player and comes back at once). In the slow-look mode,
// KAVO_SLOW_LOOK set and not "0", a wait looks at most every kSlow seconds, the loop running
// on between the looks, so that a wait for such a state misses it on every machine, where
// it is written.
class LookPace {
public:
    static constexpr double kSlow = 0.25;

    // The least real time between two looks: 0, or kSlow in the slow-look mode.
    static double interval() {
        const char* slow = std::getenv("KAVO_SLOW_LOOK");
        return slow && *slow && std::string(slow) != "0" ? kSlow : 0;
    }

    // True when the wait may look now; the next look is then due an interval later.
    bool due() {
        const auto now = Clock::now();
        if (now < next_) return false;
        next_ = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(pace_));
        return true;
    }
    // Real seconds until the next look is due (0 when it is).
    double untilDue() const {
        const double left = std::chrono::duration<double>(next_ - Clock::now()).count();
        return left > 0 ? left : 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    double pace_ = interval();
    Clock::time_point next_ = Clock::now();
};

} // namespace platform
