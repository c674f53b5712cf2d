// The Cao Rua table's seats, owner, readiness, stakes and the flow of a hand.
#include "games/caorua/CaoRuaView.h"

#include "account/ProfileSubView.h"
#include "account/SettingsView.h"
#include "app/KavoOnlineAppDelegate.h"
#include "app/Resources.h"
#include "app/Text.h"
#include "app/UIController.h"
#include "app/Util.h"
#include "games/caorua/CaoRuaMessageHandler.h"
#include "games/caorua/CaoRuaService.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "portal/GlobalService.h"
#include "table/base/LeavingTable.h"
#include "table/base/PlaySound.h"
#include "table/base/TableWidgets.h"
#include "table/base/TienLenPlayer.h"
#include "table/cards/BCCardView.h"
#include "table/cards/CardView.h"
#include "table/deal/TurnRequest.h"
#include "table/deal/TurnedCard.h"
#include "table/registry/GameController.h"
#include "table/registry/TableRules.h"
#include "table/sheets/InviteView.h"
#include "table/sheets/menuSetup.h"

#include <algorithm>
#include <cmath>

namespace kavo {

namespace {

// The start button's titles by kind; other kinds keep the title.
constexpr std::pair<int, const char*> kStartTitles[] = {
    {CaoRuaView::kStart, "KAVO_start"},
    {CaoRuaView::kReady, "KAVO_ready"},
    {CaoRuaView::kNoReady, "KAVO_noReady"},
    {CaoRuaView::kContinue, "KAVO_continuee"},
};

// The dealer's pile by room level: 0, 1, any other.
constexpr const char* kDealerPictures[] = {"img_CaoRua_DealerCardBlue.png", "img_CaoRua_DealerCardYellow.png",
                                           "img_CaoRua_DealerCardRed.png"};

// The placeholder that playerLeaveWithId leaves behind has IDDB -1, so a vacated place counts as
// empty just like a missing entry.
bool isEmpty(const std::shared_ptr<Player>& player) {
    return !player || player->IDDB() == -1;
}

bool holdsCards(const std::shared_ptr<TienLenPlayer>& player) {
    return player && player->cards() && !player->cards()->empty();
}

} // namespace

CaoRuaView::CaoRuaView()
    : GameTableView(CaoRuaMessageHandler::kGameType, "CaoRuaView", "KAVO_CaoRua"),
      setupView_(std::make_shared<menuSetup>()), autoView_(std::make_shared<menuAuto>()) {}

CaoRuaView::~CaoRuaView() {
    stopTimers();
}

bool CaoRuaView::isMe(int32_t playerId) const {
    auto me = UIController::myInfo();
    return me && me->IDDB() == playerId;
}

// Runs step once after the delay, but only while the view still exists and generation_ is
// unchanged. resetView and onLeftTable bump generation_, so a step scheduled before them does
// nothing even if its timer still fires.
std::shared_ptr<platform::Timer> CaoRuaView::later(double seconds, std::function<void(CaoRuaView&)> step) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    const uint64_t generation = generation_;
    return platform::Timer::scheduled(seconds, false, [weak, generation, step] {
        auto self = std::dynamic_pointer_cast<CaoRuaView>(weak.lock());
        if (self && self->generation_ == generation) step(*self);
    });
}

// Same guard as later(), for animation completion callbacks; the finished flag passed in is
// ignored.
std::function<void(bool)> CaoRuaView::completion(std::function<void(CaoRuaView&)> step) {
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    const uint64_t generation = generation_;
    return [weak, generation, step](bool) {
        auto self = std::dynamic_pointer_cast<CaoRuaView>(weak.lock());
        if (self && self->generation_ == generation) step(*self);
    };
}

void CaoRuaView::stopTimers() {
    // Each named timer is invalidated and its handle dropped, so later checks of the handle see it
    // as not running.
    for (auto* timer : {&limitTimer_, &playerTimeTimer_, &readyTimer_}) {
        if (*timer) (*timer)->invalidate();
        timer->reset();
    }
    bubbles().stopTimers();
    for (const auto& timer : flyTimers_)
        timer->invalidate();
    flyTimers_.clear();
}

// ---------------------------------------------------------------- lifecycle

void CaoRuaView::resetView() {
    view();
    // generation_ is bumped before the timers stop, so any callback that still fires belongs to an
    // old generation and is dropped.
    ++generation_;
    stopTimers();
    dealer_.cancel();
    peek_.dismiss();
    // Seat s maps to place s until resetSeat or startWithBetMoney moves the local player to seat
    // 0.
    for (int s = 0; s < kSeats; ++s)
        seats_[size_t(s)] = s;
    isStartGame_ = false;
    setIsGameEnd(true);
    daChiaBaiXong_ = false;
    indexBaiNan_ = 0;
    for (int s = 0; s < kSeats; ++s)
        unsetSeatInfoWithSeat(s);
    bubbles().clear();
    for (const auto& seat : seatViews_)
        seat.btnPresent->setImage(Util::getImageWithName(Player::kDefaultGiftImage));
    progressTimer_->setHidden(true);
    imgMyTurn_->setHidden(true);
    btnNanBai_->setHidden(true);
    btnDatCuoc_->setTitle(Util::formatNumber(money()) + " " + text("KAVO_zel"));
    moneyFlights_.clear();
    hideActionPlayerMenu();
    // Removes every card view, including the plain ones, except the peek cover.
    removeCards(false);
}

