// The chat bubbles every table with seats shows: which bubble a line goes to, by whom it was
// said, and the player's own line.
#include "app/UIController.h"
#include "app/Util.h"
#include "platform/runtime/Log.h"
#include "portal/GlobalService.h"
#include "table/base/GameTableView.h"
#include "table/sheets/boardChat.h"

namespace kavo {

void GameTableView::setUpBubbles(SeatBubbles::Layout layout, int ownBubble, int othersBubble) {
    ownBubble_ = ownBubble;
    othersBubble_ = othersBubble;
    // The timer keeps only a weak reference to the table, so a timer that fires after the table is
    // gone skips its action instead of touching freed bubbles.
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    bubbles_.setUp(
        std::move(layout),
        [weak](double seconds, std::function<void()> action) {
            return platform::Timer::scheduled(seconds, false, [weak, action = std::move(action)] {
                if (weak.lock()) action();
            });
        },
        [this](int seat) { return idAtBubbleSeat(seat); }, [this] { return cardsInPlay(); },
        [this] {
            // Finds the player's own seat by matching his id against each seat's occupant, giving
            // -1 when his info is missing or no seat holds him.
            const auto me = UIController::myInfo();
            for (int s = 0; me && s < bubbles_.seatCount(); ++s)
                if (idAtBubbleSeat(s) == me->IDDB()) return s;
            return -1;
        });
}

void GameTableView::showChatWithSeat(int bubble, const std::string& line) {
    view();
    // An index outside the layout's bubbles is logged and dropped rather than queued.
    if (bubble < 0 || size_t(bubble) >= bubbles_.count()) {
        platform::log("a text for bubble " + std::to_string(bubble) + ", which the table lacks, dropped");
        return;
    }
    bubbles_.queue(bubble, line);
}

void GameTableView::showChatAtSeat(int bubble) {
    if (isViewLoaded()) bubbles_.showNext(bubble);
}

void GameTableView::hideChat(int bubble) {
    if (isViewLoaded()) bubbles_.hide(bubble);
}

void GameTableView::withdrawWaitingLine(int bubble, const std::string& line) {
    bubbles_.withdraw(bubble, line);
}

bool GameTableView::onChatFromWithId(int32_t userId, const std::string&, const std::string& line) {
    view();
    int seat = -1;
    // Scans from the last seat down and stops at the first match, so an id seated at both 1 and 3
    // resolves to 3; an id of -1 skips the scan entirely.
    for (int s = bubbles_.seatCount() - 1; s >= 0 && seat < 0 && userId != -1; --s)
        if (idAtBubbleSeat(s) == userId) seat = s;
    // An unseated speaker falls back to the others' bubble; when that is negative the line is
    // refused and the caller gets false.
    const int bubble = seat >= 0 ? bubbles_.bubbleOfSeat(seat) : othersBubble_;
    if (bubble < 0) return false;
    // Unseated lines are tagged kNobody, so seatsChanged never removes them.
    bubbles_.queue(bubble, line, seat >= 0 ? userId : SeatBubbles::kNobody);
    // The server's own texts have no speaker and stay out of the history.
    const std::string name = userId >= 1 ? speakerName(userId) : std::string();
    // A known id that is unseated enters the history only when a name was found, as with the
    // player himself.
    if (userId >= 1 && (seat >= 0 || !name.empty())) chatView()->appendHistory(name, line);
    return true;
}

std::string GameTableView::speakerName(int32_t userId) const {
    // A seated player's name comes first, then the player's own name when the id is his, else
    // empty.
    if (auto player = playerWithId(userId)) return player->name();
    auto me = UIController::myInfo();
    return me && me->IDDB() == userId ? me->name() : std::string();
}

void GameTableView::onBuzzWithContent(const std::string& line) {
    Util::callRung();
    showChatWithSeat(ownBubble_, line);
}

} // namespace kavo
