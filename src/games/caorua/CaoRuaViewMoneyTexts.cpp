// The Cao Rua table's flying money texts.
#include "app/Util.h"
#include "games/caorua/CaoRuaView.h"
#include "platform/ui/Font.h"

namespace kavo {

// Shows a signed amount as a yellow label that flies between the table's board and a player's
// avatar.
void CaoRuaView::showFlyTextWirhFromId(int32_t playerId, int32_t amount) {
    view();
    // The player's own id always maps to seat 0. Other ids go through getSeatFromID, which may
    // give a negative seat that is checked below.
    const int seat = isMe(playerId) ? 0 : getSeatFromID(playerId);
    auto label = platform::ui::Label::make(Util::changeRectFromRect({0, 0, 160, 20}), Util::formatSignedNumber(amount));
    label->setAccessibilityIdentifier("flyText");
    label->setFont(platform::ui::Font::boldSystem(15 * Util::iPad()));
    label->setTextColor(platform::ui::Color::yellow());
    label->setTextAlignment(platform::ui::TextAlignment::Center);
    label->setBackgroundColor(platform::ui::Color::clear());
    const auto board = imgBoard_->center();
    const bool seated = seat >= 0;
    // When the seat is negative, the board's centre stands in for the avatar, so both ends of the
    // flight are the board.
    const auto avatar = seated ? seatViews_[size_t(seat)].avatar->center() : board;
    // A gain starts at the board and ends at the avatar; a loss goes the other way. For example,
    // +500 for seat 2 starts at the board centre and lands on seat 2's avatar.
    if (amount >= 0)
        label->setCenter(board);
    else if (seated)
        label->setCenter(avatar);
    // The target is the end opposite the start chosen above, so the sign alone decides the
    // direction.
    moneyFlights_.fly(view(), label, amount >= 0 ? avatar : board);
}

} // namespace kavo