// Unlike resetView, this keeps the seat map and seat widgets and only stops the pending work.
void CaoRuaView::onLeftTable() {
    // Whatever is still pending for this table stops here.
    ++generation_;
    stopTimers();
    dealer_.cancel();
    peek_.dismiss();
}

void CaoRuaView::setupPlayersWithRoom(int8_t roomId, int8_t boardId, int32_t ownerId, int32_t money,
                                      const std::vector<std::shared_ptr<Player>>& players) {
    PlaySound::playSoundWithSource(Resources::getInstance().com_player_join_board());
    GameTableView::setupPlayersWithRoom(roomId, boardId, ownerId, money, players);
    // The owner is applied after the base setup has filled the player list, so the owner's ready
    // flag and marks land on the new records.
    setOwnerWithNewOwner(ownerId);
}

// Every card view of the table; with `onlyThreeCardViews` NO the plain card views too.
void CaoRuaView::removeCards(bool onlyThreeCardViews) {
    // The loop runs over a copy of the subview list, so removing views during it does not disturb
    // the iteration.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews) {
        const bool threeCard = std::dynamic_pointer_cast<BCCardView>(subview) != nullptr;
        const bool plain = std::dynamic_pointer_cast<CardView>(subview) != nullptr ||
                           std::dynamic_pointer_cast<CardViewPhom>(subview) != nullptr;
        // The peek cover is kept even when it is itself a card view.
        if (subview == peek_.cover()) continue;
        if (threeCard || (!onlyThreeCardViews && plain)) subview->removeFromSuperview();
    }
}

// ---------------------------------------------------------------- seats

std::shared_ptr<TienLenPlayer> CaoRuaView::playerAtPlace(int place) const {
    const auto& list = players();
    // Returns null for an out-of-range place and for an entry that is not a TienLenPlayer.
    if (place < 0 || size_t(place) >= list.size()) return nullptr;
    return std::dynamic_pointer_cast<TienLenPlayer>(list[size_t(place)]);
}

std::shared_ptr<TienLenPlayer> CaoRuaView::playerAtSeat(int seat) const {
    if (seat < 0 || seat >= kSeats) return nullptr;
    // A seat mapped to -1 by rebuildSeats yields null through playerAtPlace's range check.
    return playerAtPlace(seats_[size_t(seat)]);
}

std::shared_ptr<TienLenPlayer> CaoRuaView::myRecord() const {
    auto me = UIController::myInfo();
    // Null when there is no local profile or it is not in the player list.
    if (!me) return nullptr;
    for (size_t i = 0; i < players().size(); ++i)
        if (players()[i]->IDDB() == me->IDDB()) return playerAtPlace(int(i));
    return nullptr;
}

int CaoRuaView::getSeatFromID(int32_t playerId) const {
    // Empty places carry IDDB -1, so -1 is rejected up front rather than matching a placeholder.
    if (playerId == -1) return -1;
    for (int s = 0; s < kSeats; ++s) {
        auto player = playerAtSeat(s);
        if (player && player->IDDB() == playerId) return s;
    }
    return -1;
}

int32_t CaoRuaView::getIDAtSeat(int seat) const {
    auto player = playerAtSeat(seat);
    return player ? player->IDDB() : -1;
}

int32_t CaoRuaView::idAtBubbleSeat(int seat) const {
    auto player = playerAtSeat(seat);
    return player ? player->IDDB() : -1;
}

// Returns an empty string when no player has that id.
std::string CaoRuaView::getPlayerNameFromID(int32_t playerId) const {
    for (const auto& player : players())
        if (player->IDDB() == playerId) return player->name();
    return "";
}

// Entries 1-5 follow entry 0 in table order, wrapping at the end of the list. With
// fewer than six places the seats past the list stay empty (-1), never a repeat.
void CaoRuaView::rebuildSeats() {
    // Example: 4 places with seats_[0] = 2 give seat 1 → 3, seat 2 → 0 (wrapped), seat 3 → 1, and
    // seats 4 and 5 → -1. With no players, seats 1-5 are all -1.
    const int n = int(players().size());
    for (int k = 1; k < kSeats; ++k) {
        if (k >= n) {
            seats_[size_t(k)] = -1;
            continue;
        }
        const int next = seats_[size_t(k - 1)] + 1;
        seats_[size_t(k)] = next >= n ? 0 : next;
    }
}

