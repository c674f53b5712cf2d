// The chat bubbles of a table: one per seat and one for the table's own line, each with
// the lines waiting for it.
#pragma once

#include "platform/runtime/RunLoop.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ImageView.h"
#include "table/base/BubblePlace.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavo {

// A line queued for a bubble shows at once when the bubble is hidden; lines that come while
// it shows wait, and when its time ends it shows every one of them, joined by ", " (the
// newest whole, the older cut where all do not fit: BubblePlace); with nothing left it hides.
// A seat's bubble shows the table's own words (a turn, a result) apart from its player's
// lines: each look holds the one or the other, the kind waiting longest first. Where the
// bubbles up leave no free place by its speaker, a bubble does not shrink: its lines wait
// their turn, and each time a bubble's time ends, those that waited longest stand first; a
// bubble that waited its own time for room stands then anyway, over the table's pictures or
// cards rather than on a button, a name or the player's cards in play (standing aside the
// bubbles it lies on), or waits once more; where waiting once more would show a line more
// than two bubbles' time after it was said, it holds its lines in two lines of a smaller
// type, as low as one line of its own, rather than wait. So every line said shows, by its
// speaker, within two bubbles' time after it was said at any pace. A line
// belongs to the player who said it: when another sits at his seat (he left), the lines he
// left waiting go and his bubble hides. The table makes the bubbles' views and owns this;
// main thread only.
class SeatBubbles {
public:
    // A line nobody at a seat said (the table's own notices): it stays with whoever sits.
    static constexpr int32_t kNobody = -1;

    struct Look {
        const char* picture;
        bool centred; // the label's text is centred
        BubblePlace::Anchor anchor;
        double seconds; // how long a text stays before the next look
        int seat;       // the seat (index into the table's seats) whose player speaks here; -1 none
    };
    // What a player reads a seat by: its avatar and its name.
    struct SeatViews {
        std::shared_ptr<platform::ui::View> avatar, name;
    };
    // What a table declares of its bubbles: their views and looks, its seats, the felt's own
    // pictures (which a bubble may cover), where a bubble by the right edge ends (`margin`
    // points left of it) and the point a centred one is centred on.
    struct Layout {
        std::vector<std::shared_ptr<platform::ui::ImageView>> views;
        std::vector<Look> looks;
        std::vector<SeatViews> seats;
        std::vector<std::shared_ptr<platform::ui::View>> felt;
        double margin = 55;
        platform::ui::Point centre{240, 140};
    };
    // Runs `action` after `seconds`, only while the table lives.
    using Later = std::function<std::shared_ptr<platform::Timer>(double seconds, std::function<void()> action)>;
    // The id of the player seated at a seat, kNobody where the seat is empty.
    using Sitter = std::function<int32_t(int seat)>;
    // The player's own cards he may act on now.
    using InPlay = std::function<std::vector<const platform::ui::View*>()>;
    // The seat the player himself sits at (-1 where he sits at none).
    using OwnSeat = std::function<int()>;

    SeatBubbles() = default;
    SeatBubbles(const SeatBubbles&) = delete;
    SeatBubbles& operator=(const SeatBubbles&) = delete;
    ~SeatBubbles() { stopTimers(); }

    // The table's bubbles, each hidden.
    void setUp(Layout layout, Later later, Sitter sitter, InPlay inPlay = {}, OwnSeat ownSeat = {});
    // A layout that moved: the right-edge margin and the centre.
    void setStandPoints(double margin, platform::ui::Point centre);
    size_t count() const { return views_.size(); }
    // The bubble of a seat's player (-1 when the seat has none).
    int bubbleOfSeat(int seat) const;
    int seatCount() const { return int(layout_.seats.size()); }

    // The lines waiting for a bubble, joined by ", " ("" when none).
    std::string waiting(int bubble) const;
    std::vector<std::string> allWaiting() const;

