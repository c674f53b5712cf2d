// The card tables' time-driven displays: the turn clock, the chat bubbles and the
// money texts. Every timer holds the screen weakly: a freed screen is never touched.
#include "app/Resources.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "app/widgets/CustomLabel.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "portal/GlobalService.h"
#include "table/base/GameCardView.h"
#include "table/base/TableWidgets.h"
#include "table/registry/GameRecords.h"
#include "table/sheets/boardChat.h"

namespace kavo {

namespace {

bool isMe(int32_t id) {
    auto me = UIController::myInfo();
    return me && me->IDDB() == id;
}

} // namespace

// The timer holds the screen weakly and casts it back to GameCardView only when it fires, so a
// freed screen skips the action; it fires once and does not repeat.
std::shared_ptr<platform::Timer> GameCardView::oneShot(double seconds, std::function<void(GameCardView&)> action) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    return platform::Timer::scheduled(seconds, false, [weak, action] {
        if (auto self = std::dynamic_pointer_cast<GameCardView>(weak.lock())) action(*self);
    });
}

// ---------------------------------------------------------------- turn clock

void GameCardView::stopTurnClock() {
    // Each timer is invalidated before it is dropped, so a pending fire cannot act. The widgets
    // exist only once the view is loaded, so they are hidden only then. My turn shows as the bar
    // and arrow, so only seats 1-3 have a countdown to stop.
    if (limitTimer_) limitTimer_->invalidate();
    limitTimer_.reset();
    if (playerTimeTimer_) playerTimeTimer_->invalidate();
    playerTimeTimer_.reset();
    if (!isViewLoaded()) return;
    progressTimer_->setHidden(true);
    imgMyTurn_->setHidden(true);
    for (int s = 1; s < kSeats; ++s)
        seatViews_[size_t(s)].cpiSeat->stop();
}

void GameCardView::setTimerWithSeat(int s) {
    // Calling view() loads the view, so every widget below exists before it is touched.
    view();
    // First clear the previous turn's display. The one-second count in playerTimeTimer_ is left
    // running; schedulePlayerTime drives it separately.
    if (limitTimer_) limitTimer_->invalidate();
    limitTimer_.reset();
    progressTimer_->setHidden(true);
    imgMyTurn_->setHidden(true);
    for (int other = 1; other < kSeats; ++other)
        seatViews_[size_t(other)].cpiSeat->stop();
    // Games that play in turns show the auto-select button only during my own turn.
    const bool inTurns = gameRecordOrNone(gameType()).playsInTurns;
    if (inTurns) btnAutoSelected_->setHidden(true);
    if (s == 0) {
        // A turn without a length shows no bar: nothing to divide by.
        if (interval_ <= 0 || hasLeft_) return;
        progressTimer_->setTintColor(kTurnBarFull);
        progressTimer_->setHidden(false);
        imgMyTurn_->setHidden(false);
        view()->bringSubviewToFront(imgMyTurn_.get());
        // Example: interval 20 and dieTime 15 give a start of 0.75. The step is 0.1/20 = 0.005
        // every 0.1 s, so 150 ticks bring the bar to 0 after the 15 seconds left.
        limitProgress_ = float(dieTime_) / float(interval_);
        progressTimer_->setProgress(limitProgress_);
        const float step = 0.1f / float(interval_);
        std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
        limitTimer_ = platform::Timer::scheduled(0.1, true, [weak, step] {
            if (auto self = std::dynamic_pointer_cast<GameCardView>(weak.lock())) self->repeatTimer(step);
        });
        if (inTurns) btnAutoSelected_->setHidden(false);
    } else if (s >= 1 && s < kSeats) {
        seatViews_[size_t(s)].cpiSeat->startWithSeconds(float(interval_), float(dieTime_));
    }
}

// The repeating timer stops once the progress reaches or passes 0. The last value handed to
// showTurnTimeLeft can be slightly below zero.
void GameCardView::repeatTimer(float step) {
    limitProgress_ -= step;
    showTurnTimeLeft(*progressTimer_, limitProgress_);
    if (limitProgress_ <= 0) {
        if (limitTimer_) limitTimer_->invalidate();
        limitTimer_.reset();
    }
}

// The old step is invalidated first, so at most one step is pending. After leaving, no new step is
// scheduled.
void GameCardView::schedulePlayerTime() {
    if (playerTimeTimer_) playerTimeTimer_->invalidate();
    if (hasLeft_) return;
    playerTimeTimer_ = oneShot(1.0, [](GameCardView& self) { self.showPlayerTime(); });
}