void CaoRuaView::resetSeat() {
    view();
    // Seats are cleared first so that no seat keeps a player who is no longer in the list.
    const int n = int(players().size());
    for (int i = 0; i < n && i < kSeats; ++i)
        unsetSeatInfoWithSeat(i);
    // If the local player is not in the list, seats_[0] keeps its previous place and the other
    // seats are rebuilt relative to it.
    for (int i = 0; i < n; ++i) {
        if (!isMe(players()[size_t(i)]->IDDB())) continue;
        seats_[0] = i;
        setSeatInfoWithSeat(0, players()[size_t(i)]);
    }
    rebuildSeats();
    for (int k = 1; k < kSeats; ++k) {
        auto player = playerAtSeat(k);
        if (!isEmpty(player)) setSeatInfoWithSeat(k, player);
    }
    // Only the owner may change the stake.
    btnDatCuoc_->setEnabled(isMe(ownerId()));
    setInvatingOnChair();
    for (const auto& seat : seatViews_)
        seat.btnPresent->setImage(Util::getImageWithName(Player::kDefaultGiftImage));
    // Gifts are redrawn only for the first kSeats places.
    for (int i = 0; i < n && i < kSeats; ++i)
        if (!isEmpty(players()[size_t(i)])) addGiftOnBoardWithPlayer(players()[size_t(i)]);
}

void CaoRuaView::setSeatInfoWithSeat(int s, const std::shared_ptr<Player>& player) {
    if (s < 0 || s >= kSeats || !player) return;
    // Clearing first also runs bubbleSeatsChanged, so the chat bubbles of whoever sat here before
    // go away.
    unsetSeatInfoWithSeat(s);
    const auto& seat = seatViews_[size_t(s)];
    Resources::getInstance().assignAvatarId(player->avatar(), seat.avatar);
    seat.btnUsername->setTitle(player->name());
    seat.btnMoney->setTitle(Util::formatNumber(player->money()));
    for (const auto& shown : std::vector<platform::ui::ViewPtr>{seat.btnMoney, seat.avatar, seat.btnUsername, seat.ok})
        shown->setHidden(false);
    // The owner's mark takes precedence over the ready tick; a player who is neither gets no
    // image.
    const char* mark = player->IDDB() == ownerId() ? "icon_chuban.png" : player->isReady() ? "icon_ok.png" : nullptr;
    seat.ok->setImage(mark ? Util::getImageWithName(mark) : nullptr);
    // The -1 placeholder cannot receive a gift.
    seat.btnPresent->setEnabled(player->IDDB() != -1);
}

void CaoRuaView::unsetSeatInfoWithSeat(int s) {
    // This does nothing before the view is loaded, so calls made early leave the seat outlets
    // untouched.
    if (s < 0 || s >= kSeats || !isViewLoaded()) return;
    // Whoever sat here before takes his waiting lines with him.
    bubbleSeatsChanged();
    const auto& seat = seatViews_[size_t(s)];
    seat.avatar->setImage(nullptr);
    seat.btnUsername->setTitle("");
    seat.btnMoney->setTitle("");
    for (const auto& hidden : std::vector<platform::ui::ViewPtr>{seat.btnUsername, seat.btnMoney, seat.ok, seat.avatar})
        hidden->setHidden(true);
    seat.ok->setImage(nullptr);
    seat.btnPresent->setEnabled(false);
}

void CaoRuaView::setInvatingOnChair() {
    for (int k = 0; k < kSeats; ++k) {
        const auto& button = seatViews_[size_t(k)].btnSeat;
        if (isEmpty(playerAtSeat(k))) {
            button->setImage(Util::getImageWithName("button_moichoi.png"));
            button->setTitle(text("KAVO_invite"));
        } else {
            button->setImage(nullptr);
            button->setTitle("");
        }
    }
}

void CaoRuaView::setAtSeat(int place, const std::shared_ptr<TienLenPlayer>& player) {
    // The place must lie within both kSeats and the current list. The entry is replaced and the
    // list never grows.
    if (!player || place < 0 || place >= kSeats || size_t(place) >= players().size()) {
        platform::log("cao rua: a player sat down at place " + std::to_string(place) + ", which the table lacks");
        return;
    }
    player->setIsFriend(Resources::getInstance().playerIsFriend(player->IDDB()) ? 1 : 0);
    mutablePlayers()[size_t(place)] = player;
}

void CaoRuaView::playerLeaveWithId(int32_t playerId) {
    PlaySound::playSoundWithSource(Resources::getInstance().com_player_leave_board());
    // The leaver is replaced by a -1 placeholder instead of being erased, so every other player's
    // place, and the seats_ entries that point at them, stay valid. Only the first matching entry
    // is replaced.
    auto& list = mutablePlayers();
    for (auto& player : list) {
        if (player->IDDB() != playerId) continue;
        auto empty = std::make_shared<TienLenPlayer>();
        empty->setIDDB(-1);
        empty->setName("");
        empty->setExp(0);
        empty->setIsReady(0);
        empty->setIsFriend(0);
        player = empty;
        break;
    }
    // Three-card views are cleared only between hands; during a hand the table keeps them.
    if (isGameEnd() && isViewLoaded()) removeCards(true);
}

// ---------------------------------------------------------------- owner, ready, start

void CaoRuaView::setOwnerWithNewOwner(int32_t owner) {
    // The owner always counts as ready.
    setOwnerId(owner);
    if (auto player = playerWithId(owner)) player->setIsReady(1);
    if (isGameEnd()) {
        // Only the plain card views go: the three-card views stay on the table.
        const auto subviews = view()->subviews();
        for (const auto& subview : subviews)
            if (std::dynamic_pointer_cast<CardView>(subview)) subview->removeFromSuperview();
        // If the local player has no record at the table, the start button is left as it is.
        if (isMe(owner)) {
            setKindOfStart(kStart);
        } else if (auto mine = myRecord()) {
            setKindOfStart(mine->isReady() ? kNoReady : kReady);
        }
    }
    showOKImageWithMode(1);
    const auto& settings = SettingsView::getInstance();
    // Only the owner may set the table's money and password in the settings.
    settings->setIsSetMoney(isMe(owner));
    settings->setIsSetPass(isMe(owner));
}