    // A line for bubble `bubble`, said by `speaker`: shown now when the bubble is hidden and
    // finds a place, else after it.
    void queue(int bubble, const std::string& line, int32_t speaker = kNobody);
    // The bubble's next look: the lines waiting, or it hides.
    void showNext(int bubble);
    void hide(int bubble);
    // A line still waiting (not shown yet) no longer shows.
    void withdraw(int bubble, const std::string& line);
    // The seats were drawn again: a line whose speaker no longer sits at its seat goes.
    void seatsChanged();
    // The table laid cards since its bubbles took their places (a play, a hand shown at the
    // result, the player's own hand coming into play): a bubble now lying on one takes a
    // place anew with what it shows, its time running on; where the other bubbles up leave it
    // none, it hides and its lines wait their turn, first of those waiting.
    void keepOffCards();
    // No bubble looks again: the texts shown stay.
    void stopTimers();
    // No line waits any more; the texts shown stay their time.
    void dropWaiting();
    // Every bubble hides and nothing waits.
    void clear();

private:
    struct Line {
        std::string text;
        int32_t speaker = kNobody;
        // It showed and was stood aside by a bubble that had waited its time.
        bool stoodAside = false;
        // When it was said (on the run loop's clock).
        double said = 0;
    };

    bool valid(int bubble) const { return bubble >= 0 && size_t(bubble) < views_.size(); }
    // Shows the lines waiting for the bubble where it finds a place (anywhere by its speaker
    // when `now`); else it waits its turn.
    void showWaiting(int bubble, bool now = false);
    // Lays the bubble out with the lines of one kind waiting for it and takes them; false
    // where it found no free place and another bubble is up to wait for, unless `now`.
    bool layOut(int bubble, bool now = false);
    // The bubble's lines wait for room (first of those waiting when `first`), at most its time.
    void waitForRoom(int bubble, bool first = false);
    bool waitsForRoom(int bubble) const;
    // A line of the bubble was said more than a bubble's time before `now`: waiting for room
    // once more, it would show more than two bubbles' time after it was said.
    bool waitedPastItsTime(int bubble, double now) const;
    // The bubbles that waited for a place try again, longest waiting first.
    void giveTurns();
    // The bubbles whose time (`ended`) or wait for room (`waited`) ran out now, and every
    // other one whose time or wait runs out at this same moment.
    void timesUp(std::vector<int> ended, std::vector<int> waited);
    // Hides the bubble; with `turns`, those waiting for room try again.
    void hide(int bubble, bool turns);
    BubbleRoom roomOf(int bubble) const;
    // The other bubbles the bubble now lies on hide, their lines first to show again.
    void standAside(int bubble);
    // What a player reads each seat by, for a bubble of `speaker`'s (-1: the table's own line):
    // its avatar and name, and at the player's own seat, his cards in play while he speaks.
    std::vector<std::vector<platform::ui::Rect>> seatMarks(int speaker, const BubbleRoom& room) const;

    // Held through each call that lays bubbles out: meanwhile nothing but the bubbles changes
    // on the table, so what a bubble's room needs of it is found once (a moment's end lays out
    // several).
    class Still {
    public:
        explicit Still(SeatBubbles& bubbles) : bubbles_(bubbles) { ++bubbles_.still_; }
        ~Still() {
            if (--bubbles_.still_ == 0) bubbles_.found_.clear();
        }
        Still(const Still&) = delete;
        Still& operator=(const Still&) = delete;

    private:
        SeatBubbles& bubbles_;
    };
    // What is found of the table (labels' texts, the room its other views leave), while a call
    // holds the table still; else nothing is kept.
    BubbleRoom::Found* found() const { return still_ > 0 ? &found_ : nullptr; }

    Layout layout_;
    std::vector<std::shared_ptr<platform::ui::ImageView>> views_;
    std::vector<std::deque<Line>> waiting_;
    // The lines each bubble shows now.
    std::vector<std::vector<Line>> shown_;
    std::vector<std::shared_ptr<platform::Timer>> timers_;
    // Each bubble waiting for room stands when its own time has passed.
    std::vector<std::shared_ptr<platform::Timer>> waits_;
    // The bubbles that stood so, which no other stands aside while they show.
    std::vector<bool> stood_;
    // When each bubble began to show what it shows (on the run loop's clock).
    std::vector<double> since_;
    // The bubbles standing now hold their lines in two lines at most; these in the smaller
    // type where two leave them no place, and those of `smallerFirst_` in it at once.
    bool twoLines_ = false;
    std::vector<int> smaller_, smallerFirst_;
    std::vector<BubblePlace> places_;
    // The bubbles whose lines wait for a free place, in the order they began to wait.
    std::deque<int> turns_;
    Later later_;
    Sitter sitter_;
    InPlay inPlay_;
    int still_ = 0;
    mutable BubbleRoom::Found found_;
    OwnSeat ownSeat_;
};

} // namespace kavo
