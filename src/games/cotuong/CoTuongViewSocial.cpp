// The Chinese chess table's chat bubbles, table chat, gifts, player menu, taking a seat
// and leaving.
#include "app/KavoOnlineAppDelegate.h"
#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "app/widgets/CustomLabel.h"
#include "app/widgets/SubSeatView.h"
#include "games/cotuong/CCBoard.h"
#include "games/cotuong/CoTuongView.h"
#include "platform/foundation/Text.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "portal/GlobalService.h"
#include "table/base/ActionController.h"
#include "table/base/ChessPlayer.h"
#include "table/base/LeavingTable.h"
#include "table/registry/GameController.h"
#include "table/sheets/InviteView.h"
#include "table/sheets/boardChat.h"

namespace kavo {

namespace ui = platform::ui;

// ---------------------------------------------------------------- bubbles

void CoTuongView::declareBubbles() {
    using Anchor = BubblePlace::Anchor;
    // My seat's bubble, the opponent's, and the board's own line in its middle.
    SeatBubbles::Layout layout{{chat_.begin(), chat_.end()},
                               {{"friend_chat.png", false, Anchor::Origin, 3.0, 0},
                                {"friend_chat.png", true, Anchor::Origin, 3.0, 1},
                                {"friend_chat.png", true, Anchor::Centre, 3.0, -1}},
                               {{ava0_, btnName0_}, {ava2_, btnName2_}},
                               {},
                               0,
                               Util::isPad() ? ui::Point{512, 384} : ui::Point{300, 140}};
    setUpBubbles(std::move(layout), 2, 2);
}

// ---------------------------------------------------------------- chat

void CoTuongView::clickChatBoardOfMe() {
    // Only a seated player opens the chat sheet; a tap from anyone else does nothing.
    if (!isSeated()) return;
    openSheet(chatView());
}

// ---------------------------------------------------------------- player menu

void CoTuongView::clickShowActionPlayer(int tag) {
    if (!isSeated()) return;
    // Tag 0 means my seat's button, and any other tag means the opponent's.
    auto button = tag == 0 ? btnSeat0_ : btnSeat2_;
    const bool emptyLabel = button->currentTitle().empty();
    // My own seat with an empty title opens my info. The opponent's seat with an empty title opens
    // the menu. A seat with a title, for either tag, goes on to the invite sheet.
    if (tag == 0 && emptyLabel) {
        doShowUserInfo(UIController::myInfo()->IDDB());
        return;
    }
    if (emptyLabel) {
        view()->bringSubviewToFront(viewPlayerMenu_.get());
        viewPlayerMenu_->setHidden(false);
        auto menu = viewPlayerMenu_;
        // The menu is captured by its own pointer, so the 0.5 s fade to alpha 1 works on it even
        // if the member changes.
        ui::View::animate(0.5, [menu] { menu->setAlpha(1); });
        animationForActionPlayerMenu(tag);
        return;
    }
    // The waiting list is requested before the invite sheet is shown.
    GlobalService::getInstance().requestWaitingList();
    if (auto invite = inviteView()) {
        invite->setTypeInvite(0);
        view()->addSubview(invite->view());
        // The sheet is added as a plain subview, so its viewWillAppear is called directly before
        // it is raised.
        invite->viewWillAppear(true);
        view()->bringSubviewToFront(invite->view().get());
    }
}

// Null views are skipped. Each lifted view is moved into the menu and recorded, so
// hideForActionPlayerMenu can put it back on the table view.
void CoTuongView::liftIntoMenu(const ui::ViewPtr& lifted) {
    if (!lifted) return;
    viewPlayerMenu_->addSubview(lifted);
    listViewOfPlayer_.push_back(lifted);
}

namespace {

void fadeIn(const std::shared_ptr<ui::Button>& button, double duration, double delay) {
    ui::View::animate(duration, delay, ui::AnimationOptions{}, [button] { button->setAlpha(1); });
}

} // namespace

void CoTuongView::animationForActionPlayerMenu(int tag) {
    // Cleared first, so a later hide returns only the views lifted in this call.
    listViewOfPlayer_.clear();
    if (tag == 0) {
        setCurrentControlPlayer(UIController::myInfo());
        for (const ui::ViewPtr& lifted : std::vector<ui::ViewPtr>{btnSeat0_, btnPresent0_, ok0_})
            liftIntoMenu(lifted);
        btnPlayerInfo0_->setHidden(false);
        btnPlayerPresent0_->setHidden(false);
        fadeIn(btnPlayerInfo0_, 0.2, 0);
        fadeIn(btnPlayerPresent0_, 0.2, 0.1);
        return;
    }
    // Reset to null first, so with no other player in players_ the menu acts on nobody. Otherwise
    // the first other player is chosen.
    setCurrentControlPlayer(nullptr);
    for (const auto& player : players_) {
        if (!isMe(player->IDDB())) {
            setCurrentControlPlayer(player);
            break;
        }
    }
    for (const ui::ViewPtr& lifted : std::vector<ui::ViewPtr>{cpiSeat2_, ava2_, btnSeat2_, btnName2_, btnMoney2_,
                                                              imgIsFriend2_, btnPresent2_, ok2_})
        liftIntoMenu(lifted);
    for (const auto& button :
         {btnPlayerInfo1_, btnPlayerPresent1_, btnPlayerFriend1_, btnPlayerKick1_, btnPlayerBuzz1_}) {
        button->setHidden(false);
        viewPlayerMenu_->bringSubviewToFront(button.get());
    }
    // Stays enabled when no player is chosen, and is disabled only for a player who is already a
    // friend.
    btnPlayerFriend1_->setEnabled(!(CurrentControlPlayer() && CurrentControlPlayer()->isFriend()));
    // Only the table's owner can kick.
    btnPlayerKick1_->setEnabled(isMe(ownerID()));
    // The delays step 0, 0.1, 0.2, 0.3 and 0.4 s with growing durations, so the last button is
    // fully shown at 0.8 s.
    fadeIn(btnPlayerInfo1_, 0.2, 0);
    fadeIn(btnPlayerPresent1_, 0.2, 0.1);
    fadeIn(btnPlayerFriend1_, 0.2, 0.2);
    fadeIn(btnPlayerKick1_, 0.3, 0.3);
    fadeIn(btnPlayerBuzz1_, 0.4, 0.4);
}

void CoTuongView::hideForActionPlayerMenu() {
    if (!viewPlayerMenu_) return;
    viewPlayerMenu_->setHidden(true);
    for (const auto& button : {btnPlayerInfo0_, btnPlayerPresent0_, btnPlayerInfo1_, btnPlayerPresent1_,
                               btnPlayerFriend1_, btnPlayerKick1_, btnPlayerBuzz1_}) {
        // Alpha goes back to 0 so the next fadeIn starts from transparent.
        button->setAlpha(0);
        button->setHidden(true);
    }
    for (const auto& lifted : listViewOfPlayer_)
        view()->addSubview(lifted);
    listViewOfPlayer_.clear();
    // When a board exists, viewCuoc_ is raised back over the returned seat views.
    if (board_) view()->bringSubviewToFront(viewCuoc_.get());
}

// Each action closes the menu first: the seat's views it put back then lie under what the
// action opens.
void CoTuongView::clickShowPlayerInfo() {
    hideForActionPlayerMenu();
    if (CurrentControlPlayer()) doShowUserInfo(CurrentControlPlayer()->IDDB());
}

void CoTuongView::clickAddFriend() {
    ActionController::doAddFriend();
    hideForActionPlayerMenu();
}

void CoTuongView::clickKick() {
    // Kicking also needs the kick button enabled, which animationForActionPlayerMenu allows only
    // for the owner.
    if (isSeated() && btnPlayerKick1_->isEnabled()) ActionController::doKick();
    hideForActionPlayerMenu();
}

void CoTuongView::clickBuzz() {
    if (isSeated()) ActionController::doBuzz();
    hideForActionPlayerMenu();
}

void CoTuongView::clickPresentForPlayer(int tag) {
    hideForActionPlayerMenu();
    if (!isSeated()) return;
    if (tag == 0) {
        setCurrentControlPlayer(UIController::myInfo());
    } else {
        for (const auto& player : players_)
            if (!isMe(player->IDDB())) setCurrentControlPlayer(player);
    }
    ActionController::doPresentGift();
}

// ---------------------------------------------------------------- gifts

void CoTuongView::onShowGift(int32_t itemId, int32_t fromUser, int32_t toUser) {
    GameTableView::onShowGift(itemId, fromUser, toUser);
    std::shared_ptr<ChessPlayer> receiver;
    for (const auto& player : players_)
        if (player->IDDB() == toUser) receiver = player;
    auto picture = Resources::getInstance().getExistedImageWithKey(itemId);
    // A gift to an unknown player, or with no cached picture, is neither kept nor animated.
    if (!receiver || !picture) return;
    keepGift(*receiver, picture, getPlayerNameFromID(fromUser));
    const double side = 24;
    auto flying = ui::ImageView::make(ui::Rect{0, 0, side, side});
    flying->setImage(picture);
    // The 24×24 picture starts at the giver's present button. For example, an opponent's gift to
    // me flies from btnPresent2_ to btnPresent0_.
    flying->setCenter((isMe(fromUser) ? btnPresent0_ : btnPresent2_)->center());
    view()->addSubview(flying);
    auto target = isMe(toUser) ? btnPresent0_ : btnPresent2_;
    // The end point is taken now, so moving the target during the 1 s flight does not redirect it.
    const ui::Point end = target->center();
    ui::View::animate(
        1.0, [flying, end] { flying->setCenter(end); },
        [flying, target, picture](bool) {
            flying->removeFromSuperview();
            // Once the flight ends, the receiver's button keeps the gift picture.
            target->setImage(picture);
        });
}

void CoTuongView::addGiftOnBoardWithPlayer(const std::shared_ptr<Player>& player) {
    // Nothing changes when there is no player or no gift. Otherwise my button or the opponent's
    // shows the gift.
    if (!player || !player->gift()) return;
    (isMe(player->IDDB()) ? btnPresent0_ : btnPresent2_)->setImage(player->gift());
}

namespace {

void moveToPhoneY(const ui::ViewPtr& view, double phoneY) {
    // The y is given in phone coordinates and converted through Util::changePointFromPoint, while
    // x stays as it is.
    const double y = Util::changePointFromPoint({0, phoneY}).y;
    view->setCenter({view->center().x, y});
}

} // namespace

void CoTuongView::upIconPresent() {
    // The up position is 32 phone units above the down one (220 against 252), and the present and
    // ok buttons always move together.
    moveToPhoneY(btnPresent0_, 220);
    moveToPhoneY(ok0_, 220);
}

void CoTuongView::downIconPresent() {
    moveToPhoneY(btnPresent0_, 252);
    moveToPhoneY(ok0_, 252);
}

void CoTuongView::clickGiftDetail(int tag) {
    // The tag names the seat's player: the gift's giver is kept with his gift.
    showGiftGiver(getPlayerWithID(tag).get());
}

// ---------------------------------------------------------------- seat and leaving

void CoTuongView::clickSitDown() {
    // Sitting down sends a join request for this same room and board, with an empty third
    // argument.
    GlobalService::getInstance().joinBoardWithroomId(roomID(), boardID(), "");
}

void CoTuongView::doLeaveBoard() {
    // A seated player inside the board is only asked to confirm, and nothing is left yet.
    if (isInBoard() && isSeated()) {
        askToLeaveTable();
        return;
    }
    // When GameController has a table view for this game type, that view's room and board are used
    // for the leave request.
    auto table = GameController::getTableView(gameType());
    if (table)
        GlobalService::getInstance().leaveBoardWithRoomId(table->roomId(), table->boardId());
    else
        GlobalService::getInstance().leaveBoardWithRoomId(roomID(), boardID());
    onLeftTable();
    // Leaving is cleaned up before the screen is popped.
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void CoTuongView::onLeftTable() {
    if (board_) board_->cancelDelayedSteps();
    setTimerWithSeat(-1);
}

void CoTuongView::viewWillAppear(bool animated) {
    GameTableView::viewWillAppear(animated);
    if (auto title = KavoOnlineAppDelegate::getInstance().lblWindowTitle()) {
        // For example, room 3 and board 7 read as "<title>, <room text> 3, <board text> 7". The
        // font is 10 × Util::iPad() here and goes back to 15 × Util::iPad() when the view
        // disappears.
        title->setText(text(titleKey().c_str()) + ", " + text("KAVO_room") + " " + std::to_string(roomID()) + ", " +
                       text("KAVO_board") + " " + std::to_string(boardID()));
        title->setFont(ui::Font::boldSystem(10 * Util::iPad()));
    }
}

void CoTuongView::viewWillDisappear(bool animated) {
    GameTableView::viewWillDisappear(animated);
    // The chat history is cleared, so the next visit starts with an empty chat.
    if (chatView()) chatView()->historyChat().clear();
    // Hiding the menu returns any lifted seat views to the table view.
    hideForActionPlayerMenu();
    // The invite sheet slides out only when its view is loaded and on screen.
    if (inviteView() && inviteView()->isViewLoaded() && inviteView()->view()->superview()) inviteView()->slideOut();
    // Delayed board steps of this table end when the player leaves it.
    if (board_) board_->cancelDelayedSteps();
    if (auto title = KavoOnlineAppDelegate::getInstance().lblWindowTitle())
        title->setFont(ui::Font::boldSystem(15 * Util::iPad()));
}

} // namespace kavo