void CaoRuaView::setReadyWithPlayerId(int32_t playerId, bool ready) {
    Util::callRung();
    auto& resources = Resources::getInstance();
    PlaySound::playSoundWithSource(ready ? resources.com_ready() : resources.com_no_ready());
    const bool mine = isMe(playerId);
    // The ready flag is kept both on the local profile and on the table's record for that id.
    if (mine) UIController::myInfo()->setIsReady(ready ? 1 : 0);
    for (const auto& player : players())
        if (player->IDDB() == playerId) player->setIsReady(ready ? 1 : 0);
    if (mine) setKindOfStart(ready ? kNoReady : kReady);
}

void CaoRuaView::resetReady() {
    for (const auto& player : players())
        player->setIsReady(0);
    if (!isGameEnd()) return;
    // The start button comes back a moment later, on a timer: the main thread never waits.
    if (readyTimer_) readyTimer_->invalidate();
    readyTimer_ = later(0.1, [](CaoRuaView& self) {
        self.setKindOfStart(self.isMe(self.ownerId()) ? kStart : kReady);
        self.btnStart_->setHidden(false);
    });
}

// A kind missing from kStartTitles keeps the current title, but the button is still shown and
// raised above the table, with the player menu raised over it.
void CaoRuaView::setKindOfStart(int kind) {
    view();
    btnStart_->setHidden(false);
    for (const auto& [k, key] : kStartTitles) {
        if (k != kind) continue;
        btnStart_->titleLabel()->setText(text(key));
        btnStart_->setTitle(text(key));
    }
    view()->bringSubviewToFront(btnStart_.get());
    view()->bringSubviewToFront(viewPlayerMenu_.get());
}

void CaoRuaView::clickStartGame() {
    // The action is chosen from the button's shown title, compared with the same localized keys
    // that setKindOfStart uses, so the two must stay in step.
    const std::string title = btnStart_->titleForState(platform::ui::ControlState::Normal);
    if (title == text("KAVO_start")) {
        // A non-owner who sees Start does nothing here.
        if (isMe(ownerId())) doStartGame();
    } else if (title == text("KAVO_ready")) {
        // A refused ready (a dialog) leaves the button where the player can press again.
        if (doReady()) btnStart_->setHidden(true);
    } else if (title == text("KAVO_noReady")) {
        GlobalService::getInstance().readyWithRoomId(roomId(), boardId(), false);
        btnStart_->setHidden(true);
    } else if (title == text("KAVO_continuee")) {
        // Continue clears the three-card views and the seat-0 hand, and shows Start for the owner
        // or Ready for others.
        resetCard(1);
    }
}

void CaoRuaView::clickUnReady() {
    GlobalService::getInstance().readyWithRoomId(roomId(), boardId(), false);
}

bool CaoRuaView::doReady() {
    // A refusal returns false with a notice. Example: stake 1000 and 800 in hand, not yet ready,
    // gives the money notice. A player who is already ready skips the money check.
    if (disableReady_) {
        UIController::showNotice(text("KAVO_boardPlayingNoReady"));
        return false;
    }
    auto mine = myRecord();
    const bool alreadyReady = mine && mine->isReady();
    auto me = UIController::myInfo();
    if (!alreadyReady && me && me->money() < int64_t(money())) {
        UIController::showNotice(text("KAVO_koDuTienCuoc"));
        return false;
    }
    GlobalService::getInstance().readyWithRoomId(roomId(), boardId(), true);
    removeCards(true);
    return true;
}

void CaoRuaView::doStartGame() {
    // Only the other seated players count, and the owner needs at least one ready and none
    // unready. Example: two ready and one not gives the cannot-start notice.
    int ready = 0;
    int notReady = 0;
    for (const auto& player : players()) {
        if (isEmpty(player) || isMe(player->IDDB())) continue;
        (player->isReady() ? ready : notReady) += 1;
    }
    if (players().empty() || ready == 0 || notReady >= 1) {
        UIController::showNotice(text("KAVO_cannotStart"));
        return;
    }
    auto me = UIController::myInfo();
    // The owner must also cover the stake.
    if (me && int64_t(money()) > me->money()) {
        UIController::showNotice(text("KAVO_koDuTienCuoc"));
        return;
    }
    GlobalService::getInstance().startGameWithRoomId(roomId(), boardId());
}

void CaoRuaView::doLeaveBoard() {
    auto mine = myRecord();
    // When leavingAsks returns true, a confirmation is asked instead of leaving straight away.
    if (!leavingAsks(holdsCards(mine), mine && mine->isReady())) {
        // The leave request is sent only while the current game type is Cao Rua and its table view
        // exists, using that view's room and board.
        if (UIController::gameType() == GameTypes::kCaoRua) {
            auto table = GameController::getCaoRuaView();
            if (table) GlobalService::getInstance().leaveBoardWithRoomId(table->roomID(), table->boardID());
        }
        // Pending work is stopped before the pop, so no timer step runs on a view that is leaving.
        onLeftTable();
        if (auto nav = KavoOnlineAppDelegate::getInstance().navigationController()) nav->popViewController(true);
        return;
    }
    askToLeaveTable();
}

