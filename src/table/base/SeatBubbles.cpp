#include "table/base/SeatBubbles.h"

#include "app/Util.h"
#include "app/widgets/CustomLabel.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "table/base/BubbleRoom.h"

#include <algorithm>
#include <iterator>

namespace kavo {

namespace ui = platform::ui;

namespace {

// The size of a bubble's text.
constexpr double kTextSize = 14;
// The letters, digits and marks players' lines are mostly written in.
constexpr const char* kLetters = "aàáảãạăằắẳẵặâầấẩẫậbcdđeèéẻẽẹêềếểễệghiìíỉĩịklmnoòóỏõọôồốổỗộơờớởỡợpqrstuùúủũụ"
                                 "ưừứửữựvwxyỳýỷỹỵzAĂÂBCDĐEÊGHIKLMNOÔƠPQRSTUƯVXY0123456789 ,.!?:;'\"()-";

} // namespace

void SeatBubbles::setUp(Layout layout, Later later, Sitter sitter, InPlay inPlay, OwnSeat ownSeat) {
    stopTimers();
    layout_ = std::move(layout);
    views_ = layout_.views;
    layout_.looks.resize(views_.size(), Look{"friend_chat.png", true, BubblePlace::Anchor::Origin, 3.0, -1});
    waiting_.assign(views_.size(), {});
    shown_.assign(views_.size(), {});
    timers_.assign(views_.size(), nullptr);
    waits_.assign(views_.size(), nullptr);
    stood_.assign(views_.size(), false);
    since_.assign(views_.size(), 0);
    places_.assign(views_.size(), BubblePlace{});
    turns_.clear();
    later_ = std::move(later);
    sitter_ = std::move(sitter);
    inPlay_ = std::move(inPlay);
    ownSeat_ = std::move(ownSeat);
    for (const auto& view : views_)
        view->setHidden(true);
    // Opening the font at a size and measuring each letter the first time take some
    // milliseconds, and reading a bubble's picture a fraction of one: the table does them as
    // it opens, rather than on its first line (or the first crowded moment's smaller type).
    (void)ui::Font::system(kTextSize).measure(kLetters);
    (void)ui::Font::system(std::min(kTextSize, BubblePlace::kSmallerText)).measure(kLetters);
    for (const Look& look : layout_.looks)
        (void)Util::getImageWithName(look.picture);
}

void SeatBubbles::setStandPoints(double margin, ui::Point centre) {
    layout_.margin = margin;
    layout_.centre = centre;
}

int SeatBubbles::bubbleOfSeat(int seat) const {
    for (size_t b = 0; b < layout_.looks.size(); ++b)
        if (seat >= 0 && layout_.looks[b].seat == seat) return int(b);
    return -1;
}

std::string SeatBubbles::waiting(int bubble) const {
    if (!valid(bubble)) return "";
    std::string joined;
    for (const Line& line : waiting_[size_t(bubble)])
        joined += joined.empty() ? line.text : ", " + line.text;
    return joined;
}

std::vector<std::string> SeatBubbles::allWaiting() const {
    std::vector<std::string> all;
    for (size_t b = 0; b < views_.size(); ++b)
        all.push_back(waiting(int(b)));
    return all;
}

void SeatBubbles::queue(int bubble, const std::string& line, int32_t speaker) {
    if (!valid(bubble)) return;
    const Still still(*this);
    waiting_[size_t(bubble)].push_back({line, speaker, false, platform::Clock::time()});
    if (!views_[size_t(bubble)]->isHidden()) return;
    if (waitsForRoom(bubble))
        waitForRoom(bubble); // its time to wait runs (again, after the table's timers stopped)
    else
        showWaiting(bubble);
}

bool SeatBubbles::waitedPastItsTime(int b, double now) const {
    // A line said when its seat's bubble had just begun waits that bubble's time, then one
    // for room: no longer. (A thousandth of a second covers the clock's rounding.)
    double oldest = now;
    for (const Line& line : waiting_[size_t(b)])
        oldest = std::min(oldest, line.said);
    for (const Line& line : shown_[size_t(b)])
        oldest = std::min(oldest, line.said);
    return now - oldest > layout_.looks[size_t(b)].seconds + 1e-3;
}

bool SeatBubbles::waitsForRoom(int b) const {
    return std::find(turns_.begin(), turns_.end(), b) != turns_.end();
}

void SeatBubbles::showNext(int b) {
    if (!valid(b)) return;
    const Still still(*this);
    // What it showed had its time; those that waited for its place stand first.
    hide(b);
    if (!waitsForRoom(b)) showWaiting(b);
}

void SeatBubbles::waitForRoom(int b, bool first) {
    if (!waitsForRoom(b)) {
        if (first)
            turns_.push_front(b);
        else
            turns_.push_back(b);
    }
    if (waits_[size_t(b)] || !later_) return;
    // Its lines wait one bubble's time at most: then it stands where it can by its speaker.
    waits_[size_t(b)] = later_(layout_.looks[size_t(b)].seconds, [this, b] { timesUp({}, {b}); });
}

void SeatBubbles::timesUp(std::vector<int> ended, std::vector<int> waited) {
    // Every bubble whose time or wait ends at this moment is taken together: those shown end
    // first, those that waited their time stand next (longest waiting first), and only then
    // do the others look for room, so that the room goes first to the lines that waited
    // longest.
    const Still still(*this);
    const double now = platform::Clock::time();
    for (size_t o = 0; o < views_.size(); ++o) {
        if (timers_[o] && timers_[o]->isValid() && timers_[o]->fireDate() <= now) ended.push_back(int(o));
        if (waits_[o] && waits_[o]->isValid() && waits_[o]->fireDate() <= now) waited.push_back(int(o));
    }
    for (int o : ended)
        hide(o, false);
    std::vector<int> standing;
    for (int o : turns_)
        if (std::find(waited.begin(), waited.end(), o) != waited.end()) standing.push_back(o);
    const auto stand = [&](const std::vector<int>& order) {
        bool all = true;
        for (int o : order) {
            if (waits_[size_t(o)]) waits_[size_t(o)]->invalidate();
            waits_[size_t(o)].reset();
            std::erase(turns_, o);
            if (views_[size_t(o)]->isHidden()) showWaiting(o, true);
            all = all && !views_[size_t(o)]->isHidden();
        }
        return all;
    };
    // Those standing left one of them no place: they stand again, those left without one
    // first, the others' lines put back.
    const auto again = [&](const std::vector<int>& stood, std::vector<int>& left) {
        std::vector<int> order;
        left.clear();
        for (int o : stood)
            if (views_[size_t(o)]->isHidden()) left.push_back(o);
        order = left;
        for (int o : stood)
            if (!views_[size_t(o)]->isHidden()) {
                auto& waiting = waiting_[size_t(o)];
                waiting.insert(waiting.begin(), shown_[size_t(o)].begin(), shown_[size_t(o)].end());
                hide(o, false);
                stood_[size_t(o)] = false;
                order.push_back(o);
            }
        return order;
    };
    if (!stand(standing)) {
        // Each at two lines, which leave more room to the others.
        std::vector<int> left;
        standing = again(standing, left);
        twoLines_ = true;
        // Even so one of them has none, and waiting once more would show a line of it more
        // than two bubbles' time after it was said: such as are left without stand first, in
        // the smaller type (two lines as low as one), and the others after them, at two lines
        // where they can, else in the smaller type where their lines too have waited so long.
        std::vector<int> late;
        for (int o : standing)
            if (waitedPastItsTime(o, now)) late.push_back(o);
        const auto lateLeft = [&] {
            std::vector<int> those;
            for (int o : late)
                if (views_[size_t(o)]->isHidden()) those.push_back(o);
            return those;
        };
        if (!stand(standing) && !lateLeft().empty()) {
            smallerFirst_ = lateLeft();
            standing = again(standing, left);
            smaller_ = late;
            stand(standing);
            smaller_.clear();
            smallerFirst_.clear();
        }
        twoLines_ = false;
    }
    giveTurns();
    for (int o : ended)
        if (!waitsForRoom(o) && views_[size_t(o)]->isHidden()) showWaiting(o);
}

void SeatBubbles::showWaiting(int b, bool now) {
    if (waiting_[size_t(b)].empty()) return;
    const auto& bubble = views_[size_t(b)];
    ui::View* table = bubble->superview();
    if (!table) return;
    if (!layOut(b, now)) {
        waitForRoom(b);
        return;
    }
    if (waits_[size_t(b)]) waits_[size_t(b)]->invalidate();
    waits_[size_t(b)].reset();
    if (auto image = Util::getImageWithName(layout_.looks[size_t(b)].picture))
        bubble->setImage(image->stretchable(24, 15));
    // Above what the table drew since, which its place keeps clear of.
    table->bringSubviewToFront(bubble.get());
    bubble->setHidden(false);
    since_[size_t(b)] = platform::Clock::time();
    if (timers_[size_t(b)]) timers_[size_t(b)]->invalidate();
    timers_[size_t(b)] = later_ ? later_(layout_.looks[size_t(b)].seconds, [this, b] { timesUp({b}, {}); }) : nullptr;
    // One that stood after waiting its time: the bubbles it lies on stand aside. Their waits
    // end after its time does, so that it has its time before they look for room again.
    if (now) standAside(b);
}

std::vector<std::vector<ui::Rect>> SeatBubbles::seatMarks(int speaker, const BubbleRoom& room) const {
    std::vector<std::vector<ui::Rect>> seats(layout_.seats.size());
    for (size_t s = 0; s < layout_.seats.size(); ++s) {
        // An empty seat is nobody's: a bubble by it is taken for no one's.
        if (!sitter_ || sitter_(int(s)) == kNobody) continue;
        const SeatViews& seat = layout_.seats[s];
        if (seat.avatar && seat.avatar->window())
            seats[s].push_back(seat.avatar->convertRect(seat.avatar->bounds(), nullptr));
        // A name is read where its text is drawn.
        auto* name = dynamic_cast<const ui::Button*>(seat.name.get());
        if (name && name->window() && name->titleLabel() && !name->currentTitle().empty())
            seats[s].push_back(BubbleRoom::drawnText(*name->titleLabel(), found()));
        else if (seat.name && seat.name->window())
            seats[s].push_back(seat.name->convertRect(seat.name->bounds(), nullptr));
    }
    // While the player's own cards are in play his hand is part of his seat for his own bubble:
    // a bubble right above the hand he is arranging reads as his, where his avatar and name
    // leave none within reach off his cards, the buttons and the names round them (his seat at
    // some tables on the phone). The other seats' bubbles keep to the avatars and names.
    if (speaker >= 0 && size_t(speaker) < seats.size() && !seats[size_t(speaker)].empty() && ownSeat_ &&
        ownSeat_() == speaker)
        seats[size_t(speaker)].insert(seats[size_t(speaker)].end(), room.inPlay.begin(), room.inPlay.end());
    return seats;
}

BubbleRoom SeatBubbles::roomOf(int b) const {
    const auto& bubble = views_[size_t(b)];
    std::vector<const ui::View*> inPlay;
    if (inPlay_) inPlay = inPlay_();
    return BubbleRoom::around(*bubble->superview(), *bubble, views_, layout_.felt, inPlay, found());
}

bool SeatBubbles::layOut(int b, bool now) {
    const auto& bubble = views_[size_t(b)];
    ui::View* table = bubble->superview();
    auto& waiting = waiting_[size_t(b)];
    if (!table || waiting.empty()) return true;
    const Look& look = layout_.looks[size_t(b)];
    std::shared_ptr<CustomLabel> label;
    if (!bubble->subviews().empty()) label = std::dynamic_pointer_cast<CustomLabel>(bubble->subviews().front());
    if (!label) {
        label = CustomLabel::make();
        label->setAccessibilityIdentifier("chatText" + std::to_string(b));
        label->setFont(ui::Font::system(kTextSize));
        label->setTextColor(ui::Color::black());
        label->setBackgroundColor(ui::Color::clear());
        if (look.centred) label->setTextAlignment(ui::TextAlignment::Center);
        bubble->addSubview(label);
    }
    BubblePlace::Stand stand{look.anchor, layout_.margin, layout_.centre, roomOf(b)};
    if (look.seat >= 0) {
        stand.seats = seatMarks(look.seat, stand.room);
        stand.speaker = look.seat;
    }
    const std::vector<ui::Rect> others = stand.room.bubbles;
    stand.room.clearOf.insert(stand.room.clearOf.end(), others.begin(), others.end());
    stand.mustShow = now || !stand.room.othersShown;
    stand.twoLines = twoLines_;
    stand.coverAnyway = !stand.room.othersShown;
    // The table's own words and its player's lines show apart: the kind waiting longest now.
    const auto tables = [](const Line& line) { return line.speaker == kNobody; };
    const bool kind = tables(waiting.front());
    std::vector<std::string> lines;
    for (const Line& line : waiting)
        if (tables(line) == kind) lines.push_back(line.text);
    const auto place = [&](BubblePlace::Stand stand) { // a copy, widened as it goes
        BubblePlace::Showing showing = places_[size_t(b)].show(*bubble, *label, lines, stand, ui::Screen::size());
        if (showing.shown || !now) return showing;
        // Its lines waited their time and the other bubbles still leave it no place: it
        // stands where it would were they hidden, and those it lies on stand aside.
        stand.room.clearOf.resize(stand.room.clearOf.size() - others.size());
        // Never on one that began to show at this moment, which would not be seen.
        const double time = platform::Clock::time();
        std::vector<ui::Rect> stood;
        for (size_t o = 0; o < views_.size(); ++o) {
            if (int(o) == b || views_[o]->isHidden()) continue;
            const ui::Rect other = views_[o]->convertRect(views_[o]->bounds(), nullptr);
            if (since_[o] >= time)
                stand.room.clearOf.push_back(other);
            else if (stood_[o])
                stood.push_back(other);
        }
        const size_t free = stand.room.clearOf.size();
        stand.room.clearOf.insert(stand.room.clearOf.end(), stood.begin(), stood.end());
        // Still never on a button or a name.
        stand.coverAnyway = !stand.room.othersShown;
        showing = places_[size_t(b)].show(*bubble, *label, lines, stand, ui::Screen::size());
        if (!showing.shown && !stood.empty()) {
            // Those that stood so before it leave it none either: it lies on as little of
            // them as it can, and they move off it or end their time, so that no line waits
            // more than one bubble's time for room.
            stand.room.clearOf.resize(free);
            stand.room.rather.insert(stand.room.rather.end(), stood.begin(), stood.end());
            showing = places_[size_t(b)].show(*bubble, *label, lines, stand, ui::Screen::size());
        }
        return showing;
    };
    const auto among = [b](const std::vector<int>& bubbles) {
        return std::find(bubbles.begin(), bubbles.end(), b) != bubbles.end();
    };
    // One left without a place holds its lines in the smaller type at once, leaving the most
    // room; the others take two lines of their own where they find a place.
    stand.smaller = among(smallerFirst_);
    BubblePlace::Showing showing = place(stand);
    if (!showing.shown && !stand.smaller && among(smaller_)) {
        stand.smaller = true;
        showing = place(stand);
    }
    if (!showing.shown) return false;
    stood_[size_t(b)] = now;
    auto& shown = shown_[size_t(b)];
    shown.clear();
    std::copy_if(waiting.begin(), waiting.end(), std::back_inserter(shown),
                 [&](const Line& line) { return tables(line) == kind; });
    std::erase_if(waiting, [&](const Line& line) { return tables(line) == kind; });
    return true;
}

void SeatBubbles::standAside(int b) {
    const ui::Rect at = views_[size_t(b)]->convertRect(views_[size_t(b)]->bounds(), nullptr);
    for (size_t o = 0; o < views_.size(); ++o) {
        const auto& other = views_[o];
        if (int(o) == b || other->isHidden()) continue;
        const ui::Rect both = at.intersection(other->convertRect(other->bounds(), nullptr));
        if (both.width() <= 0.5 || both.height() <= 0.5) continue;
        // It moves to a free place with what it shows, its time running on, where one is left.
        auto& waiting = waiting_[o];
        const std::vector<Line> shown = std::exchange(shown_[o], {});
        waiting.insert(waiting.begin(), shown.begin(), shown.end());
        const bool stood = stood_[o];
        other->setHidden(true);
        if (layOut(int(o))) {
            stood_[o] = stood;
            other->setHidden(false);
            continue;
        }
        places_[o].hide(*other);
        if (timers_[o]) timers_[o]->invalidate();
        timers_[o].reset();
        stood_[o] = false;
        // What it showed had a part of its time and shows again, first, when room comes; a
        // line stood aside before has shown twice and goes, so that no two bubbles keep
        // taking each other's place.
        waiting.erase(waiting.begin(), waiting.begin() + std::ptrdiff_t(shown.size()));
        for (auto line = shown.rbegin(); line != shown.rend(); ++line)
            if (!line->stoodAside) {
                waiting.push_front(*line);
                waiting.front().stoodAside = true;
            }
        if (!waiting.empty()) waitForRoom(int(o), true);
    }
}

void SeatBubbles::giveTurns() {
    const std::deque<int> waited = std::exchange(turns_, {});
    for (int b : waited)
        if (views_[size_t(b)]->isHidden()) showWaiting(b);
}

void SeatBubbles::hide(int b) {
    const Still still(*this);
    hide(b, true);
}

void SeatBubbles::hide(int b, bool turns) {
    if (!valid(b)) return;
    const auto& bubble = views_[size_t(b)];
    const bool wasShown = !bubble->isHidden();
    bubble->setHidden(true);
    shown_[size_t(b)].clear();
    places_[size_t(b)].hide(*bubble);
    if (timers_[size_t(b)]) timers_[size_t(b)]->invalidate();
    timers_[size_t(b)].reset();
    if (wasShown && turns) giveTurns();
}

void SeatBubbles::withdraw(int bubble, const std::string& line) {
    if (!valid(bubble)) return;
    auto& waiting = waiting_[size_t(bubble)];
    const auto found = std::find_if(waiting.begin(), waiting.end(), [&](const Line& one) { return one.text == line; });
    if (found != waiting.end()) waiting.erase(found);
}

void SeatBubbles::seatsChanged() {
    if (!sitter_) return;
    for (size_t b = 0; b < views_.size(); ++b) {
        const int seat = layout_.looks[b].seat;
        if (seat < 0) continue;
        const int32_t sitter = sitter_(seat);
        // The chat history keeps what a player who left said; his seat shows none of it.
        const auto notHis = [sitter](const Line& line) { return line.speaker != kNobody && line.speaker != sitter; };
        std::erase_if(waiting_[b], notHis);
        if (std::any_of(shown_[b].begin(), shown_[b].end(), notHis)) hide(int(b));
        if (waiting_[b].empty() && waitsForRoom(int(b))) {
            std::erase(turns_, int(b));
            if (waits_[b]) waits_[b]->invalidate();
            waits_[b].reset();
        }
    }
}

void SeatBubbles::keepOffCards() {
    const Still still(*this);
    for (size_t b = 0; b < views_.size(); ++b) {
        const auto& bubble = views_[b];
        ui::View* table = bubble->superview();
        if (!table || bubble->isHidden() || shown_[b].empty()) continue;
        const ui::Rect at = bubble->convertRect(bubble->bounds(), nullptr);
        const BubbleRoom room = roomOf(int(b));
        const auto lies = [&](const ui::Rect& card) {
            const ui::Rect both = at.intersection(card);
            return both.width() > 0.5 && both.height() > 0.5;
        };
        const bool onACard = std::any_of(room.cards.begin(), room.cards.end(), lies) ||
                             std::any_of(room.inPlay.begin(), room.inPlay.end(), lies);
        if (!onACard) continue;
        // What it shows goes first again; what no longer fits waits for its next time.
        auto& waiting = waiting_[b];
        waiting.insert(waiting.begin(), shown_[b].begin(), shown_[b].end());
        shown_[b].clear();
        if (layOut(int(b))) continue;
        // The other bubbles up leave it no place off the cards: it waits its turn, first.
        bubble->setHidden(true);
        places_[b].hide(*bubble);
        if (timers_[b]) timers_[b]->invalidate();
        timers_[b].reset();
        waitForRoom(int(b), true);
    }
}

void SeatBubbles::stopTimers() {
    for (auto* timers : {&timers_, &waits_})
        for (auto& timer : *timers) {
            if (timer) timer->invalidate();
            timer.reset();
        }
}

void SeatBubbles::dropWaiting() {
    for (auto& waiting : waiting_)
        waiting.clear();
    for (auto& shown : shown_)
        shown.clear();
    turns_.clear();
    for (auto& wait : waits_) {
        if (wait) wait->invalidate();
        wait.reset();
    }
}

void SeatBubbles::clear() {
    dropWaiting();
    for (size_t b = 0; b < views_.size(); ++b)
        hide(int(b));
}

} // namespace kavo