// Each step takes one second off dieTime_. Example: from 2, the first step leaves 1 and
// reschedules; the second reaches 0 and ends the turn. A count already at 0 or below just stops,
// without the timeout.
void GameCardView::showPlayerTime() {
    if (hasLeft_) return;
    if (dieTime_ <= 0) {
        if (playerTimeTimer_) playerTimeTimer_->invalidate();
        playerTimeTimer_.reset();
        return;
    }
    --dieTime_;
    if (dieTime_ > 0) {
        schedulePlayerTime();
        return;
    }
    // Only my own turn triggers the skip hook. currentPlayer_ is then set to -1, so a later count
    // finds no owner.
    if (isMe(currentPlayer_)) onMyTurnTimedOut();
    currentPlayer_ = -1;
    if (playerTimeTimer_) playerTimeTimer_->invalidate();
    playerTimeTimer_.reset();
    if (isViewLoaded()) progressTimer_->setHidden(true);
    if (isViewLoaded()) imgMyTurn_->setHidden(true);
}

// ---------------------------------------------------------------- chat bubbles

void GameCardView::declareBubbles() {
    using Anchor = BubblePlace::Anchor;
    // Seats 0-3 speak in their own bubbles; the fifth is the table's own line, in the middle.
    SeatBubbles::Layout layout{{chats_.begin(), chats_.end()},
                               {{"friend_chat.png", false, Anchor::Origin, 3.0, 0},
                                {"me_chat1.png", true, Anchor::RightEdge, 3.0, 1},
                                {"friend_chat.png", true, Anchor::Origin, 3.0, 2},
                                {"friend_chat.png", true, Anchor::Origin, 3.0, 3},
                                {"admin_chat.png", true, Anchor::Centre, 4.0, -1}},
                               {},
                               {imgIconGame_},
                               rightBubbleMargin_,
                               Util::isPad() ? platform::ui::Point{512, 384} : platform::ui::Point{240, 140}};
    // The seats are added in order 0-3, matching chat slots 0-3.
    for (const Seat& seat : seatViews_)
        layout.seats.push_back({seat.ava, seat.btnName});
    setUpBubbles(std::move(layout), 4);
}

std::string GameCardView::getPlayerNameFromID(int32_t playerId) const {
    // This is a linear search; an id not in players gives an empty name.
    for (const auto& player : players())
        if (player->IDDB() == playerId) return player->name();
    return "";
}

// ---------------------------------------------------------------- money texts

platform::ui::Point GameCardView::seatPoint(int seat, bool gift) const {
    // Any seat outside 0-3, such as 4 used for the table, gets the middle point. On the tablet the
    // gift flag is ignored.
    const bool pad = Util::isPad();
    // Money texts and flying gifts start from nearly the same places.
    static constexpr double kPhone[4][2] = {{270, 260}, {440, 145}, {270, 50}, {40, 145}};
    static constexpr double kGiftPhone[4][2] = {{240, 250}, {440, 140}, {240, 40}, {40, 140}};
    static constexpr double kPad[4][2] = {{500, 670}, {940, 360}, {500, 40}, {30, 360}};
    if (seat < 0 || seat >= kSeats) return pad ? platform::ui::Point{512, 370} : platform::ui::Point{240, 135};
    if (pad) return {kPad[seat][0], kPad[seat][1]};
    return gift ? platform::ui::Point{kGiftPhone[seat][0], kGiftPhone[seat][1]}
                : platform::ui::Point{kPhone[seat][0], kPhone[seat][1]};
}

void GameCardView::showFlyTextWirhFromId(int32_t playerId, int32_t amount) {
    view();
    int seat = isMe(playerId) ? 0 : getSeatFromID(playerId);
    if (seat < 0) seat = 4;
    auto label = platform::ui::Label::make({0, 0, 160, 20}, Util::formatSignedNumber(amount));
    label->setAccessibilityIdentifier("flyText");
    label->setFont(platform::ui::Font::boldSystem(15));
    label->setTextColor(platform::ui::Color::rgba(255, 255, 0));
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setBackgroundColor(platform::ui::Color::clear());
    const auto centre = seatPoint(4, false);
    const auto place = seatPoint(seat, false);
    // A gain starts in the middle and flies to the seat; a loss starts at the seat and flies to
    // the middle. Example on the phone: +500 for seat 1 goes from (240,135) to (440,145), and -500
    // goes the other way.
    if (seat == 4) {
        if (amount >= 0) label->setCenter(centre);
    } else {
        label->setCenter(amount >= 0 ? centre : place);
    }
    // moneyFlights_ keeps one text in flight at a time; the others wait their turn.
    moneyFlights_.fly(view(), label, amount >= 0 && seat != 4 ? place : centre);
}

} // namespace kavo