void CaoRuaView::showOKImageWithMode(int mode) {
    if (!isViewLoaded()) return;
    // Mode 0 hides every mark. Any other mode, including the 2 used by resetCard, shows the marks
    // as below.
    if (mode == 0) {
        setHiddenOwnerImages();
        return;
    }
    auto marked = [this](int s) {
        auto player = playerAtSeat(s);
        return !isEmpty(player) && (player->IDDB() == ownerId() || player->isReady());
    };
    // Each seat is set on its own, so the order does not change the result. A seat is marked when
    // it holds the owner or a ready player.
    for (int s : {5, 1, 2, 3, 4, 0})
        seatViews_[size_t(s)].ok->setHidden(!marked(s));
    // With the owner seated, only the owner's mark stays.
    for (int s : {0, 5, 1, 2, 3, 4}) {
        auto player = playerAtSeat(s);
        if (seatViews_[size_t(s)].ok->isHidden() || isEmpty(player) || player->IDDB() != ownerId()) continue;
        setHiddenOwnerImages();
        seatViews_[size_t(s)].ok->setHidden(false);
        break;
    }
}

void CaoRuaView::setHiddenOwnerImages() {
    for (const auto& seat : seatViews_)
        seat.ok->setHidden(true);
}

// ---------------------------------------------------------------- stakes and money

void CaoRuaView::setMoney(int32_t stake) {
    Util::callRung();
    PlaySound::playSoundWithSource(Resources::getInstance().com_dat_tien());
    // A new stake clears every ready flag, so the non-owners have to ready again against the new
    // amount.
    set_money(stake);
    btnDatCuoc_->setTitle(Util::formatNumber(stake) + " " + text("KAVO_zel"));
    for (const auto& player : players())
        player->setIsReady(0);
    if (!isMe(ownerId())) setKindOfStart(kReady);
}

// Only the title and the sound change here; the second argument is ignored.
void CaoRuaView::setMoneyOnBoard(int32_t stake, int32_t) {
    PlaySound::playSoundWithSource(Resources::getInstance().com_dat_tien());
    btnDatCuoc_->setTitle(Util::formatNumber(stake) + " " + text("KAVO_zel"));
}

void CaoRuaView::showMoneyAtSeat(const Player& player) {
    view();
    const int s = getSeatFromID(player.IDDB());
    // A player without a seat is skipped.
    if (s >= 0) seatViews_[size_t(s)].btnMoney->setTitle(Util::formatNumber(player.money()));
}

void CaoRuaView::showHandAmount(const std::shared_ptr<Player>& player, int64_t /*amount*/) {
    // The amount is ignored; the whole seat is redrawn from the player's record.
    const int seat = getSeatFromID(player->IDDB());
    if (seat >= 0) setSeatInfoWithSeat(seat, player);
}

// ---------------------------------------------------------------- a hand

void CaoRuaView::startWithBetMoney(int32_t stake, const std::vector<std::shared_ptr<BCCardView>>& myCards,
                                   int32_t seconds) {
    view();
    Util::callRung();
    indexBaiNan_ = 0;
    daChiaBaiXong_ = false;
    isStartGame_ = true;
    setIsGameEnd(false);
    btnStart_->setHidden(true);
    btnNanBai_->setHidden(false);
    // The last hand's cards and peek leave the table before the new ones are dealt.
    peek_.dismiss();
    removeCards(true);
    // The local hand uses the given card views. Every other seated player gets three face-down
    // cards with id -1, tagged with their id. Empty places get no hand.
    for (int i = 0; i < int(players().size()); ++i) {
        auto player = playerAtPlace(i);
        if (!player) continue;
        player->setFinishPosition(-1);
        if (isMe(player->IDDB())) {
            auto hand = std::make_shared<TienLenPlayer::Hand>(myCards.begin(), myCards.end());
            player->setCards(hand);
            // The local player is moved to seat 0 before rebuildSeats, so the other seats follow
            // from that place.
            seats_[0] = i;
            setSeatInfoWithSeat(0, player);
        } else if (!isEmpty(player)) {
            auto hand = std::make_shared<TienLenPlayer::Hand>();
            for (int c = 0; c < 3; ++c)
                hand->push_back(BCCardView::withCardID(-1, true, player->IDDB(), true));
            player->setCards(hand);
        } else {
            player->setCards(nullptr);
        }
    }
    rebuildSeats();
    for (int k = 1; k < kSeats; ++k) {
        auto player = playerAtSeat(k);
        if (!isEmpty(player)) setSeatInfoWithSeat(k, player);
    }
    chiaBaiWithCards();
    showOKImageWithMode(1);
    set_money(stake);
    // Both are set to the same value, so the bar starts full: dieTime_ / interval_ = 1.
    interval_ = seconds;
    dieTime_ = seconds;
    setTimerWithSeat(0);
    if (playerTimeTimer_) playerTimeTimer_->invalidate();
    playerTimeTimer_ = later(1.0, [](CaoRuaView& self) { self.showPlayerTime(); });
}

// Once the hand is over, only the owner stays marked ready on the local profile, and the button
// offers Continue.
void CaoRuaView::stopGame() {
    Util::callRung();
    PlaySound::playSoundWithSource(Resources::getInstance().com_trung_tien());
    if (playerTimeTimer_) playerTimeTimer_->invalidate();
    playerTimeTimer_.reset();
    isStartGame_ = false;
    setIsGameEnd(true);
    if (auto me = UIController::myInfo()) me->setIsReady(isMe(ownerId()) ? 1 : 0);
    if (limitTimer_) limitTimer_->invalidate();
    limitTimer_.reset();
    progressTimer_->setHidden(true);
    imgMyTurn_->setHidden(true);
    btnNanBai_->setHidden(true);
    peek_.dismiss();
    setKindOfStart(kContinue);
}

void CaoRuaView::resetCard(int mode) {
    // The deal is cancelled first, so no card flies onto the table after it has been cleared.
    dealer_.cancel();
    peek_.dismiss();
    showOKImageWithMode(2);
    setKindOfStart(isMe(ownerId()) ? kStart : kReady);
    if (mode == 1) removeCards(true);
    // Only seat 0's hand is dropped; other players' records keep theirs.
    if (auto mine = playerAtSeat(0)) mine->setCards(nullptr);
}

void CaoRuaView::setDealerCards(int levelRoom) {
    // Example: level 0 is blue, 1 is yellow, and 5 or -1 is red.
    const int index = levelRoom == 0 ? 0 : levelRoom == 1 ? 1 : 2;
    imgViewDealerCards_->setImage(Util::getImageWithName(kDealerPictures[index]));
    imgViewDealerCards_->setAccessibilityLabel(kDealerPictures[index]);
}

void CaoRuaView::setTimerWithSeat(int s) {
    if (limitTimer_) limitTimer_->invalidate();
    limitTimer_.reset();
    progressTimer_->setHidden(true);
    imgMyTurn_->setHidden(true);
    // A hand without a time limit shows no bar: nothing to divide by.
    if (s != 0 || interval_ <= 0) return;
    progressTimer_->setHidden(false);
    imgMyTurn_->setHidden(false);
    view()->bringSubviewToFront(imgMyTurn_.get());
    progressTimer_->setTintColor(kTurnBarFull);
    // Example: interval 20 s with 20 s left starts at 1.0, and each 0.1 s tick takes 0.1 / 20 =
    // 0.005, so the bar empties in 200 ticks, or 20 s.
    limitProgress_ = float(dieTime_) / float(interval_);
    progressTimer_->setProgress(limitProgress_);
    const float step = 0.1f / float(interval_);
    std::weak_ptr<platform::ui::ViewController> weak = weak_from_this();
    const uint64_t generation = generation_;
    limitTimer_ = platform::Timer::scheduled(0.1, true, [weak, generation, step] {
        auto self = std::dynamic_pointer_cast<CaoRuaView>(weak.lock());
        if (self && self->generation_ == generation) self->repeatTimer(step);
    });
}

void CaoRuaView::repeatTimer(float step) {
    // The timer stops itself once progress reaches zero; values at or below zero end it.
    limitProgress_ -= step;
    showTurnTimeLeft(*progressTimer_, limitProgress_);
    if (limitProgress_ <= 0) {
        if (limitTimer_) limitTimer_->invalidate();
        limitTimer_.reset();
    }
}

void CaoRuaView::showPlayerTime() {
    // This reschedules itself each second while time is left. Example: 3 becomes 2, then 1, then
    // 0, and at 0 the current player is cleared. A value already at or below 0 stops at once.
    if (dieTime_ > 0) {
        --dieTime_;
        if (dieTime_ > 0) {
            playerTimeTimer_ = later(1.0, [](CaoRuaView& self) { self.showPlayerTime(); });
            return;
        }
    }
    currentPlayer_ = -1;
    if (playerTimeTimer_) playerTimeTimer_->invalidate();
    playerTimeTimer_.reset();
}

// ---------------------------------------------------------------- cards

std::shared_ptr<BCCardView> CaoRuaView::cardAt(int s, int index) const {
    auto player = playerAtSeat(s);
    // Null for an empty seat, a seat with no hand, an out-of-range index, or an entry that is not
    // a BCCardView.
    if (isEmpty(player) || !holdsCards(player) || index < 0) return nullptr;
    const auto& hand = *player->cards();
    return size_t(index) < hand.size() ? std::dynamic_pointer_cast<BCCardView>(hand[size_t(index)]) : nullptr;
}

platform::ui::Point CaoRuaView::deckPoint() const {
    const int width = UIController::screenWidth();
    // The screen centre, with the width halved in integer math, shifted by the scale factors.
    return {double(width / 2) + 25 * Util::iPadX(), double(screenHeight_ / 2) - 10 * Util::iPadY()};
}

// Returns the target point, the turn and a nudge for a card. Seat 0 lays its cards side by side:
// index 0 at halfW - w, 1 at halfW, 2 at halfW + w. Seats 1 and 2 stack them h/3 apart on the
// right, seat 1 lower by 70 units. Seats 3-5 stack them in the opposite order (1 - L).
DealPlace CaoRuaView::dealPlace(int s, int index, double w, double h) const {
    const double W = UIController::screenWidth();
    const double H = screenHeight_;
    const double halfW = double(int(W) / 2), halfH = double(screenHeight_ / 2);
    const double L = index;
    const double x = Util::iPadX(), y = Util::iPadY(), pad = Util::iPad();
    // The right-hand seats lay their cards turned toward the table's centre, the
    // left-hand ones the other way; a card is indexed 0-2 (card 2 is dealt first).
    static constexpr double kRightTurns[] = {-2 * M_PI / 5, -M_PI / 2, -2 * M_PI / 3};
    static constexpr double kLeftTurns[] = {2 * M_PI / 3, M_PI / 2, 2 * M_PI / 5};
    static constexpr double kFarLeftTurns[] = {3 * M_PI / 4, M_PI, 5 * M_PI / 4};
    // Only the lookups into the turn and nudge tables are clamped; the position still uses the raw
    // index.
    const size_t card = size_t(std::clamp(index, 0, 2));
    switch (s) {
    case 0:
        return {{halfW + (L - 1) * w, H - h / 3 - (Util::isPad() ? 80 : 20)}, 0, {}};
    case 1:
    case 2:
        return {{W - 90 * x - w / 2, halfH + (L - 1) * h / 3 + (s == 1 ? 70 * y : 0)},
                kRightTurns[card],
                card == 2 ? platform::ui::Point{4 * x, -4 * y} : platform::ui::Point{}};
    case 3: {
        static const platform::ui::Point kNudges[] = {{32, -25}, {18, -5}, {0, 0}};
        return {{150 * x + w / 2, halfH + (1 - L) * h / 3 - 15 * y},
                kFarLeftTurns[card],
                {kNudges[card].x * x, kNudges[card].y * y}};
    }
    case 4:
        return {{80 * pad + w / 2, halfH + (1 - L) * h / 3 - 20 * pad},
                kLeftTurns[card],
                card == 2 ? platform::ui::Point{-4 * x, 4 * y} : platform::ui::Point{}};
    default:
        return {{100 * x + w / 2, halfH + (1 - L) * h / 3 + 70 * y},
                kLeftTurns[card],
                card == 2 ? platform::ui::Point{-4 * x, 4 * y} : platform::ui::Point{}};
    }
}

// Pass 0 deals card 2 of every hand, pass 1 card 1, pass 2 card 0.
void CaoRuaView::dealCard(int s, int pass) {
    // With no card at that index, the step returns before the sound plays.
    const int index = 2 - pass;
    auto card = cardAt(s, index);
    if (!card) return;
    PlaySound::playSoundWithSource(Resources::getInstance().bai_chia_bai());
    const auto size = card->frame().size;
    DealStepper::flyCard(card, *view(), deckPoint(), dealPlace(s, index, size.width, size.height));
    // A peek open meanwhile stays above the cards still being dealt.
    if (peek_.isPeeking()) {
        view()->bringSubviewToFront(peek_.overlay().get());
        if (auto back = peek_.backCard()) view()->bringSubviewToFront(back.get());
        view()->bringSubviewToFront(peek_.cover().get());
    }
}

void CaoRuaView::bringOverlaysToFront() {
    // Parts are raised in order and each one lands above the ones before it, so the player menu
    // ends on top. Only direct subviews of the root are moved.
    auto& root = *view();
    auto front = [&root](const platform::ui::ViewPtr& part) {
        if (part && part->superview() == &root) root.bringSubviewToFront(part.get());
    };
    // The peek and start buttons stay above my hand, which reaches down to them on a tablet.
    front(btnNanBai_);
    front(btnStart_);
    // The grown hand of the result reaches over my heart, which still takes its clicks.
    front(seatViews_[0].btnPresent);
    for (const auto& bubble : chats_)
        front(bubble);
    // The sheets and panels over the table stay above all this (TableRootView).
    front(viewPlayerMenu_);
}

void CaoRuaView::chiaBaiWithCards() {
    const uint64_t generation = generation_;
    // Every callback compares generation_ with the value captured here, so a deal started before a
    // reset does nothing afterwards.
    auto current = [this, generation] { return generation == generation_; };
    dealer_.start(
        {kSeats, 3, 0.15}, [this, current](int s, int pass) { return current() && cardAt(s, 2 - pass) != nullptr; },
        [this, current](int s, int pass) {
            if (current()) dealCard(s, pass);
        },
        [this, current] {
            if (!current()) return;
            bringOverlaysToFront();
            // Peeking is allowed only after this is set; clickNanBai checks it.
            daChiaBaiXong_ = true;
        },
        [this, current] {
            if (!current()) return;
            bringOverlaysToFront();
            // The peek button stays hidden once the local player has turned all three cards.
            btnNanBai_->setHidden(indexBaiNan_ >= 3);
        });
}

void CaoRuaView::setCurrentCardsWithCardIDs(const std::vector<uint8_t>& cards, int s) {
    auto player = playerAtSeat(s);
    // Nothing happens for a seat with no hand.
    if (!holdsCards(player)) return;
    PlaySound::playSoundWithSource(Resources::getInstance().bai_lat_bai());
    const bool mine = isMe(player->IDDB());
    bool turned = false;
    // Reported cards beyond the hand are skipped; 255 leaves a card face down and a
    // card already turned is not drawn again.
    for (int i = 0; i < int(cards.size()); ++i) {
        auto card = cardAt(s, i);
        if (!card || cards[size_t(i)] == 255 || card->isChecked()) continue;
        if (!layTurnedFace(*card, cards[size_t(i)])) continue;
        turned = true;
        if (!mine) continue;
        ++indexBaiNan_;
        card->setIsTouch(false);
        btnNanBai_->setHidden(indexBaiNan_ >= 3);
    }
    // Any peek still open ends once one of the local player's cards has been turned.
    if (mine && turned) backPointbaiNan(peek_.backCard());
}

void CaoRuaView::moveWithPlayerId(int32_t playerId, const std::vector<uint8_t>& cards) {
    const int s = getSeatFromID(playerId);
    // Cards for a player without a seat are logged and dropped.
    if (s < 0) {
        platform::log("cao rua: cards of player " + std::to_string(playerId) + ", who has no seat, dropped");
        return;
    }
    setCurrentCardsWithCardIDs(cards, s);
}

void CaoRuaView::showCardsWithPlayers(const CaoRuaCardRecords& records) {
    // The open peek is closed before the result cards are turned.
    backPointbaiNan(peek_.backCard());
    for (const auto& record : records) {
        std::vector<uint8_t> bytes;
        for (int32_t card : record.cards)
            bytes.push_back(uint8_t(card & 0xff));
        moveWithPlayerId(record.playerId, bytes);
    }
    btnStart_->setHidden(false);
}

// Both arguments are ignored; joining mid-hand only hides the buttons and shows a centre notice.
void CaoRuaView::playingWithMoney(int32_t, const CaoRuaCardRecords&) {
    setIsGameEnd(false);
    btnStart_->setHidden(true);
    btnNanBai_->setHidden(true);
    showChatWithSeat(kCentreBubble, text("KAVO_playingBoard"));
}

// ---------------------------------------------------------------- peeking and turning

void CaoRuaView::clickNanBai() {
    // Ignored until the deal has finished and while a peek is already open.
    if (!daChiaBaiXong_ || peek_.isPeeking()) return;
    auto mine = myRecord();
    if (!holdsCards(mine)) return;
    // Only a card already on the table: one still in the dealer's hand has no place
    // to go back to.
    for (const auto& face : *mine->cards()) {
        auto card = std::dynamic_pointer_cast<BCCardView>(face);
        // The first card of the local hand that is still touchable and placed on the table is the
        // one peeked at.
        if (!card || !card->isTouch() || card->superview() != view().get()) continue;
        beginNanbai(card);
        return;
    }
}

void CaoRuaView::beginNanbai(const std::shared_ptr<BCCardView>& card) {
    // The callback removes the zoomed card's last subview when it has at least two.
    peek_.begin(card, *view(), [](const std::shared_ptr<BCCardView>& zoomed) {
        // The back comes off: the enlarged face lies under the cover.
        if (zoomed->subviews().size() >= 2) zoomed->subviews().back()->removeFromSuperview();
    });
}

void CaoRuaView::showLoadingNanBai() {
    PeekTable::showLoadingNanBai();
    peek_.showLoading(*view());
}

void CaoRuaView::hideLoadingNanBai() {
    peek_.hideLoading(*view());
}

// The base handling runs first; the peek then ends and raises the overlays again.
void CaoRuaView::backPointbaiNan(const std::shared_ptr<BCCardView>& card) {
    PeekTable::backPointbaiNan(card);
    peek_.end(card, [this] { bringOverlaysToFront(); });
}

void CaoRuaView::setHiddenBtnNan() {
    PeekTable::setHiddenBtnNan();
    btnNanBai_->setHidden(true);
}

void CaoRuaView::sendTurn(const std::vector<uint8_t>& cards) {
    // The room and board ids are narrowed to bytes for the service.
    CaoRuaService::getInstance().moveWithRoomId(uint8_t(roomID()), uint8_t(boardID()), cards);
}

std::vector<std::shared_ptr<BCCardView>> CaoRuaView::myHand() const {
    // Holds up to three seat-0 cards in index order; missing ones are skipped.
    std::vector<std::shared_ptr<BCCardView>> hand;
    for (int i = 0; i < 3; ++i)
        if (auto card = cardAt(0, i)) hand.push_back(card);
    return hand;
}

void CaoRuaView::doFireWithCardId(int8_t cardId) {
    PeekTable::doFireWithCardId(cardId);
    // Every card was asked for already: nothing to ask.
    if (auto bytes = turnRequest(myHand(), cardId)) sendTurn(*bytes);
}

void CaoRuaView::showAllCards() {
    PeekTable::showAllCards();
    // Asks for the turn of every card in the local hand at once.
    sendTurn(turnAllRequest(myHand()));
}

} // namespace kavo
